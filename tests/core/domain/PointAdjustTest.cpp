/*
 * Checks manual point adjustments on both back ends. Saving an adjustment gives it the next key
 * and the clock's time, and its points count in the card's score as earned minus spent plus
 * adjusted. A transfer between cards writes two matching rows or none, and refused adjustments
 * raise their message and write nothing. The exposed insert statement writes rows that the totals
 * recompute then counts. The fixture fixes the clock and adds a gift and two cards; the first card
 * earns 40 points on a bill and redeems 5, so it starts at 35 and the second at 0.
 */
#include <gtest/gtest.h>

#include <functional>

#include "DomainFixture.h"
#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/CardTotals.h"
#include "core/domain/Keys.h"
#include "core/domain/PointAdjust.h"

namespace {

// The time the fixed clock returns, so the saved adjustment times can be compared exactly.
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 30));

// Two cards: the first earned 40 points with a bill and spent 5 on a gift, the second has none.
class PointAdjustTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // When the base set-up skipped this run, none of the rows below are added.
    if (IsSkipped()) return;
    TClock::Fix(kNow);
    // Gift 1 costs 5 points; it is what the redemption below spends.
    Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (1, '水杯', 5, 100)");
    first_ = AddMember("张三", "K1").CardId;
    second_ = AddMember("李四", "K2").CardId;
    // A bill of 40 paid with 40 in cash, earning 40 points, so the card's balance is untouched.
    RConsume bill = Bill(first_, 40, 40, 40);
    ASSERT_TRUE(TConsumeSet::Save(bill));
    RPresents presents = {Redemption(first_, 1, 1, 5)};
    ASSERT_TRUE(TPresentSet::Save(presents));
  }
  void TearDown() override {
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }

  static RPointAdjust Adjustment(int cardId, qint64 points, const QString& reason = "赠送") {
    // Key 0 marks an unsaved row, and the empty time is filled in by Save with the clock's time.
    return {0, cardId, points, {}, "王经理", reason};
  }
  // Reads the score stored on the card, not one computed here.
  qint64 StoredScore(int cardId) { return static_cast<qint64>(CardTotals(cardId).Score); }
  // Every adjustment row as "card|points|time|operator|reason", in key order.
  QStringList Rows() {
    QStringList rows;
    const auto read = Db().OpenRows(
        "select CardId, Points, AdjustTime, Handman, Reason from pointadjusts order by Id");
    while (read->Next())
      rows << QStringList{VarToStr(read->Value(0)), VarToStr(read->Value(1)),
                          VarToDateTime(read->Value(2)).toString("yyyy-MM-dd hh:mm"),
                          VarToStr(read->Value(3)), VarToStr(read->Value(4))}
                  .join('|');
    return rows;
  }

  int first_ = 0;
  int second_ = 0;
};

// The card's points are earned - spent + adjusted, whoever recomputes them next.
TEST_P(PointAdjustTest, AdjustmentsCountInTheCardsPointsThroughTheTotalsRule) {
  // 40 earned minus 5 spent on the gift.
  EXPECT_EQ(StoredScore(first_), 35);
  RPointAdjust gift = Adjustment(first_, 15, "生日赠送");
  ASSERT_TRUE(TPointAdjustSet::Save(gift));
  EXPECT_GT(gift.Id, 0);
  EXPECT_EQ(gift.AdjustTime, kNow);
  // 35 + 15 = 50.
  EXPECT_EQ(StoredScore(first_), 50);

  // Taking more than the card holds is the window's question, not a refusal of the store.
  RPointAdjust correction = Adjustment(first_, -60, "冲正");
  ASSERT_TRUE(TPointAdjustSet::Save(correction));
  EXPECT_EQ(correction.Id, gift.Id + 1);
  // 50 - 60 = -10; the store keeps the negative score.
  EXPECT_EQ(StoredScore(first_), -10);

  // A top-up recomputes the card and keeps the adjustments in its points.
  ASSERT_TRUE(TopUp(first_, 10));
  EXPECT_EQ(StoredScore(first_), -10);
  // The single-card and all-card recomputes agree with the stored score, adjustments included.
  EXPECT_EQ(TCardTotals::Recompute(first_, Db()).Score, -10);
  EXPECT_EQ(TCardTotals::RecomputeAll(Db()).value(first_).Score, -10);

  TPointAdjustSet list;
  list.Where().FieldByName("CardId")->SetValue(first_);
  // Both adjustments of the first card are found; the first row read is the earlier key, the
  // 15-point gift.
  ASSERT_EQ(list.Search(), 2);
  EXPECT_EQ(list.FieldByName("CardNo")->AsString(), "K1");
  EXPECT_EQ(list.FieldByName("MemberName")->AsString(), "张三");
  const RPointAdjust read = list.GetAsData();
  EXPECT_EQ(read.Id, gift.Id);
  EXPECT_EQ(read.Points, 15);
  EXPECT_EQ(read.AdjustTime, kNow);
  EXPECT_EQ(read.Handman, "王经理");
  EXPECT_EQ(read.Reason, "生日赠送");
}

