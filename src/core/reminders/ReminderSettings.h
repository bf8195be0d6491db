#pragma once

#include <QString>

#include "core/base/Money.h"
#include "core/db/Database.h"

// What the reminder lists look for, kept with the other data settings in the table keyvalue
// (keys 30 to 34, see core/config/KeyValue.h). A key never stored reads as its default.
struct TReminderSettings {
  // Birthdays from today through today plus this many days.
  int BirthdayDays = 7;
  // Cards whose expiry date is at most this many days away, and cards already expired.
  int ExpiryDays = 30;
  // Stored-value cards whose balance is below this amount.
  TMoney LowBalance = TMoney::FromCents(5000);
  // Members whose last bill (or, without one, card issue) is at least this many days ago.
  int IdleDays = 90;
  // Whether the reminder window opens by itself after login when a list has rows.
  bool OpenAfterLogin = true;

  static constexpr int kMaxBirthdayDays = 365;
  static constexpr int kMaxDays = 3650;
  static constexpr qint64 kMaxLowBalanceCents = 100000000;  // 1,000,000.00

  // The stored settings; values out of range read as their defaults.
  static TReminderSettings Read(TDatabase& database = DefaultDatabase());
  // Stores every value in one transaction; settings out of range are refused with the reason and
  // nothing is written.
  void Write(TDatabase& database = DefaultDatabase()) const;
  // Why the settings cannot be stored (a value out of range), empty when they can.
  QString Problem() const;

  bool operator==(const TReminderSettings&) const = default;
};
