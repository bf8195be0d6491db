#pragma once

#include <QString>

class QProcessEnvironment;

// How a connection to a PostgreSQL server is encrypted. The connection string carries it in two
// keys: "SSL Mode", one of libpq's sslmode words (disable, allow, prefer, require, verify-ca,
// verify-full), and "SSL Root Cert", the file of the certificate authority that verify-ca and
// verify-full check the server's certificate against. A connection string without them connects
// as libpq does by default (which also heeds PGSSLMODE and PGSSLROOTCERT in the environment).
inline constexpr char kSslModeKey[] = "SSL Mode";
inline constexpr char kSslRootCertKey[] = "SSL Root Cert";

// The modes that the connection dialog offers.
inline constexpr char kSslDisable[] = "disable";
inline constexpr char kSslRequire[] = "require";
inline constexpr char kSslVerifyFull[] = "verify-full";

struct TPgEncryption {
  // Empty: libpq's default.
  QString Mode;
  // Empty: none given.
  QString RootCert;

  // The connection string's keys for this encryption ("SSL Mode=require;"); empty for the
  // default. A root certificate is written only with a mode.
  QString ConnectionKeys() const;
  // The connect options of Qt's PSQL driver (libpq's keywords, separated by ";"), empty for the
  // default.
  QString ConnectOptions() const;
  // Sets PGSSLMODE and PGSSLROOTCERT for pg_dump and pg_restore to what is given; what is not
  // given stays as this process has it, as it does for the driver's own connection.
  void AddToEnvironment(QProcessEnvironment& environment) const;

  // Reads the connection string's keys; raises an error for a mode that libpq does not know and
  // for a file name that the connect options cannot carry.
  static TPgEncryption Of(const QString& connectionString);
};

// Whether the file name can be a root certificate's: the connection string and the driver's
// connect options end a value at a ";".
bool IsUsableCertificatePath(const QString& file);
