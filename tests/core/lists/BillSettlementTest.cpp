/*
 * Tests the money rules of a bill: points earned, how cash and the card share a payment, the card
 * balance before a stored bill, card usability, the question asked before overdrawing a
 * stored-value card, line checks, and the receipt rows. TSettlement is built from the card
 * balance, the bill amount and the cash paid, in that order.
 */
#include <gtest/gtest.h>

#include "core/lists/BillSettlement.h"
#include "core/lists/Receipt.h"

namespace {

TMoney Yuan(double value) {
  return TMoney::FromDouble(value);
}

// Amount and rate are each rounded half to even before the integer division. 125.5 rounds to 126
// and 124.5 to 124, and both divided by 10 give 12. Rates 2.5 and 1.5 both round to 2, giving 50
// points, and 0.51 rounds to 1, giving 100. A missing amount, or a rate of zero or below after
// rounding, gives 0.
TEST(BillPointsTest, RoundsAmountAndRateHalfToEvenThenDividesWhole) {
  const struct {
    std::optional<TMoney> amount;
    double rate;
    int points;
  } cases[] = {
      {Yuan(125.5), 10, 12},  // 126 div 10
      {Yuan(124.5), 10, 12},  // 124 div 10
      {Yuan(12.5), 1, 12},
      {Yuan(13.5), 1, 14},
      {Yuan(100), 0, 0},
      {Yuan(100), -5, 0},
      {std::nullopt, 10, 0},
      {Yuan(100), 2.5, 50},  // the rate rounds to 2
      {Yuan(100), 1.5, 50},
      {Yuan(100), 0.51, 100},
      // A rate that rounds to nothing earns nothing rather than dividing by zero.
      {Yuan(100), 0.3, 0},
      {Yuan(100), 0.5, 0},
      {Yuan(100), 1e-9, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BillPoints(c.amount, c.rate), c.points)
        << (c.amount ? c.amount->ToString().toStdString() : "none") << " / " << c.rate;
}

TEST(SettlementTest, CashCoversFirstTheCardPaysTheRestAndExcessCashIsChange) {
  const struct {
    double cash;
    double change;
    double cardPaid;
    double after;
  } cases[] = {
      {0, 0, 100, 200},  {30, 0, 70, 230},         {100, 0, 0, 300},
      {150, 50, 0, 300}, {99.99, 0, 0.01, 299.99},
  };
  // With a balance of 300 and a bill of 100, cash of 30 leaves 70 for the card, so the balance
  // after is 230. Cash of 150 covers the bill and returns 50 as change, and the card pays nothing.
  for (const auto& c : cases) {
    const TSettlement settlement{Yuan(300), Yuan(100), Yuan(c.cash)};
    EXPECT_EQ(settlement.Change(), Yuan(c.change)) << c.cash;
    EXPECT_EQ(settlement.CardPaid(), Yuan(c.cardPaid)) << c.cash;
    EXPECT_EQ(settlement.BalanceAfter(), Yuan(c.after)) << c.cash;
  }
}

TEST(SettlementTest, BalanceBeforeGivesBackTheStoredShareOfTheBillOnItsOwnCard) {
  RMember card;
  card.CardId = 7;
  card.Balance = Yuan(150);
  RConsume stored;
  stored.Id = 3;
  stored.CardId = 7;
  stored.Shldfund = Yuan(80);
  stored.Payfund = Yuan(30);
  // The stored bill's card share, 80 - 30 = 50, is added back: 150 becomes 200. This only happens
  // when the bill has an Id and sits on the same card. The fresh bill has no Id set, so it leaves
  // the balance alone.
  EXPECT_EQ(BalanceBefore(card, stored), Yuan(200));
  stored.CardId = 8;  // stored on another card: nothing of it is on this one
  EXPECT_EQ(BalanceBefore(card, stored), Yuan(150));
  RConsume fresh;
  fresh.CardId = 7;
  fresh.Shldfund = Yuan(80);
  EXPECT_EQ(BalanceBefore(card, fresh), Yuan(150));
}

TEST(CardStateTest, SwitchedOffOrPastExpiryIsNotUsable) {
  const QDate today(2026, 12, 10);
  const struct {
    bool valid;
    std::optional<QDateTime> expiry;
    TCardState state;
    const char* text;
  } cases[] = {
      {true, std::nullopt, TCardState::Usable, "可用"},
      {true, QDate(2026, 12, 10).startOfDay(), TCardState::Usable, "可用"},  // through that day
      {true, QDate(2026, 12, 9).startOfDay(), TCardState::Expired, "已过期"},
      {false, std::nullopt, TCardState::Invalid, "不可用"},
      {false, QDate(2020, 1, 1).startOfDay(), TCardState::Invalid, "不可用"},
  };
  // A card stays usable through its expiry day itself and is Expired once the expiry is before
  // today. A switched-off card is Invalid whatever its expiry. CardUseQuestion is empty exactly
  // when the state is Usable.
  for (const auto& c : cases) {
    RMember member;
    member.ValidIf = c.valid;
    member.Invalidate = c.expiry;
    const TCardState state = CardState(member, today);
    EXPECT_EQ(state, c.state) << c.text;
    EXPECT_EQ(CardStateText(state), QString::fromUtf8(c.text));
    EXPECT_EQ(CardUseQuestion(state).isEmpty(), state == TCardState::Usable);
  }
}

TEST(SettlementTest, OnlyAStoredValueCardPayingBeyondItsBalanceIsAsked) {
  const struct {
    int type;
    double balance;
    double cash;
    bool asked;
  } cases[] = {
      {kStoredValueCard, 50, 0, true},   {kStoredValueCard, 50, 50, false},
      {kStoredValueCard, 100, 0, false}, {kStoredValueCard, -20, 100, false},
      {kStoredValueCard, -20, 90, true}, {0, 0, 0, false},
  };
  // Only a stored-value card is asked about, and only when the bill minus cash exceeds the
  // balance. With a balance of 50 and no cash, 100 exceeds 50, so it is asked. With a balance of
  // -20, cash of 100 leaves nothing for the card, while cash of 90 leaves 10, which exceeds -20.
  // Any other card type is never asked.
  for (const auto& c : cases) {
    RMember card;
    card.TypeId = c.type;
    EXPECT_EQ(ExceedsStoredValue(card, {Yuan(c.balance), Yuan(100), Yuan(c.cash)}), c.asked)
        << c.type << " " << c.balance << " " << c.cash;
  }
}

TEST(BillLinesTest, LinesThatCannotBeSoldAreNamedByRow) {
  RConsumedl good;
  good.Qty = 2;
  good.Discount = 0.9;
  good.Price = Yuan(10);
  good.Fund = Yuan(18);
  const struct {
    int qty;
    double discount;
    double price;
    const char* refusal;
  } cases[] = {
      {1, 1, 0, ""},
      {0, 1, 5, "第2行的数量必须大于0."},
      {-1, 1, 5, "第2行的数量必须大于0."},
      {1, 1.2, 5, "第2行的折扣率必须在0和1之间."},
      {1, -0.1, 5, "第2行的折扣率必须在0和1之间."},
      {1, 1, -5, "第2行的单价不能小于0."},
  };
  // The bad line is placed second, so each refusal names row 2. Quantity must be above 0, and a
  // discount of exactly 1 is accepted while anything outside 0 to 1 is refused. A price of 0
  // passes, but a negative price is refused.
  for (const auto& c : cases) {
    RConsumedl line = good;
    line.Qty = c.qty;
    line.Discount = c.discount;
    line.Price = Yuan(c.price);
    EXPECT_EQ(CheckBillLines({good, line}), QString::fromUtf8(c.refusal));
  }
  good.Fund = Yuan(18);
  RConsumedl other = good;
  other.Fund = Yuan(2.5);
  // BillAmount sums the lines' Fund values; an empty list gives no value rather than zero.
  EXPECT_EQ(BillAmount({good, other}), Yuan(20.5));
  EXPECT_FALSE(BillAmount({}).has_value());
}

TEST(ReceiptTest, ShowsTheBillItsMemberAndTheSettlement) {
  RConsume bill;
  bill.Biztime = QDateTime(QDate(2026, 12, 1), QTime(10, 30));
  bill.Accoman = "收银员甲";
  bill.Point = 3;
  RConsumedl coffee;
  coffee.CommName = "咖啡";
  coffee.Qty = 2;
  coffee.Price = Yuan(12.5);
  coffee.Discount = 0.8;
  coffee.Fund = Yuan(20);
  RConsumedl gift = coffee;
  gift.CommName = "小食";
  gift.Price = TMoney();
  gift.Fund = TMoney();
  bill.Lines = {coffee, gift};
  RMember member;
  member.Name = "张三";
  member.CardNo = "A001";
  // Cash of 30 on a bill of 20 gives change of 10 and leaves the card balance of 50 untouched. The
  // zero-priced line shows a marker after its name. Each row is compared as its left and right
  // text joined by "|".
  const RReceipt receipt = MakeReceipt(bill, member, {Yuan(50), Yuan(20), Yuan(30)}, "泰沃商店");
  EXPECT_EQ(receipt.Change, Yuan(10));
  EXPECT_EQ(receipt.BalanceAfter, Yuan(50));
  QStringList texts;
  for (const TReceiptRow& row : ReceiptRows(receipt)) texts << (row.Left + "|" + row.Right);
  const QString all = texts.join('\n');
  for (const char* expected :
       {"泰沃商店|", "日期: 2026-12-01 10:30:00|", "会员: 张三|", "卡号: A001|", "咖啡|",
        "  2 x 12.50 折扣0.80|20.00", "小食(赠)|", "消费金额:|20.00", "现金支付:|30.00",
        "找零:|10.00", "卡内余额:|50.00", "本次积分:|3", "收银员: 收银员甲|"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                             << all.toStdString();
}

}  // namespace
