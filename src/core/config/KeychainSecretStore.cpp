/*
 * Turns QtKeychain's asynchronous jobs into blocking calls on one service name. Run creates a
 * read, write or delete job, waits in a local event loop until the job finishes or the timeout
 * ends, and maps the job's error through ResultOf. A single timeout sets unanswered_, after which
 * every call returns Unavailable without asking the service. Available probes by reading a key
 * that is never written, so an answer of NotFound still shows the service is there.
 */
#include "core/config/KeychainSecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <memory>

namespace {

// The service under which the entries are kept; the keys name the installation and the password.
constexpr char kService[] = "harmoz";
// A key that is never written: reading it tells whether the service answers.
constexpr char kProbeKey[] = "harmoz-probe";

// Filled by the finished handler; Finished tells Run whether the job answered before the wait
// ended.
struct TJobOutcome {
  bool Finished = false;
  QKeychain::Error Error = QKeychain::NoError;
  QString ErrorText;
  QString Secret;
};

// For example, EntryNotFound becomes NotFound with no error text, a missing backend becomes
// Unavailable, and access denial or any other error becomes Failed carrying the service's own
// error text.
TSecretResult ResultOf(const TJobOutcome& outcome) {
  switch (outcome.Error) {
    case QKeychain::NoError:
      return {TSecretStatus::Done, outcome.Secret, {}};
    case QKeychain::EntryNotFound:
      return {TSecretStatus::NotFound, {}, {}};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
      return {TSecretStatus::Unavailable, {}, QStringLiteral("本机没有可用的系统钥匙串.")};
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
      return {TSecretStatus::Failed,
              {},
              QStringLiteral("系统钥匙串拒绝了访问 (%1).").arg(outcome.ErrorText)};
    default:
      return {
          TSecretStatus::Failed, {}, QStringLiteral("系统钥匙串出错: %1").arg(outcome.ErrorText)};
  }
}

}  // namespace

TKeychainSecretStore::TKeychainSecretStore(int timeoutMilliseconds)
    : timeoutMilliseconds_(timeoutMilliseconds) {}

bool TKeychainSecretStore::Available() {
  // Only Done or NotFound prove the service answered; Failed and Unavailable both mean not
  // available.
  const TSecretStatus status = Run(TRequest::Read, QLatin1String(kProbeKey)).Status;
  return status == TSecretStatus::Done || status == TSecretStatus::NotFound;
}

TSecretResult TKeychainSecretStore::Read(const QString& key) {
  return Run(TRequest::Read, key);
}

TSecretResult TKeychainSecretStore::Write(const QString& key, const QString& secret) {
  return Run(TRequest::Write, key, secret);
}

TSecretResult TKeychainSecretStore::Remove(const QString& key) {
  TSecretResult result = Run(TRequest::Remove, key);
  // Deleting an absent entry counts as Done.
  if (result.Status == TSecretStatus::NotFound) result.Status = TSecretStatus::Done;
  return result;
}

TSecretResult TKeychainSecretStore::Run(TRequest request, const QString& key,
                                        const QString& secret) {
  // The jobs answer through the event loop, which a process without an application lacks.
  if (unanswered_ || !QCoreApplication::instance())
    return {TSecretStatus::Unavailable, {}, QStringLiteral("本机没有可用的系统钥匙串.")};
  const QString service = QLatin1String(kService);
  QKeychain::Job* job = nullptr;
  switch (request) {
    case TRequest::Read:
      job = new QKeychain::ReadPasswordJob(service);
      break;
    case TRequest::Write: {
      auto* writing = new QKeychain::WritePasswordJob(service);
      writing->setTextData(secret);
      job = writing;
      break;
    }
    case TRequest::Remove:
      job = new QKeychain::DeletePasswordJob(service);
      break;
  }
  // Never a plain-text copy in a settings file when the service is missing.
  job->setInsecureFallback(false);
  // A job that answers after the wait was given up deletes itself then.
  job->setAutoDelete(true);
  job->setKey(key);

  // The handler holds its own copy of the shared pointer, so the outcome it writes stays alive as
  // long as the handler does.
  auto outcome = std::make_shared<TJobOutcome>();
  QEventLoop loop;
  // Using the loop as the connection's context drops the connection when the loop is destroyed at
  // Run's end, so a job that finishes later does not touch the gone loop.
  QObject::connect(job, &QKeychain::Job::finished, &loop,
                   [outcome, &loop](QKeychain::Job* finished) {
                     outcome->Finished = true;
                     outcome->Error = finished->error();
                     outcome->ErrorText = finished->errorString();
                     auto* reading = qobject_cast<QKeychain::ReadPasswordJob*>(finished);
                     if (reading && finished->error() == QKeychain::NoError)
                       outcome->Secret = reading->textData();
                     loop.quit();
                   });
  // Also tied to the loop, so the timer is dropped with it; with the default 10000 ms the wait
  // ends after ten seconds.
  QTimer::singleShot(timeoutMilliseconds_, &loop, &QEventLoop::quit);
  job->start();
  // A job that finished during start() skips the loop, which would otherwise wait for the timer.
  // User input is kept out while waiting.
  if (!outcome->Finished) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!outcome->Finished) {
    // Sticks for the life of this store object. The message divides by 1000 in integers, so 10000
    // ms shows as 10 seconds.
    unanswered_ = true;
    return {TSecretStatus::Failed,
            {},
            QStringLiteral("系统钥匙串在 %1 秒内没有应答.").arg(timeoutMilliseconds_ / 1000)};
  }
  return ResultOf(*outcome);
}
