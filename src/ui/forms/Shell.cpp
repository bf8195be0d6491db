/*
 * Routes opening URLs and starting programs through one ILauncher kept in a function-level static,
 * which is the desktop launcher until InstallLauncher swaps in another. StartFirstOf uses
 * FindProgram to take the first candidate that can be found and then starts it.
 */
#include "ui/forms/Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

class TDesktopLauncher : public ILauncher {
 public:
  bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  bool StartProgram(const QString& program, const QStringList& arguments) override {
    return QProcess::startDetached(program, arguments);
  }
};

std::unique_ptr<ILauncher>& InstalledLauncher() {
  static std::unique_ptr<ILauncher> launcher = std::make_unique<TDesktopLauncher>();
  return launcher;
}

}  // namespace

bool TShell::OpenUrl(const QUrl& url) {
  return InstalledLauncher()->OpenUrl(url);
}

bool TShell::OpenFile(const QString& path) {
  return OpenUrl(QUrl::fromLocalFile(path));
}

bool TShell::StartProgram(const QString& program, const QStringList& arguments) {
  // An empty path, as FindProgram gives when nothing is found, returns false without calling the
  // launcher, so StartFirstOf then reports Started as false.
  return !program.isEmpty() && InstalledLauncher()->StartProgram(program, arguments);
}

QString TShell::FindProgram(const QStringList& candidates, const QStringList& folders) {
  for (const QString& candidate : candidates) {
    // With an empty folder list, QStandardPaths searches the system PATH.
    const QString path = QStandardPaths::findExecutable(candidate, folders);
    if (!path.isEmpty()) return path;
  }
  return {};
}

RProgramStart TShell::StartFirstOf(const QStringList& candidates, const QStringList& folders) {
  RProgramStart start{candidates, FindProgram(candidates, folders)};
  start.Started = StartProgram(start.Program);
  return start;
}

std::unique_ptr<ILauncher> TShell::InstallLauncher(std::unique_ptr<ILauncher> launcher) {
  // A null launcher puts the desktop launcher back.
  if (!launcher) launcher = std::make_unique<TDesktopLauncher>();
  // The previous launcher is returned, so the caller can reinstall it later.
  std::swap(InstalledLauncher(), launcher);
  return launcher;
}
