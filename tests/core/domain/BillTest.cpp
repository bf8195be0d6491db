/*
 * Tests the bill, top-up and redemption sets on each backend through the domain fixture.
 * TConsumedlSet is checked in memory for line amounts and the marking of free lines. TConsumeSet
 * saves a bill's header, lines and card totals together and writes the assigned keys back into the
 * record; a failed save must leave both the database and the record unchanged. TCommoditySet and
 * TGiftSet refuse to delete what bills or redemptions name, and they do not reuse a deleted key.
 * TChargeSet and TPresentSet move card balance, points and gift stock, and a delete undoes that
 * movement.
 */
#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"

namespace {

TEST(LineSetTest, CalculatesAmountAndMarksFreeLines) {
  TConsumedlSet lines;
  RConsumedl paid;
  paid.CommName = "咖啡";
  paid.Price = TMoney::FromCents(1250);
  paid.Qty = 3;
  paid.Discount = 0.8;
  RConsumedl free = paid;
  free.CommName = "小食";
  free.Price = TMoney();
  lines.SetLines({paid, free});
  EXPECT_EQ(lines.FieldByName("CommNameCalc")->AsString(), "咖啡");
  // 12.50 × 3 × 0.8 = 30.00 for the paid line.
  EXPECT_EQ(lines.FieldByName("Fund")->DisplayText(), "30.00");
  lines.DataSet()->Next();
  // A zero-price line gets the free marker appended to its name and an amount of 0.00.
  EXPECT_EQ(lines.FieldByName("CommNameCalc")->AsString(), "小食(赠)");
  EXPECT_EQ(lines.FieldByName("Fund")->DisplayText(), "0.00");
  const RConsumedls back = lines.GetLines();
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[0].Fund->ToString(), "30.00");
  // GetLines walks every row but leaves the cursor where it was, on the second row.
  EXPECT_EQ(lines.DataSet()->RecNo(), 2);  // the current row is kept
}

class BillTest : public DomainTest {
 protected:
  // Builds a line with no discount, its amount from LineAmount and a fixed add time of 10:00 on
  // 2026-12-01.
  RConsumedl Line(int commodity, double price, int qty) {
    RConsumedl line;
    line.CommId = commodity;
    line.Price = TMoney::FromDouble(price);
    line.Qty = qty;
    line.Discount = 1;
    line.Fund = LineAmount(price, qty, 1);
    line.AddTime = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    return line;
  }
  QList<int> StoredLineKeys(int bill) {
    TRecordSet lines;
    lines.OpenSql("select dlId from consumedl where MastId=:Id order by dlId",
                  {MakeParam("Id", bill)});
    QList<int> keys;
    // Keys come in ascending order, so tests can compare them against an ordered list.
    lines.DataSet()->ForEachRow([&] { keys << lines.DataSet()->Field(0)->AsInteger(); });
    return keys;
  }
};

