#pragma once

#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own, in a temporary folder on a free loopback port, for the
// tests that stop or restart it (the shared test server stays up for everyone else). Stopped and
// removed with the object.
class TThrowawayServer {
 public:
  TThrowawayServer();
  ~TThrowawayServer();
  TThrowawayServer(const TThrowawayServer&) = delete;
  TThrowawayServer& operator=(const TThrowawayServer&) = delete;

  // False when this machine has no PostgreSQL server programs or the server did not start.
  bool Running() const { return running_; }
  QString ConnectionString() const;
  // pg_ctl restart -m fast, as an administrator does it: every session is ended.
  void Restart();
  void Stop();
  void Start();
  QString Failure() const { return failure_; }

 private:
  bool PgCtl(const QStringList& arguments);
  bool Run(const QString& program, const QStringList& arguments);

  QTemporaryDir dir_;
  QString bin_;
  int port_ = 0;
  bool running_ = false;
  QString failure_;
};
