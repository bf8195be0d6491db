/*
 * Keeps one process-wide export desktop in a function-local static, starting with the screen
 * implementation, which shows a Qt save dialog and hands files to QDesktopServices.
 * InstallExportDesktop swaps in a replacement and returns the old one, so a caller can put it
 * back. ExportDesktop and OpenExportedFile go through whichever desktop is installed at the time.
 */
#include "ui/grid/ExportDesktop.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "core/base/MessageBox.h"

namespace {

class TScreenExportDesktop : public IExportDesktop {
 public:
  QString SaveFileName(QWidget* parent, const TSaveFileRequest& request) override {
    QFileDialog dialog(parent, request.Caption, request.StartAt, request.Filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.DefaultSuffix);
    // The option is the inverse of the request's flag: ConfirmOverwrite true leaves Qt's own
    // overwrite question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
    // A rejected dialog, or an accepted one with nothing selected, yields an empty string, which
    // callers take as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }
  bool OpenDocument(const QString& path) override {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  }
};

std::unique_ptr<IExportDesktop>& Installed() {
  static std::unique_ptr<IExportDesktop> desktop = std::make_unique<TScreenExportDesktop>();
  return desktop;
}

}  // namespace

std::unique_ptr<IExportDesktop> InstallExportDesktop(std::unique_ptr<IExportDesktop> desktop) {
  // A null argument puts a fresh screen desktop back instead of leaving the slot empty, so
  // ExportDesktop's dereference never meets null.
  if (!desktop) desktop = std::make_unique<TScreenExportDesktop>();
  std::swap(Installed(), desktop);
  return desktop;
}

IExportDesktop& ExportDesktop() {
  return *Installed();
}

QString DocumentsFolder() {
  // A documents folder the desktop names but never made would be taken for a file's name.
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void OpenExportedFile(const QString& path) {
  if (!ExportDesktop().OpenDocument(path))
    ShowInfo(QStringLiteral("文件已保存在 %1,\r\n但没有找到能打开它的程序.")
                 .arg(QDir::toNativeSeparators(path)));
}
