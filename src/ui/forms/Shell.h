#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// The desktop's launches: opening files, folders, web and mail addresses with their default
// applications, and starting programs. Each tells whether the desktop took the request; what the
// started program does afterwards is not followed. Tests install a launcher that records what
// would have been started.
class ILauncher {
 public:
  virtual ~ILauncher() = default;
  virtual bool OpenUrl(const QUrl& url) = 0;
  virtual bool StartProgram(const QString& program, const QStringList& arguments) = 0;
};

// What starting one of several programs came to.
struct RProgramStart {
  QStringList Tried;  // the programs looked for, in order
  QString Program;    // the one found; empty when none was
  bool Started = false;
};

class TShell {
 public:
  static bool OpenUrl(const QUrl& url);
  static bool OpenFile(const QString& path);
  static bool StartProgram(const QString& program, const QStringList& arguments = {});
  // The first of the programs that is installed, looked for in the folders (the PATH when none
  // are given); empty when none is.
  static QString FindProgram(const QStringList& candidates, const QStringList& folders = {});
  // Starts the first of the programs that is installed.
  static RProgramStart StartFirstOf(const QStringList& candidates, const QStringList& folders = {});
  // Installs a launcher; none restores the desktop's. Returns the previous one.
  static std::unique_ptr<ILauncher> InstallLauncher(std::unique_ptr<ILauncher> launcher);
};
