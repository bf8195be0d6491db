#include <gtest/gtest.h>

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

#include "DomainFixture.h"
#include "core/maintenance/CardCheck.h"

namespace {

// The long runs (HARMOZ_LONG_PROOF=1) kill and count more; ./test runs the short ones.
bool LongRun() {
  return qEnvironmentVariableIntValue("HARMOZ_LONG_PROOF") != 0;
}

// What is wrong with the database after a writer died: each item is one fault found.
class TDamageCheck {
 public:
  explicit TDamageCheck(TDatabase& database, bool embedded) : db_(database) {
    if (embedded) Expect("select * from pragma_integrity_check", "ok", "完整性检查");
    Expect(
        "select count(*) from consume c where not exists (select 1 from consumedl d where "
        "d.MastId=c.Id)",
        "0", "没有明细的消费单");
    Expect(
        "select count(*) from consumedl d where not exists (select 1 from consume c where "
        "c.Id=d.MastId)",
        "0", "没有消费单的明细");
    Expect(
        "select count(*) from members m where not exists (select 1 from cards c where "
        "c.MemberId=m.Id)",
        "0", "没有会员卡的会员");
    Expect(
        "select count(*) from cards c where not exists (select 1 from members m where "
        "m.Id=c.MemberId)",
        "0", "没有会员的会员卡");
    for (const RCardDifference& difference : TCardCheck::Differences(db_))
      faults_ << DescribeDifference(difference);
  }
  const QStringList& Faults() const { return faults_; }

 private:
  void Expect(const QString& sql, const QString& expected, const QString& what) {
    const QString found = VarToStr(db_.Scalar(sql));
    if (found != expected) faults_ << QStringLiteral("%1: %2").arg(what, found);
  }

  TDatabase& db_;
  QStringList faults_;
};

// A writer killed at a random moment, again and again: every write is whole or absent, and every
// card's totals still follow its rows.
class CrashTest : public DomainTest {
 protected:
  static constexpr int kCards = 3;

  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (1, '水杯', 1, 1000000)");
    for (int i = 0; i < kCards; ++i) AddMember(QString("会员%1").arg(i), QString("C%1").arg(i));
  }

  // Starts the writer, lets it work for a random moment and kills it; false when it ended by
  // itself (its error stream says why).
  bool KillOnce(int maxDelayMilliseconds, QString& writerErrors) {
    QProcess writer;
    writer.start(HARMOZ_CRASH_WRITER, {fresh_->ConnectionString(), QString::number(kCards),
                                       QString::number(QRandomGenerator::global()->generate())});
    if (!writer.waitForStarted(30000)) return false;
    while (!writer.readAllStandardOutput().contains("ready") && writer.state() == QProcess::Running)
      writer.waitForReadyRead(100);
    QThread::msleep(QRandomGenerator::global()->bounded(maxDelayMilliseconds) + 1);
    const bool running = writer.state() == QProcess::Running;
    writer.kill();  // SIGKILL: no destructor, no rollback, no close
    writer.waitForFinished(30000);
    writerErrors = QString::fromUtf8(writer.readAllStandardError());
    return running;
  }

  void KillRepeatedly(int kills, int maxDelayMilliseconds) {
    int faults = 0;
    for (int kill = 1; kill <= kills; ++kill) {
      QString writerErrors;
      const bool killed = KillOnce(maxDelayMilliseconds, writerErrors);
      EXPECT_TRUE(killed) << "the writer ended by itself: " << writerErrors.toStdString();
      const TDamageCheck check(Db(), !OnPostgres());
      for (const QString& fault : check.Faults())
        ADD_FAILURE() << "after kill " << kill << ": " << fault.toStdString();
      faults += check.Faults().size() + (killed ? 0 : 1);
    }
    const int bills = Count("consume");
    std::printf(
        "%s: %d kills, %d faults; the database holds %d bills, %d lines, %d top-ups, %d "
        "redemptions, %d members\n",
        OnPostgres()
            ? "PostgreSQL"
            : qPrintable("SQLite, journal " + VarToStr(Db().Scalar("pragma journal_mode"))),
        kills, faults, bills, Count("consumedl"), Count("charges"), Count("presents"),
        Count("members"));
    RecordProperty("Kills", kills);
    RecordProperty("Faults", faults);
    // The writer got real work done between the kills.
    EXPECT_GT(bills, 0);
  }
};

TEST_P(CrashTest, KilledWriterLeavesWholeWritesAndTrueTotals) {
  if (OnPostgres()) {
    KillRepeatedly(LongRun() ? 50 : 10, 400);
    return;
  }
  ASSERT_EQ(VarToStr(Db().Scalar("pragma journal_mode=wal")), "wal");
  KillRepeatedly(LongRun() ? 200 : 20, 250);
}

