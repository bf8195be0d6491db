#include <gtest/gtest.h>

#include <QTextStream>
#include <QThread>
#include <thread>

#include "DomainFixture.h"
#include "core/db/BusyRetry.h"
#include "core/domain/CardTotals.h"
#include "core/domain/PointAdjust.h"
#include "core/maintenance/AdminCommands.h"
#include "core/maintenance/CardCheck.h"

namespace {

// A small shop: three cards with top-ups, bills (one partly paid in cash), redemptions and points
// adjustments (points moved from the first card to the second, a gift of points to the third),
// and a fourth card with no rows at all.
class CardCheckTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (1, '水杯', 5, 100)");
    for (const char* name : {"张三", "李四", "王五", "赵六"})
      cards_ << AddMember(name, QString("K%1").arg(cards_.size() + 1)).CardId;
    ASSERT_TRUE(TopUp(cards_[0], 100, 20));
    ASSERT_TRUE(TopUp(cards_[1], 50.05));
    ASSERT_TRUE(TopUp(cards_[2], 0.1, 0.2));
    for (RConsume bill :
         {Bill(cards_[0], 30.5, 0, 30), Bill(cards_[1], 12.34, 20, 12), Bill(cards_[2], 0.3, 0, 1)})
      ASSERT_TRUE(TConsumeSet::Save(bill));
    RPresents presents = {Redemption(cards_[0], 1, 2, 10)};
    ASSERT_TRUE(TPresentSet::Save(presents));
    TPointAdjustSet::Transfer(cards_[0], cards_[1], 4, "合并积分", "sa", Db());
    RPointAdjust gift{0, cards_[2], 9, {}, "sa", "生日赠送"};
    ASSERT_TRUE(TPointAdjustSet::Save(gift));
  }

  int Admin(const QStringList& arguments) {
    output_.clear();
    QTextStream out(&output_);
    return RunAdminCommand(arguments + QStringList{fresh_->ConnectionString()}, out, out,
                           TPasswordSources{});
  }

  QList<int> cards_;
  QString output_;
};

TEST_P(CardCheckTest, AllCardsAtOnceAgreeWithOneCardAtATime) {
  const QMap<int, RCardTotals> all = TCardTotals::RecomputeAll(Db());
  for (int card : cards_) {
    EXPECT_EQ(all.value(card), TCardTotals::Recompute(card, Db())) << card;
    const RMember member = [&] {
      RMember loaded;
      TMemberSet::LoadById(card, loaded);
      return loaded;
    }();
    EXPECT_EQ(all.value(card), (RCardTotals{member.Balance, member.Consume, member.Score})) << card;
  }
  // 100 + 20 - 30.50, 50.05 - (12.34 - 20 paid in cash: nothing), 0.1 + 0.2 - 0.3.
  EXPECT_EQ(all.value(cards_[0]).Balance, TMoney::FromCents(8950));
  EXPECT_EQ(all.value(cards_[1]).Balance, TMoney::FromCents(5005));
  EXPECT_EQ(all.value(cards_[2]).Balance, TMoney());
  // 30 earned - 10 spent - 4 moved away; 12 earned + 4 moved in; 1 earned + 9 given.
  EXPECT_EQ(all.value(cards_[0]).Score, 16);
  EXPECT_EQ(all.value(cards_[1]).Score, 16);
  EXPECT_EQ(all.value(cards_[2]).Score, 10);
  EXPECT_FALSE(all.contains(cards_[3]));
}

TEST_P(CardCheckTest, CleanDatabaseReportsNothing) {
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  EXPECT_EQ(Admin({"verify"}), 0) << output_.toStdString();
  EXPECT_TRUE(output_.contains("全部 4 张会员卡的余额、消费金额和积分与明细相符"))
      << output_.toStdString();
}

