/*
 * Tests how PostgreSQL connections take their encryption setting, against two test servers from
 * the fixture: one that encrypts with a certificate naming only localhost, and one with no
 * encryption. Keys turns a mode and an optional authority file into connection-string keys through
 * TPgEncryption; OpenFails turns an opening into an empty string or the error message; Encrypted
 * asks the server whether this session uses SSL; FaultLog reads the log where the driver's own
 * text goes. The cases cover name and authority checks, a required mode that must not fall back,
 * turning encryption off, leaving the setting out, unusual authority paths, and an unknown mode.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <memory>

#include "EncryptionServersTest.h"
#include "core/base/Errors.h"
#include "core/base/FaultLog.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/PgEncryption.h"

namespace {

// Connections to a server that encrypts with a certificate for "localhost" and to one that does
// not encrypt at all.
class EncryptedConnectionTest : public EncryptionServersTest {
 protected:
  static QString Keys(const QString& mode, const QString& rootCert = {}) {
    return TPgEncryption{mode, rootCert}.ConnectionKeys();
  }
  // Opens the connection: empty when it opened, else the message it failed with.
  static QString OpenFails(TDatabase& database, const QString& connectionString) {
    try {
      database.OpenWith(connectionString);
      return {};
    } catch (const EError& error) {
      return error.Message();
    }
  }
  static bool Encrypted(TDatabase& database) {
    // pg_stat_ssl has one row per backend; pg_backend_pid picks this session's row.
    return VarToBool(database.Scalar("select ssl from pg_stat_ssl where pid = pg_backend_pid()"));
  }

  static QString FaultLog() {
    QFile log(TFaultLog::FilePath());
    // An unreadable log reads as empty, so the checks that look for driver text then fail.
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
};

TEST_F(EncryptedConnectionTest, ServerIsVerifiedByItsNameAndTheChosenAuthority) {
  const struct {
    const char* host;
    QString rootCert;
    const char* lead;  // null: connects
    const char* driverText;
  } cases[] = {
      {"localhost", servers_->Encrypting.CaFile(), nullptr, nullptr},
      // The certificate names localhost only.
      {"127.0.0.1", servers_->Encrypting.CaFile(), "服务器证书验证失败: 证书上的服务器名称",
       "does not match host name"},
      {"localhost", servers_->Encrypting.OtherCaFile(),
       "服务器证书验证失败: 服务器的证书不是所选 CA 证书签发的", "certificate verify failed"},
      {"localhost", servers_->Encrypting.CaFile() + ".missing", "无法使用所选的 CA 证书文件",
       "does not exist"},
  };
  for (const auto& c : cases) {
    // Each case connects in verify-full mode, which checks both the authority that signed the
    // certificate and the host name.
    const QString connection =
        servers_->Encrypting.ConnectionString(c.host, Keys(kSslVerifyFull, c.rootCert));
    TDatabase database;
    const QString failure = OpenFails(database, connection);
    if (!c.lead) {
      ASSERT_EQ(failure, "") << connection.toStdString();
      EXPECT_TRUE(Encrypted(database));
      continue;
    }
    // The operator reads what failed; the driver's own words are in the fault log.
    EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.lead))) << failure.toStdString();
    // The driver's own wording is looked for in the fault log, not in the message the operator
    // sees.
    EXPECT_TRUE(FaultLog().contains(c.driverText)) << failure.toStdString();
    EXPECT_FALSE(database.Connected());
  }
}

TEST_F(EncryptedConnectionTest, RequiredEncryptionNeverFallsBackToPlainText) {
  TDatabase database;
  ASSERT_EQ(
      OpenFails(database, servers_->Encrypting.ConnectionString("127.0.0.1", Keys(kSslRequire))),
      "");
  EXPECT_TRUE(Encrypted(database));

  const QString failure =
      OpenFails(database, servers_->Plain.ConnectionString("127.0.0.1", Keys(kSslRequire)));
  EXPECT_TRUE(failure.startsWith("服务器不支持加密连接.")) << failure.toStdString();
  // The same object was connected a moment before; after this failure it is not connected at all.
  EXPECT_FALSE(database.Connected());
}

TEST_F(EncryptedConnectionTest, WithoutEncryptionAndWithoutTheSettingTheSessionIsAsChosen) {
  const struct {
    QString keys;
    bool encrypted;
  } cases[] = {
      {Keys(kSslDisable), false},
      // A connection string from before the setting: libpq's default encrypts when it can.
      {QString(), true},
  };
  for (const auto& c : cases) {
    TDatabase database;
    ASSERT_EQ(OpenFails(database, servers_->Encrypting.ConnectionString("localhost", c.keys)), "")
        << c.keys.toStdString();
    EXPECT_EQ(Encrypted(database), c.encrypted) << c.keys.toStdString();
  }
  // The server without encryption is still reached without it.
  TDatabase plain;
  EXPECT_EQ(OpenFails(plain, servers_->Plain.ConnectionString("localhost", Keys(kSslDisable))), "");
}

TEST_F(EncryptedConnectionTest, AuthorityFileNameWithBlanksQuotesAndChineseIsPassedWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("证书 目录"));
  // A blank, Chinese text, a quote and a backslash in the path, characters that would need quoting
  // inside a libpq connection string.
  const QString copy = dir.filePath("证书 目录/shop's \\ca.crt");
  ASSERT_TRUE(QFile::copy(servers_->Encrypting.CaFile(), copy));
  TDatabase database;
  EXPECT_EQ(OpenFails(database, servers_->Encrypting.ConnectionString("localhost",
                                                                      Keys(kSslVerifyFull, copy))),
            "");
  EXPECT_TRUE(database.Connected());
}

TEST(EncryptionSettingTest, ModeLibpqDoesNotKnowIsRefusedBeforeConnecting) {
  TDatabase database;
  try {
    // Nothing listens on port 1: a connection attempt would fail differently.
    database.OpenWith(
        "Provider=PostgreSQL;Data Source=127.0.0.1;Port=1;Initial "
        "Catalog=x;SSL Mode=verify;User ID=u;Password=;");
    FAIL() << "opened";
  } catch (const EError& error) {
    // The unknown mode is refused by its own message, which is different from a failure to reach
    // port 1.
    EXPECT_TRUE(error.Message().startsWith("不支持的加密方式 \"verify\""))
        << error.Message().toStdString();
  }
  EXPECT_FALSE(database.Connected());
}

}  // namespace
