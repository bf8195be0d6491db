#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "ui/forms/Shell.h"

// Records the desktop's launches instead of making them; Works is what the desktop answers.
class TRecordingLauncher : public ILauncher {
 public:
  bool OpenUrl(const QUrl& url) override {
    Urls << url;
    return Works;
  }
  bool StartProgram(const QString& program, const QStringList&) override {
    Programs << program;
    return Works;
  }
  QList<QUrl> Urls;
  QStringList Programs;
  bool Works = true;
};

// Installs a recording launcher for the life of the object.
class TLaunches {
 public:
  TLaunches() {
    auto recording = std::make_unique<TRecordingLauncher>();
    launcher_ = recording.get();
    previous_ = TShell::InstallLauncher(std::move(recording));
  }
  ~TLaunches() { TShell::InstallLauncher(std::move(previous_)); }
  TRecordingLauncher* operator->() { return launcher_; }

 private:
  TRecordingLauncher* launcher_;
  std::unique_ptr<ILauncher> previous_;
};
