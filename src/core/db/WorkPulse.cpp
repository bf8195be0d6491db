#include "core/db/WorkPulse.h"

#include <QThread>
#include <atomic>

namespace {

// The pulse is read on its own thread only; other threads look at the thread alone.
struct TInstalledPulse {
  TWorkPulse Pulse;
  std::atomic<QThread*> Thread = nullptr;
};

TInstalledPulse& Installed() {
  static TInstalledPulse installed;
  return installed;
}

}  // namespace

TWorkPulse InstallWorkPulse(TWorkPulse pulse) {
  TInstalledPulse& installed = Installed();
  TWorkPulse previous = std::move(installed.Pulse);
  installed.Pulse = std::move(pulse);
  installed.Thread = QThread::currentThread();
  return previous;
}

void BeatWorkPulse() {
  const TInstalledPulse& installed = Installed();
  if (installed.Thread.load() == QThread::currentThread() && installed.Pulse) installed.Pulse();
}
