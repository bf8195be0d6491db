#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class IPageReader;
class TDataSet;
class TField;

// A column to export: the field's index in the data set and the caption its header cell gets.
struct TExportColumn {
  int FieldIndex = -1;
  QString Label;
};
using TExportColumns = QList<TExportColumn>;

// Every visible field of the data set but a secret one, in field order, captioned with its display
// label.
TExportColumns VisibleExportColumns(const TDataSet& dataSet);
// The rows an export of the data set writes: the whole result of a paged list, else the rows.
qint64 ExportRowCount(TDataSet& dataSet);
QStringList ExportCaptions(const TExportColumns& columns);

// Told how many rows of the total are written; false stops the export.
using TExportProgress = std::function<bool(int done, int total)>;

// Walks the rows of a data set for an export, from its first row to its last, giving each row's
// values as the grid shows them (display texts: money with two decimals, dates in their format).
// A data set that holds the first pages of a paged list only gives the list's whole result, read
// a page at a time in the list's order. While it lives the data set's views are held back; when
// it ends, also on an error or a cancel, the row that was current before is current again and the
// views follow once more.
class TExportRowWalk {
 public:
  TExportRowWalk(TDataSet& dataSet, TExportColumns columns, TExportProgress progress = {});
  ~TExportRowWalk();
  TExportRowWalk(const TExportRowWalk&) = delete;
  TExportRowWalk& operator=(const TExportRowWalk&) = delete;

  const TExportColumns& Columns() const { return columns_; }
  // The field each column shows.
  const TField& ColumnField(qsizetype column) const { return *fields_.at(column); }
  int Total() const { return total_; }
  int Done() const { return done_; }
  // Fills the next row's values (and, when asked, the fields' values as stored); false when every
  // row was given. Ends the command silently (EAbort) when the progress callback asks to stop.
  bool Next(QStringList& values, QVariantList* stored = nullptr);

  // How often the progress callback hears of the rows written.
  static constexpr int kProgressStep = 256;

 private:
  // The next row of the whole result of a paged list into the values; false after the last.
  bool NextOfWhole(QStringList& values, QVariantList* stored);

  TDataSet& dataSet_;
  std::unique_ptr<IPageReader> whole_;
  TDataSet* page_ = nullptr;
  int pageRow_ = 0;
  TExportColumns columns_;
  QList<const TField*> fields_;
  TExportProgress progress_;
  int savedRecNo_;
  int total_;
  int done_ = 0;
};
