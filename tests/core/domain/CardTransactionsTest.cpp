#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/base/Errors.h"
#include "core/domain/Gift.h"

namespace {

class CardTransactionsTest : public DomainTest {
 protected:
  // A card with points earned from a bill.
  int CardWithPoints(const QString& name, const QString& cardNo, int points) {
    const int card = AddMember(name, cardNo).CardId;
    RConsume earning = Bill(card, 0, 0, points);
    EXPECT_TRUE(TConsumeSet::Save(earning));
    return card;
  }
  RGift AddGift(const QString& name, int points, double stock) {
    RGift gift{0, name, name, points, stock, ""};
    EXPECT_TRUE(TGiftSet::Save(gift));
    return gift;
  }
  double Stock(int giftId) {
    return Scalar("select Stock from gifts where Id=:Id", {MakeParam("Id", giftId)}).toDouble();
  }
};

TEST_P(CardTransactionsTest, TopUpMovedToAnotherCardRecomputesBothCards) {
  const int first = AddMember("张三", "A001").CardId;
  const int second = AddMember("李四", "B002").CardId;
  RCharge charge;
  charge.CardId = first;
  charge.Charfund = TMoney::FromCents(10000);
  charge.Songfund = TMoney::FromCents(2000);
  charge.Chardate = QDate(2026, 12, 1).startOfDay();
  ASSERT_TRUE(TChargeSet::Save(charge));
  EXPECT_TOTALS(first, 120, 0, 0);

  charge.CardId = second;
  ASSERT_TRUE(TChargeSet::Save(charge));
  EXPECT_TOTALS(first, 0, 0, 0);
  EXPECT_TOTALS(second, 120, 0, 0);

  // A top-up left behind by a removed card moves to a card that is there.
  const int gone = AddMember("王五", "C003").CardId;
  ASSERT_TRUE(TopUp(gone, 30));
  const int orphan = Scalar("select max(Id) from charges").toInt();
  ASSERT_TRUE(TMemberSet::Delete(gone));
  RCharge moved = charge;
  moved.Id = orphan;
  moved.CardId = second;
  moved.Charfund = TMoney::FromCents(3000);
  moved.Songfund = TMoney();
  ASSERT_TRUE(TChargeSet::Save(moved));
  EXPECT_TOTALS(second, 150, 0, 0);
}

TEST_P(CardTransactionsTest, RedemptionBatchRecomputesEveryCardItTouchesAndMovesStock) {
  const int first = CardWithPoints("张三", "A001", 100);
  const int second = CardWithPoints("李四", "B002", 50);
  const RGift cup = AddGift("水杯", 10, 10);
  const RGift towel = AddGift("毛巾", 5, 4);

  RPresents earlier = {Redemption(first, cup.Id, 2, 20)};
  ASSERT_TRUE(TPresentSet::Save(earlier));
  EXPECT_TOTALS(first, 0, 0, 80);
  EXPECT_EQ(Stock(cup.Id), 8);

  // The earlier redemption goes to the other card as a towel; a new cup goes to the first card.
  RPresent moved = earlier[0];
  moved.CardId = second;
  moved.GiftId = towel.Id;
  moved.Qty = 1;
  moved.Point = 5;
  RPresents batch = {moved, Redemption(first, cup.Id, 1, 10)};
  ASSERT_TRUE(TPresentSet::Save(batch));
  EXPECT_EQ(batch[0].Id, earlier[0].Id);
  EXPECT_TOTALS(first, 0, 0, 90);
  EXPECT_TOTALS(second, 0, 0, 45);
  EXPECT_EQ(Stock(cup.Id), 9);
  EXPECT_EQ(Stock(towel.Id), 3);

  ASSERT_TRUE(TPresentSet::Delete(batch[0].Id));
  EXPECT_TOTALS(second, 0, 0, 50);
  EXPECT_EQ(Stock(towel.Id), 4);
  EXPECT_FALSE(TPresentSet::Delete(batch[0].Id));
}

// A batch that would leave a card without enough points is refused as a whole, with the reason;
// every point may be spent. A gift's stock is taken but never refuses: a shop that keeps no gift
// stock redeems all the same, and the stock goes below zero.
TEST_P(CardTransactionsTest, RedemptionsBeyondPointsAreRefusedWholeAndStockMayRunOut) {
  const int card = CardWithPoints("张三", "A001", 100);
  const RGift cup = AddGift("水杯", 10, 10);
  const RGift vase = AddGift("花瓶", 50, 1);
  struct Case {
    RPresents batch;
    QString reason;
  };
  const Case cases[] = {
      {{Redemption(card, vase.Id, 1, 50), Redemption(card, cup.Id, 6, 60)},
       "会员卡 A001 的积分不足: 现有 100 分, 这次兑换要用 110 分."},
      {{Redemption(card, cup.Id, -1, -10)}, "兑换数量和兑换分数不能小于零."},
  };
  for (const Case& c : cases) {
    RPresents batch = c.batch;
    try {
      TPresentSet::Save(batch);
      ADD_FAILURE() << "saved: " << c.reason.toStdString();
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), c.reason);
    }
    EXPECT_EQ(batch[0].Id, 0);
    EXPECT_EQ(Count("presents"), 0);
    EXPECT_TOTALS(card, 0, 0, 100);
    EXPECT_EQ(Stock(cup.Id), 10);
    EXPECT_EQ(Stock(vase.Id), 1);
  }

  RPresents everything = {Redemption(card, vase.Id, 2, 50), Redemption(card, cup.Id, 5, 50)};
  ASSERT_TRUE(TPresentSet::Save(everything));
  EXPECT_TOTALS(card, 0, 0, 0);
  EXPECT_EQ(Stock(vase.Id), -1);
  EXPECT_EQ(Stock(cup.Id), 5);
  ASSERT_TRUE(TPresentSet::Delete(everything[0].Id));
  EXPECT_EQ(Stock(vase.Id), 1);
}

INSTANTIATE_ON_BOTH_DATABASES(CardTransactionsTest);

}  // namespace