TEST_P(BillTest, SavesHeaderLinesAndTotalsAsOne) {
  const int card = AddMember("张三").CardId;
  RCommodity coffee;
  coffee.Name = "咖啡";
  coffee.OutPrice = TMoney::FromCents(1250);
  ASSERT_TRUE(TCommoditySet::Save(coffee));

  RConsume bill = Bill(card, 35, 0, 3);
  // 12.50 × 2 + 10 × 1 = 35, which matches the bill total.
  bill.Lines = {Line(coffee.Id, 12.5, 2), Line(coffee.Id, 10, 1)};
  ASSERT_TRUE(TConsumeSet::Save(bill));
  // Save writes keys back into the record: the bill is 1 and its lines are 1 and 2 in list order.
  EXPECT_EQ(bill.Id, 1);
  EXPECT_EQ(bill.Lines[0].dlId, 1);
  EXPECT_EQ(bill.Lines[1].dlId, 2);
  // None of the 35 was paid in cash, so the card balance falls to -35.
  EXPECT_TOTALS(card, -35, 35, 3);

  RConsume loaded;
  ASSERT_TRUE(TConsumeSet::LoadById(1, loaded));
  EXPECT_EQ(loaded.MemberName, "张三");
  ASSERT_EQ(loaded.Lines.size(), 2);
  EXPECT_EQ(loaded.Lines[0].CommName, "咖啡");
  EXPECT_EQ(loaded.Biztime, QDateTime(QDate(2026, 12, 1), QTime(10, 0)));

  // Dropping the first line deletes its row and keeps the other.
  loaded.Lines.removeFirst();
  loaded.Shldfund = TMoney::FromCents(1000);
  // Saving again replaces the bill's earlier effect on the card rather than adding to it, so the
  // totals now follow the 10.00 total alone.
  ASSERT_TRUE(TConsumeSet::Save(loaded));
  EXPECT_EQ(StoredLineKeys(1), QList<int>({2}));
  EXPECT_TOTALS(card, -10, 10, 0);  // Point is not loaded: the editor computes it again

  loaded.Lines.clear();
  // An empty line list deletes every stored line of the bill.
  ASSERT_TRUE(TConsumeSet::Save(loaded));
  EXPECT_TRUE(StoredLineKeys(1).isEmpty());

  // A commodity that a bill names is not deleted; the refusal says what refers to it.
  loaded.Lines = {Line(coffee.Id, 12.5, 1)};
  ASSERT_TRUE(TConsumeSet::Save(loaded));
  // Referrers counts the bills and lines that name the commodity, and Delete puts that text into
  // its refusal.
  EXPECT_EQ(TCommoditySet::Referrers(coffee.Id), "1 张消费单的 1 条商品明细");
  try {
    TCommoditySet::Delete(coffee.Id);
    ADD_FAILURE() << "a commodity on a bill was deleted";
  } catch (const EError& refusal) {
    EXPECT_EQ(refusal.Message(), "这个商品不能删除: 还有 1 张消费单的 1 条商品明细 用到它.");
  }
  EXPECT_EQ(Count("commodity"), 1);
  // A commodity gone all the same (removed by hand) leaves lines that load without a name.
  Db().Execute("delete from commodity where Id=:Id", {MakeParam("Id", coffee.Id)});
  ASSERT_TRUE(TConsumeSet::LoadById(1, loaded));
  EXPECT_EQ(loaded.Lines[0].CommName, "");
  // With the commodity gone, the line has no catalog price, so CommPrice stays empty.
  EXPECT_FALSE(loaded.Lines[0].CommPrice.has_value());
  // ...and the next commodity does not take over those lines.
  RCommodity tea;
  tea.Name = "茶";
  ASSERT_TRUE(TCommoditySet::Save(tea));
  // The key is 2 although the table is empty: the deleted key 1 is not handed out again, so the
  // orphaned lines stay unmatched.
  EXPECT_EQ(tea.Id, 2);
}

TEST_P(BillTest, FailedSaveLeavesDatabaseAndRecordAsTheyWere) {
  const int card = AddMember("张三").CardId;
  RConsume noCard = Bill(card, 10, 0, 0);
  noCard.CardId.reset();
  noCard.Lines = {Line(1, 10, 1)};
  // A bill without a card throws, and no keys from the attempt are left in the record.
  EXPECT_THROW(TConsumeSet::Save(noCard), EError);
  EXPECT_EQ(noCard.Id, 0);
  EXPECT_EQ(noCard.Lines[0].dlId, 0);

  RConsume ghostCard = Bill(77, 10, 0, 0);
  ghostCard.Lines = {Line(1, 10, 1)};
  // An unknown card makes Save return false rather than throw, and no header or line is written.
  EXPECT_FALSE(TConsumeSet::Save(ghostCard));
  EXPECT_EQ(Count("consume"), 0);
  EXPECT_EQ(Count("consumedl"), 0);

  // Deleting a bill that does not exist returns false.
  EXPECT_FALSE(TConsumeSet::Delete(5));
}

TEST_P(BillTest, MemberBillListAndDateLimit) {
  const int card = AddMember("张三").CardId;
  const int other = AddMember("李四").CardId;
  for (int cardId : {card, card, other}) {
    RConsume bill = Bill(cardId, 5, 0, 0);
    ASSERT_TRUE(TConsumeSet::Save(bill));
  }
  TConsumeSet bills;
  // Filtering on the member finds its two bills and not the third.
  bills.Where().FieldByName("MemberId")->SetValue(card);
  EXPECT_EQ(bills.Search(), 2);
  bills.Where().FieldByName("Biztime2")->SetValue(QDate(2026, 12, 1).startOfDay());
  EXPECT_EQ(bills.Search(), 0);  // 10:00 that day lies after the day's midnight
}

