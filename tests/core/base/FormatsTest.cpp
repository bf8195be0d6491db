/*
 * Checks the base conversions: reading date-times from stored and typed text, writing them back,
 * clamping variants to integers, showing rates with few decimals, and leaving the process's locale
 * variables alone. Each table-driven test streams the failing input after its expectation, so a
 * broken case names itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <optional>

#include "core/base/Formats.h"
#include "core/base/Variants.h"

namespace {

// Builds a local wall-clock time with omitted parts at zero, so At(2013, 1, 15) is midnight, which
// is what ParseDateTime yields for a date alone.
QDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(ParseDateTimeTest, ReadsTheStoredAndTypedForms) {
  struct Case {
    const char* text;
    QDateTime expected;
  };
  // Fraction digits past the third are dropped rather than rounded (".123456" gives 123 ms), a
  // single digit is tenths (".5" gives 500 ms), a trailing "Z" keeps the same wall-clock time
  // instead of shifting it, and a trailing dot with no digits is accepted.
  const Case cases[] = {
      {"2013-01-15 10:20:30", At(2013, 1, 15, 10, 20, 30)},
      {"2013-01-15", At(2013, 1, 15)},
      {"2013-01-15 00:00:00", At(2013, 1, 15)},
      {"2013-01-15T10:20:30.000", At(2013, 1, 15, 10, 20, 30)},
      {"2013-01-15T10:20:30.5Z", At(2013, 1, 15, 10, 20, 30, 500)},
      {"2013-01-15 10:20:30.123456", At(2013, 1, 15, 10, 20, 30, 123)},
      {"2013-01-15 10:20", At(2013, 1, 15, 10, 20)},
      {"  2013-01-15 10:20:30 ", At(2013, 1, 15, 10, 20, 30)},
      {"2013-1-5", At(2013, 1, 5)},
      {"2013-1-5 8:05:09", At(2013, 1, 5, 8, 5, 9)},
      {"2013/1/5", At(2013, 1, 5)},
      {"2013/01/15 10:20:30", At(2013, 1, 15, 10, 20, 30)},
      {"2012-02-29", At(2012, 2, 29)},
      {"2013-01-15 10:20:30.", At(2013, 1, 15, 10, 20, 30)},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateTime(QString(c.text)), c.expected) << c.text;
}

TEST(ParseDateTimeTest, AnyOtherTextReadsAsEmpty) {
  // Each text must give an invalid QDateTime rather than a nearby date: 2013 has no 29 February,
  // 24:00 and minute 60 are out of range, day-first order is not read, and a fraction with more
  // than one dot is refused.
  const char* const texts[] = {"",
                               "   ",
                               "2013-02-30",
                               "2013-02-29 10:00:00",
                               "2013-01-15 24:00:00",
                               "2013-01-15 10:60",
                               "2013-01-15x",
                               "2013-13-01",
                               "15.01.2013",
                               "abc",
                               "2013-01-15 10:20:30.1.2.3"};
  for (const char* text : texts) EXPECT_FALSE(ParseDateTime(QString(text)).isValid()) << text;
}

TEST(ParseDateTimeTest, LongTextsAreRefusedWithoutDeepWork) {
  // Once one recursion per dot: 60,000 dots overflowed the stack.
  const QString dots(60000, u'.');
  // Each call must come back quickly with an invalid value; a stack overflow here would abort the
  // whole test binary instead of failing one expectation.
  EXPECT_FALSE(ParseDateTime(dots).isValid());
  EXPECT_FALSE(ParseDateTime("2013-01-15 10:20:30" + dots).isValid());
  EXPECT_FALSE(ParseDateTime("2013-01-15" + dots).isValid());
  // A fraction with far too many digits is refused too, although its first three digits alone
  // would be read.
  EXPECT_FALSE(ParseDateTime("2013-01-15 10:20:30." + QString(60000, u'1')).isValid());
  EXPECT_FALSE(VarToDateTime(QVariant(QString(60000, u'9'))).isValid());
}

TEST(VarToDateTimeTest, StoredTextReadsAsTheLocalWallClockTime) {
  const QDateTime read = VarToDateTime(QVariant(QStringLiteral("2013-01-15 10:20:30")));
  EXPECT_EQ(read, At(2013, 1, 15, 10, 20, 30));
  EXPECT_EQ(read.timeSpec(), Qt::LocalTime);
  // A QDate variant reads as midnight of that day, and an empty variant as an invalid time.
  EXPECT_EQ(VarToDateTime(QVariant(QDate(2013, 1, 15))), At(2013, 1, 15));
  EXPECT_FALSE(VarToDateTime(QVariant()).isValid());
  EXPECT_EQ(FormatDateTime(read), "2013-01-15 10:20:30");
  // At midnight FormatDateTime writes the date alone, which ParseDateTime reads back as the same
  // midnight.
  EXPECT_EQ(FormatDateTime(At(2013, 1, 15)), "2013-01-15");
}

TEST(FormatDateTimeTest, WritesWhatTheCalendarWrites) {
  // Years of fewer than four digits, past 9999 and before year one check that the output follows
  // Qt's own toString for the same pattern rather than a fixed width.
  const QDateTime cases[] = {At(2024, 3, 5, 9, 7, 1),
                             At(1999, 12, 31, 23, 59, 59),
                             At(5, 1, 2, 3, 4, 5),
                             At(9999, 12, 31, 0, 0, 1),
                             QDateTime(QDate(10000, 1, 1), QTime(1, 2, 3)),
                             QDateTime(QDate(-44, 3, 15), QTime(12, 0)),
                             At(2024, 2, 29)};
  for (const QDateTime& value : cases) {
    const bool midnight = value.time() == QTime(0, 0);
    EXPECT_EQ(FormatDateTime(value),
              value.toString(midnight ? "yyyy-MM-dd" : "yyyy-MM-dd hh:mm:ss"));
    EXPECT_EQ(FormatDate(value.date()), value.date().toString("yyyy-MM-dd"));
  }
  // An invalid date formats as the empty string.
  EXPECT_EQ(FormatDate(QDate()), "");
}

// Qt reads the desktop's locale in Chinese; the programs started later (pg_dump, the desktop's
// editor) still get the locale variables as the desktop set them.
TEST(InstallProcessFormatsTest, LeavesTheLocaleVariablesAsTheyWere) {
  // std::optional tells an unset variable from one set to the empty string, so the restore at the
  // end puts back exactly what the process had.
  const std::optional<QByteArray> all =
      qEnvironmentVariableIsSet("LC_ALL") ? std::optional(qgetenv("LC_ALL")) : std::nullopt;
  const std::optional<QByteArray> language =
      qEnvironmentVariableIsSet("LANGUAGE") ? std::optional(qgetenv("LANGUAGE")) : std::nullopt;
  qputenv("LC_ALL", "de_DE.UTF-8");
  qunsetenv("LANGUAGE");
  InstallProcessFormats();
  EXPECT_EQ(qgetenv("LC_ALL"), "de_DE.UTF-8");
  EXPECT_FALSE(qEnvironmentVariableIsSet("LANGUAGE"));
  // EXPECT failures do not return early, so these restores run even when the checks above fail.
  all ? qputenv("LC_ALL", *all) : qunsetenv("LC_ALL");
  language ? qputenv("LANGUAGE", *language) : qunsetenv("LANGUAGE");
}

TEST(VarToIntTest, OutOfRangeValuesHoldAtTheNearestEnd) {
  constexpr qint64 kMax64 = std::numeric_limits<qint64>::max();
  constexpr qint64 kMin64 = std::numeric_limits<qint64>::min();
  struct Case {
    QVariant value;
    qint64 as64;
    int as32;
  };
  // The 64-bit reading clamps to the qint64 range and the 32-bit one clamps that again, so
  // 3000000000 stays whole as qint64 but becomes INT_MAX; "12.5" rounds half away from zero to 13,
  // exponent text is read as a number, unreadable text and NaN give 0, and the double
  // 9223372036854775807.0, which is 2^63 and so one above qint64's maximum, clamps to the maximum.
  const Case cases[] = {
      {QVariant(QStringLiteral("9390090999939009099")), kMax64, INT_MAX},
      {QVariant(QStringLiteral("-9390090999939009099")), kMin64, INT_MIN},
      {QVariant(QStringLiteral("1e300")), kMax64, INT_MAX},
      {QVariant(QStringLiteral("12.5")), 13, 13},
      {QVariant(QStringLiteral("3000000000")), 3000000000LL, INT_MAX},
      {QVariant(QStringLiteral("-3000000000")), -3000000000LL, INT_MIN},
      {QVariant(QStringLiteral("abc")), 0, 0},
      {QVariant(1e30), kMax64, INT_MAX},
      {QVariant(-1e30), kMin64, INT_MIN},
      {QVariant(9223372036854775807.0), kMax64, INT_MAX},
      {QVariant(std::numeric_limits<double>::quiet_NaN()), 0, 0},
      {QVariant(std::numeric_limits<double>::infinity()), kMax64, INT_MAX},
      {QVariant(qulonglong(18446744073709551615ULL)), kMax64, INT_MAX},
      {QVariant(qlonglong(4294967296LL)), 4294967296LL, INT_MAX},
      {QVariant(qlonglong(-2147483648LL)), -2147483648LL, INT_MIN},
      {QVariant(2147483647), 2147483647, INT_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VarToInt64(c.value), c.as64) << c.value.toString().toStdString();
    EXPECT_EQ(VarToInt(c.value), c.as32) << c.value.toString().toStdString();
  }
}

}  // namespace

TEST(FormatDecimalsTest, RatesShowTwoDecimalsAndNoNoise) {
  // FormatDecimals writes at least minDecimals decimals; the cases show further digits kept up to
  // four (0.875 stays "0.875", 0.33333333 becomes "0.3333"), negative zero written without its
  // sign, and 0.1 + 0.2 shown as "0.30" rather than its binary noise.
  const struct {
    double value;
    int minDecimals;
    const char* expected;
  } cases[] = {
      {0.9, 2, "0.90"},  {1, 2, "1.00"},     {0.875, 2, "0.875"}, {0.33333333, 2, "0.3333"},
      {-0.0, 2, "0.00"}, {12.5, 2, "12.50"}, {3, 0, "3"},         {0.1 + 0.2, 2, "0.30"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatDecimals(c.value, c.minDecimals), QString::fromLatin1(c.expected)) << c.value;
}
