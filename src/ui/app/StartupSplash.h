#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

#include "core/db/WorkPulse.h"

class TServerProbe;
class TSplashFrm;

// The splash of the start-up, for a start that takes long. A quick start shows none and pays
// nothing for it; once the delay has passed, the splash is made, shown and painted at the first
// chance: the event loop running (a server's answer or the keychain awaited), the next statement
// (a database brought up to date) or the next hint. Never over a modal dialog: after the dialog
// the next hint or statement shows it. The splash is gone with the object.
class TStartupSplash : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultDelayMilliseconds = 500;

  // The splash will show the hint, and is due after the delay.
  explicit TStartupSplash(const QString& hint, int delayMilliseconds = kDefaultDelayMilliseconds);
  ~TStartupSplash() override;

  // What the start does now, on the splash when it is up; an empty text appends "." instead.
  void ShowHint(const QString& text);
  // Offers the splash's cancel button while the probe waits for a server.
  void WatchProbe(TServerProbe* probe);
  // The splash window; none until it was shown.
  TSplashFrm* Window() const { return window_.get(); }

 private:
  void ShowWhenDue();
  void ShowNow();

  int delay_;
  QElapsedTimer elapsed_;
  QTimer timer_;
  QString hint_;
  QPointer<TServerProbe> probe_;
  std::unique_ptr<TSplashFrm> window_;
  TWorkPulse previousPulse_;
  bool showing_ = false;
};
