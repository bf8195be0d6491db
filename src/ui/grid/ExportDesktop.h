#pragma once

#include <QString>
#include <memory>

class QWidget;

// What a save dialog asks: its title, the file (or folder) it starts at, the filter in Qt's form
// ("网页文件(*.htm *.html)"), the extension a typed name without one gets.
struct TSaveFileRequest {
  QString Caption = {};
  QString StartAt = {};
  QString Filter = {};
  QString DefaultSuffix = {};
  // The dialog asks before a chosen file is overwritten (the wizard asks on its own).
  bool ConfirmOverwrite = true;
};

// The desktop's part in an export: the save dialog and opening the written file with the
// desktop's program for it. The windows use the desktop's; tests install a scripted one.
class IExportDesktop {
 public:
  virtual ~IExportDesktop() = default;
  // The chosen file name; empty when the operator cancels.
  virtual QString SaveFileName(QWidget* parent, const TSaveFileRequest& request) = 0;
  // False when no program could open the file.
  virtual bool OpenDocument(const QString& path) = 0;
};

// Installs the implementation; none restores the desktop's. Returns the previous one.
std::unique_ptr<IExportDesktop> InstallExportDesktop(std::unique_ptr<IExportDesktop> desktop);
IExportDesktop& ExportDesktop();

// The user's documents folder, where exports are offered to go.
QString DocumentsFolder();
// Opens the exported file; when nothing can open it, tells the operator where it was written.
void OpenExportedFile(const QString& path);
