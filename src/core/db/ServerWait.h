#pragma once

#include <QString>
#include <functional>
#include <memory>

// What happens while a database server whose connection broke stays away. The window installs a
// box that says "与数据库服务器的连接中断, 正在重试…" and tries again by itself, with 重试 and
// 取消; programs without windows and tests keep trying for a while on their own.
class IServerWait {
 public:
  virtual ~IServerWait() = default;
  // Calls tryAgain until it returns true (true) or the wait is given up (false). reason is the
  // last failure in the operator's words.
  virtual bool WaitForServer(const std::function<bool(QString& reason)>& tryAgain) = 0;
};

// Tries again every half second for the given time.
class TTimedServerWait : public IServerWait {
 public:
  explicit TTimedServerWait(int milliseconds = 30000) : milliseconds_(milliseconds) {}
  bool WaitForServer(const std::function<bool(QString& reason)>& tryAgain) override;

 private:
  int milliseconds_;
};

// Installs the wait; returns the previous one.
std::unique_ptr<IServerWait> InstallServerWait(std::unique_ptr<IServerWait> wait);
IServerWait& ServerWait();

// What the operator is told while the server is away.
QString ConnectionLostText();
