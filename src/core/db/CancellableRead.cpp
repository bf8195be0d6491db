/*
 * Runs a caller's read on a connection of its own in a worker thread while the calling thread
 * polls every kWaitStepMilliseconds, then rethrows the worker's outcome here. The canceller is set
 * only while the worker's connection is open. The mutex keeps SendCancel from running it while the
 * worker replaces or clears it.
 */
#include "core/db/CancellableRead.h"

#include <QSqlDriver>
#include <chrono>
#include <exception>
#include <future>
#include <thread>

#include "core/base/Errors.h"
#include "core/db/Database.h"
#include "core/db/ServerLink.h"

void TCancellableRead::Run(const QString& connectionString, const TRead& read,
                           const TWaiting& whileWaiting) {
  TCancellableRead state;
  std::promise<void> done;
  std::future<void> ended = done.get_future();
  std::thread worker([&] {
    try {
      TDatabase database;
      database.OpenWith(connectionString);
      state.SetCanceller(ServerLink::Canceller(database.Handle().driver()->handle()));
      // A Cancel that arrived before the canceller existed found nothing to call, so the flag is
      // checked here and the read is skipped.
      if (!state.Cancelled()) read(database);
      state.SetCanceller({});
      done.set_value();
    } catch (...) {
      state.SetCanceller({});
      done.set_exception(std::current_exception());
    }
  });
  while (ended.wait_for(std::chrono::milliseconds(kWaitStepMilliseconds)) !=
         std::future_status::ready) {
    if (whileWaiting) whileWaiting(state);
    // A cancel request that reached the server before the statement began is lost: ask again.
    if (state.Cancelled()) state.SendCancel();
  }
  // The worker's lambda captures state and done by reference, so the thread must end before they
  // go out of scope.
  worker.join();
  try {
    ended.get();
  } catch (const EError&) {
    if (state.Cancelled()) Abort();
    throw;
  }
  if (state.Cancelled()) Abort();
}

void TCancellableRead::Cancel() {
  cancelled_ = true;
  SendCancel();
}

void TCancellableRead::SetCanceller(std::function<void()> canceller) {
  std::lock_guard<std::mutex> lock(mutex_);
  canceller_ = std::move(canceller);
}

void TCancellableRead::SendCancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (canceller_) canceller_();
}
