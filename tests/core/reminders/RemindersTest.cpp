/*
 * Tests the four reminder lists: coming birthdays, expiring cards, low balances and idle members.
 * Each list is searched with TReminderSettings for a given day. The settings' storage and the
 * window opened after login are tested too. Members are created through the DomainTest helpers
 * with a usable stored-value card, then changed and saved. RowsOf reads a list in its own order as
 * name and figure pairs so that whole results compare at once.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include "DomainFixture.h"
#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/domain/CardLoss.h"
#include "core/reminders/Reminders.h"

namespace {

// Names with their figure (days left, days absent), in the list's order.
using TRows = QList<QPair<QString, int>>;

TRows RowsOf(TReminderList& list, const char* figure) {
  TRows rows;
  list.DataSet()->ForEachRow([&] {
    // With figure null every figure is 0, for lists compared by their names and order only.
    rows << qMakePair(list.FieldByName("Name")->AsString(),
                      figure ? list.FieldByName(figure)->AsInteger() : 0);
  });
  return rows;
}

QDateTime Day(int year, int month, int day, int hour = 0) {
  // The hour defaults to midnight; the expiry and idle tests set it where the time of day matters
  // at a boundary.
  return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

TEST(NextBirthdayTest, FallsOnOrAfterTodayAnd29FebruaryOn28InOtherYears) {
  const struct {
    QDate birthdate, today, expected;
  } cases[] = {
      {{1990, 12, 30}, {2026, 12, 28}, {2026, 12, 30}},
      {{1990, 1, 2}, {2026, 12, 28}, {2027, 1, 2}},      // into the next year
      {{1990, 12, 28}, {2026, 12, 28}, {2026, 12, 28}},  // today
      {{1990, 12, 27}, {2026, 12, 28}, {2027, 12, 27}},  // yesterday: next year's
      {{2000, 2, 29}, {2027, 2, 1}, {2027, 2, 28}},
      {{2000, 2, 29}, {2028, 2, 1}, {2028, 2, 29}},
      {{2000, 2, 29}, {2027, 3, 1}, {2028, 2, 29}},
      {{2000, 2, 29}, {2026, 12, 28}, {2027, 2, 28}},
  };
  // The birthday counts from today inclusive, and a date already past this year moves to next
  // year. A 29 February birthday falls on 28 February in a common year and on 29 February in a
  // leap year; for example, from 2027-03-01 the next one is 2028-02-29.
  for (const auto& c : cases)
    EXPECT_EQ(NextBirthday(c.birthdate, c.today), c.expected)
        << c.birthdate.toString(Qt::ISODate).toStdString() << " on "
        << c.today.toString(Qt::ISODate).toStdString();
}

class RemindersTest : public DomainTest {
 protected:
  void TearDown() override {
    // Clears any time a test fixed, so it cannot carry into the next test.
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  // A member with a usable stored-value card, changed by the given step and saved.
  RMember Member(const QString& name, const std::function<void(RMember&)>& change = {}) {
    RMember member = AddMember(name, name + "-卡");
    // Without a change step the member is returned as added and not saved again.
    if (change) {
      change(member);
      EXPECT_TRUE(TMemberSet::Save(member));
    }
    return member;
  }
  RMember Born(const QString& name, const QDate& birthdate, bool valid = true) {
    return Member(name, [&](RMember& m) {
      m.Birthdate = birthdate.startOfDay();
      m.ValidIf = valid;
    });
  }
  void BillOn(int cardId, const QDateTime& when) {
    RConsume bill = Bill(cardId, 10, 10, 0);
    // Moved to the given time before saving, so idle days count from a chosen moment.
    bill.Biztime = when;
    ASSERT_TRUE(TConsumeSet::Save(bill));
  }
  TReminderSettings settings;
};

TEST_P(RemindersTest, BirthdaysRunIntoTheNextYearAndTake29FebruaryOn28) {
  // The window is inclusive and sorted by days left. From 2026-12-28 with 7 days, 2 January (5
  // days left) is in, but 5 January (8 days left) only joins at 8. The member with an inactive
  // card and the member without a birthdate do not appear in any case.
  Born("十二月三十", {1990, 12, 30});
  Born("一月二日", {1985, 1, 2});
  Born("一月五日", {1985, 1, 5});
  Born("今天", {2001, 12, 28});
  Born("昨天", {2001, 12, 27});
  Born("停用卡", {2001, 12, 29}, false);
  Born("闰日", {2000, 2, 29});
  Born("二月二十八", {1999, 2, 28});
  Born("三月一日", {1999, 3, 1});
  Member("没有生日");

  const struct {
    QDate today;
    int days;
    TRows expected;
  } cases[] = {
      {{2026, 12, 28}, 7, {{"今天", 0}, {"十二月三十", 2}, {"一月二日", 5}}},
      {{2026, 12, 28}, 8, {{"今天", 0}, {"十二月三十", 2}, {"一月二日", 5}, {"一月五日", 8}}},
      {{2026, 12, 28}, 0, {{"今天", 0}}},
      // 2027 has no 29 February: that birthday is kept on the 28th.
      {{2027, 2, 22}, 6, {{"二月二十八", 6}, {"闰日", 6}}},
      {{2027, 2, 22}, 5, {}},
      {{2027, 2, 28}, 1, {{"二月二十八", 0}, {"闰日", 0}, {"三月一日", 1}}},
      {{2027, 3, 1}, 0, {{"三月一日", 0}}},
      {{2028, 2, 27}, 2, {{"二月二十八", 1}, {"闰日", 2}}},
      {{2028, 2, 29}, 0, {{"闰日", 0}}},
  };
  TBirthdayReminders birthdays;
  for (const auto& c : cases) {
    // The same list object is searched for every case, so each Search must replace the previous
    // rows.
    settings.BirthdayDays = c.days;
    birthdays.Search(settings, c.today);
    EXPECT_EQ(RowsOf(birthdays, "DaysLeft"), c.expected)
        << c.today.toString(Qt::ISODate).toStdString() << " +" << c.days;
  }
  // The day of the birthday shows beside the date of birth.
  settings.BirthdayDays = 7;
  birthdays.Search(settings, {2026, 12, 28});
  // The last row is the 2 January member; its Birthday field holds the coming date, 2027-01-02,
  // not the date of birth.
  birthdays.DataSet()->Last();
  EXPECT_EQ(birthdays.FieldByName("Birthday")->AsDateTime().date(), QDate(2027, 1, 2));
  EXPECT_EQ(birthdays.FieldByName("Birthday")->DisplayLabel(), "生日");
  EXPECT_EQ(birthdays.FieldByName("DaysLeft")->DisplayLabel(), "剩余天数");
}

TEST_P(RemindersTest, ExpiringCardsIncludeExpiredOnesAndLeaveUnusableCardsOut) {
  const auto expiring = [this](const QString& name, std::optional<QDateTime> until,
                               bool valid = true) {
    Member(name, [&](RMember& m) {
      m.Invalidate = until;
      m.ValidIf = valid;
    });
  };
  // From 2026-12-28 with 30 days: a card expired on 12-20 shows -8 and today's shows 0. 2027-01-27
  // at 23:00 is day 30 and stays in; 01-28 is day 31 and is out. A card with no expiry, an
  // inactive card and a lost card are left out.
  expiring("上周过期", Day(2026, 12, 20));
  expiring("今天到期", Day(2026, 12, 28));
  expiring("第30天", Day(2027, 1, 27, 23));
  expiring("第31天", Day(2027, 1, 28));
  expiring("不过期", std::nullopt);
  expiring("停用卡", Day(2026, 12, 1), false);
  const RMember lost = AddMember("挂失卡", "L-1");
  RMember lostCard = lost;
  // The lost card expires inside the window, two days off, so only the loss report keeps it off
  // the list.
  lostCard.Invalidate = Day(2026, 12, 30);
  ASSERT_TRUE(TMemberSet::Save(lostCard));
  ASSERT_TRUE(TCardLoss::ReportLost(lost.CardId, "sa", QString()));

  settings.ExpiryDays = 30;
  TExpiryReminders cards;
  cards.Search(settings, {2026, 12, 28});
  EXPECT_EQ(RowsOf(cards, "DaysLeft"), (TRows{{"上周过期", -8}, {"今天到期", 0}, {"第30天", 30}}));
  QStringList states;
  cards.DataSet()->ForEachRow([&] { states << cards.FieldByName("State")->AsString(); });
  EXPECT_EQ(states, (QStringList{"已过期", "今天到期", "即将到期"}));
  cards.DataSet()->First();
  EXPECT_EQ(cards.FieldByName("TypeName")->AsString(), "储值卡");
}

TEST_P(RemindersTest, LowBalancesAreStoredValueCardsStillUsableBelowTheAmount) {
  const auto card = [this](const QString& name, double topUp, int type = 1,
                           std::optional<QDateTime> until = std::nullopt, bool valid = true) {
    const RMember member = Member(name, [&](RMember& m) {
      m.TypeId = type;
      m.Invalidate = until;
      m.ValidIf = valid;
    });
    if (topUp > 0) {
      EXPECT_TRUE(TopUp(member.CardId, topUp));
    }
  };
  // Only stored-value cards (type 1, the default here) are listed, and only when strictly below
  // 50.00: 49.99 is in and 50.00 is out. The discount card, the card that expired yesterday and
  // the inactive card are out, while a card expiring today is still usable and in. Rows come by
  // rising balance, so the last row is the 49.99 card.
  card("差一分", 49.99);
  card("正好", 50.00);
  card("空卡", 0);
  card("充足", 120);
  card("折扣卡", 0, 0);
  card("过期卡", 10, 1, Day(2026, 12, 27));
  card("今天到期", 10, 1, Day(2026, 12, 28));
  card("停用卡", 10, 1, std::nullopt, false);

  settings.LowBalance = TMoney::FromCents(5000);
  TLowBalanceReminders cards;
  cards.Search(settings, {2026, 12, 28});
  TRows expected = {{"空卡", 0}, {"今天到期", 0}, {"差一分", 0}};
  EXPECT_EQ(RowsOf(cards, nullptr), expected);
  cards.DataSet()->Last();
  EXPECT_EQ(cards.FieldByName("Balance")->AsMoney(), TMoney::FromCents(4999));
}

TEST_P(RemindersTest, IdleMembersCountFromTheirLastBillOrTheirCardsIssue) {
  const auto issued = [this](const QString& name, std::optional<QDateTime> appdate,
                             bool valid = true) {
    return Member(name, [&](RMember& m) {
      m.Appdate = appdate;
      m.ValidIf = valid;
    });
  };
  const QDateTime longAgo = Day(2025, 6, 1);
  // From 2026-12-28 with 90 days, idle days count from the last bill, or from the card's issue
  // date when there is none. A last bill on 09-29 at 18:00 gives 90 and is in, while 09-30 gives
  // 89 and is out. Never billed since 2026-01-01 gives 361. No issue date, a recent card, or a
  // bill on 12-01 keep a member out.
  BillOn(issued("九十天", longAgo).CardId, Day(2026, 9, 29, 18));
  BillOn(issued("八十九天", longAgo).CardId, Day(2026, 9, 30, 8));
  issued("从未消费", Day(2026, 1, 1));
  issued("新卡", Day(2026, 12, 1));
  issued("无日期", std::nullopt);
  const int twice = issued("最近又来", longAgo).CardId;
  BillOn(twice, Day(2026, 1, 1));
  BillOn(twice, Day(2026, 12, 1));
  // A member who came with a card that is no longer usable and has a new card since.
  RMember replaced = issued("换卡", longAgo, false);
  // The member is expected off the list although the new card was issued long ago and never
  // billed, so the bill on the old, unusable card still counts for the member.
  BillOn(replaced.CardId, Day(2026, 12, 20));
  RMember newCard = replaced;
  newCard.CardId = 0;
  newCard.CardNo = "换卡-新卡";
  newCard.ValidIf = true;
  // The second card is inserted with SQL under a fixed Id of 900 and issued long ago.
  Db().Execute(
      "insert into cards (Id, MemberId, CardNo, ValidIf, TypeId, Appdate) values "
      "(:Id, :MemberId, :CardNo, :ValidIf, 1, :Appdate)",
      {MakeParam("Id", 900), MakeParam("MemberId", replaced.MemberId),
       MakeParam("CardNo", newCard.CardNo), MakeParam("ValidIf", true),
       MakeParam("Appdate", longAgo)});

  settings.IdleDays = 90;
  TIdleMemberReminders members;
  members.Search(settings, {2026, 12, 28});
  // Sorted by idle days, highest first.
  EXPECT_EQ(RowsOf(members, "IdleDays"), (TRows{{"从未消费", 361}, {"九十天", 90}}));
  members.DataSet()->First();
  // The never-billed member has no LastBill value.
  EXPECT_TRUE(members.FieldByName("LastBill")->IsNull());
  members.DataSet()->Last();
  EXPECT_EQ(members.FieldByName("LastBill")->AsDateTime(), Day(2026, 9, 29, 18));
  EXPECT_EQ(members.FieldByName("IdleDays")->DisplayLabel(), "未消费天数");
}

TEST_P(RemindersTest, SettingsStartAtTheirDefaultsAndReadBackAsStored) {
  // With nothing stored, reading gives the defaults.
  EXPECT_EQ(TReminderSettings::Read(), TReminderSettings());
  const TReminderSettings defaults;
  EXPECT_EQ(defaults.BirthdayDays, 7);
  EXPECT_EQ(defaults.ExpiryDays, 30);
  EXPECT_EQ(defaults.LowBalance, TMoney::FromCents(5000));
  EXPECT_EQ(defaults.IdleDays, 90);
  EXPECT_TRUE(defaults.OpenAfterLogin);

  const TReminderSettings stored{.BirthdayDays = 0,
                                 .ExpiryDays = 3650,
                                 .LowBalance = TMoney::FromCents(1234567),
                                 .IdleDays = 1,
                                 .OpenAfterLogin = false};
  stored.Write();
  EXPECT_EQ(TReminderSettings::Read(), stored);
  // Five rows, one per setting, under KeyIds 30 to 34.
  EXPECT_EQ(Scalar("select count(*) from keyvalue where KeyId>=30 and KeyId<=34").toInt(), 5);

  // Out of range: refused with the reason, nothing written.
  for (TReminderSettings bad :
       {TReminderSettings{.BirthdayDays = 366}, TReminderSettings{.ExpiryDays = -1},
        TReminderSettings{.LowBalance = TMoney::FromCents(-1)}, TReminderSettings{.IdleDays = 0}}) {
    // Each bad value must throw an EError whose message names the allowed range and must leave the
    // stored settings unchanged.
    try {
      bad.Write();
      ADD_FAILURE() << "stored settings out of range";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains("之间")) << error.Message().toStdString();
    }
    EXPECT_EQ(TReminderSettings::Read(), stored);
  }
  // A value out of range in the table (written by hand) reads as its default.
  Db().Execute("update keyvalue set Vint=-5 where KeyId=30");
  EXPECT_EQ(TReminderSettings::Read().BirthdayDays, 7);
}

TEST_P(RemindersTest, AfterLoginTheWindowOpensOnlyWhenSwitchedOnAndSomethingIsDue) {
  // Fixes today as 2026-12-28, so a member born on 12-28 has a birthday due.
  TClock::Fix(Day(2026, 12, 28, 9));
  int shown = 0;
  // ShowRemindersAfterLogin returns false with no window installed and false with nothing due. It
  // opens the window once a birthday is due, and after OpenAfterLogin is switched off it returns
  // false again, so the window ran exactly once.
  EXPECT_FALSE(ShowRemindersAfterLogin());  // no window installed
  InstallReminderWindow([&shown] { ++shown; });
  EXPECT_FALSE(ShowRemindersAfterLogin());  // nothing due
  Born("今天", {2001, 12, 28});
  EXPECT_TRUE(ShowRemindersAfterLogin());
  TReminderSettings off;
  off.OpenAfterLogin = false;
  off.Write();
  EXPECT_FALSE(ShowRemindersAfterLogin());
  EXPECT_EQ(shown, 1);
  // Uninstalled so the callback, which holds a reference to the local counter, does not outlive
  // the test.
  InstallReminderWindow({});
}

INSTANTIATE_ON_BOTH_DATABASES(RemindersTest);

}  // namespace
