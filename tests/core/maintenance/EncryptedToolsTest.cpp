#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "EncryptionServersTest.h"
#include "core/base/Errors.h"
#include "core/base/FaultLog.h"
#include "core/db/Database.h"
#include "core/db/PgEncryption.h"
#include "core/maintenance/PgTools.h"

namespace {

// pg_dump (and so pg_restore, which gets the same environment) connects with the connection's
// encryption, not with libpq's default.
class EncryptedToolsTest : public EncryptionServersTest {
 protected:
  void SetUp() override {
    EncryptionServersTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (TPgTools::Find("pg_dump").isEmpty()) GTEST_SKIP() << "pg_dump is not installed";
  }
};

TEST_F(EncryptedToolsTest, DumpConnectsWithTheConnectionsEncryption) {
  const struct {
    const TThrowawayServer* server;
    const char* host;
    TPgEncryption encryption;
    const char* refusal;  // null: the dump is written; else pg_dump's words, in the fault log
    const char* lead;
  } cases[] = {
      {&servers_->Encrypting,
       "localhost",
       {kSslVerifyFull, servers_->Encrypting.CaFile()},
       nullptr,
       nullptr},
      {&servers_->Encrypting,
       "127.0.0.1",
       {kSslVerifyFull, servers_->Encrypting.CaFile()},
       "does not match host name",
       "服务器证书验证失败"},
      {&servers_->Encrypting,
       "localhost",
       {kSslVerifyFull, servers_->Encrypting.OtherCaFile()},
       "certificate verify failed",
       "服务器证书验证失败"},
      {&servers_->Plain,
       "localhost",
       {kSslRequire, {}},
       "server does not support SSL",
       "服务器不支持加密连接"},
  };
  QTemporaryDir dir;
  int written = 0;
  for (const auto& c : cases) {
    const QString connection = c.server->ConnectionString(c.host, c.encryption.ConnectionKeys());
    // The dump needs the connection's settings, not its session: a connection that the program
    // itself could not open is dumped all the same.
    TDatabase database;
    try {
      database.OpenWith(connection);
    } catch (const EError&) {
    }
    const QString file = dir.filePath(QStringLiteral("%1.backup").arg(++written));
    try {
      TPgTools::Dump(database, file);
      EXPECT_FALSE(c.refusal) << connection.toStdString();
      EXPECT_GT(QFileInfo(file).size(), 0) << connection.toStdString();
    } catch (const EError& error) {
      ASSERT_TRUE(c.refusal) << error.Message().toStdString();
      // What failed in the operator's words; pg_dump's own are in the fault log.
      EXPECT_TRUE(error.Message().section("\r\n", 1, 1).startsWith(c.lead))
          << error.Message().toStdString();
      QFile log(TFaultLog::FilePath());
      ASSERT_TRUE(log.open(QIODevice::ReadOnly));
      EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(c.refusal)) << c.refusal;
      EXPECT_FALSE(QFileInfo::exists(file));
    }
  }
}

}  // namespace
