/*
 * Turns the two encryption keys of a connection string into the forms each consumer needs: keys
 * written back into a connection string, connect options for Qt's PostgreSQL driver, and
 * environment variables for the dump and restore tools. Of checks the keys once, so the other
 * methods can assume a known mode and a certificate path without ";".
 */
#include "core/db/PgEncryption.h"

#include <QProcessEnvironment>
#include <QStringList>

#include "core/base/Errors.h"
#include "core/db/Database.h"

namespace {

// The sslmode words Of accepts; QStringList::contains compares them case-sensitively, so "Require"
// is refused.
const QStringList& KnownModes() {
  static const QStringList modes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                                    QStringLiteral("prefer"),    QStringLiteral("require"),
                                    QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
  return modes;
}

// A value of libpq's connection parameters in single quotes, its quotes and backslashes escaped.
QString QuotedValue(const QString& value) {
  QString quoted = value;
  // Backslashes are escaped before quotes, or the backslash added for each quote would itself be
  // doubled: a'b becomes 'a\'b', and a\b becomes 'a\\b'.
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'\'', QStringLiteral("\\'"));
  return u'\'' + quoted + u'\'';
}

}  // namespace

bool IsUsableCertificatePath(const QString& file) {
  return !file.contains(u';');
}

TPgEncryption TPgEncryption::Of(const QString& connectionString) {
  TPgEncryption encryption;
  // Only the mode is trimmed; the certificate path keeps any spaces as given, and an empty mode
  // passes as libpq's default.
  encryption.Mode = ConnectionStringProperty(connectionString, kSslModeKey).trimmed();
  encryption.RootCert = ConnectionStringProperty(connectionString, kSslRootCertKey);
  if (!encryption.Mode.isEmpty() && !KnownModes().contains(encryption.Mode))
    throw EError(QStringLiteral("不支持的加密方式 \"%1\" (可用的有 %2).")
                     .arg(encryption.Mode, KnownModes().join(QStringLiteral(", "))));
  if (!IsUsableCertificatePath(encryption.RootCert))
    throw EError(QStringLiteral("CA 证书文件的名称中不能有分号: %1").arg(encryption.RootCert));
  return encryption;
}

QString TPgEncryption::ConnectionKeys() const {
  if (Mode.isEmpty()) return {};
  QString keys = QStringLiteral("%1=%2;").arg(QLatin1String(kSslModeKey), Mode);
  if (!RootCert.isEmpty())
    keys += QStringLiteral("%1=%2;").arg(QLatin1String(kSslRootCertKey), RootCert);
  return keys;
}

QString TPgEncryption::ConnectOptions() const {
  QStringList options;
  if (!Mode.isEmpty()) options << QStringLiteral("sslmode=") + Mode;
  // Unlike ConnectionKeys, the root certificate goes out here even when no mode is given.
  if (!RootCert.isEmpty()) options << QStringLiteral("sslrootcert=") + QuotedValue(RootCert);
  return options.join(u';');
}

void TPgEncryption::AddToEnvironment(QProcessEnvironment& environment) const {
  if (!Mode.isEmpty()) environment.insert(QStringLiteral("PGSSLMODE"), Mode);
  if (!RootCert.isEmpty()) environment.insert(QStringLiteral("PGSSLROOTCERT"), RootCert);
}