// The file as the program makes it, with SQLite's rollback journal.
TEST_P(CrashTest, KilledWriterOnTheRollbackJournal) {
  if (OnPostgres()) GTEST_SKIP() << "the journal is the embedded file's";
  ASSERT_EQ(VarToStr(Db().Scalar("pragma journal_mode")), "delete");
  KillRepeatedly(LongRun() ? 200 : 20, 250);
}

INSTANTIATE_ON_BOTH_DATABASES(CrashTest);

// The checks after a kill see what a half-done write would leave behind.
class DamageCheckTest : public DomainTest {};

TEST_P(DamageCheckTest, SeesHalfDoneWrites) {
  const RMember member = AddMember("张三", "K1");
  RConsume bill = Bill(member.CardId, 10, 0, 10);
  RConsumedl line;
  line.CommId = 1;
  line.Price = TMoney::FromCents(1000);
  line.Qty = 1;
  line.Discount = 1;
  line.Fund = line.Price;
  bill.Lines << line;
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_EQ(TDamageCheck(Db(), !OnPostgres()).Faults(), QStringList());

  Db().Execute("insert into consume (Id, CardId, Shldfund, [Point]) values (9, :Card, 5, 0)",
               {MakeParam("Card", member.CardId)});
  Db().Execute("insert into consumedl (dlId, MastId, CommId) values (9, 8, 1)");
  Db().Execute("insert into members (Id, Name) values (9, '李四')");
  EXPECT_EQ(TDamageCheck(Db(), !OnPostgres()).Faults(),
            QStringList({"没有明细的消费单: 1", "没有消费单的明细: 1", "没有会员卡的会员: 1",
                         "会员卡 K1 (张三) 卡内余额: 记录为 -10.00, 按明细重算为 -15.00",
                         "会员卡 K1 (张三) 消费金额: 记录为 10.00, 按明细重算为 15.00"}));
}

INSTANTIATE_ON_BOTH_DATABASES(DamageCheckTest);

// Several counters on one server database at once: writers of bills and top-ups on the same few
// cards. No write fails, no key is handed out twice, and every card's totals follow its rows.
class CountersTest : public DomainTest {};

TEST_P(CountersTest, FourCountersOnTheSameCards) {
  if (!OnPostgres()) GTEST_SKIP() << "several counters share a server database";
  constexpr int kWriters = 4;
  constexpr int kCards = 3;
  constexpr int rounds = 500;
  for (int i = 0; i < kCards; ++i) AddMember(QString("会员%1").arg(i));
  QList<QProcess*> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    auto* process = new QProcess;
    process->start(HARMOZ_CONCURRENT_WRITER, {fresh_->ConnectionString(), QString::number(writer),
                                              QString::number(rounds), QString::number(kCards)});
    writers << process;
  }
  // verify while they write: it reads one moment, so it never sees a write half done.
  int checksWhileWriting = 0;
  auto writing = [&] {
    bool any = false;
    for (QProcess* process : writers) {
      process->waitForFinished(0);
      any = any || process->state() != QProcess::NotRunning;
    }
    return any;
  };
  while (writing()) {
    for (const RCardDifference& difference : TCardCheck::Differences(Db()))
      ADD_FAILURE() << "while the counters write: " << DescribeDifference(difference).toStdString();
    ++checksWhileWriting;
    QThread::msleep(20);
  }
  int failed = 0;
  int retries = 0;
  for (QProcess* process : writers) {
    // Ended: the loop above waited for every writer.
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    const QString output = QString::fromUtf8(process->readAllStandardOutput());
    EXPECT_EQ(process->exitCode(), 0)
        << output.toStdString() << process->readAllStandardError().toStdString();
    failed += output.section(u' ', 0, 0).trimmed().toInt() + (process->exitCode() > 1 ? 1 : 0);
    retries += output.section(u' ', 1, 1).trimmed().toInt();
    delete process;
  }
  const int written = kWriters * rounds;
  const int duplicates =
      (Count("consume") - Scalar("select count(distinct Id) from consume").toInt()) +
      (Count("charges") - Scalar("select count(distinct Id) from charges").toInt()) +
      (Count("consumedl") - Scalar("select count(distinct dlId) from consumedl").toInt());
  const QList<RCardDifference> differences = TCardCheck::Differences(Db());
  for (const RCardDifference& difference : differences)
    ADD_FAILURE() << DescribeDifference(difference).toStdString();
  std::printf(
      "%d counters x %d bills and top-ups: %d failed writes, %d duplicate keys, %d totals "
      "differences, %d writes tried again, %d checks while writing\n",
      kWriters, rounds, failed, duplicates, static_cast<int>(differences.size()), retries,
      checksWhileWriting);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(duplicates, 0);
  EXPECT_EQ(Count("consume"), written);
  EXPECT_EQ(Count("charges"), written);
  EXPECT_EQ(Count("consumedl"), 2 * written);
}

INSTANTIATE_ON_BOTH_DATABASES(CountersTest);

}  // namespace
