#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/config/ReceiptPaper.h"

namespace {

class BillCardsTest : public DomainTest {};

// Cash covers the bill first: the card gives only what cash did not cover.
TEST_P(BillCardsTest, TotalsFollowEverySaveAndAMovedBillLeavesItsOldCard) {
  const int first = AddMember("张三", "A001").CardId;
  const int second = AddMember("李四", "B002").CardId;
  ASSERT_TRUE(TopUp(first, 200));
  ASSERT_TRUE(TopUp(second, 100));

  RConsume bill = Bill(first, 80, 30, 8);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(first, 150, 80, 8);

  bill.Payfund = TMoney::FromDouble(80);  // paid wholly in cash after all
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(first, 200, 80, 8);

  bill.CardId = second;
  bill.Payfund = TMoney();
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(first, 200, 0, 0);
  EXPECT_TOTALS(second, 20, 80, 8);

  // A bill moved off a card that was removed meanwhile still saves on its new card.
  Db().Execute("delete from cards where Id=:Id", {MakeParam("Id", second)});
  bill.CardId = first;
  ASSERT_TRUE(TConsumeSet::Save(bill));
  EXPECT_TOTALS(first, 120, 80, 8);
}

TEST_P(BillCardsTest, ReceiptPaperIsRememberedOnceChosen) {
  EXPECT_FALSE(StoredReceiptPaper().has_value());
  StoreReceiptPaper(TReceiptPaper::Roll80);
  EXPECT_EQ(StoredReceiptPaper(), TReceiptPaper::Roll80);
  StoreReceiptPaper(TReceiptPaper::A5);
  EXPECT_EQ(StoredReceiptPaper(), TReceiptPaper::A5);
  EXPECT_EQ(Count("keyvalue where KeyId=10"), 1);
}

INSTANTIATE_ON_BOTH_DATABASES(BillCardsTest);

}  // namespace