TEST_P(BillTest, TopUpIsStoredWholeOrNotAtAll) {
  const int card = AddMember("张三").CardId;
  RCharge charge;
  charge.CardId = card;
  charge.Charfund = TMoney::FromCents(10000);
  charge.Songfund = TMoney::FromCents(2000);
  charge.Chardate = QDate(2026, 12, 1).startOfDay();
  ASSERT_TRUE(TChargeSet::Save(charge));
  EXPECT_EQ(charge.Id, 1);
  // 100 charged plus 20 given makes a balance of 120.
  EXPECT_TOTALS(card, 120, 0, 0);

  RCharge ghost = charge;
  ghost.Id = 0;
  ghost.CardId = 42;
  // Card 42 does not exist, so Save fails without writing a charge row and the record keeps Id 0.
  EXPECT_FALSE(TChargeSet::Save(ghost));
  EXPECT_EQ(ghost.Id, 0);
  EXPECT_EQ(Count("charges"), 1);

  TChargeSet journal;
  EXPECT_EQ(journal.Search(), 1);
  // The journal reads the card type's name alongside each charge.
  EXPECT_EQ(journal.FieldByName("Cardtype")->AsString(), "储值卡");
}

// Amounts are exact: a thousand top-ups of ten cents are a hundred, not 99.99999999999859.
TEST_P(BillTest, ManySmallTopUpsSumExactly) {
  const int card = AddMember("张三").CardId;
  Db().BeginTrans();
  // 1000 × 0.10, summed as money, is exactly 100.00, or 10000 cents.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(TopUp(card, 0.10));
  Db().CommitTrans();
  RMember member;
  ASSERT_TRUE(TMemberSet::LoadById(card, member));
  EXPECT_EQ(member.Balance.ToString(), "100.00");
  EXPECT_EQ(
      VarToMoney(Scalar("select Balance from cards where Id=:Id", {MakeParam("Id", card)})).Cents(),
      10000);
}

TEST_P(BillTest, RedemptionsSpendPointsAndTakeStock) {
  const int card = AddMember("张三").CardId;
  // This bill only earns 130 points for the card.
  RConsume earning = Bill(card, 0, 0, 130);
  ASSERT_TRUE(TConsumeSet::Save(earning));
  RGift big{0, "G1", "大礼", 50, 2, ""};
  RGift small{0, "G2", "小礼", 30, 3, ""};
  ASSERT_TRUE(TGiftSet::Save(big));
  ASSERT_TRUE(TGiftSet::Save(small));
  const auto stock = [&](int giftId) {
    return Scalar("select Stock from gifts where Id=:Id", {MakeParam("Id", giftId)}).toDouble();
  };
  // Two 50-point gifts for 100 and one 30-point gift for 30 spend all 130 points. Stock drops from
  // 2 to 0 and from 3 to 2.
  RPresents batch = {Redemption(card, big.Id, 2, 100), Redemption(card, small.Id, 1, 30)};
  ASSERT_TRUE(TPresentSet::Save(batch));
  EXPECT_EQ(batch[0].Id, 1);
  EXPECT_EQ(batch[1].Id, 2);
  EXPECT_TOTALS(card, 0, 0, 0);
  EXPECT_EQ(stock(big.Id), 0.0);
  EXPECT_EQ(stock(small.Id), 2.0);

  // Deleting the first redemption gives back its 100 points and its 2 units of stock.
  ASSERT_TRUE(TPresentSet::Delete(batch[0].Id));
  EXPECT_TOTALS(card, 0, 0, 100);
  EXPECT_EQ(stock(big.Id), 2.0);
  RPresents empty;
  // An empty batch counts as a successful save with nothing to write.
  EXPECT_TRUE(TPresentSet::Save(empty));

  // A redeemed gift is not deleted while its redemption is kept.
  EXPECT_EQ(TGiftSet::Referrers(small.Id), "1 条礼品兑换记录");
  EXPECT_THROW(TGiftSet::Delete(small.Id), EError);
  EXPECT_EQ(Count("gifts"), 2);
  EXPECT_TRUE(TGiftSet::Referrers(big.Id).isEmpty());
  // A gift gone all the same (removed by hand) leaves its redemption listed without a name, and
  // its key is not reused.
  Db().Execute("delete from gifts where Id=:Id", {MakeParam("Id", small.Id)});
  TPresentSet list;
  list.Where().FieldByName("CardId")->SetValue(card);
  ASSERT_EQ(list.Search(), 1);
  // The redemption of a missing gift is still listed, with an empty name.
  EXPECT_EQ(list.FieldByName("GiftName")->AsString(), "");
  RGift next{0, "G3", "新礼", 10, 0, ""};
  ASSERT_TRUE(TGiftSet::Save(next));
  // The key is 3, not 2, because the key of the deleted gift is not reused.
  EXPECT_EQ(next.Id, 3);
}

INSTANTIATE_ON_BOTH_DATABASES(BillTest);

}  // namespace
