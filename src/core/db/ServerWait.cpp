/*
 * Keeps one process-wide server wait, the timed one until InstallServerWait swaps it, and
 * implements the timed wait as a loop that tries again every half second until tryAgain succeeds
 * or the time runs out.
 */
#include "core/db/ServerWait.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

std::unique_ptr<IServerWait>& InstalledWait() {
  static std::unique_ptr<IServerWait> wait = std::make_unique<TTimedServerWait>();
  return wait;
}

}  // namespace

bool TTimedServerWait::WaitForServer(const std::function<bool(QString& reason)>& tryAgain) {
  QElapsedTimer elapsed;
  elapsed.start();
  QString reason;
  while (elapsed.elapsed() < milliseconds_) {
    // The pause comes before each try, so with the default 30000 ms there are at most about 60
    // tries.
    QThread::msleep(500);
    if (tryAgain(reason)) return true;
  }
  return false;
}

std::unique_ptr<IServerWait> InstallServerWait(std::unique_ptr<IServerWait> wait) {
  std::unique_ptr<IServerWait> previous = std::move(InstalledWait());
  InstalledWait() = std::move(wait);
  return previous;
}

IServerWait& ServerWait() {
  return *InstalledWait();
}

QString ConnectionLostText() {
  return QStringLiteral("与数据库服务器的连接中断, 正在重试…");
}
