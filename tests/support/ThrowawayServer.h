#pragma once

#include <QString>
#include <QTemporaryDir>

// Whether a throwaway server encrypts. With Certificate it has ssl=on and a certificate for the
// host name "localhost" alone (no other name, no address), signed by a certificate authority made
// for it with openssl (CaFile); OtherCaFile is a second authority that signed nothing of it.
enum class TServerEncryption { Off, Certificate };

// A PostgreSQL server of the test's own, in a temporary folder on a free loopback port, for the
// tests that stop or restart it (the shared test server stays up for everyone else) or need it
// set up otherwise. Stopped and removed with the object.
class TThrowawayServer {
 public:
  explicit TThrowawayServer(TServerEncryption encryption = TServerEncryption::Off);
  ~TThrowawayServer();
  TThrowawayServer(const TThrowawayServer&) = delete;
  TThrowawayServer& operator=(const TThrowawayServer&) = delete;

  // False when this machine has no PostgreSQL server programs or the server did not start.
  bool Running() const { return running_; }
  // True when the machine has no PostgreSQL server programs: the only reason to skip a test.
  bool ProgramsMissing() const { return bin_.isEmpty(); }
  QString ConnectionString() const;
  // The connection string to the server under the host name given, as user postgres, with the
  // encryption keys given ("SSL Mode=...;").
  QString ConnectionString(const QString& host, const QString& encryptionKeys) const;
  QString CaFile() const { return dir_.filePath(QStringLiteral("ca.crt")); }
  QString OtherCaFile() const { return dir_.filePath(QStringLiteral("other-ca.crt")); }
  // pg_ctl restart -m fast, as an administrator does it: every session is ended.
  void Restart();
  void Stop();
  void Start();
  QString Failure() const { return failure_; }

 private:
  bool PgCtl(const QStringList& arguments);
  bool MakeCertificates();
  bool Run(const QString& program, const QStringList& arguments);

  QTemporaryDir dir_;
  QString bin_;
  TServerEncryption encryption_;
  int port_ = 0;
  bool running_ = false;
  QString failure_;
};

// What the encryption tests connect to: a server that encrypts with a certificate for "localhost"
// and one that does not encrypt. PGSSLMODE and PGSSLROOTCERT are cleared, so that the modes under
// test are the connection string's alone.
struct TEncryptionServers {
  TEncryptionServers();
  TThrowawayServer Encrypting{TServerEncryption::Certificate};
  TThrowawayServer Plain;
};
