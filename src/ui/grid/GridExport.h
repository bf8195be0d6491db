#pragma once

#include <QString>
#include <memory>

#include "core/transfer/ExportColumns.h"

class QProgressDialog;
class QWidget;
class TDataSet;

// Shows how far a long export has come, with a button to cancel it; a short one shows nothing.
class TExportProgressWindow {
 public:
  TExportProgressWindow(QWidget* parent, int total);
  ~TExportProgressWindow();
  // What the writers call with the rows done; false once the operator cancelled.
  TExportProgress Callback();
  QProgressDialog* Dialog() const { return dialog_.get(); }

  // Exports of more rows than this show the window.
  static constexpr int kShownAbove = 2000;

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};

// The grids' direct exports of the given columns and every row of the data set, each asking
// for the file with a save dialog that starts in the documents folder.
// Of a paged list, the whole result of its search is written. Each says how many rows it wrote
// and offers to open the file.
// A workbook (.xlsx), opened with the desktop's spreadsheet program.
void ExportToWorkbook(QWidget* parent, TDataSet& dataSet, const TExportColumns& columns);
// A web page.
void ExportToWebPage(QWidget* parent, TDataSet& dataSet, const TExportColumns& columns);
