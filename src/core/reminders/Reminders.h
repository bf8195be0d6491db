#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/base/Money.h"
#include "core/domain/ListSet.h"
#include "core/reminders/ReminderSettings.h"

// The day of the next birthday on or after today for someone born on the date; a birthday on
// 29 February falls on 28 February in years without one.
QDate NextBirthday(const QDate& birthdate, const QDate& today);

// One reminder list: rows of usable cards (cards marked unusable or reported lost never show)
// with their members, read for the settings and a day. Every row carries the member's key.
class TReminderList : public TRecordSet {
 public:
  explicit TReminderList(TDatabase* database = nullptr) : TRecordSet(database) {}
  // Reads the list for the settings as of the day; returns the rows read.
  virtual int Search(const TReminderSettings& settings, const QDate& today) = 0;
  // The member of the current row; 0 when the list has no row.
  int CurrentMemberId() const;
};

// Members whose birthday falls from today through today plus the settings' days, the nearest
// first: 卡号, 姓名, 性别, 手机, 出生日期, the day of the birthday and the days left.
struct RBirthdayReminder {
  int MemberId = 0;
  int CardId = 0;
  QString CardNo;
  QString Name;
  QString Sex;
  QString Mobile;
  std::optional<QDateTime> Birthdate;
  std::optional<QDateTime> Birthday;
  int DaysLeft = 0;
};

class TBirthdayReminders : public TRecordSetOf<RBirthdayReminder, TReminderList> {
 public:
  explicit TBirthdayReminders(TDatabase* database = nullptr);
  int Search(const TReminderSettings& settings, const QDate& today) override;

 private:
  QDate today_;
};

// Cards that expire within the settings' days or have expired already, the earliest first. The
// days left are negative for an expired card.
struct RExpiryReminder {
  int MemberId = 0;
  int CardId = 0;
  QString CardNo;
  QString Name;
  QString Mobile;
  QString TypeName;
  std::optional<QDateTime> Invalidate;
  QString State;
  int DaysLeft = 0;
};

class TExpiryReminders : public TRecordSetOf<RExpiryReminder, TReminderList> {
 public:
  explicit TExpiryReminders(TDatabase* database = nullptr);
  int Search(const TReminderSettings& settings, const QDate& today) override;

 private:
  QDate today_;
};

// Stored-value cards, not expired, whose balance is below the settings' amount (a balance equal
// to it is not below), the lowest first.
struct RLowBalanceReminder {
  int MemberId = 0;
  int CardId = 0;
  QString CardNo;
  QString Name;
  QString Mobile;
  TMoney Balance;
  std::optional<QDateTime> Invalidate;
};

class TLowBalanceReminders : public TRecordSetOf<RLowBalanceReminder, TReminderList> {
 public:
  explicit TLowBalanceReminders(TDatabase* database = nullptr);
  int Search(const TReminderSettings& settings, const QDate& today) override;
};

// Members not seen for at least the settings' days: the last bill on any of the member's cards,
// or the card's issue date for a member with no bill; the longest absent first. A card with
// neither date cannot be judged and does not show.
struct RIdleReminder {
  int MemberId = 0;
  int CardId = 0;
  QString CardNo;
  QString Name;
  QString Mobile;
  std::optional<QDateTime> LastBill;
  std::optional<QDateTime> Appdate;
  int IdleDays = 0;
};

class TIdleMemberReminders : public TRecordSetOf<RIdleReminder, TReminderList> {
 public:
  explicit TIdleMemberReminders(TDatabase* database = nullptr);
  int Search(const TReminderSettings& settings, const QDate& today) override;

 private:
  QDate today_;
};

enum class TReminderKind { Birthdays, Expiry, LowBalance, Idle };
inline constexpr std::array<TReminderKind, 4> kReminderKinds = {
    TReminderKind::Birthdays, TReminderKind::Expiry, TReminderKind::LowBalance,
    TReminderKind::Idle};

// "生日提醒", "到期提醒", "余额不足", "久未消费".
QString ReminderTitle(TReminderKind kind);
// The title with the list's rows: "生日提醒 (3)".
QString ReminderTitle(TReminderKind kind, int count);

// The four lists together, read for one day.
class TReminderLists {
 public:
  explicit TReminderLists(TDatabase* database = nullptr);
  TReminderList& List(TReminderKind kind) const { return *lists_[static_cast<size_t>(kind)]; }
  // Reads every list with the settings as of the day.
  void Search(const TReminderSettings& settings, const QDate& today);
  int Count(TReminderKind kind) const;
  bool AnyRows() const;

 private:
  std::array<std::unique_ptr<TReminderList>, 4> lists_;
};

// The reminder window as the screen shows it; the program installs it.
void InstallReminderWindow(std::function<void()> show);
// After login: shows the reminder window when it is installed, switched on in the settings and
// some list has rows for today. True when it showed the window.
bool ShowRemindersAfterLogin(TDatabase& database = DefaultDatabase());
