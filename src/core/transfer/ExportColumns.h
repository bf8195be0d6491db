#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TField;

// A column to export: the field's index in the data set and the caption its header cell gets.
struct TExportColumn {
  int FieldIndex = -1;
  QString Label;
};
using TExportColumns = QList<TExportColumn>;

// Every visible field of the data set, in field order, captioned with its display label.
TExportColumns VisibleExportColumns(const TDataSet& dataSet);
QStringList ExportCaptions(const TExportColumns& columns);

// Told how many rows of the total are written; false stops the export.
using TExportProgress = std::function<bool(int done, int total)>;

// Walks the rows of a data set for an export, from its first row to its last, giving each row's
// values as the grid shows them (display texts: money with two decimals, dates in their format).
// While it lives the data set's views are held back; when it ends, also on an error or a cancel,
// the row that was current before is current again and the views follow once more.
class TExportRowWalk {
 public:
  TExportRowWalk(TDataSet& dataSet, TExportColumns columns, TExportProgress progress = {});
  ~TExportRowWalk();
  TExportRowWalk(const TExportRowWalk&) = delete;
  TExportRowWalk& operator=(const TExportRowWalk&) = delete;

  const TExportColumns& Columns() const { return columns_; }
  int Total() const { return total_; }
  int Done() const { return done_; }
  // Fills the next row's values; false when every row was given. Ends the command silently
  // (EAbort) when the progress callback asks to stop.
  bool Next(QStringList& values);

  // How often the progress callback hears of the rows written.
  static constexpr int kProgressStep = 256;

 private:
  TDataSet& dataSet_;
  TExportColumns columns_;
  QList<const TField*> fields_;
  TExportProgress progress_;
  int savedRecNo_;
  int total_;
  int done_ = 0;
};
