/*
 * Reads and writes the reminder settings as five keyvalue rows, one per setting, with the counts
 * and the balance in cents in Vint and the open-after-login flag in Vbool. Read starts from the
 * defaults and replaces a value only when its row is present, non-null and in range. Write refuses
 * through Problem before opening a transaction, then upserts every key inside it.
 */
#include "core/reminders/ReminderSettings.h"

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/config/KeyValue.h"
#include "core/db/Transaction.h"

namespace {

// The bounds are the first and last reminder keys, so every key between them is read, and the
// switch below ignores any key it does not know.
constexpr char kSelectSettings[] =
    "select KeyId, Vint, Vbool from keyvalue where KeyId>=:First and KeyId<=:Last";

bool InRange(qint64 value, qint64 low, qint64 high) {
  return value >= low && value <= high;
}

}  // namespace

TReminderSettings TReminderSettings::Read(TDatabase& database) {
  TReminderSettings settings;
  const TReminderSettings defaults;
  const auto rows = database.OpenRows(kSelectSettings,
                                      {MakeParam("First", TKeyValue2::ReminderBirthdayDaysKey),
                                       MakeParam("Last", TKeyValue2::ReminderOpenAfterLoginKey)});
  while (rows->Next()) {
    const int key = VarToInt(rows->Value(0));
    const QVariant integer = rows->Value(1);
    const qint64 value = VarToInt64(integer);
    // A null Vint leaves the default in place, and so does a value out of range; a stored 0 for
    // the idle days reads as 90, because that range starts at 1.
    const bool stored = !VarIsNull(integer);
    switch (key) {
      case TKeyValue2::ReminderBirthdayDaysKey:
        if (stored && InRange(value, 0, kMaxBirthdayDays)) settings.BirthdayDays = int(value);
        break;
      case TKeyValue2::ReminderExpiryDaysKey:
        if (stored && InRange(value, 0, kMaxDays)) settings.ExpiryDays = int(value);
        break;
      case TKeyValue2::ReminderLowBalanceKey:
        if (stored && InRange(value, 0, kMaxLowBalanceCents))
          settings.LowBalance = TMoney::FromCents(value);
        break;
      case TKeyValue2::ReminderIdleDaysKey:
        if (stored && InRange(value, 1, kMaxDays)) settings.IdleDays = int(value);
        break;
      case TKeyValue2::ReminderOpenAfterLoginKey:
        if (!VarIsNull(rows->Value(2))) settings.OpenAfterLogin = VarToBool(rows->Value(2));
        break;
      default:
        break;
    }
  }
  return settings;
}

QString TReminderSettings::Problem() const {
  // The checks run in field order and only the first failing one is reported.
  if (!InRange(BirthdayDays, 0, kMaxBirthdayDays))
    return QStringLiteral("生日提醒天数应在 0 到 %1 之间.").arg(kMaxBirthdayDays);
  if (!InRange(ExpiryDays, 0, kMaxDays))
    return QStringLiteral("到期提醒天数应在 0 到 %1 之间.").arg(kMaxDays);
  if (!InRange(LowBalance.Cents(), 0, kMaxLowBalanceCents))
    return QStringLiteral("余额提醒金额应在 0.00 到 %1 之间.")
        .arg(TMoney::FromCents(kMaxLowBalanceCents).ToString());
  if (!InRange(IdleDays, 1, kMaxDays))
    return QStringLiteral("久未消费天数应在 1 到 %1 之间.").arg(kMaxDays);
  return {};
}

void TReminderSettings::Write(TDatabase& database) const {
  const QString problem = Problem();
  if (!problem.isEmpty()) throw EError(problem);
  RunInTransaction(database, [&] {
    const auto store = [&database](int key, qint64 integer, bool flag) {
      // The range check keeps every value within int (the largest is 100000000 cents), so the cast
      // does not cut it. A false upsert throws an error naming the key, and the exception leaves
      // the lambda before the remaining keys are written.
      if (!TKeyValue2::UpsertValues(database, key, QString(), int(integer), 0, flag))
        throw EError(QStringLiteral("设置项 %1 没有写入.").arg(key));
    };
    store(TKeyValue2::ReminderBirthdayDaysKey, BirthdayDays, false);
    store(TKeyValue2::ReminderExpiryDaysKey, ExpiryDays, false);
    store(TKeyValue2::ReminderLowBalanceKey, LowBalance.Cents(), false);
    store(TKeyValue2::ReminderIdleDaysKey, IdleDays, false);
    // The flag row stores 0 in Vint.
    store(TKeyValue2::ReminderOpenAfterLoginKey, 0, OpenAfterLogin);
    return true;
  });
}
