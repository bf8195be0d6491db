#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "core/maintenance/SqliteBackup.h"

class QProgressDialog;
class QWidget;

// A progress window for a long backup or restore, shown after a short moment: a bar when the
// percentage is known, a running busy bar while it is not. The work reports through Callback(),
// which also keeps the screen painted, so the program never freezes silently.
class TBusyProgress {
 public:
  TBusyProgress(QWidget* parent, const QString& text);
  ~TBusyProgress();
  TBusyProgress(const TBusyProgress&) = delete;
  TBusyProgress& operator=(const TBusyProgress&) = delete;

  TBackupProgress Callback();

 private:
  void Report(int percent);

  QPointer<QProgressDialog> dialog_;
  QElapsedTimer sinceStart_;
  QElapsedTimer sinceRepaint_;
};
