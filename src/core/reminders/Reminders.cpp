/*
 * Builds the four reminder lists as record sets over one shared card-and-member filter. Each
 * Search fills the %1 of a query template with kCardsOfMembers and opens it. The lists with
 * calculated fields first store the day in today_, because their OnCalcFields handler derives days
 * and dates for each row from that stored day. TReminderLists owns one list of each kind, indexed
 * by TReminderKind, and ShowRemindersAfterLogin ties the settings, the lists and the installed
 * window callback together.
 */
#include "core/reminders/Reminders.h"

#include "core/base/Clock.h"
#include "core/lists/BillSettlement.h"

namespace {

using T = TFieldType;

// Usable cards with their members; every list reads from these rows. A card reported lost is
// unusable until it is replaced or found.
constexpr char kCardsOfMembers[] =
    "from members m inner join cards c on c.MemberId=m.Id where c.ValidIf=:ValidIf and not exists "
    "(select 1 from cardlosses l where l.CardId=c.Id and l.ReplaceTime is null)";

// %1 takes the shared from-and-where text and %2 the month-day expression. Two ranges let a search
// that runs past 31 December match both its December and its January days. Month-day text compares
// like dates because both parts are zero-padded.
constexpr char kBirthdays[] =
    "select m.Id as MemberId, c.Id as CardId, c.CardNo, m.Name, m.Sex, m.Mobile, m.Birthdate %1 "
    "and m.Birthdate is not null and (%2 between :From1 and :To1 or %2 between :From2 and :To2)";
// There is no lower bound on Invalidate, so cards that expired long ago stay in the list.
constexpr char kExpiry[] =
    "select m.Id as MemberId, c.Id as CardId, c.CardNo, m.Name, m.Mobile, (select t.Name from "
    "cardtypes t where t.Id=c.TypeId) as TypeName, c.Invalidate %1 and c.Invalidate is not null "
    "and c.Invalidate<:Limit order by c.Invalidate, c.CardNo";
// A card without a balance counts as 0, and a card without an expiry date never counts as expired.
constexpr char kLowBalance[] =
    "select m.Id as MemberId, c.Id as CardId, c.CardNo, m.Name, m.Mobile, c.Balance, "
    "c.Invalidate %1 and c.TypeId=:TypeId and coalesce(c.Balance, 0)<:Threshold and "
    "(c.Invalidate is null or c.Invalidate>=:Today) order by c.Balance, c.CardNo";
// The member's last bill on any of the member's cards, so a replaced card keeps its history.
constexpr char kIdle[] =
    "select * from (select m.Id as MemberId, c.Id as CardId, c.CardNo, m.Name, m.Mobile, "
    "c.Appdate, (select max(b.Biztime) from consume b inner join cards o on b.CardId=o.Id where "
    "o.MemberId=m.Id) as LastBill %1) x where coalesce(x.LastBill, x.Appdate)<:Limit order by "
    "coalesce(x.LastBill, x.Appdate), x.CardNo";

// "MM-dd" of a date-time column, for comparing birthdays across years.
QString MonthDay(TSqlDialect dialect, const QString& column) {
  // Each branch yields "MM-dd": SQL Server's style 120 cut to ten characters is "yyyy-MM-dd", of
  // which the last five are kept, and SQLite's substr takes five characters from position 6.
  switch (dialect) {
    case TSqlDialect::PostgreSQL:
      return QStringLiteral("to_char(%1, 'MM-DD')").arg(column);
    case TSqlDialect::SqlServer:
      return QStringLiteral("right(convert(varchar(10), %1, 120), 5)").arg(column);
    case TSqlDialect::SQLite:
      break;
  }
  // Date-times are stored as "yyyy-MM-dd hh:mm:ss".
  return QStringLiteral("substr(%1, 6, 5)").arg(column);
}

QString MonthDayText(const QDate& day) {
  return day.toString(QStringLiteral("MM-dd"));
}

// The month-day range that ends on the day; 29 February joins a 28 February that ends a range in
// a year without it.
QString RangeEnd(const QDate& day) {
  // Example: a range ending on 28 February 2025 ends at "02-29", so a member born on 29 February
  // shows, which matches NextBirthday putting that birthday on 28 February.
  if (day.month() == 2 && day.day() == 28 && !QDate::isLeapYear(day.year()))
    return QStringLiteral("02-29");
  return MonthDayText(day);
}

// The birthdays from today through the last day as one or two month-day ranges (two when the
// days run into the next year).
TDBParameters BirthdayRanges(const QDate& today, const QDate& last) {
  // Example: today 28 December and last day 4 January give "12-28" to "12-31" and "01-01" to
  // "01-04". Within one year both ranges are the same, so the SQL keeps a single shape.
  if (today.year() == last.year())
    return {MakeParam("From1", MonthDayText(today)), MakeParam("To1", RangeEnd(last)),
            MakeParam("From2", MonthDayText(today)), MakeParam("To2", RangeEnd(last))};
  return {MakeParam("From1", MonthDayText(today)), MakeParam("To1", QStringLiteral("12-31")),
          MakeParam("From2", QStringLiteral("01-01")), MakeParam("To2", RangeEnd(last))};
}

QDate DateOf(const TField* field) {
  // A null column gives an invalid date, which the calculated fields turn into null.
  return field->IsNull() ? QDate() : field->AsDateTime().date();
}

const TRecordDescription<RBirthdayReminder>& BirthdayRecord() {
  using R = RBirthdayReminder;
  // Built once on first use and shared by every birthday list; Birthday and DaysLeft are not
  // selected by the query and are filled by the OnCalcFields handler.
  static const TRecordDescription<R> description = {
      {T::Integer, "MemberId", &R::MemberId, {.Label = "会员编号", .Visible = false}},
      {T::Integer, "CardId", &R::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", &R::CardNo, {.Label = "会员卡号", .Size = 50}},
      {T::WideString, "Name", &R::Name, {.Label = "会员姓名", .Size = 30}},
      {T::WideString, "Sex", &R::Sex, {.Label = "性别", .Size = 6}},
      {T::WideString, "Mobile", &R::Mobile, {.Label = "手机号码", .Size = 50}},
      {T::DateTime, "Birthdate", &R::Birthdate, {.Label = "出生日期"}},
      {T::DateTime, "Birthday", &R::Birthday, {.Label = "生日", .Calculated = true}},
      {T::Integer, "DaysLeft", &R::DaysLeft, {.Label = "剩余天数", .Calculated = true}},
  };
  return description;
}

const TRecordDescription<RExpiryReminder>& ExpiryRecord() {
  using R = RExpiryReminder;
  static const TRecordDescription<R> description = {
      {T::Integer, "MemberId", &R::MemberId, {.Label = "会员编号", .Visible = false}},
      {T::Integer, "CardId", &R::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", &R::CardNo, {.Label = "会员卡号", .Size = 50}},
      {T::WideString, "Name", &R::Name, {.Label = "会员姓名", .Size = 30}},
      {T::WideString, "Mobile", &R::Mobile, {.Label = "手机号码", .Size = 50}},
      {T::WideString, "TypeName", &R::TypeName, {.Label = "会卡类型", .Size = 30}},
      {T::DateTime, "Invalidate", &R::Invalidate, {.Label = "有效期至"}},
      {T::WideString, "State", &R::State, {.Label = "状态", .Size = 10, .Calculated = true}},
      {T::Integer, "DaysLeft", &R::DaysLeft, {.Label = "剩余天数", .Calculated = true}},
  };
  return description;
}

const TRecordDescription<RLowBalanceReminder>& LowBalanceRecord() {
  using R = RLowBalanceReminder;
  static const TRecordDescription<R> description = {
      {T::Integer, "MemberId", &R::MemberId, {.Label = "会员编号", .Visible = false}},
      {T::Integer, "CardId", &R::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", &R::CardNo, {.Label = "会员卡号", .Size = 50}},
      {T::WideString, "Name", &R::Name, {.Label = "会员姓名", .Size = 30}},
      {T::WideString, "Mobile", &R::Mobile, {.Label = "手机号码", .Size = 50}},
      {T::Currency, "Balance", &R::Balance, {.Label = "卡内余额", .EmptyAsZero = true}},
      {T::DateTime, "Invalidate", &R::Invalidate, {.Label = "有效期至"}},
  };
  return description;
}

const TRecordDescription<RIdleReminder>& IdleRecord() {
  using R = RIdleReminder;
  static const TRecordDescription<R> description = {
      {T::Integer, "MemberId", &R::MemberId, {.Label = "会员编号", .Visible = false}},
      {T::Integer, "CardId", &R::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", &R::CardNo, {.Label = "会员卡号", .Size = 50}},
      {T::WideString, "Name", &R::Name, {.Label = "会员姓名", .Size = 30}},
      {T::WideString, "Mobile", &R::Mobile, {.Label = "手机号码", .Size = 50}},
      {T::DateTime, "LastBill", &R::LastBill, {.Label = "最后消费"}},
      {T::DateTime, "Appdate", &R::Appdate, {.Label = "办卡日期"}},
      {T::Integer, "IdleDays", &R::IdleDays, {.Label = "未消费天数", .Calculated = true}},
  };
  return description;
}

std::function<void()>& ReminderWindow() {
  // Empty until InstallReminderWindow is called, and while it is empty ShowRemindersAfterLogin
  // returns false.
  static std::function<void()> show;
  return show;
}

}  // namespace

QDate NextBirthday(const QDate& birthdate, const QDate& today) {
  if (!birthdate.isValid() || !today.isValid()) return {};
  // Two years are enough: this year's date if it has not passed, else next year's. Example:
  // someone born on 29 February 2000, with today 1 March 2025, gets 28 February 2026.
  for (int year = today.year(); year <= today.year() + 1; ++year) {
    QDate day(year, birthdate.month(), birthdate.day());
    if (!day.isValid()) day = QDate(year, 2, 28);  // 29 February in a year without it
    if (day >= today) return day;
  }
  return {};
}

int TReminderList::CurrentMemberId() const {
  const TDataSet* rows = DataSet();
  // A closed or empty list has no current row to read from.
  if (!rows->Active() || rows->IsEmpty()) return 0;
  return FieldByName("MemberId")->AsInteger();
}

TBirthdayReminders::TBirthdayReminders(TDatabase* database)
    : TRecordSetOf(BirthdayRecord(), database) {
  // Uses today_, which Search sets before it opens the query; DaysLeft is 0 on the birthday
  // itself.
  DataSet()->OnCalcFields = [this](TDataSet& row) {
    const QDate birthday = NextBirthday(DateOf(row.FieldByName("Birthdate")), today_);
    row.FieldByName("Birthday")
        ->SetValue(birthday.isValid() ? QVariant(birthday.startOfDay()) : QVariant());
    row.FieldByName("DaysLeft")
        ->SetValue(birthday.isValid() ? QVariant(today_.daysTo(birthday)) : QVariant());
  };
  // The rows are sorted here because DaysLeft is a calculated field and the SQL has no order by.
  DataSet()->SetSort(QStringLiteral("DaysLeft, CardNo"));
}

int TBirthdayReminders::Search(const TReminderSettings& settings, const QDate& today) {
  today_ = today;
  const QString sql = QString::fromLatin1(kBirthdays)
                          .arg(QLatin1String(kCardsOfMembers),
                               MonthDay(Database().Dialect(), QStringLiteral("m.Birthdate")));
  // The end day counts: 7 days from 1 March cover 1 through 8 March.
  TDBParameters params = BirthdayRanges(today, today.addDays(settings.BirthdayDays));
  params << MakeParam("ValidIf", true);
  return OpenSql(sql, params);
}

TExpiryReminders::TExpiryReminders(TDatabase* database) : TRecordSetOf(ExpiryRecord(), database) {
  DataSet()->OnCalcFields = [this](TDataSet& row) {
    const QDate until = DateOf(row.FieldByName("Invalidate"));
    // The query leaves out cards without an expiry date, so until is a valid date here.
    const qint64 left = today_.daysTo(until);
    QString state = QStringLiteral("即将到期");
    // Example: a card that expired yesterday gives -1 and 已过期, one expiring today gives 0 and
    // 今天到期, and one expiring tomorrow gives 1 and 即将到期.
    if (left < 0)
      state = QStringLiteral("已过期");
    else if (left == 0)
      state = QStringLiteral("今天到期");
    row.FieldByName("State")->SetValue(state);
    row.FieldByName("DaysLeft")->SetValue(left);
  };
}

int TExpiryReminders::Search(const TReminderSettings& settings, const QDate& today) {
  // Example: today 1 March with 30 days gives a limit of 1 April, so a card expiring on 31 March
  // still shows.
  today_ = today;
  // A card is usable through the day of its expiry date.
  return OpenSql(
      QString::fromLatin1(kExpiry).arg(QLatin1String(kCardsOfMembers)),
      {MakeParam("ValidIf", true), MakeParam("Limit", today.addDays(settings.ExpiryDays + 1))});
}

TLowBalanceReminders::TLowBalanceReminders(TDatabase* database)
    : TRecordSetOf(LowBalanceRecord(), database) {}

int TLowBalanceReminders::Search(const TReminderSettings& settings, const QDate& today) {
  // This list has no today_ and no calculated fields; the day only serves to leave out cards that
  // expired before it.
  return OpenSql(QString::fromLatin1(kLowBalance).arg(QLatin1String(kCardsOfMembers)),
                 {MakeParam("ValidIf", true), MakeParam("TypeId", kStoredValueCard),
                  MakeParam("Threshold", QVariant::fromValue(settings.LowBalance)),
                  MakeParam("Today", today)});
}

TIdleMemberReminders::TIdleMemberReminders(TDatabase* database)
    : TRecordSetOf(IdleRecord(), database) {
  // Falls back from the last bill to the issue date, as the query does.
  DataSet()->OnCalcFields = [this](TDataSet& row) {
    QDate last = DateOf(row.FieldByName("LastBill"));
    if (!last.isValid()) last = DateOf(row.FieldByName("Appdate"));
    row.FieldByName("IdleDays")
        ->SetValue(last.isValid() ? QVariant(last.daysTo(today_)) : QVariant());
  };
}

int TIdleMemberReminders::Search(const TReminderSettings& settings, const QDate& today) {
  // Example: today the 10th with 3 days gives a limit of the 8th, so a last bill on the 7th or
  // earlier shows, with IdleDays 3 or more. A member with neither date gives a null coalesce and
  // never passes the comparison.
  today_ = today;
  // Seen on the day N days ago or earlier: before midnight of the day after it.
  return OpenSql(
      QString::fromLatin1(kIdle).arg(QLatin1String(kCardsOfMembers)),
      {MakeParam("ValidIf", true), MakeParam("Limit", today.addDays(1 - settings.IdleDays))});
}

QString ReminderTitle(TReminderKind kind) {
  // Idle and any value outside the enum both read as 久未消费.
  switch (kind) {
    case TReminderKind::Birthdays:
      return QStringLiteral("生日提醒");
    case TReminderKind::Expiry:
      return QStringLiteral("到期提醒");
    case TReminderKind::LowBalance:
      return QStringLiteral("余额不足");
    case TReminderKind::Idle:
      break;
  }
  return QStringLiteral("久未消费");
}

QString ReminderTitle(TReminderKind kind, int count) {
  return QStringLiteral("%1 (%2)").arg(ReminderTitle(kind)).arg(count);
}

// The order must follow TReminderKind, because List indexes lists_ by the enum's value.
TReminderLists::TReminderLists(TDatabase* database)
    : lists_{std::make_unique<TBirthdayReminders>(database),
             std::make_unique<TExpiryReminders>(database),
             std::make_unique<TLowBalanceReminders>(database),
             std::make_unique<TIdleMemberReminders>(database)} {}

void TReminderLists::Search(const TReminderSettings& settings, const QDate& today) {
  // Every list is read, even when an earlier one already has rows.
  for (const auto& list : lists_) list->Search(settings, today);
}

int TReminderLists::Count(TReminderKind kind) const {
  const TDataSet* rows = List(kind).DataSet();
  // A list that was never searched counts as 0 instead of reading a closed set.
  return rows->Active() ? rows->RecordCount() : 0;
}

bool TReminderLists::AnyRows() const {
  for (TReminderKind kind : kReminderKinds)
    if (Count(kind) > 0) return true;
  return false;
}

void InstallReminderWindow(std::function<void()> show) {
  ReminderWindow() = std::move(show);
}

bool ShowRemindersAfterLogin(TDatabase& database) {
  // The installed window and the flag are checked before the lists are searched, so with either
  // one off no list query runs.
  if (!ReminderWindow()) return false;
  const TReminderSettings settings = TReminderSettings::Read(database);
  if (!settings.OpenAfterLogin) return false;
  TReminderLists lists(&database);
  // All four lists are judged against the one day from TClock::Today.
  lists.Search(settings, TClock::Today());
  if (!lists.AnyRows()) return false;
  ReminderWindow()();
  return true;
}
