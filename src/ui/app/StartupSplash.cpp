#include "ui/app/StartupSplash.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include "core/db/ServerProbe.h"
#include "ui/app/SplashFrm.h"

namespace {

// How long a shown splash waits for the window system to expose it.
constexpr int kExposeWaitMilliseconds = 500;

// A new window is painted when the window system exposes it, a moment after it is shown; a start
// that blocks the event loop would leave it blank. Waits for that (user input stays queued).
void WaitUntilExposed(QWidget& window) {
  QWindow* handle = window.windowHandle();
  QTimer deadline;
  deadline.setSingleShot(true);
  deadline.start(kExposeWaitMilliseconds);
  while (handle && !handle->isExposed() && deadline.isActive())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

TStartupSplash::TStartupSplash(const QString& hint, int delayMilliseconds)
    : delay_(delayMilliseconds), hint_(hint) {
  elapsed_.start();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &TStartupSplash::ShowWhenDue);
  timer_.start(delay_);
  previousPulse_ = InstallWorkPulse([this] { ShowWhenDue(); });
}

TStartupSplash::~TStartupSplash() {
  InstallWorkPulse(std::move(previousPulse_));
}

void TStartupSplash::ShowHint(const QString& text) {
  hint_ = text.isEmpty() ? hint_ + u'.' : text;
  if (window_)
    window_->ShowHint(hint_);
  else
    ShowWhenDue();
}

void TStartupSplash::WatchProbe(TServerProbe* probe) {
  probe_ = probe;
  if (window_) window_->WatchProbe(probe);
}

void TStartupSplash::ShowWhenDue() {
  if (window_ || showing_ || elapsed_.elapsed() < delay_) return;
  if (QApplication::activeModalWidget()) return;
  showing_ = true;
  ShowNow();
  showing_ = false;
}

void TStartupSplash::ShowNow() {
  // Window() tells of the splash once it is painted; hints that come while it waits for that
  // are applied after it.
  auto window = std::make_unique<TSplashFrm>();
  const QString shown = hint_;
  window->ShowHint(shown);
  if (probe_) {
    window->WatchProbe(probe_);
    window->OfferCancel(probe_->Waiting());
  }
  window->show();
  WaitUntilExposed(*window);
  window_ = std::move(window);
  if (hint_ != shown) window_->ShowHint(hint_);
}
