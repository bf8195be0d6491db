/*
 * This file runs a private PostgreSQL server for tests. The constructor finds the newest installed
 * server programs and creates a cluster in a temporary folder that lets postgres log in without a
 * password. It can also issue test certificates, then picks a local port and starts the server.
 * Every external step goes through Run, which stores the error output of a failed step in
 * failure_, and the destructor stops a running server.
 */
#include "ThrowawayServer.h"

#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QVersionNumber>

namespace {

// Versions are compared as numbers, so 16 beats 9.6. Only folders that contain pg_ctl count, and
// the result is empty when none does.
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

// Listening on port 0 makes the system choose a free port, which is released when probe goes out
// of scope. If listening fails, a random port from 20000 to 39999 is used.
int FreePort() {
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 20000 + QRandomGenerator::global()->bounded(20000);
  return probe.serverPort();
}

}  // namespace

TThrowawayServer::TThrowawayServer(TServerEncryption encryption)
    : bin_(ServerBinaries()), encryption_(encryption) {
  if (bin_.isEmpty() || !dir_.isValid()) {
    failure_ = "no PostgreSQL server programs";
    return;
  }
  // The server refuses to run as root: it runs as postgres, which owns the folder.
  if (::geteuid() == 0) Run("chown", {"postgres:", dir_.path()});
  // Trust authentication is why ConnectionString can leave Password empty.
  if (!Run(bin_ + "/initdb", {"-D", dir_.path() + "/data", "-U", "postgres", "--auth=trust",
                              "--encoding=UTF8", "--locale=C.UTF-8"}))
    return;
  if (encryption_ == TServerEncryption::Certificate && !MakeCertificates()) return;
  port_ = FreePort();
  Start();
}

TThrowawayServer::~TThrowawayServer() {
  // Immediate mode ends the server at once without waiting for open sessions.
  if (running_) PgCtl({"stop", "-m", "immediate"});
}

QString TThrowawayServer::ConnectionString() const {
  return ConnectionString("127.0.0.1", QString());
}

// encryptionKeys is inserted as given between the catalog and User ID, so it must be empty or end
// with a semicolon.
QString TThrowawayServer::ConnectionString(const QString& host,
                                           const QString& encryptionKeys) const {
  return QString(
             "Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=postgres;%3"
             "User ID=postgres;Password=;")
      .arg(host)
      .arg(port_)
      .arg(encryptionKeys);
}

// Two self-signed authorities are made, and the localhost certificate is signed by ca only, so
// only a client that trusts ca.crt can verify the server. The steps are chained with &&, so one
// failure stops the rest. The files land in dir_ because Run works there.
bool TThrowawayServer::MakeCertificates() {
  const auto authority = [this](const QString& name, const QString& commonName) {
    return Run("openssl",
               {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-days", "2", "-subj", "/CN=" + commonName, "-keyout", name + ".key",
                "-out", name + ".crt", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                "keyUsage=critical,keyCertSign"});
  };
  QFile extensions(dir_.filePath("server.ext"));
  if (!extensions.open(QIODevice::WriteOnly) ||
      extensions.write("subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
                       "extendedKeyUsage=serverAuth\n") < 0) {
    failure_ = "cannot write server.ext";
    return false;
  }
  extensions.close();
  return authority("ca", "Harmoz test CA") && authority("other-ca", "Harmoz other test CA") &&
         Run("openssl",
             {"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-subj", "/CN=localhost", "-keyout", "server.key", "-out", "server.csr"}) &&
         Run("openssl",
             {"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key",
              "-CAcreateserial", "-days", "2", "-extfile", "server.ext", "-out", "server.crt"}) &&
         // The server refuses a key that others may read.
         QFile::setPermissions(dir_.filePath("server.key"),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TThrowawayServer::Start() {
  QString options = QString(
                        "-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                        "-c synchronous_commit=off -c full_page_writes=off")
                        .arg(port_)
                        .arg(dir_.path());
  if (encryption_ == TServerEncryption::Certificate)
    options += QString(" -c ssl=on -c ssl_cert_file=%1/server.crt -c ssl_key_file=%1/server.key")
                   .arg(dir_.path());
  // -w waits until the server accepts connections, so running_ is true only once the server can be
  // used.
  running_ = PgCtl({"start", "-w", "-l", dir_.path() + "/server.log", "-o", options});
}

void TThrowawayServer::Stop() {
  // -w waits for the shutdown to finish, so Restart can start again on the same port and data
  // folder.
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
  // As root, every program except chown runs as postgres, the owner of the folder. chown itself
  // needs root.
  if (::geteuid() == 0 && program != "chown")
    process.start("runuser", QStringList{"-u", "postgres", "--", program} + arguments);
  else
    process.start(program, arguments);
  // A step counts as successful only if it ends normally with exit code 0 within 60 seconds.
  const bool ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                  process.exitCode() == 0;
  if (!ok)
    failure_ = program + ": " + QString::fromLocal8Bit(process.readAllStandardError()) +
               QString::fromLocal8Bit(process.readAllStandardOutput());
  return ok;
}

TEncryptionServers::TEncryptionServers() {
  // Clearing these variables keeps any SSL settings in the environment from changing how the tests
  // connect.
  qunsetenv("PGSSLMODE");
  qunsetenv("PGSSLROOTCERT");
}
