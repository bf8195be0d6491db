/*
 * Checks start-up and database preparation: connecting to the configured database, including
 * creating the default data file for a new installation and reporting unreachable servers within
 * bounded time, the admin commands' check and init, asking before creating tables in an empty
 * database, and upgrading databases of an earlier build. CheckConnection takes a function standing
 * for the connection dialog, which returns whether to try again, and the attempt itself.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "ScriptedMessageBox.h"
#include "SilentPort.h"
#include "TestDatabase.h"
#include "core/app/Units.h"
#include "core/base/Errors.h"
#include "core/base/PasswordHash.h"
#include "core/config/Company.h"
#include "core/config/Configer.h"
#include "core/config/KeyValue.h"
#include "core/config/PickLists.h"
#include "core/config/Startup.h"
#include "core/db/Database.h"
#include "core/db/RecordSet.h"
#include "core/db/Schema.h"
#include "core/db/ServerProbe.h"
#include "core/maintenance/AdminCommands.h"
#include "core/operators/Operator.h"

namespace {

// With no configuration in the scratch home, connecting creates the default data file there with
// the schema and its one operator.
TEST(StartupTest, NewInstallationGetsTheDefaultDataFileWithItsSchema) {
  TScratchHome home;
  TUnits units;
  ASSERT_TRUE(ConnectConfiguredDatabase());
  EXPECT_TRUE(QFile::exists(home.File("harmoz.db")));
  EXPECT_EQ(gDatabase->GetDataSource(), home.File("harmoz.db"));
  TDataSummary summary = ReadDataSummary(*gDatabase);
  EXPECT_EQ(summary.Members, 0);
  EXPECT_EQ(summary.Operators, 1);

  // The next start opens the same file and finds what was stored.
  gDatabase->Execute("insert into members (Id, Name) values (1, '张三')");
  gDatabase->Execute("insert into comcatas (Id, Name) values (1, '饮品')");
  gDatabase->Execute("insert into comcatas (Id, Name) values (2, '咖啡')");
  gDatabase->Execute("insert into gifts (Id, Name) values (1, '水杯')");
  // Disconnecting and connecting again must reopen the same file: the counts then include the rows
  // just inserted, two categories and no commodities.
  gDatabase->SetConnected(false);
  ASSERT_TRUE(ConnectConfiguredDatabase());
  summary = ReadDataSummary(*gDatabase);
  EXPECT_EQ(summary.Members, 1);
  EXPECT_EQ(summary.Commodities, 0);
  EXPECT_EQ(summary.Categories, 2);
  EXPECT_EQ(summary.Gifts, 1);
}

TEST(StartupTest, SettingsObjectsLiveWithTheUnitsWithoutTouchingTheDatabase) {
  {
    // Creating TUnits makes the four globals without connecting or opening their data sets;
    // leaving the scope destroys them and resets each pointer.
    TUnits units;
    ASSERT_TRUE(gCompany && gKeyValue && gPickLists && gOperator);
    EXPECT_FALSE(gDatabase->Connected());
    EXPECT_FALSE(gKeyValue->DataSet()->Active());
    EXPECT_FALSE(gPickLists->DataSet()->Active());
    EXPECT_EQ(gOperator->LoginId, "");
  }
  EXPECT_FALSE(gCompany || gKeyValue || gPickLists || gOperator);
}

// A configuration naming a PostgreSQL server on a loopback port that never answers.
class SilentServerTest : public testing::Test {
 protected:
  // Saves a PostgreSQL configuration in the scratch home naming the silent port; the members are
  // built before SetUp, so the home and units already exist.
  void SetUp() override {
    ASSERT_NE(silent.Port(), 0);
    TConfiger configer;
    configer.providerIdx = kProviderPostgres;
    configer.pgServer = "127.0.0.1";
    configer.pgPort = silent.Port();
    configer.pgDb = "shop";
    configer.pgUser = "clerk";
    configer.Save();
  }
  // The failure message expected for one unanswered attempt, with the port and the seconds waited.
  QString TimeoutText(int seconds) const {
    return QString("\r\n连接时失败,提示如下:\r\n数据库服务器 127.0.0.1:%1 在 %2 秒内没有应答.\t")
        .arg(silent.Port())
        .arg(seconds);
  }

  TScratchHome home;
  TMessageScript messages;
  TUnits units;
  TSilentPort silent;
};

TEST_F(SilentServerTest, UnansweredServerLeadsToTheDialogAfterTheProbesTimeout) {
  // The probe gets a short wait, far below the connect timeout, so the whole exchange stays under
  // five seconds.
  TServerProbe probe(300);
  int dialogs = 0;
  QElapsedTimer clock;
  clock.start();
  // The dialog answers yes once and then no: attempt, message, dialog (try again), attempt,
  // message, dialog (stop), hence two dialogs and two identical timeout messages.
  EXPECT_FALSE(CheckConnection([&] { return ++dialogs < 2; },
                               [&] { return ConnectConfiguredDatabase(probe); }));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(messages->Texts(), QStringList({TimeoutText(1), TimeoutText(1)}));
  EXPECT_FALSE(gDatabase->Connected());
}

TEST_F(SilentServerTest, CancelledWaitLeadsToTheDialogWithoutAMessage) {
  TServerProbe probe(kConnectTimeoutSeconds * 1000);
  // Cancels the probe after 100 ms; a cancelled wait goes straight to the dialog without any
  // message.
  QTimer::singleShot(100, &probe, [&probe] { probe.Cancel(); });
  int dialogs = 0;
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(CheckConnection([&] { return ++dialogs, false; },
                               [&] { return ConnectConfiguredDatabase(probe); }));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_F(SilentServerTest, DriverGivesUpAfterTheConnectTimeout) {
  // Without the probe the driver's own open waits; it must not hang the start for minutes.
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(ConnectConfiguredDatabase());
  EXPECT_LT(clock.elapsed(), (kConnectTimeoutSeconds + 5) * 1000);
  EXPECT_GE(clock.elapsed(), (kConnectTimeoutSeconds - 1) * 1000);
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().startsWith("\r\n连接时失败,提示如下:\r\n"));
}

TEST(StartupTest, DefaultDataFileThatCannotBeCreatedIsReported) {
  TScratchHome scratch;
  TMessageScript messages;
  TUnits units;
  // A home folder below a plain file cannot exist, for root as for anybody.
  QFile blocker(scratch.File("blocker"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // The home variable points below that file, so the default data file cannot be made and start-up
  // reports the failure instead of connecting.
  qputenv("HARMOZ_HOME", scratch.File("blocker/home").toLocal8Bit());
  EXPECT_FALSE(ConnectConfiguredDatabase());
  EXPECT_TRUE(messages->LastText().startsWith("\r\n连接时失败,提示如下:\r\n"));
  EXPECT_FALSE(gDatabase->Connected());
}

class AdminTest : public testing::Test {
 protected:
  // Both streams write into output, so a test searches one text for results and errors; they flush
  // when destroyed on return, before output is read.
  int Run(const QStringList& arguments) {
    output.clear();
    QTextStream out(&output);
    QTextStream err(&output);
    // The cases use exit code 0 for success, 1 for problems found or an init refused on a prepared
    // database, and 2 for a missing file or an unknown command.
    return RunAdminCommand(arguments, out, err);
  }
  QString output;
};

TEST_F(AdminTest, PreparesAndChecksAnEmptyServerDatabase) {
  const QString server = PostgresTestConnectionString();
  if (server.isEmpty()) GTEST_SKIP() << "HARMOZ_TEST_PG is not set";
  {
    TDatabase database;
    database.OpenWith(server);
    // Dropping and recreating the public schema empties the server database for init.
    database.Execute("drop schema public cascade");
    database.Execute("create schema public");
  }
  EXPECT_EQ(Run({"check", server}), 1) << output.toStdString();
  EXPECT_TRUE(output.contains("缺少表 members"));
  // init prepares the empty database, after which check passes and reports the counts with the one
  // operator; a second init exits 1 and changes nothing.
  EXPECT_EQ(Run({"init", server}), 0) << output.toStdString();
  EXPECT_EQ(Run({"check", server}), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("PostgreSQL"));
  EXPECT_TRUE(output.contains("表、列和查询索引齐全"));
  // A database with a usable character type gets no LC_CTYPE warning; the next test provokes one.
  EXPECT_FALSE(output.contains("LC_CTYPE"));
  EXPECT_TRUE(output.contains("会员: 0  商品: 0  商品类别: 0  礼品: 0  操作员: 1"));
  EXPECT_EQ(Run({"init", server}), 1);
  EXPECT_TRUE(output.contains("未做任何修改"));
  {
    TDatabase database;
    database.OpenWith(server);
    // Removing one column, and later one search index, must each make check fail naming exactly
    // that item.
    database.Execute("alter table cards drop column Score");
  }
  EXPECT_EQ(Run({"check", server}), 1);
  EXPECT_TRUE(output.contains("表 cards 缺少列 Score"));
  {
    TDatabase database;
    database.OpenWith(server);
    database.Execute("alter table cards add column Score numeric(15,2)");
    database.Execute("drop index ix_members_name_trgm");
  }
  EXPECT_EQ(Run({"check", server}), 1);
  EXPECT_TRUE(output.contains("缺少查询索引 ix_members_name_trgm")) << output.toStdString();
}

TEST_F(AdminTest, InitTellsWhenTheServerDatabaseCannotIndexChineseText) {
  const QString server = qEnvironmentVariable("HARMOZ_TEST_PG");
  if (server.isEmpty()) GTEST_SKIP() << "HARMOZ_TEST_PG is not set";
  // The process id in the name keeps concurrent runs from sharing a database.
  const QString name = QStringLiteral("harmoz_c%1").arg(QCoreApplication::applicationPid());
  {
    TDatabase maintenance;
    maintenance.OpenWith(server);
    maintenance.Execute("drop database if exists " + name);
    // template0 is needed because PostgreSQL copies a database with another character type and
    // collation only from it.
    maintenance.Execute("create database " + name +
                        " template template0 encoding 'UTF8' lc_ctype 'C' lc_collate 'C'");
  }
  QString connection = server;
  // The test connection names the postgres maintenance database; the copy points at the new
  // database instead.
  connection.replace("Initial Catalog=postgres", "Initial Catalog=" + name);
  // With a C character type init and check still succeed, but both print the LC_CTYPE warning.
  EXPECT_EQ(Run({"init", connection}), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("LC_CTYPE) 是 C")) << output.toStdString();
  EXPECT_EQ(Run({"check", connection}), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("LC_CTYPE) 是 C")) << output.toStdString();
  TDatabase maintenance;
  maintenance.OpenWith(server);
  // with (force) drops the database even while connections to it remain open.
  maintenance.Execute("drop database if exists " + name + " with (force)");
}

TEST_F(AdminTest, CreatesAnEmbeddedFileAndRejectsBadInput) {
  TScratchHome home;
  const QString file = home.File("shop.db");
  const QString connection = "Provider=SQLite;Data Source=" + file + ";";
  // init creates the SQLite file named in the connection.
  EXPECT_EQ(Run({"init", connection}), 0) << output.toStdString();
  {
    TDatabase database;
    database.OpenWith(connection);
    database.Execute("insert into comcatas (Id, Name) values (1, '饮品')");
    database.Execute("insert into gifts (Id, Name) values (1, '水杯')");
    database.Execute("insert into gifts (Id, Name) values (2, '雨伞')");
  }
  EXPECT_EQ(Run({"check", connection}), 0) << output.toStdString();
  EXPECT_TRUE(output.contains("会员: 0  商品: 0  商品类别: 1  礼品: 2  操作员: 1"))
      << output.toStdString();
  EXPECT_EQ(Run({"init", connection}), 1);
  // check on a file that does not exist exits 2 rather than 1, as does an unknown command, which
  // prints the usage text.
  EXPECT_EQ(Run({"check", "Provider=SQLite;Data Source=" + home.File("none.db") + ";"}), 2);
  EXPECT_EQ(Run({"frobnicate"}), 2);
  EXPECT_TRUE(output.contains("用法"));
}

// A reachable database without the program's tables: the operator is asked, and the program never
// ends on it.
class EmptyDatabaseTest : public DatabaseTest {
 protected:
  // The base fixture opens a fresh database; dropping every existing table leaves it reachable but
  // without the program's tables.
  void SetUp() override {
    DatabaseTest::SetUp();
    // When the base SetUp skipped this database kind, nothing is dropped.
    if (IsSkipped()) return;
    for (const QString& table : TSchema::ExistingTables(Db()))
      Db().Execute(QStringLiteral("drop table [%1]").arg(table));
    ASSERT_TRUE(TSchema::ExistingTables(Db()).isEmpty());
  }
  TMessageScript messages;
};

TEST_P(EmptyDatabaseTest, IsPreparedWhenTheOperatorAgrees) {
  messages->Answers = {TMsgResult::Yes};
  ASSERT_TRUE(PrepareDatabase(Db()));
  EXPECT_EQ(messages->LastText(), "\r\n数据库中还没有本系统的表,现在创建吗?\t");
  EXPECT_TRUE(TSchema::Check(Db()).isEmpty());
  // A prepared database has the full schema and exactly one operator.
  EXPECT_EQ(ReadDataSummary(Db()).Operators, 1);
}

TEST_P(EmptyDatabaseTest, NoLeadsBackToTheConnectionDialog) {
  // One No per attempt; each attempt reopens the database and asks the creation question again.
  messages->Answers = {TMsgResult::No, TMsgResult::No};
  int dialogs = 0;
  const QString connectionString = Db().ConnectionString();
  const bool connected = CheckConnection([&] { return ++dialogs < 2; },
                                         [&] {
                                           Db().OpenWith(connectionString);
                                           return PrepareDatabase(Db());
                                         });
  EXPECT_FALSE(connected);
  EXPECT_EQ(dialogs, 2);  // shown after each refusal; the second one was cancelled
  // A refused database is left disconnected, and reopening it shows that no table was created.
  EXPECT_FALSE(Db().Connected());
  Db().OpenWith(connectionString);
  EXPECT_TRUE(TSchema::ExistingTables(Db()).isEmpty());
}

INSTANTIATE_ON_BOTH_DATABASES(EmptyDatabaseTest);

// A database of the build before points adjustments: no table for them, and operators whose
// rights were given before deleting members and importing had rights of their own.
class OlderDatabaseTest : public DatabaseTest {
 protected:
  // The rights strings wrap each code in commas, so a code is found as ",code," without matching
  // part of a longer one.
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    Db().Execute("drop table pointadjusts");
    AddOperator("boss", ",10000,,100001,,10008,");
    AddOperator("clerk", ",10008,,10004,");
    AddOperator("half", ",100001,,10017,");
  }
  void AddOperator(const QString& loginId, const QString& rights) {
    Db().Execute(
        "insert into operator(LoginId, Name, Rights) values(:LoginId, :Name, :Rights)",
        {MakeParam("LoginId", loginId), MakeParam("Name", loginId), MakeParam("Rights", rights)});
  }
  QString Rights(const QString& loginId) {
    return Scalar("select Rights from operator where LoginId=:LoginId",
                  {MakeParam("LoginId", loginId)})
        .toString();
  }
  void SetRights(const QString& loginId, const QString& rights) {
    Db().Execute("update operator set Rights=:Rights where LoginId=:LoginId",
                 {MakeParam("Rights", rights), MakeParam("LoginId", loginId)});
  }
};

TEST_P(OlderDatabaseTest, UpgradeAddsTheTableAndGivesTheNewRightsToOperatorManagersOnce) {
  ASSERT_TRUE(PrepareDatabase(Db()));
  EXPECT_TRUE(TSchema::Check(Db()).isEmpty()) << TSchema::Check(Db()).join(" | ").toStdString();
  Db().Execute(
      "insert into pointadjusts(Id, CardId, Points) values(1, 1, 5)");  // the table takes rows
  // Operators holding 100001 get 10016, 10017 and 10018 appended, each only when missing: half
  // already had 10017, so only 10016 and 10018 are added, while clerk, without 100001, and sa,
  // with no rights, stay as they were.
  EXPECT_EQ(Rights("boss"), ",10000,,100001,,10008,,10016,,10017,,10018,");
  EXPECT_EQ(Rights("half"), ",100001,,10017,,10016,,10018,");
  EXPECT_EQ(Rights("clerk"), ",10008,,10004,");
  EXPECT_EQ(Rights("sa"), "");

  // Given once: a right the manager's own manager takes away stays away at the next start.
  SetRights("boss", ",10000,,100001,,10008,,10017,,10018,");
  ASSERT_TRUE(PrepareDatabase(Db()));
  EXPECT_EQ(Rights("boss"), ",10000,,100001,,10008,,10017,,10018,");
  EXPECT_EQ(Rights("half"), ",100001,,10017,,10016,,10018,");
}

TEST_P(OlderDatabaseTest, NewDatabaseGivesNoRightsAtItsNextStart) {
  // Releases the prepared database before building its replacement; the new one is created fresh,
  // so PrepareDatabase has nothing to upgrade and boss keeps only 100001.
  fresh_.reset();
  fresh_ = std::make_unique<TFreshDatabase>(GetParam());
  AddOperator("boss", ",100001,");
  ASSERT_TRUE(PrepareDatabase(Db()));
  EXPECT_EQ(Rights("boss"), ",100001,");
}

INSTANTIATE_ON_BOTH_DATABASES(OlderDatabaseTest);

// A database whose card passwords were the typed texts: on PostgreSQL its column holds 50
// characters, too few for a digest. SQLite keeps texts of any length in it already.
TEST_P(OlderDatabaseTest, StartWidensTheCardPasswordColumnForDigestsKeepingTheOlderEntries) {
  // On PostgreSQL the column is narrowed to 50 characters first; SQLite needs no such step.
  if (OnPostgres()) Db().Execute("alter table cards alter column PassWd type varchar(50)");
  Db().Execute("insert into cards(Id, MemberId, PassWd) values(1, 1, 'Card#9876')");
  const QString digest = TPasswordHash::Make("Card#9876");
  // The digest must be longer than 50 for the reported column and the failing update to mean
  // anything.
  ASSERT_GT(digest.size(), 50);
  const QString update = "update cards set PassWd=:PassWd where Id=1";
  if (OnPostgres()) {
    EXPECT_TRUE(TSchema::Check(Db()).contains("表 cards 的列 PassWd 只能存 50 个字符, 应为 128 个"))
        << TSchema::Check(Db()).join(" | ").toStdString();
    // Before preparation the 50-character column refuses the digest with EDatabaseError.
    EXPECT_THROW(Db().Execute(update, {MakeParam("PassWd", digest)}), EDatabaseError);
  }

  ASSERT_TRUE(PrepareDatabase(Db()));
  EXPECT_TRUE(TSchema::Check(Db()).isEmpty()) << TSchema::Check(Db()).join(" | ").toStdString();
  // Widening keeps the plain entry as it was, and the digest fits afterwards.
  EXPECT_EQ(Scalar("select PassWd from cards where Id=1").toString(), "Card#9876");
  Db().Execute(update, {MakeParam("PassWd", digest)});
  EXPECT_EQ(Scalar("select PassWd from cards where Id=1").toString(), digest);
  // A second Upgrade finds nothing left to do.
  EXPECT_TRUE(TSchema::Upgrade(Db()).isEmpty());  // widened once
}

}  // namespace
