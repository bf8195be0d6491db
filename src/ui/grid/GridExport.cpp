/*
 * Runs a grid export from start to finish. It asks for a target path with a save dialog that
 * starts in the documents folder, writes every row through a writer, reports the count and offers
 * to open the file. TExportProgressWindow creates a dialog only for large exports. Its Callback
 * gives the writer a function that moves the bar, lets events through so Cancel can be clicked,
 * and returns false once cancelled. The progress window lives in an inner block, so its dialog is
 * gone before the confirmation box appears.
 */
#include "ui/grid/GridExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>

#include "core/base/MessageBox.h"
#include "core/db/DataSet.h"
#include "core/transfer/ExportWriters.h"
#include "ui/grid/ExportDesktop.h"

TExportProgressWindow::TExportProgressWindow(QWidget* parent, int total) {
  // With kShownAbove rows or fewer, dialog_ stays null and Callback returns an empty function, so
  // nothing is shown. With kShownAbove = 2000, a total of 2000 shows nothing and 2001 shows the
  // window.
  if (total <= kShownAbove) return;
  dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("正在导出数据..."),
                                              QStringLiteral("取消"), 0, total, parent);
  dialog_->setObjectName(QStringLiteral("ExportProgress"));
  dialog_->setWindowTitle(QStringLiteral("导出"));
  dialog_->setWindowModality(Qt::WindowModal);
  // A minimum duration of zero shows the dialog at once, instead of after Qt's delay.
  dialog_->setMinimumDuration(0);
  // Auto reset and auto close are off, so reaching the maximum neither hides nor resets the
  // dialog; it goes away only when this object is destroyed.
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setValue(0);
}

TExportProgressWindow::~TExportProgressWindow() = default;

TExportProgress TExportProgressWindow::Callback() {
  if (!dialog_) return {};
  // The lambda captures a raw pointer to the dialog, so it must not be called after this window is
  // destroyed. The total argument is ignored because the range was fixed in the constructor.
  return [dialog = dialog_.get()](int done, int) {
    dialog->setValue(done);
    // Processing events lets the dialog repaint and lets a click on Cancel register while the
    // writer keeps the thread busy.
    QCoreApplication::processEvents();
    return !dialog->wasCanceled();
  };
}

namespace {

QString AskFile(QWidget* parent, const QString& fileName, const QString& filter,
                const QString& suffix) {
  return ExportDesktop().SaveFileName(parent,
                                      {.Caption = QStringLiteral("保存导出的数据"),
                                       .StartAt = QDir(DocumentsFolder()).filePath(fileName),
                                       .Filter = filter,
                                       .DefaultSuffix = suffix});
}

// Says how many rows were written and opens the file when the operator wants it.
void OfferToOpen(const QString& path, int written) {
  const TMsgResult answer = MessageBox().Show(
      TMsgKind::Confirmation,
      QStringLiteral("\r\n导出成功, 共 %1 条记录,是否现在就打开?    ").arg(written),
      TMsgButtons::OkCancel);
  if (answer == TMsgResult::Ok) OpenExportedFile(path);
}

}  // namespace

void ExportToWorkbook(QWidget* parent, TDataSet& dataSet, const TExportColumns& columns) {
  const QString path =
      AskFile(parent, QStringLiteral("导出数据.xlsx"),
              QStringLiteral("Microsoft Excel工作簿 (*.xlsx)"), QStringLiteral("xlsx"));
  // An empty path means the operator cancelled the save dialog, and nothing is written.
  if (path.isEmpty()) return;
  int written = 0;
  {
    // Inside this block the progress window, and with it its dialog, is destroyed before
    // OfferToOpen shows its message.
    TExportProgressWindow progress(parent, static_cast<int>(ExportRowCount(dataSet)));
    written = WriteXlsxBook(path, dataSet, columns, {.Progress = progress.Callback()});
  }
  OfferToOpen(path, written);
}

void ExportToWebPage(QWidget* parent, TDataSet& dataSet, const TExportColumns& columns) {
  const QString path = AskFile(parent, QStringLiteral("导出数据.html"),
                               QStringLiteral("网页文件(*.htm *.html)"), QStringLiteral("html"));
  if (path.isEmpty()) return;
  int written = 0;
  {
    TExportProgressWindow progress(parent, static_cast<int>(ExportRowCount(dataSet)));
    // The page title comes from the top-level window that holds parent, so parent must not be null
    // here.
    written =
        WriteHtmlPage(path, dataSet, columns,
                      {.Progress = progress.Callback(), .Title = parent->window()->windowTitle()});
  }
  OfferToOpen(path, written);
}
