/*
 * These fixtures run the member business tests on the fresh database that DatabaseTest gives each
 * test. AddMember and TopUp save their records at once, while Bill and Redemption only build
 * records that the test saves itself. CardTotals and EXPECT_TOTALS then read the stored totals of
 * the card to check what saving did. Every record carries the same fixed time, so results never
 * depend on the clock.
 */
#pragma once

#include "TestDatabase.h"
#include "core/db/RecordSet.h"
#include "core/domain/Charge.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"
#include "core/domain/Present.h"

// A member with a valid stored-value card at full price, saved in the default database.
inline RMember SaveNewMember(const QString& name, const QString& cardNo = QString(),
                             const QString& mobile = QString()) {
  RMember member;
  member.Name = name;
  member.CardNo = cardNo;
  member.Mobile = mobile;
  member.ValidIf = true;
  member.TypeId = 1;
  // A discount of 1 is full price. If Save fails, the test is marked failed, but the member is
  // still returned.
  member.Discount = 1;
  EXPECT_TRUE(TMemberSet::Save(member));
  return member;
}

// Small builders for the business tests: members, top-ups, bills and redemptions on one card.
class DomainTest : public DatabaseTest {
 protected:
  RMember AddMember(const QString& name, const QString& cardNo = QString(),
                    const QString& mobile = QString()) {
    return SaveNewMember(name, cardNo, mobile);
  }

  // paid fills Charfund and bonus fills Songfund, both through TMoney::FromDouble. The result is
  // Save's own answer, so a test can expect a top-up to be refused.
  bool TopUp(int cardId, double paid, double bonus = 0) {
    RCharge charge;
    charge.CardId = cardId;
    charge.Charfund = TMoney::FromDouble(paid);
    charge.Songfund = TMoney::FromDouble(bonus);
    charge.Chardate = QDate(2026, 12, 1).startOfDay();
    return TChargeSet::Save(charge);
  }

  // The bill comes back unsaved, so a test can change fields first or check how saving it moves
  // the card's totals.
  RConsume Bill(int cardId, double amount, double paid, int points) {
    RConsume bill;
    bill.CardId = cardId;
    bill.Biztime = QDateTime(QDate(2026, 12, 1), QTime(10, 0));
    bill.Shldfund = TMoney::FromDouble(amount);
    bill.Payfund = TMoney::FromDouble(paid);
    bill.Point = points;
    bill.Accoman = "sa";
    return bill;
  }

  RPresent Redemption(int cardId, int giftId, double qty, int points) {
    RPresent present;
    present.CardId = cardId;
    present.GiftId = giftId;
    present.Qty = qty;
    present.Point = points;
    present.GiveDate = QDate(2026, 12, 1).startOfDay();
    return present;
  }

  struct Totals {
    double Balance;
    double Consume;
    double Score;
  };
  // The totals come straight from the cards row, so the test sees what the saves wrote there and
  // not any value kept in memory.
  Totals CardTotals(int cardId) {
    TRecordSet card;
    card.OpenSql("select Balance, Consume, Score from cards where Id=:Id",
                 {MakeParam("Id", cardId)});
    return {card.FieldByName("Balance")->AsFloat(), card.FieldByName("Consume")->AsFloat(),
            card.FieldByName("Score")->AsFloat()};
  }
  int Count(const QString& table) { return Scalar("select count(*) from " + table).toInt(); }
};

// EXPECT_DOUBLE_EQ allows a few units of rounding. Each failure is tagged with the name of the
// total. The do-while makes the macro a single statement that takes a semicolon.
#define EXPECT_TOTALS(cardId, balance, consume, score)      \
  do {                                                      \
    const auto totals = CardTotals(cardId);                 \
    EXPECT_DOUBLE_EQ(totals.Balance, balance) << "balance"; \
    EXPECT_DOUBLE_EQ(totals.Consume, consume) << "consume"; \
    EXPECT_DOUBLE_EQ(totals.Score, score) << "score";       \
  } while (false)
