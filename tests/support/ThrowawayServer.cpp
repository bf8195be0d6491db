#include "ThrowawayServer.h"

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QVersionNumber>

namespace {

QString ServerBinaries() {
  QString best;
  QVersionNumber bestVersion;
  for (const QString& version :
       QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QVersionNumber number = QVersionNumber::fromString(version);
    if (QFile::exists("/usr/lib/postgresql/" + version + "/bin/pg_ctl") && number > bestVersion) {
      bestVersion = number;
      best = "/usr/lib/postgresql/" + version + "/bin";
    }
  }
  return best;
}

int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 20000 + QRandomGenerator::global()->bounded(20000);
  return probe.serverPort();
}

}  // namespace

TThrowawayServer::TThrowawayServer() : bin_(ServerBinaries()) {
  if (bin_.isEmpty() || !dir_.isValid()) {
    failure_ = "no PostgreSQL server programs";
    return;
  }
  // The server refuses to run as root: it runs as postgres, which owns the folder.
  if (::geteuid() == 0) Run("chown", {"postgres:", dir_.path()});
  if (!Run(bin_ + "/initdb", {"-D", dir_.path() + "/data", "-U", "postgres", "--auth=trust",
                              "--encoding=UTF8", "--locale=C.UTF-8"}))
    return;
  port_ = FreePort();
  Start();
}

TThrowawayServer::~TThrowawayServer() {
  if (running_) PgCtl({"stop", "-m", "immediate"});
}

QString TThrowawayServer::ConnectionString() const {
  return QString(
             "Provider=PostgreSQL;Data Source=127.0.0.1;Port=%1;Initial Catalog=postgres;"
             "User ID=postgres;Password=;")
      .arg(port_);
}

void TThrowawayServer::Start() {
  running_ = PgCtl({"start", "-w", "-l", dir_.path() + "/server.log", "-o",
                    QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                            "-c synchronous_commit=off -c full_page_writes=off")
                        .arg(port_)
                        .arg(dir_.path())});
}

void TThrowawayServer::Stop() {
  PgCtl({"stop", "-w", "-m", "fast"});
  running_ = false;
}

void TThrowawayServer::Restart() {
  Stop();
  Start();
}

bool TThrowawayServer::PgCtl(const QStringList& arguments) {
  return Run(bin_ + "/pg_ctl", QStringList{"-D", dir_.path() + "/data"} + arguments);
}

bool TThrowawayServer::Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setWorkingDirectory(dir_.path());
  if (::geteuid() == 0 && program != "chown")
    process.start("runuser", QStringList{"-u", "postgres", "--", program} + arguments);
  else
    process.start(program, arguments);
  const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                  process.exitCode() == 0;
  if (!ok)
    failure_ = program + ": " + QString::fromLocal8Bit(process.readAllStandardError()) +
               QString::fromLocal8Bit(process.readAllStandardOutput());
  return ok;
}