// A move is two rows with one time, reason and operator, or nothing at all.
TEST_P(PointAdjustTest, TransferWritesBothRowsOrNone) {
  // 35 - 12 leaves 23 on the first card, and the second goes from 0 to 12.
  TPointAdjustSet::Transfer(first_, second_, 12, "合并积分", "王经理", Db());
  const QStringList moved = {QString("%1|-12|2026-12-14 09:30|王经理|合并积分").arg(first_),
                             QString("%1|12|2026-12-14 09:30|王经理|合并积分").arg(second_)};
  EXPECT_EQ(Rows(), moved);
  EXPECT_EQ(StoredScore(first_), 23);
  EXPECT_EQ(StoredScore(second_), 12);

  // The card taken from is written first: a receiving card that is gone takes it back.
  try {
    // The missing card 9999 makes the transfer raise after the first card's row was written, and
    // that row is undone.
    TPointAdjustSet::Transfer(first_, 9999, 5, "合并积分", "王经理", Db());
    ADD_FAILURE() << "moved to a card that is not there";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "没有找到转入积分的会员卡, 积分没有转移.");
  }
  // Once the second card is reported lost, transfers to it and from it are both refused.
  ASSERT_TRUE(TCardLoss::ReportLost(second_, "王经理", QString()));
  EXPECT_THROW(TPointAdjustSet::Transfer(first_, second_, 5, "合并积分", "王经理", Db()), EError);
  EXPECT_THROW(TPointAdjustSet::Transfer(second_, first_, 5, "合并积分", "王经理", Db()), EError);
  // None of the refused transfers left a row or changed a score.
  EXPECT_EQ(Rows(), moved);
  EXPECT_EQ(StoredScore(first_), 23);
  EXPECT_EQ(StoredScore(second_), 12);
}

TEST_P(PointAdjustTest, RefusedAdjustmentsWriteNothing) {
  ASSERT_TRUE(TCardLoss::ReportLost(second_, "王经理", QString()));
  const struct {
    const char* Name;
    std::function<void()> Write;
    QString Message;
  } cases[] = {
      {"no points",
       [&] {
         RPointAdjust a = Adjustment(first_, 0);
         TPointAdjustSet::Save(a);
       },
       "调整积分不能为 0."},
      {"too many points",
       [&] {
         // One below -999999999, so the size of the points is checked, not just their sign.
         RPointAdjust a = Adjustment(first_, -1000000000);
         TPointAdjustSet::Save(a);
       },
       "一次调整的积分不能超过 999999999."},
      {"long reason",
       [&] {
         // 101 characters against the limit of 100.
         RPointAdjust a = Adjustment(first_, 1, QString(101, u'因'));
         TPointAdjustSet::Save(a);
       },
       "调整原因不能超过 100 个字符."},
      {"long operator name",
       [&] {
         RPointAdjust a = Adjustment(first_, 1);
         // 21 characters against the limit of 20.
         a.Handman = QString(21, u'王');
         TPointAdjustSet::Save(a);
       },
       "经办人姓名不能超过 20 个字符."},
      {"stored already",
       [&] {
         RPointAdjust a = Adjustment(first_, 1);
         // A non-zero key marks the row as stored already, and stored adjustments cannot be
         // changed.
         a.Id = 7;
         TPointAdjustSet::Save(a);
       },
       "积分调整记录不能修改, 调整有误时请再做一次调整."},
      {"lost card",
       [&] {
         RPointAdjust a = Adjustment(second_, 1);
         TPointAdjustSet::Save(a);
       },
       TCardLoss::UseRefusal(second_)},
      {"move of no points",
       [&] { TPointAdjustSet::Transfer(first_, second_, 0, "合并", "王经理", Db()); },
       "转移的积分必须大于 0."},
      {"move onto itself",
       [&] { TPointAdjustSet::Transfer(first_, first_, 3, "合并", "王经理", Db()); },
       "转出和转入的是同一张会员卡, 积分没有转移."},
  };
  // Each case must raise EError with exactly its message; the trace names the case that fails.
  for (const auto& refused : cases) {
    SCOPED_TRACE(refused.Name);
    try {
      refused.Write();
      ADD_FAILURE() << "not refused";
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), refused.Message);
    }
  }
  // A card that is gone is a row-count case: false, and nothing left behind.
  RPointAdjust orphan = Adjustment(9999, 8);
  // Save returns false instead of raising, and the key stays 0.
  EXPECT_FALSE(TPointAdjustSet::Save(orphan));
  EXPECT_EQ(orphan.Id, 0);
  EXPECT_TRUE(Rows().isEmpty());
  // Still the starting 35, so none of the refused writes reached the card.
  EXPECT_EQ(StoredScore(first_), 35);
}

// The member import writes opening points with the exposed statement, prepared, and recomputes
// the cards afterwards.
TEST_P(PointAdjustTest, InsertStatementWritesARowTheTotalsRuleCounts) {
  // RunInTransaction passes on the lambda's result, so both inserts and both recomputes must
  // succeed.
  ASSERT_TRUE(RunInTransaction(Db(), [&] {
    TPreparedStatement insert(Db(), kInsertPointAdjust);
    // The statement's named parameters, in the order the values below are given.
    EXPECT_EQ(insert.Markers(),
              QStringList({"Id", "CardId", "Points", "AdjustTime", "Handman", "Reason"}));
    for (const int card : {first_, second_})
      EXPECT_EQ(insert.ExecuteCount(
                    {TKeys::Next(TKeyKind::PointAdjust, Db()), card, 100, kNow, "sa", "期初积分"}),
                1);
    return TMemberSet::UpdateCardTotals(first_, Db()) &&
           TMemberSet::UpdateCardTotals(second_, Db());
  }));
  EXPECT_EQ(Rows(), QStringList({QString("%1|100|2026-12-14 09:30|sa|期初积分").arg(first_),
                                 QString("%1|100|2026-12-14 09:30|sa|期初积分").arg(second_)}));
  // 35 + 100 on the first card; the second had no points, so it has 100.
  EXPECT_EQ(StoredScore(first_), 135);
  EXPECT_EQ(StoredScore(second_), 100);
}

INSTANTIATE_ON_BOTH_DATABASES(PointAdjustTest);

}  // namespace
