/*
 * Tests backup and restore, data clearing, the automatic backup plan, pruning of old automatic
 * backups and the SQLite snapshot taken while another connection writes. AllRows turns the whole
 * database into sorted text per table, so a test can take it before and after an operation and
 * compare every row at once. MaintenanceTest's Populate puts rows into the member, bill, gift,
 * points and layout tables before a backup, restore or clearing runs. The fixture-based tests run
 * once per database backend through INSTANTIATE_ON_BOTH_DATABASES, and some skip themselves on
 * SQLite.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>

#include "DomainFixture.h"
#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/domain/Comcata.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/domain/PointAdjust.h"
#include "core/maintenance/Backup.h"
#include "core/maintenance/DataClearing.h"
#include "core/maintenance/PgTools.h"

namespace {

using TTableRows = QMap<QString, QStringList>;

// Every table's rows as text, sorted, so that two states of the data compare as a whole.
TTableRows AllRows(TDatabase& database) {
  TTableRows tables;
  // The table names come from the SQLite dialect's schema list even when the test runs on the
  // server.
  for (const TTableDef& table : TSchema::Tables(TSqlDialect::SQLite)) {
    const auto rows = database.OpenRows(QStringLiteral("select * from [%1]").arg(table.Name));
    QStringList lines;
    while (rows->Next()) {
      QStringList values;
      for (int column = 0; column < rows->ColumnCount(); ++column) {
        const QVariant value = rows->Value(column);
        // A null is written as "<null>" so that it differs from an empty text, which would join as
        // nothing.
        values << (value.isNull() ? QStringLiteral("<null>") : value.toString());
      }
      lines << values.join(u'|');
    }
    // Sorting removes the database's row order from the comparison, so only the contents count.
    lines.sort();
    tables[table.Name] = lines;
  }
  return tables;
}

// Two states of the data are the same, table by table.
void ExpectSameRows(const TTableRows& actual, const TTableRows& expected) {
  // Comparing the key lists first makes a missing or extra table fail on its own.
  EXPECT_EQ(actual.keys(), expected.keys());
  // Each table is compared as one joined text, so a failure prints the whole differing table under
  // its name.
  for (auto table = expected.cbegin(); table != expected.cend(); ++table)
    EXPECT_EQ(actual.value(table.key()).join(u'\n').toStdString(),
              table.value().join(u'\n').toStdString())
        << table.key().toStdString();
}

class MaintenanceTest : public DomainTest {
 protected:
  // Two members with top-ups, a bill with a line and a redemption and a point moved between
  // their cards, a category, a commodity, a gift and a saved grid layout.
  void Populate() {
    RComcata category;
    category.Name = "饮品";
    ASSERT_TRUE(TComcataSet::Insert(category));
    RCommodity coffee;
    coffee.Name = "咖啡";
    coffee.CataId = category.Id;
    coffee.OutPrice = TMoney::FromCents(1250);
    ASSERT_TRUE(TCommoditySet::Save(coffee));
    RGift cup;
    cup.Name = "杯子";
    cup.Point = 2;
    cup.Stock = 10;
    ASSERT_TRUE(TGiftSet::Save(cup));
    QList<int> cards;
    for (const QString& name : {QStringLiteral("张三"), QStringLiteral("李四")}) {
      const int card = AddMember(name, name + "-卡").CardId;
      cards << card;
      ASSERT_TRUE(TopUp(card, 100, 20));
      RConsume bill = Bill(card, 25, 25, 3);
      RConsumedl line;
      line.CommId = coffee.Id;
      line.Price = TMoney::FromCents(1250);
      line.Qty = 2;
      line.Discount = 1;
      // The fund is the price times the quantity at discount 1: 1250 cents × 2 = 2500 cents.
      line.Fund = TMoney::FromCents(2500);
      line.AddTime = bill.Biztime;
      bill.Lines = {line};
      ASSERT_TRUE(TConsumeSet::Save(bill));
      RPresents presents = {Redemption(card, cup.Id, 1, 2)};
      ASSERT_TRUE(TPresentSet::Save(presents));
    }
    // One point moves from the first member's card to the second's, so the points adjustments
    // table has a row too.
    TPointAdjustSet::Transfer(cards[0], cards[1], 1, "转赠", "sa", Db());
    Db().Execute("insert into syscols (F02, F06) values (7, 'layout')");
  }

  QString BackupFile(const QString& name) const {
    // The extension comes from the current backend, so each backend writes its own kind of backup
    // file.
    return home_.File(name + TBackup::Extension(*gDatabase));
  }

  TScratchHome home_;
};

class BackupTest : public MaintenanceTest {};

TEST_P(BackupTest, RestoreGivesBackEveryRowOfTheBackup) {
  Populate();
  const TTableRows before = AllRows(Db());
  const QString file = BackupFile("full");
  TBackup::BackupTo(file, Db());
  ASSERT_TRUE(QFileInfo(file).size() > 0);
  // Only the finished file may be left behind, with no ".part" file beside it.
  EXPECT_FALSE(QFile::exists(file + ".part"));
  EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
      << "a backup is owner-only like the data file";

  // Changes after the backup: one member gone, one more, the details cleared.
  ASSERT_TRUE(TMemberSet::Delete(1));
  AddMember("王五");
  TDataClearing::Clear(TClearScope::Details, Db());
  const TTableRows changed = AllRows(Db());
  // The data must differ from the backup, or the restore would have nothing to undo.
  ASSERT_NE(changed, before);

  const RRestoreResult result = TBackup::RestoreFrom(file, Db());
  EXPECT_TRUE(Db().Connected());
  ExpectSameRows(AllRows(Db()), before);
  EXPECT_EQ(result.Source, file);
  // The data the restore replaced is kept and restores back to the changed state.
  ASSERT_TRUE(QFile::exists(result.SafetyCopy)) << result.SafetyCopy.toStdString();
  // Restoring the safety copy must bring back the state from just before the first restore.
  TBackup::RestoreFrom(result.SafetyCopy, Db());
  ExpectSameRows(AllRows(Db()), changed);
}

// Files that are no backup of this program's data are refused before anything is touched.
TEST_P(BackupTest, RefusesFilesThatAreNoSoundBackupAndKeepsTheData) {
  Populate();
  const QString good = BackupFile("good");
  TBackup::BackupTo(good, Db());
  const TTableRows before = AllRows(Db());

  const QString text = home_.File("notes.txt");
  {
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("这不是备份文件\n");
  }
  // Half the size of a good backup gives a file that starts right but is cut off.
  const QString truncated = BackupFile("truncated");
  ASSERT_TRUE(QFile::copy(good, truncated));
  ASSERT_TRUE(QFile::resize(truncated, QFileInfo(good).size() / 2));
  const QString foreign = home_.File("other.db");
  {
    TDatabase other;
    // The empty file is created before the connection opens, so the data source exists as a file.
    QFile(foreign).open(QIODevice::WriteOnly);
    other.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(foreign));
    other.Execute("create table notes (Id int primary key, Body text)");
    other.Execute("insert into notes values (1, 'x')");
  }
  struct Case {
    QString File;
    QString Reason;
  };
  // On the server the three bad files give one shared reason; the embedded database gives a
  // separate reason for each.
  const QList<Case> cases = {
      // The database's own words come after the operator's.
      {text, OnPostgres() ? "不是有效的数据备份文件" : "文件不是数据库 (file is not a database)"},
      {truncated, OnPostgres() ? "不是有效的数据备份文件" : "已损坏"},
      {foreign, OnPostgres() ? "不是有效的数据备份文件" : "不是本程序的数据备份"},
      {home_.File("missing.db"), "找不到备份文件"},
  };
  // Each refusal must throw EError, keep the connection open and leave every row as it was.
  for (const Case& refused : cases) {
    SCOPED_TRACE(refused.File.toStdString());
    try {
      TBackup::RestoreFrom(refused.File, Db());
      ADD_FAILURE() << "restored";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(refused.Reason)) << error.Message().toStdString();
    }
    EXPECT_TRUE(Db().Connected());
    EXPECT_EQ(AllRows(Db()), before);
  }
}

// On the server a restore runs only while no other session uses the database, and one that
// fails halfway (a view of this database stands in the way of dropping a table) leaves every
// row as it was.
TEST_P(BackupTest, ARefusedOrFailedServerRestoreLeavesTheDataAsItWas) {
  if (!OnPostgres()) GTEST_SKIP() << "the server's restore";
  Populate();
  const QString file = BackupFile("good");
  TBackup::BackupTo(file, Db());
  // The member added after the backup makes the current data differ from the backup, so a restore
  // that went through would show in the rows.
  AddMember("王五");
  const TTableRows before = AllRows(Db());
  const auto expectRefused = [&](const char* reason) {
    try {
      TBackup::RestoreFrom(file, Db());
      ADD_FAILURE() << "restored";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(reason)) << error.Message().toStdString();
    }
    EXPECT_TRUE(Db().Connected());
    ExpectSameRows(AllRows(Db()), before);
  };
  {
    // A second connection that has run a query holds a session while the restore is tried; leaving
    // the block closes it before the next case.
    TDatabase other;
    other.OpenWith(fresh_->ConnectionString());
    other.Scalar("select count(*) from gifts");
    expectRefused("其他连接");
  }
  // The view depends on the members table, so the restore cannot drop that table and fails
  // halfway.
  Db().Execute("create view member_names as select Name from members");
  expectRefused("数据库仍是恢复之前的数据");
}

// Without pg_dump and pg_restore the operator is told what to install; nothing is written.
TEST_P(BackupTest, MissingServerToolsAreNamed) {
  if (!OnPostgres()) GTEST_SKIP() << "the server's tools";
  QTemporaryDir empty;
  // With the program folder variable set to an empty temporary folder, both tools are expected to
  // be missing.
  qputenv(kProgramFolderVariable, empty.path().toLocal8Bit());
  const QString file = BackupFile("none");
  for (const auto& [tool, run] : {std::pair<QString, std::function<void()>>{
                                      "pg_dump", [&] { TBackup::BackupTo(file, Db()); }},
                                  {"pg_restore", [&] { TBackup::RestoreFrom(file, Db()); }}}) {
    // An empty file is made before each run, so the restore has a file to open, and its size of 0
    // at the end shows nothing was written.
    QFile(file).open(QIODevice::WriteOnly);
    try {
      run();
      ADD_FAILURE() << "ran " << tool.toStdString();
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains("找不到 PostgreSQL 的 " + tool + " 程序"))
          << error.Message().toStdString();
    }
  }
  // Unsetting the variable keeps later tests from seeing the empty folder.
  qunsetenv(kProgramFolderVariable);
  EXPECT_EQ(QFileInfo(file).size(), 0);
}

TEST_P(BackupTest, AutomaticBackupFollowsThePlanAndKeepsTheNewest) {
  const QString folder = home_.File("auto");
  // Without the settings row the plan reads as none, and storing a plan adds the row.
  Db().Execute("delete from [backup]");
  EXPECT_EQ(TBackupSettings::Read(Db()).TypeId, kBackupNever);
  TBackupSettings::Write({kBackupOnMondays, folder});
  EXPECT_EQ(TBackupSettings::Read(Db()).BackDir, folder);
  // Only the two newest automatic backups are to be kept.
  TBackupSettings::SetKeptAutoBackups(2);
  // On a Tuesday the Monday plan does not apply: no file name comes back and the folder is not
  // created.
  TClock::Fix(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));  // a Tuesday
  EXPECT_TRUE(TBackup::RunAutoBackup(Db()).isEmpty());
  EXPECT_FALSE(QDir(folder).exists());

  // The directory stored without a trailing separator: the files land inside it.
  QStringList written;
  // Three Monday runs a minute apart give three file names; with two kept, the first file is
  // removed by the third run.
  for (int minute = 0; minute < 3; ++minute) {
    TClock::Fix(QDateTime(QDate(2026, 12, 14), QTime(18, minute)));  // a Monday
    written << TBackup::RunAutoBackup(Db());
  }
  // A null date and time takes the clock back to its unfixed state.
  TClock::Fix(QDateTime());
  EXPECT_EQ(
      written[0],
      folder + "/" + TBackup::AutoFileName(Db(), QDateTime(QDate(2026, 12, 14), QTime(18, 0))));
  EXPECT_FALSE(QFile::exists(written[0]));
  EXPECT_TRUE(QFile::exists(written[1]));
  EXPECT_TRUE(QFile::exists(written[2]));
  // The newest automatic backup must pass the backup check without throwing.
  TBackup::CheckBackup(written[2], Db());
}

INSTANTIATE_ON_BOTH_DATABASES(BackupTest);

class DataClearingTest : public MaintenanceTest {};

// Each scope empties exactly its tables; the others keep every row, the cards with totals 0.
TEST_P(DataClearingTest, EmptiesExactlyTheScopesTables) {
  for (const TClearScope scope : {TClearScope::Details, TClearScope::All}) {
    SCOPED_TRACE(scope == TClearScope::Details ? "details" : "all");
    // Each scope starts on a new database; the old one is released before the new one is made.
    fresh_.reset();
    fresh_ = std::make_unique<TFreshDatabase>(GetParam());
    Populate();
    const TTableRows before = AllRows(Db());
    // A nonzero balance before clearing makes the zeroed totals afterwards a real change.
    EXPECT_NE(Scalar("select sum(Balance) from cards").toDouble(), 0);
    TDataClearing::Clear(scope, Db());
    const QStringList cleared = TDataClearing::ClearedTables(scope);
    const TTableRows after = AllRows(Db());
    for (auto table = after.cbegin(); table != after.cend(); ++table) {
      SCOPED_TRACE(table.key().toStdString());
      // Table names are matched without regard to case.
      if (cleared.contains(table.key(), Qt::CaseInsensitive))
        EXPECT_TRUE(table.value().isEmpty());
      else if (table.key() == "cards")
        EXPECT_EQ(table.value().size(), before[table.key()].size());
      else
        EXPECT_EQ(table.value(), before[table.key()]);
    }
    EXPECT_EQ(
        Scalar("select count(*) from cards where Balance<>0 or Consume<>0 or Score<>0").toInt(), 0);
  }
  // The details scope names exactly these five tables, in this order.
  EXPECT_EQ(TDataClearing::ClearedTables(TClearScope::Details),
            QStringList({"pointadjusts", "presents", "consumedl", "consume", "charges"}));
}

// A failing statement takes the whole clearing back.
TEST_P(DataClearingTest, AFailureClearsNothing) {
  Populate();
  const TTableRows before = AllRows(Db());
  // The renamed table makes the full clearing throw partway through.
  Db().Execute("alter table comcatas rename to comcatas_gone");
  EXPECT_THROW(TDataClearing::Clear(TClearScope::All, Db()), EDatabaseError);
  // The name is put back before comparing so that AllRows can read the table again.
  Db().Execute("alter table comcatas_gone rename to comcatas");
  EXPECT_EQ(AllRows(Db()), before);
}

INSTANTIATE_ON_BOTH_DATABASES(DataClearingTest);

TEST(BackupSettingsTest, PlansAndDirectories) {
  // 2026-12-14 is a Monday and 2026-12-01 a Tuesday, so each plan is checked on a day it applies
  // and a day it does not.
  const QDate monday(2026, 12, 14);
  const QDate first(2026, 12, 1);  // a Tuesday
  EXPECT_FALSE(TBackupSettings::PlanApplies(kBackupNever, monday));
  EXPECT_TRUE(TBackupSettings::PlanApplies(kBackupEveryExit, first));
  EXPECT_TRUE(TBackupSettings::PlanApplies(kBackupOnMondays, monday));
  EXPECT_FALSE(TBackupSettings::PlanApplies(kBackupOnMondays, first));
  EXPECT_TRUE(TBackupSettings::PlanApplies(kBackupOnFirstOfMonth, first));
  EXPECT_FALSE(TBackupSettings::PlanApplies(kBackupOnFirstOfMonth, monday));
  // Plan number 7 applies on no day.
  EXPECT_FALSE(TBackupSettings::PlanApplies(7, monday));
  // A separator is added only when it is missing, and an empty directory stays empty.
  EXPECT_EQ(TBackupSettings::WithTrailingSeparator("/srv/bak"), "/srv/bak/");
  EXPECT_EQ(TBackupSettings::WithTrailingSeparator("/srv/bak/"), "/srv/bak/");
  EXPECT_EQ(TBackupSettings::WithTrailingSeparator(""), "");
}

TEST(PruneAutoBackupsTest, RemovesOnlyTheOldestAutomaticBackups) {
  QTemporaryDir dir;
  // Three automatic ".db" files, one ".db" without "auto" in its name and one automatic ".dump"
  // file.
  const QStringList names = {"harmoz-auto-20261201-180000.db", "harmoz-auto-20261130-090000.db",
                             "harmoz-auto-20261202-180000.db", "harmoz-20261101-100000.db",
                             "harmoz-auto-20261101-100000.dump"};
  for (const QString& name : names) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
  // Keeping two of the automatic ".db" files removes only the oldest of them, the one dated
  // 20261130; the other two files do not count.
  const QStringList removed = TBackup::PruneAutoBackups(dir.path(), ".db", 2);
  EXPECT_EQ(removed, QStringList({dir.filePath("harmoz-auto-20261130-090000.db")}));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

// A backup taken while another connection keeps writing is one snapshot: it opens, passes the
// integrity check, and every member in it has its card.
TEST(SqliteSnapshotTest, IsConsistentWhileAnotherConnectionWrites) {
  TFreshDatabase fresh(TBackend::SQLite);
  QTemporaryDir dir;
  std::atomic<bool> stop{false};
  std::atomic<int> written{0};
  // Names of 200 characters make the rows large, so the data spans many pages.
  const auto addMember = [](TDatabase& database, int id) {
    database.Execute("insert into members (Id, Name) values (:Id, :Name)",
                     {MakeParam("Id", id), MakeParam("Name", QString(200, u'会'))});
    database.Execute("insert into cards (Id, MemberId, CardNo) values (:Id, :Id, :No)",
                     {MakeParam("Id", id), MakeParam("No", QString::number(id))});
  };
  // Enough data that a backup takes several steps, between which the writer commits.
  constexpr int kFirstRows = 8000;
  // The first 8000 members go in inside one transaction, so the first snapshot already has at
  // least that many.
  RunInTransaction(fresh.Database(), [&] {
    for (int id = 1; id <= kFirstRows; ++id) addMember(fresh.Database(), id);
    return true;
  });
  // The writer uses its own connection and commits one member and its card per transaction,
  // counting each commit.
  QThread* writer = QThread::create([&] {
    TDatabase database;
    database.OpenWith(fresh.ConnectionString());
    for (int id = kFirstRows + 1; !stop; ++id) {
      RunInTransaction(database, [&] {
        addMember(database, id);
        return true;
      });
      ++written;
      QThread::msleep(1);
    }
  });
  writer->start();
  while (written < 10) QThread::msleep(5);
  for (int round = 0; round < 5; ++round) {
    const QString file = dir.filePath(QStringLiteral("snap%1.db").arg(round));
    TSqliteBackup::Snapshot(fresh.Database().GetDataSource(), file);
    EXPECT_EQ(TSqliteBackup::IntegrityCheck(file), "ok");
    EXPECT_EQ(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0)
        << "a backup is owner-only like the data file";
    TDatabase copy;
    copy.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file));
    // Each transaction adds a member and its card together, so a snapshot with unequal counts
    // would have caught a commit halfway.
    const int members = copy.Scalar("select count(*) from members").toInt();
    EXPECT_GE(members, kFirstRows);
    EXPECT_EQ(copy.Scalar("select count(*) from cards").toInt(), members);
  }
  // The writer must still commit after all the snapshots, showing it was not locked out for good.
  const int before = written;
  QThread::msleep(50);
  stop = true;
  writer->wait();
  delete writer;
  EXPECT_GT(written.load(), before);  // the writer was never shut out for good
}

}  // namespace
