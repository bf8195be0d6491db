/*
 * Drives the database connection dialog and the start-up connection check against a scratch home,
 * whose cfg.ini each test writes or reads back. CheckConnection takes a callback that the tests
 * expect to run once per failed attempt, after the failure box. The callback's result decides
 * whether another attempt follows. The dialog is filled through its widgets and confirmed with
 * Button1Click, then read back through a new TConfiger or the raw bytes of cfg.ini. Boxes are
 * answered by the fixture's TMessageScript and modal dialogs by a TModalScript, and tests needing
 * PostgreSQL skip when HARMOZ_TEST_PG is empty or the server programs are missing.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>

#include "FakeSecretStore.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "ThrowawayServer.h"
#include "core/app/Units.h"
#include "core/base/IniFile.h"
#include "core/base/Variants.h"
#include "core/config/Configer.h"
#include "core/config/Startup.h"
#include "core/db/Database.h"
#include "core/db/PgEncryption.h"
#include "core/db/Schema.h"
#include "core/domain/Charge.h"
#include "core/domain/Member.h"
#include "ui/config/DBConfigFrm.h"

namespace {

// The members live for the whole test, so every dialog and check made inside one test sees the
// same scratch home and the same scripted message boxes.
class ConnectionDialogTest : public testing::Test {
 protected:
  void WriteConfig(const QByteArray& text) {
    QFile file(home.File("cfg.ini"));
    // ASSERT_TRUE inside a void helper returns only from the helper; the test goes on but is
    // already marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray ConfigBytes() {
    QFile file(home.File("cfg.ini"));
    // An absent file reads as an empty array, so a before-and-after comparison still holds when no
    // cfg.ini had been written.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // An embedded data file that cannot be opened: the check fails until the dialog fixes it.
  void ConfigureMissingDataFile() {
    TConfiger configer;
    configer.providerIdx = kProviderEmbedded;
    // With defaultCon false the stored jetfile is used instead of the default data file, so the
    // path below decides the outcome.
    configer.defaultCon = false;
    // The folder does not exist in the scratch home, which is what makes the connection fail.
    configer.jetfile = home.File("no/such/folder/shop.db");
    configer.Save();
  }

  TScratchHome home;
  TMessageScript messages;
  TUnits units;
};

TEST_F(ConnectionDialogTest, WorkingConfigurationShowsNoDialog) {
  int shown = 0;
  // The callback counts how often it is reached; a working default configuration must connect
  // without reaching it once.
  EXPECT_TRUE(CheckConnection([&] { return ++shown, false; }));
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(gDatabase->Connected());
}

TEST_F(ConnectionDialogTest, CancelEndsTheCheckAfterTheFailureWasShown) {
  ConfigureMissingDataFile();
  int shown = 0;
  // Returning false from the callback ends the check, so one failure gives one call, one failure
  // box and no connection.
  EXPECT_FALSE(CheckConnection([&] { return ++shown, false; }));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(gDatabase->Connected());
  ASSERT_EQ(messages->Boxes.size(), 1);
  // The single box is the connection failure shown before the callback ran.
  EXPECT_TRUE(messages->LastText().contains("连接时失败"));
}

// The start's check makes its dialog only on a failure: the dialog asks the keychain where the
// passwords go, a wait that a start connecting at once must not have.
TEST_F(ConnectionDialogTest, StartCheckMakesTheDialogOnlyWhenTheConnectionFails) {
  // Counts each Available call while still answering as the fake store does, so the test can tell
  // whether a dialog was made.
  struct TCountingStore : TFakeSecretStore {
    bool Available() override { return ++asked, TFakeSecretStore::Available(); }
    int asked = 0;
  } store;
  // Puts the counting store in place for the checks below.
  TSecretStoreInstall install(&store);
  EXPECT_TRUE(TDBConfigFrm::CheckConnection());
  EXPECT_EQ(store.asked, 0);

  // Undoes the first check's connection so the second check starts disconnected and meets the
  // broken data file.
  gDatabase->SetConnected(false);
  ConfigureMissingDataFile();
  QStringList shown;
  // The one handler takes the first modal dialog, records its object name and rejects it, which
  // the check is expected to treat as a cancel.
  TModalScript script({[&](QDialog& dialog) {
    shown << dialog.objectName();
    dialog.reject();
  }});
  EXPECT_FALSE(TDBConfigFrm::CheckConnection());
  // Done confirms that the handler ran, so the dialog really was shown.
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(shown, QStringList{"DBConfigFrm"});
  EXPECT_GT(store.asked, 0);
}

TEST_F(ConnectionDialogTest, OkSavesAndRetriesWithTheSavedValues) {
  ConfigureMissingDataFile();
  TDBConfigFrm dialog;
  // ShowRecord loads what ConfigureMissingDataFile saved: the embedded kind, its page, and an
  // enabled file field because defaultCon is false.
  dialog.ShowRecord();
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), kProviderEmbedded);
  EXPECT_EQ(dialog.Notebook1->currentWidget()->objectName(), "jet4");
  EXPECT_TRUE(dialog.jetfileEdit1->isEnabled());

  // First confirmation keeps the broken file, the second switches to the default data file.
  int shown = 0;
  // Trace: the first call confirms the broken path unchanged, so the retry fails and a second
  // failure box appears; the second call ticks the default-file box, which disables the path
  // field, and the retry then connects.
  const bool connected = CheckConnection([&] {
    if (++shown == 2) {
      dialog.jetDefaultCheckBox1->click();
      EXPECT_FALSE(dialog.jetfileEdit1->isEnabled());
    }
    return dialog.Button1Click();
  });
  EXPECT_TRUE(connected);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(messages->Boxes.size(), 2);  // one failure box per failed attempt
  // The data source is the default file in the home, not the configured path.
  EXPECT_EQ(gDatabase->GetDataSource(), home.File("harmoz.db"));
  TConfiger saved;
  EXPECT_TRUE(saved.defaultCon);
  // Ticking the default box changes only defaultCon; the broken path stays saved beside it.
  EXPECT_EQ(saved.jetfile, home.File("no/such/folder/shop.db"));
}

TEST_F(ConnectionDialogTest, PostgresPageConnectsToTheServer) {
  // The test server's connection string, or empty when HARMOZ_TEST_PG is not set.
  const QString server = PostgresTestConnectionString();
  if (server.isEmpty()) GTEST_SKIP() << "HARMOZ_TEST_PG is not set";
  ConfigureMissingDataFile();
  TDBConfigFrm dialog;
  dialog.ShowRecord();
  dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
  EXPECT_EQ(dialog.Notebook1->currentWidget()->objectName(), "pgsql");
  // Each field gets the matching property of that connection string.
  dialog.pgServerEdit1->setText(ConnectionStringProperty(server, "Data Source"));
  dialog.pgPortEdit1->setText(ConnectionStringProperty(server, "Port"));
  dialog.pgDbEdit1->setText(ConnectionStringProperty(server, "Initial Catalog"));
  dialog.pgUserEdit1->setText(ConnectionStringProperty(server, "User ID"));
  dialog.pgPwEdit1->setText(ConnectionStringProperty(server, "Password"));
  EXPECT_TRUE(CheckConnection([&] { return dialog.Button1Click(); }));
  EXPECT_EQ(gDatabase->Kind(), TDatabaseKind::PostgreSQL);

  TConfiger saved;
  EXPECT_EQ(saved.providerIdx, kProviderPostgres);
  // The port is saved as a number; comparing its decimal text with the string's Port checks the
  // round trip.
  EXPECT_EQ(QString::number(saved.pgPort), ConnectionStringProperty(server, "Port"));
  // Leaves gDatabase disconnected so that what runs next does not find it connected to this
  // server.
  gDatabase->SetConnected(false);
}

TEST_F(ConnectionDialogTest, PortThatIsNoNumberIsRefusedAndNothingIsSaved) {
  ConfigureMissingDataFile();
  // Snapshot of cfg.ini, to show below that no refused attempt wrote anything.
  const QByteArray before = ConfigBytes();
  TDBConfigFrm dialog;
  dialog.ShowRecord();
  dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
  // Each text is outside 1 to 65535 or no number at all: 0 is below, 70000 above, "5432x" has a
  // trailing letter and the empty text has no digits.
  for (const char* port : {"abc", "5432x", "0", "70000", ""}) {
    dialog.pgPortEdit1->setText(port);
    EXPECT_FALSE(dialog.Button1Click()) << port;
    // The box quotes the refused text exactly; the leading CRLF and trailing tab are part of the
    // expected message.
    EXPECT_EQ(
        messages->LastText(),
        QString("\r\n端口 \"%1\" 不是有效的端口号,请输入 1 到 65535 之间的数字.\t").arg(port));
  }
  EXPECT_EQ(ConfigBytes(), before);

  // The kind not chosen keeps its stored port when its text is no port.
  dialog.pgPortEdit1->setText("5433");
  // A blank inside the digits makes this text no port, but it belongs to the page that is not
  // chosen.
  dialog.mssqlPortEdit1->setText("14 33");
  EXPECT_TRUE(dialog.Button1Click());
  TConfiger saved;
  EXPECT_EQ(saved.pgPort, 5433);
  // 1433 is the SQL Server port TConfiger held before this save, kept because its text was
  // refused.
  EXPECT_EQ(saved.mssqlPort, 1433);
  EXPECT_EQ(saved.providerIdx, kProviderPostgres);
}

TEST_F(ConnectionDialogTest, DialogShowsTheStoredKindAndStartsWithoutSmartConnection) {
  // providerIdx 7 names no item in the kind list; only defaultCon and the server name are given,
  // so the other fields take their defaults.
  WriteConfig("[db]\r\nproviderIdx=7\r\ndefaultCon=1\r\nmssqlServer=db-host\r\n");
  TDBConfigFrm dialog;
  // Ticked before ShowRecord so the test can see ShowRecord clear it.
  dialog.CheckBox1->setChecked(true);
  dialog.ShowRecord();
  // The unknown kind falls back to the first item, whose page is the SQL Server one.
  EXPECT_EQ(dialog.ComboBox1->currentIndex(), 0);
  EXPECT_EQ(dialog.Notebook1->currentWidget()->objectName(), "mssql");
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.mssqlServerEdit1->text(), "db-host");
  // The file has no mssqlPort, so the field shows 1433.
  EXPECT_EQ(dialog.mssqlPortEdit1->text(), "1433");
  EXPECT_EQ(dialog.mssqlPwEdit1->echoMode(), QLineEdit::Password);
  // defaultCon=1 disables the data file field.
  EXPECT_FALSE(dialog.jetfileEdit1->isEnabled());
  EXPECT_EQ(dialog.ComboBox1->itemText(kProviderEmbedded), "SQLite 数据文件 (单机版)");
}

TEST_F(ConnectionDialogTest, EncryptionChoiceIsSavedAndAnEarlierFileKeepsItsDefault) {
  const QString ca = home.File("ca.crt");
  // An empty file is enough for the CA existence check that verify-full needs.
  QFile(ca).open(QIODevice::WriteOnly);
  // Each case: the pgSslMode the file held, the item chosen, what is saved, and the keys expected
  // in the connection string.
  const struct {
    const char* stored;
    int choice;
    const char* saved;
    const char* keys;  // in the saved connection string
  } cases[] = {
      // A file from before the setting under 不加密 stays as it was: libpq's default.
      {"", 0, "", ""},
      {"", 1, "require", "SSL Mode=require;"},
      {"require", 0, "disable", "SSL Mode=disable;"},
      {"", 2, "verify-full", "SSL Mode=verify-full;SSL Root Cert=CA;"},
      {"verify-full", 2, "verify-full", "SSL Mode=verify-full;SSL Root Cert=CA;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " -> " + std::to_string(c.choice));
    TConfiger configer;
    configer.providerIdx = kProviderPostgres;
    configer.pgServer = "db-host";
    configer.pgSslMode = c.stored;
    // Only a file already set to verify-full carries a CA path, as a saved verify-full setting
    // would.
    configer.pgSslRootCert = QString(c.stored) == "verify-full" ? ca : QString();
    configer.Save();
    TDBConfigFrm dialog;
    dialog.ShowRecord();
    // The cases show item 1 saving require and item 2 saving verify-full, while item 0 saves
    // disable except on a file that held no mode, which stays empty.
    dialog.pgSslComboBox1->setCurrentIndex(c.choice);
    // Only item 2 enables the CA field and its browse button.
    EXPECT_EQ(dialog.pgSslRootCertEdit1->isEnabled(), c.choice == 2);
    EXPECT_EQ(dialog.pgSslRootCertButton1->isEnabled(), c.choice == 2);
    EXPECT_FALSE(dialog.pgSslNoteLabel1->text().isEmpty());
    if (c.choice == 2) dialog.pgSslRootCertEdit1->setText(ca);
    ASSERT_TRUE(dialog.Button1Click());

    TConfiger saved;
    EXPECT_EQ(saved.pgSslMode, c.saved);
    // The key is written only when the saved mode is non-empty, so the first case leaves cfg.ini
    // without pgSslMode.
    EXPECT_EQ(TIniFile(home.File("cfg.ini")).HasKey("db", "pgSslMode"), *c.saved != 0);
    const QString connection = saved.GetConnectionString();
    // CA is replaced by the file's path, so the verify-full cases expect "SSL Mode=verify-full;SSL
    // Root Cert=" followed by that path and a semicolon.
    const QString keys = QString(c.keys).replace("CA", ca);
    EXPECT_EQ(ConnectionStringProperty(connection, kSslModeKey), c.saved);
    // An empty expectation means no SSL key at all; otherwise the keys must follow a semicolon
    // inside the string.
    if (keys.isEmpty())
      EXPECT_FALSE(connection.contains("SSL")) << connection.toStdString();
    else
      EXPECT_TRUE(connection.contains(";" + keys)) << connection.toStdString();
  }
  // None of the five choices raised a box.
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(ConnectionDialogTest, VerifyingWithoutAUsableCaFileIsRefusedAndNothingIsSaved) {
  ConfigureMissingDataFile();
  const QByteArray before = ConfigBytes();
  TDBConfigFrm dialog;
  dialog.ShowRecord();
  dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
  // Item 2 asks for verification, which needs a CA file that passes every check below.
  dialog.pgSslComboBox1->setCurrentIndex(2);
  // Three refusals: no file chosen, a file that does not exist, and a path with a semicolon, the
  // character that separates the connection string's keys.
  const struct {
    QString file;
    const char* message;
  } cases[] = {
      {"", "请选择"},
      {home.File("nowhere.crt"), "CA 证书文件不存在"},
      {home.File("a;b.crt"), "不能有分号"},
  };
  for (const auto& c : cases) {
    dialog.pgSslRootCertEdit1->setText(c.file);
    EXPECT_FALSE(dialog.Button1Click()) << c.file.toStdString();
    EXPECT_TRUE(messages->LastText().contains(c.message)) << messages->LastText().toStdString();
  }
  // No refused attempt wrote to cfg.ini.
  EXPECT_EQ(ConfigBytes(), before);
  // Another kind chosen: the unused page's choice is no reason to refuse.
  dialog.ComboBox1->setCurrentIndex(kProviderEmbedded);
  // The same unusable CA setting is accepted once the embedded kind is chosen.
  EXPECT_TRUE(dialog.Button1Click());
}

TEST_F(ConnectionDialogTest, ServerPagesSayWhereThePasswordIsKept) {
  TFakeSecretStore store;
  TSecretStoreInstall install(&store);
  const struct {
    bool available;
    bool failWrites;
    const char* line;
  } cases[] = {
      {true, false, "密码保存在系统钥匙串中."},
      {false, false, "密码以混淆形式保存在配置文件 cfg.ini 中."},
      {true, true, "密码保存在系统钥匙串中."},
  };
  for (const auto& c : cases) {
    // Each case starts from no cfg.ini and an empty store, so nothing saved by the previous case
    // decides the label or the read-back.
    QFile::remove(home.File("cfg.ini"));
    store.entries.clear();
    // available decides the label; failWrites keeps the label on the keychain but makes the save
    // go to cfg.ini instead.
    store.available = c.available;
    store.failWrites = c.failWrites;
    TDBConfigFrm dialog;
    dialog.ShowRecord();
    EXPECT_EQ(dialog.pgPwPlaceLabel1->text(), c.line);
    EXPECT_EQ(dialog.mssqlPwPlaceLabel1->text(), c.line);
    dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
    dialog.pgPwEdit1->setText("secret");
    // Box count before OK, so only boxes raised by this save are counted.
    const qsizetype boxes = messages->Boxes.size();
    EXPECT_TRUE(dialog.Button1Click());
    // A password that could not go to the keychain went to cfg.ini, and the operator is told.
    EXPECT_EQ(messages->Boxes.size() - boxes, c.failWrites ? 1 : 0);
    if (c.failWrites) {
      EXPECT_TRUE(messages->LastText().contains("cfg.ini"));
    }
    // In every case the password reads back, from whichever place took it.
    EXPECT_EQ(TConfiger().pgPw, "secret");
  }
}

// The page's encryption reaches the server: verifying a server whose certificate names it.
TEST_F(ConnectionDialogTest, PostgresPageConnectsEncryptedAndVerified) {
  // libpq reads these variables as defaults; unsetting them makes the connection depend only on
  // what the page saved.
  qunsetenv("PGSSLMODE");
  qunsetenv("PGSSLROOTCERT");
  // A local server with its own certificate and CA, started for this test.
  TThrowawayServer server(TServerEncryption::Certificate);
  if (server.ProgramsMissing()) GTEST_SKIP() << "no PostgreSQL server programs";
  ASSERT_TRUE(server.Running()) << server.Failure().toStdString();
  TDBConfigFrm dialog;
  dialog.ShowRecord();
  dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
  // verify-full checks the host name against the server certificate, so the host must be written
  // as the name that certificate carries.
  dialog.pgServerEdit1->setText("localhost");
  dialog.pgPortEdit1->setText(ConnectionStringProperty(server.ConnectionString(), "Port"));
  dialog.pgDbEdit1->setText("postgres");
  dialog.pgUserEdit1->setText("postgres");
  dialog.pgSslComboBox1->setCurrentIndex(2);
  dialog.pgSslRootCertEdit1->setText(server.CaFile());
  ASSERT_TRUE(dialog.Button1Click());
  TDatabase database;
  // A fresh TDatabase connects with the saved string rather than through gDatabase, so only the
  // page's settings are tried.
  ASSERT_TRUE(database.Connect(TConfiger().GetConnectionString()))
      << messages->LastText().toStdString();
  // pg_stat_ssl reports whether this very backend's connection uses SSL.
  EXPECT_TRUE(
      VarToBool(database.Scalar("select ssl from pg_stat_ssl where pid = pg_backend_pid()")));

  // Another authority's file: refused, and the operator is told why.
  dialog.pgSslRootCertEdit1->setText(server.OtherCaFile());
  // Saving still succeeds, since the file exists and has no semicolon; only the connection attempt
  // finds that it is the wrong authority.
  ASSERT_TRUE(dialog.Button1Click());
  EXPECT_FALSE(database.Connect(TConfiger().GetConnectionString()));
  EXPECT_TRUE(messages->LastText().contains("服务器证书验证失败"))
      << messages->LastText().toStdString();
}

TEST_F(ConnectionDialogTest, EnterWalksTheShownPageAndTheLastFieldConfirms) {
  // Each page: the kind saved before opening, whether the default data file is used, and the
  // widgets Enter must visit, in order.
  const struct {
    int kind;
    bool defaultFile;
    QList<QWidget*> (*fields)(TDBConfigFrm&);
  } pages[] = {
      {kProviderSqlServer, false,
       [](TDBConfigFrm& d) -> QList<QWidget*> {
         return {d.ComboBox1,      d.mssqlServerEdit1, d.mssqlPortEdit1, d.mssqlDbEdit1,
                 d.mssqlUserEdit1, d.mssqlPwEdit1,     d.CheckBox1};
       }},
      // The "..." button between the file and the user is passed over.
      {kProviderEmbedded, false,
       [](TDBConfigFrm& d) -> QList<QWidget*> {
         return {d.ComboBox1, d.jetDefaultCheckBox1, d.jetfileEdit1, d.jetUserEdit1, d.jetPwEdit1};
       }},
      // The disabled file fields are passed over too.
      {kProviderEmbedded, true,
       [](TDBConfigFrm& d) -> QList<QWidget*> {
         return {d.ComboBox1, d.jetDefaultCheckBox1};
       }},
      // The CA file stays disabled until the server is to be verified.
      {kProviderPostgres, false,
       [](TDBConfigFrm& d) -> QList<QWidget*> {
         return {d.ComboBox1,   d.pgServerEdit1, d.pgPortEdit1,   d.pgDbEdit1,
                 d.pgUserEdit1, d.pgPwEdit1,     d.pgSslComboBox1};
       }},
  };
  // The kind and default-file setting are saved first so that ShowRecord opens on that page.
  for (const auto& page : pages) {
    SCOPED_TRACE(page.kind);
    TConfiger configer;
    configer.providerIdx = page.kind;
    configer.defaultCon = page.defaultFile;
    configer.Save();
    TDBConfigFrm dialog;
    dialog.ShowRecord();
    OpenActive(dialog);
    const QList<QWidget*> fields = page.fields(dialog);
    // ExpectEnterWalks checks the focus path through the listed fields.
    ExpectEnterWalks(fields);
    // Return on the last field is expected to accept the dialog instead of moving the focus on.
    QTest::keyClick(fields.last(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(ConnectionDialogTest, EscapeCancelsWhereverTheFocusIs) {
  ConfigureMissingDataFile();
  TDBConfigFrm dialog;
  dialog.ShowRecord();
  // A combo box, a line edit and a check box take the focus in turn.
  for (QWidget* focused : std::initializer_list<QWidget*>{dialog.ComboBox1, dialog.jetfileEdit1,
                                                          dialog.jetDefaultCheckBox1}) {
    // Each Escape closes the dialog, so it is opened again before the next key.
    OpenActive(dialog);
    focused->setFocus();
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << NameOf(focused);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  TConfiger saved;
  // Nothing was confirmed, so cfg.ini keeps the defaultCon false that ConfigureMissingDataFile
  // saved.
  EXPECT_FALSE(saved.defaultCon);
}

// "从本机数据导入" on the PostgreSQL page: the program's own data file with one member and a
// top-up, and the test's server database without any table.
class LocalImportTest : public ConnectionDialogTest {
 protected:
  void SetUp() override {
    server_ = PostgresTestConnectionString();
    // GTEST_SKIP in SetUp skips the test body as well.
    if (server_.isEmpty()) GTEST_SKIP() << "HARMOZ_TEST_PG is not set";
    TDatabase database;
    database.OpenWith(server_);
    // Dropping and recreating the public schema leaves the server database with no table at all,
    // the state the import's first question asks about.
    database.Execute("drop schema public cascade");
    database.Execute("create schema public");
    // The local data file is made at the default place, the program's own file that the import
    // reads from.
    TSchema::CreateEmbeddedFile(TConfiger::DefaultDataFile());
    TDatabase local;
    local.OpenWith(TConfiger::EmbeddedConnectionString(TConfiger::DefaultDataFile()));
    RMember member;
    // A single quote and a double quote in the name check that the import carries them over
    // unchanged.
    member.Name = "张'三\"";
    member.CardNo = "K001";
    member.ValidIf = true;
    member.TypeId = 1;
    ASSERT_TRUE(TMemberSet::Save(member, local));
    RCharge charge;
    charge.CardId = member.CardId;
    // 1234567 cents is 12345.67, the balance the first import test expects in the server's cards
    // table.
    charge.Charfund = TMoney::FromCents(1234567);
    charge.Chardate = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    ASSERT_TRUE(TChargeSet::Save(charge, local));
  }

  // Fills the server page from the test connection string, the same way
  // PostgresPageConnectsToTheServer does.
  void ShowServerPage(TDBConfigFrm& dialog) {
    dialog.ShowRecord();
    dialog.ComboBox1->setCurrentIndex(kProviderPostgres);
    dialog.pgServerEdit1->setText(ConnectionStringProperty(server_, "Data Source"));
    dialog.pgPortEdit1->setText(ConnectionStringProperty(server_, "Port"));
    dialog.pgDbEdit1->setText(ConnectionStringProperty(server_, "Initial Catalog"));
    dialog.pgUserEdit1->setText(ConnectionStringProperty(server_, "User ID"));
    dialog.pgPwEdit1->setText(ConnectionStringProperty(server_, "Password"));
  }

  // A separate connection per query, so the result is what the server holds, whatever the dialog's
  // own connection sees.
  QVariant OnServer(const QString& sql) {
    TDatabase database;
    database.OpenWith(server_);
    return database.Scalar(sql);
  }

  QString server_;
};

TEST_F(LocalImportTest, EmptyServerIsPreparedThenTakesTheLocalData) {
  // Snapshot of cfg.ini, since the import must not save the connection.
  const QByteArray config = ConfigBytes();
  TDBConfigFrm dialog;
  ShowServerPage(dialog);
  EXPECT_EQ(dialog.pgImportButton1->text(), "从本机数据导入");
  EXPECT_TRUE(dialog.pgImportButton1Click());
  const QStringList texts = messages->Texts();
  // Three boxes in order: the question about creating tables, the question about importing, then
  // the report.
  ASSERT_EQ(texts.size(), 3) << texts.join("\n").toStdString();
  EXPECT_EQ(texts[0], "\r\n数据库中还没有本系统的表,现在创建吗?\t");
  EXPECT_TRUE(texts[1].contains("中的全部数据 (8 行) 导入到服务器数据库"))
      << texts[1].toStdString();
  EXPECT_TRUE(texts[2].contains("导入完成")) << texts[2].toStdString();
  // The report lists source and target row counts per table; members has 1 on both sides.
  EXPECT_TRUE(texts[2].contains(QRegularExpression("会员 \\(members\\) +源 +1  目标 +1")))
      << texts[2].toStdString();
  EXPECT_TRUE(texts[2].contains("全部 1 张会员卡的余额、消费金额和积分与明细相符"))
      << texts[2].toStdString();
  // Both quotes arrived unchanged.
  EXPECT_EQ(VarToStr(OnServer("select Name from members")), "张'三\"");
  EXPECT_EQ(VarToStr(OnServer("select Balance::text from cards")), "12345.67");
  // Only OK saves the connection.
  EXPECT_EQ(ConfigBytes(), config);

  // A second import meets a server with data.
  messages->Boxes.clear();
  // With data already on the server the import refuses, with one box naming the table that holds
  // rows, and the member count stays at 1.
  EXPECT_FALSE(dialog.pgImportButton1Click());
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().contains("目标数据库的表 会员 (members) 中已有 1 行数据"))
      << messages->LastText().toStdString();
  EXPECT_EQ(VarToInt(OnServer("select count(*) from members")), 1);
}

TEST_F(LocalImportTest, NoOrCancelLeavesTheServerWithoutData) {
  TDBConfigFrm dialog;
  ShowServerPage(dialog);
  // Tables yes, import no.
  messages->Answers = {TMsgResult::Yes, TMsgResult::No};
  EXPECT_FALSE(dialog.pgImportButton1Click());
  EXPECT_EQ(messages->Boxes.size(), 2);
  EXPECT_EQ(VarToInt(OnServer("select count(*) from members")), 0);

  // "取消" in the progress window.
  messages->Boxes.clear();
  // The handler receives the import's progress window, checks its title and cancels it.
  TModalScript script({[](QDialog& window) {
    auto* progress = qobject_cast<QProgressDialog*>(&window);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->windowTitle(), "从本机数据导入");
    progress->cancel();
  }});
  EXPECT_FALSE(dialog.pgImportButton1Click());
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(messages->LastText(), "\r\n已取消导入, 服务器数据库中没有写入任何数据.\t");
  EXPECT_EQ(VarToInt(OnServer("select count(*) from members")), 0);
  // The operator table holds the one row it has after the tables were created, while no member
  // arrived.
  EXPECT_EQ(VarToInt(OnServer("select count(*) from operator")), 1);
}

}  // namespace
