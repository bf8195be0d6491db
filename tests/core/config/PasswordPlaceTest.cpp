/*
 * Checks where the configuration keeps the database passwords: with a keychain they go there under
 * keys named after the configuration file and nothing of them reaches cfg.ini, without one they
 * stay scrambled in the file, and a password the keychain cannot give is reported rather than
 * replaced. The fixture installs a fake store whose availability and failures each test sets; the
 * last group runs the desktop's real store.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "FakeSecretStore.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Gbk.h"
#include "core/base/IniFile.h"
#include "core/base/Scramble.h"
#include "core/config/Configer.h"
#include "core/config/KeychainSecretStore.h"
#include "core/config/SecretStore.h"
#include "core/config/Startup.h"

namespace {

constexpr char kPgPassword[] = "s3cret密码";
constexpr char kMssqlPassword[] = "ms-pw";

class PasswordPlaceTest : public testing::Test {
 protected:
  // Returns the whole file, or empty bytes when it cannot be opened.
  QByteArray FileBytes() {
    QFile file(home.File("cfg.ini"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A PostgreSQL configuration with both server passwords, saved.
  void SavePostgres() {
    // pgPort is left unset, so the saved connection uses 5432.
    TConfiger configer;
    configer.providerIdx = kProviderPostgres;
    configer.pgServer = "db-host";
    configer.pgDb = "shop";
    configer.pgUser = "counter";
    configer.pgPw = kPgPassword;
    configer.mssqlPw = kMssqlPassword;
    configer.pgSslMode = "require";
    configer.Save();
    EXPECT_EQ(configer.SaveWarning(), "");
  }
  // Whether the file holds the password in any form the configuration writes.
  bool FileHolds(const QString& password) {
    // Looks for the password as GBK bytes, as scrambled GBK bytes, and inside the ConnStr entry
    // after ScrambleText is applied to it, covering the plain, scrambled and connection-string
    // forms.
    const QByteArray bytes = FileBytes();
    return bytes.contains(ToGbk(password)) || bytes.contains(ScrambleText(ToGbk(password))) ||
           ScrambleText(TIniFile(home.File("cfg.ini")).ReadBytes("db", "ConnStr"))
               .contains(ToGbk(password));
  }

  // Members are built in order, so the fake store exists before the install takes its address, and
  // the install is undone before the store is destroyed.
  TScratchHome home;
  TFakeSecretStore store;
  TSecretStoreInstall install{&store};
};

// The full string a rereading configuration builds, password included, with port 5432 since
// SavePostgres sets none.
const QString kExpectedConnection =
    "Provider=PostgreSQL;Data Source=db-host;Port=5432;Initial Catalog=shop;SSL "
    "Mode=require;User ID=counter;Password=" +
    QString(kPgPassword) + ";";

TEST_F(PasswordPlaceTest, WithAKeychainNoPasswordIsWrittenToTheFile) {
  SavePostgres();
  EXPECT_FALSE(FileHolds(kPgPassword));
  EXPECT_FALSE(FileHolds(kMssqlPassword));
  // The connection string entry must carry no Password= part at all, not merely lack this value.
  EXPECT_FALSE(ScrambleText(TIniFile(home.File("cfg.ini")).ReadBytes("db", "ConnStr"))
                   .contains("Password="));
  // One entry per password, named after this installation's file.
  ASSERT_EQ(store.entries.size(), 2);
  // Keys start with the file's path, so two installations on one machine keep separate entries.
  for (const QString& key : store.entries.keys())
    EXPECT_TRUE(key.startsWith(home.File("cfg.ini"))) << key.toStdString();

  TConfiger reread;
  EXPECT_EQ(reread.pgPw, kPgPassword);
  EXPECT_EQ(reread.mssqlPw, kMssqlPassword);
  EXPECT_EQ(reread.PasswordProblem(), "");
  EXPECT_EQ(reread.GetConnectionString(), kExpectedConnection);
}

TEST_F(PasswordPlaceTest, WithoutAKeychainThePasswordIsKeptScrambledAsBefore) {
  store.available = false;
  SavePostgres();
  EXPECT_FALSE(TConfiger::KeepsPasswordsInKeychain());
  // The pgPw entry holds exactly ScrambleText of the password's GBK bytes.
  EXPECT_EQ(TIniFile(home.File("cfg.ini")).ReadBytes("db", "pgPw"),
            ScrambleText(ToGbk(kPgPassword)));
  EXPECT_FALSE(FileBytes().contains("InKeychain"));
  EXPECT_TRUE(store.entries.isEmpty());
  TConfiger reread;
  EXPECT_EQ(reread.pgPw, kPgPassword);
  EXPECT_EQ(reread.GetConnectionString(), kExpectedConnection);
}

TEST_F(PasswordPlaceTest, FileOfAnEarlierVersionReadsTheSameWhenAKeychainIsThere) {
  // Written without any keychain: scrambled passwords and the connection string with its password.
  store.available = false;
  SavePostgres();
  // Reading must leave the file byte for byte as it was; only an explicit Save moves the
  // passwords.
  const QByteArray before = FileBytes();
  store.available = true;
  TConfiger configer;
  EXPECT_EQ(configer.pgPw, kPgPassword);
  EXPECT_EQ(configer.GetConnectionString(), kExpectedConnection);
  EXPECT_EQ(FileBytes(), before);
  // Saving it moves the passwords into the keychain.
  configer.Save();
  EXPECT_FALSE(FileHolds(kPgPassword));
  EXPECT_EQ(TConfiger().GetConnectionString(), kExpectedConnection);
}

TEST_F(PasswordPlaceTest, AFailedKeychainWriteKeepsThePasswordInTheFileAndSaysSo) {
  // The fake store refuses writes; the warning names the refusal and the file the password stayed
  // in, and a new configuration still reads it from there.
  store.failWrites = true;
  TConfiger configer;
  configer.providerIdx = kProviderPostgres;
  configer.pgPw = kPgPassword;
  configer.Save();
  EXPECT_TRUE(configer.SaveWarning().contains("refused")) << configer.SaveWarning().toStdString();
  EXPECT_TRUE(configer.SaveWarning().contains("cfg.ini"));
  EXPECT_EQ(TConfiger().pgPw, kPgPassword);
}

TEST_F(PasswordPlaceTest, APasswordTheKeychainDoesNotGiveIsReportedAndNotOverwritten) {
  SavePostgres();
  // One case each for a keychain that fails to read, one that is unavailable and one whose entry
  // is gone, each with the problem text it must produce.
  const struct {
    bool available;
    bool failReads;
    bool removeEntry;
    const char* problem;
  } cases[] = {
      {true, true, false, "无法从系统钥匙串读取数据库密码: locked"},
      {false, false, false, "无法从系统钥匙串读取数据库密码: none"},
      {true, false, true, "钥匙串中没有这个密码"},
  };
  for (const auto& c : cases) {
    // Keeps the entries so they are put back after each case, keeping the cases independent.
    const QMap<QString, QString> kept = store.entries;
    store.available = c.available;
    store.failReads = c.failReads;
    if (c.removeEntry) store.entries.clear();
    TConfiger configer;
    EXPECT_TRUE(configer.PasswordProblem().contains(c.problem))
        << configer.PasswordProblem().toStdString();
    // Without the password the connection string leaves the Password part out entirely, unlike an
    // empty password, which appears as "Password=;".
    EXPECT_FALSE(configer.GetConnectionString().contains("Password=")) << c.problem;
    EXPECT_TRUE(configer.GetConnectionString().contains("User ID=counter;")) << c.problem;

    // Start-up tells the operator instead of trying the server without the password.
    TMessageScript messages;
    // ConnectConfiguredDatabase works on the global gDatabase, so the test provides one for the
    // call and removes it afterwards.
    gDatabase = new TDatabase();
    EXPECT_FALSE(ConnectConfiguredDatabase());
    delete gDatabase;
    gDatabase = nullptr;
    // Exactly one message box, carrying the same problem text.
    ASSERT_EQ(messages->Boxes.size(), 1);
    EXPECT_TRUE(messages->LastText().contains(c.problem)) << messages->LastText().toStdString();

    // Saving other settings leaves the password where it is.
    configer.pgDb = "shop2";
    // Save must not write the missing password as empty: once the store is restored, a new
    // configuration reads the original password and the file still holds none.
    configer.Save();
    store.available = true;
    store.failReads = false;
    store.entries = kept;
    EXPECT_EQ(TConfiger().pgPw, kPgPassword) << c.problem;
    EXPECT_FALSE(FileHolds(kPgPassword));
  }
}

TEST_F(PasswordPlaceTest, LeavingTheKeychainRemovesTheEntry) {
  SavePostgres();
  TConfiger configer;
  configer.pgPw.clear();
  configer.mssqlPw.clear();
  configer.Save();
  // Clearing both passwords removes both entries and the marker, and the connection string then
  // carries an empty Password= part.
  EXPECT_TRUE(store.entries.isEmpty());
  EXPECT_FALSE(FileBytes().contains("InKeychain"));
  EXPECT_EQ(TConfiger().GetConnectionString(),
            "Provider=PostgreSQL;Data Source=db-host;Port=5432;Initial Catalog=shop;SSL "
            "Mode=require;User ID=counter;Password=;");
}

// The desktop's store on a machine whose session bus does not answer: it says so quickly, and
// nothing waits for the full timeout.
TEST(KeychainSecretStoreTest, WithoutASessionBusItIsUnavailableAtOnce) {
  const QByteArray previous = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // The bus address names a socket path that does not exist.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/harmoz-test-bus");
  // Built with a timeout of 5000 while both calls must finish in under 4000 ms, so passing shows
  // neither call waited out the timeout.
  TKeychainSecretStore keychain(5000);
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(keychain.Available());
  const TSecretResult written = keychain.Write("harmoz-test", "x");
  // A failed write reports a status other than Done together with an error text.
  EXPECT_NE(written.Status, TSecretStatus::Done);
  EXPECT_FALSE(written.Error.isEmpty());
  EXPECT_LT(timer.elapsed(), 4000);
  qputenv("DBUS_SESSION_BUS_ADDRESS", previous);
}

}  // namespace

namespace {

// The desktop's store itself, on a session bus with a keyring of its own: ctest runs these as
// keychain_tests under tests/support/with-keyring.sh.
class DesktopKeychainTest : public testing::Test {
 protected:
  void SetUp() override {
    // The variable is set by the keyring script, so outside it these tests are skipped.
    if (!qEnvironmentVariableIsSet("HARMOZ_TEST_KEYRING"))
      GTEST_SKIP() << "runs under tests/support/with-keyring.sh (ctest keychain_tests)";
  }
  TKeychainSecretStore keychain;
};

TEST_F(DesktopKeychainTest, KeepsReadsAndRemovesASecret) {
  const QString key = "/srv/shop/cfg.ini:pgPw";
  EXPECT_TRUE(keychain.Available());
  EXPECT_EQ(keychain.Read(key).Status, TSecretStatus::NotFound);
  // A secret with a semicolon and non-ASCII text must come back unchanged.
  const TSecretResult written = keychain.Write(key, "密码 with;semicolon");
  ASSERT_EQ(written.Status, TSecretStatus::Done) << written.Error.toStdString();
  const TSecretResult read = keychain.Read(key);
  EXPECT_EQ(read.Status, TSecretStatus::Done) << read.Error.toStdString();
  EXPECT_EQ(read.Secret, "密码 with;semicolon");
  // Another installation's key is another entry.
  EXPECT_EQ(keychain.Read("/srv/other/cfg.ini:pgPw").Status, TSecretStatus::NotFound);
  EXPECT_EQ(keychain.Remove(key).Status, TSecretStatus::Done);
  EXPECT_EQ(keychain.Read(key).Status, TSecretStatus::NotFound);
  // Removing an entry that is already gone still reports Done.
  EXPECT_EQ(keychain.Remove(key).Status, TSecretStatus::Done);
}

TEST_F(DesktopKeychainTest, ConfigurationKeepsThePasswordThereAndNoneInTheFile) {
  TScratchHome home;
  TSecretStoreInstall install(&keychain);
  TConfiger configer;
  configer.providerIdx = kProviderPostgres;
  configer.pgServer = "db-host";
  configer.pgPw = kPgPassword;
  configer.Save();
  EXPECT_EQ(configer.SaveWarning(), "");
  QFile file(home.File("cfg.ini"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains(ScrambleText(ToGbk(kPgPassword))));
  // The file records pgPwInKeychain=1 in place of the scrambled password, and the entry's key is
  // the file's path followed by ":pgPw".
  EXPECT_TRUE(bytes.contains("pgPwInKeychain=1"));
  EXPECT_EQ(keychain.Read(home.File("cfg.ini") + ":pgPw").Secret, kPgPassword);

  TConfiger reread;
  EXPECT_EQ(reread.pgPw, kPgPassword);
  EXPECT_TRUE(reread.GetConnectionString().endsWith(QString("Password=") + kPgPassword + ";"));
  // An emptied password leaves no entry behind.
  reread.pgPw.clear();
  reread.Save();
  EXPECT_EQ(keychain.Read(home.File("cfg.ini") + ":pgPw").Status, TSecretStatus::NotFound);
}

}  // namespace