// Figures that drifted: each is reported with the card, the member, the figure, the stored value
// and the recomputed one; repairing writes the recomputed ones in one go and leaves the others.
TEST_P(CardCheckTest, DriftedCardsAreReportedAndRepaired) {
  Db().Execute("update cards set Balance=Balance+1, Score=Score-3 where Id=:Id",
               {MakeParam("Id", cards_[0])});
  Db().Execute("update cards set Consume=null where Id=:Id", {MakeParam("Id", cards_[1])});
  // A figure off by less than a cent, and a card without rows whose totals are not zero.
  if (!OnPostgres())
    Db().Execute("update cards set Balance=0.004 where Id=:Id", {MakeParam("Id", cards_[2])});
  Db().Execute("update cards set Score=7 where Id=:Id", {MakeParam("Id", cards_[3])});
  // An adjustment removed behind the program's back.
  Db().Execute("delete from pointadjusts where CardId=:CardId", {MakeParam("CardId", cards_[2])});

  const QList<RCardDifference> differences = TCardCheck::Differences(Db());
  QStringList lines;
  for (const RCardDifference& difference : differences) lines << DescribeDifference(difference);
  QStringList expected = {"会员卡 K1 (张三) 卡内余额: 记录为 90.50, 按明细重算为 89.50",
                          "会员卡 K1 (张三) 积分: 记录为 13, 按明细重算为 16",
                          "会员卡 K2 (李四) 消费金额: 记录为 0.00, 按明细重算为 12.34",
                          "会员卡 K3 (王五) 积分: 记录为 10, 按明细重算为 1",
                          "会员卡 K4 (赵六) 积分: 记录为 7, 按明细重算为 0"};
  if (!OnPostgres())
    expected.insert(3,
                    "会员卡 K3 (王五) 卡内余额: 记录为 0.0040000000000000001, 按明细重算为 0.00");
  EXPECT_EQ(lines, expected);

  EXPECT_EQ(Admin({"verify"}), 1);
  for (const QString& line : expected) EXPECT_TRUE(output_.contains(line)) << line.toStdString();
  EXPECT_TRUE(output_.contains("4 张会员卡的合计与明细不符")) << output_.toStdString();

  EXPECT_EQ(Admin({"verify", "--repair"}), 0) << output_.toStdString();
  EXPECT_TRUE(output_.contains(expected.first()));
  EXPECT_TRUE(output_.contains("已按明细改正 4 张会员卡的合计"));
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  EXPECT_TOTALS(cards_[0], 89.5, 30.5, 16);
  EXPECT_TOTALS(cards_[2], 0, 0.3, 1);
  EXPECT_TOTALS(cards_[3], 0, 0, 0);
  EXPECT_EQ(Admin({"verify"}), 0);
}

// A counter that changes a drifted card while the repair waits for it: the repair starts again
// from a new snapshot rather than failing or writing totals without the counter's top-up.
TEST_P(CardCheckTest, RepairMeetingACounterStartsAgain) {
  if (!OnPostgres()) GTEST_SKIP() << "the embedded file lets one writer in at a time";
  Db().Execute("update cards set Score=0 where Id=:Id", {MakeParam("Id", cards_[0])});
  TDatabase counter;
  counter.OpenWith(fresh_->ConnectionString());
  counter.BeginTrans();
  RCharge charge;
  charge.CardId = cards_[0];
  charge.Charfund = TMoney::FromCents(500);
  charge.Chardate = QDate(2026, 12, 2).startOfDay();
  ASSERT_TRUE(TChargeSet::Save(charge, counter));

  const int retriesBefore = TBusyRetry::Retries();
  QList<RCardDifference> repaired;
  QString repairError;
  std::thread repair([&] {
    try {
      TDatabase own;
      own.OpenWith(fresh_->ConnectionString());
      repaired = TCardCheck::Repair(own);
    } catch (const EError& error) {
      repairError = error.Message();
    }
  });
  // Commit once the repair waits for the card.
  while (Scalar("select count(*) from pg_locks where not granted").toInt() == 0)
    QThread::msleep(10);
  counter.CommitTrans();
  repair.join();

  EXPECT_EQ(repairError, QString());
  EXPECT_GT(TBusyRetry::Retries(), retriesBefore);
  // The counter's save put the card right; the repair's new snapshot finds nothing left to do
  // and writes nothing older over it.
  EXPECT_TRUE(repaired.isEmpty());
  EXPECT_TOTALS(cards_[0], 94.5, 30.5, 16);
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
}

TEST(CardCheckArgumentsTest, RepairOnlyBelongsToVerify) {
  QString output;
  QTextStream out(&output);
  EXPECT_EQ(RunAdminCommand({"check", "--repair"}, out, out, TPasswordSources{}), 2);
  EXPECT_EQ(RunAdminCommand({"verify", "a", "b"}, out, out, TPasswordSources{}), 2);
  EXPECT_TRUE(output.contains("harmoz-admin verify [--repair]"));
}

INSTANTIATE_ON_BOTH_DATABASES(CardCheckTest);

}  // namespace
