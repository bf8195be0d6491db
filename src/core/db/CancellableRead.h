#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

class TDatabase;

// A long read (a report over a year, for instance) run on a connection of its own in a worker
// thread, so that the operator can cancel it: Cancel ends the statement in the database (the
// server's cancel request, SQLite's interrupt) instead of only no longer waiting for it.
class TCancellableRead {
 public:
  using TRead = std::function<void(TDatabase& database)>;
  using TWaiting = std::function<void(TCancellableRead& read)>;

  // Opens a second connection with the connection string in a worker thread and runs the read
  // there. Until it ends, whileWaiting is called on this thread every few milliseconds (to keep
  // the screen painted; it may call Cancel). The read's error is raised here; a cancelled read
  // ends with the silent abort. The read must not touch anything the waiting thread uses.
  static void Run(const QString& connectionString, const TRead& read, const TWaiting& whileWaiting);

  // Safe from any thread; asks again until the statement has ended.
  void Cancel();
  bool Cancelled() const { return cancelled_; }

  static constexpr int kWaitStepMilliseconds = 30;

 private:
  TCancellableRead() = default;
  void SetCanceller(std::function<void()> canceller);
  void SendCancel();

  std::atomic<bool> cancelled_{false};
  std::mutex mutex_;
  std::function<void()> canceller_;
};
