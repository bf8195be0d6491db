/*
 * Checks TMoney, which keeps amounts as whole cents: line amounts and factors round once to the
 * cent half away from zero, sums of parsed amounts stay exact, parsing takes plain decimals only,
 * and doubles round as their 15 significant digits read.
 */
#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <iomanip>

#include "core/base/Money.h"

namespace {

// Marks a case Parse must refuse; no accepted case expects this many cents.
constexpr qint64 kRefused = -999;

TEST(MoneyTest, LineAmountRoundsOnceHalfAwayFromZero) {
  // Price × quantity × discount is rounded only at the end: 19.99 × 3 × 0.85 = 50.9745 gives
  // "50.97", and 1.005 and 2.675, whose doubles lie just under the half cent, still round up.
  const struct {
    double price, qty, discount;
    const char* amount;
  } cases[] = {{12.5, 3, 0.8, "30.00"}, {3.125, 1, 1, "3.13"},     {1.005, 1, 1, "1.01"},
               {-3.125, 1, 1, "-3.13"}, {19.99, 3, 0.85, "50.97"}, {0.1, 3, 1, "0.30"},
               {350.4, 1, 1, "350.40"}, {0, 5, 0.9, "0.00"},       {2.675, 1, 1, "2.68"}};
  for (const auto& c : cases)
    EXPECT_EQ(LineAmount(c.price, c.qty, c.discount).ToString(), c.amount) << c.price;
}

TEST(MoneyTest, SumsNeverDrift) {
  TMoney balance;
  // A thousand parsed 0.10 amounts add up to exactly 100.00 because each is 10 whole cents.
  for (int i = 0; i < 1000; ++i) balance += *TMoney::Parse("0.10");
  EXPECT_EQ(balance.ToString(), "100.00");
  EXPECT_EQ((TMoney::FromDouble(0.1) + TMoney::FromDouble(0.2)).ToString(), "0.30");
  EXPECT_EQ(TMoney::FromDouble(0.1 + 0.2).ToString(), "0.30");
  EXPECT_EQ((TMoney::FromCents(5) - TMoney::FromCents(1005)).ToString(), "-10.00");
}

TEST(MoneyTest, ParsesPlainDecimalsOnly) {
  // Surrounding spaces, a sign, a missing integer or fraction part and leading zeros are accepted;
  // a comma, an exponent, a lone sign or dot and a second dot are refused, and thirteen integer
  // digits are the most accepted (9999999999999.99 passes, 10000000000000 does not).
  const struct {
    const char* text;
    qint64 cents;  // kRefused: not a plain decimal
  } cases[] = {{"12", 1200},
               {"12.5", 1250},
               {" 3.125 ", 313},
               {"-0.10", -10},
               {".5", 50},
               {"7.", 700},
               {"+1.004", 100},
               {"-1.005", -101},
               {"0", 0},
               {"", kRefused},
               {"abc", kRefused},
               {"1,5", kRefused},
               {"1e3", kRefused},
               {"-", kRefused},
               {".", kRefused},
               {"1.2.3", kRefused},
               {"9999999999999.99", 999999999999999},
               {"10000000000000", kRefused},
               {"0000000000000000012.30", 1230}};
  for (const auto& c : cases) {
    const std::optional<TMoney> money = TMoney::Parse(QString::fromUtf8(c.text));
    if (c.cents == kRefused)
      EXPECT_FALSE(money) << c.text;
    else
      EXPECT_EQ(money ? money->Cents() : -1, c.cents) << c.text;
  }
}

TEST(MoneyTest, TimesAFactorRoundsToTheCent) {
  EXPECT_EQ(TMoney::Parse("12.50")->Times(0.8).ToString(), "10.00");
  // 0.05 × 0.5 is 2.5 cents, which rounds away from zero to 3 for either sign.
  EXPECT_EQ(TMoney::Parse("0.05")->Times(0.5).ToString(), "0.03");
  EXPECT_EQ(TMoney::Parse("-0.05")->Times(0.5).ToString(), "-0.03");
}

// Amounts read from floating-point columns round as their 15 significant digits say, whether
// they lie next to a half cent or not: every amount of three decimals, the neighbours of each in
// the last binary digit, and large ones.
TEST(MoneyTest, FromDoubleRoundsAsTheFifteenDigitsSay) {
  // The reference prints value × 100 with 15 significant digits and rounds that text; for 1.005
  // the product prints as 100.5 and so rounds to 101 cents.
  auto expected = [](double value) {
    return static_cast<qint64>(std::round(QString::number(value * 100.0, 'g', 15).toDouble()));
  };
  QList<double> values;
  // Every three-decimal amount from -30 to 30, 3000 multiples of 3333333.335 and a few amounts
  // near the top of the range; each is also tried with its neighbours one unit in the last place
  // up and down.
  for (qint64 mills = -30000; mills <= 30000; ++mills) values << mills / 1000.0;
  for (qint64 step = 1; step <= 3000; ++step) values << step * 3333333.335;
  for (const double big : {99999999999.995, 12345678901.235, 9999999999999.99, 1e12 + 0.125})
    values << big << -big;
  for (const double value : std::as_const(values))
    for (const double near : {value, std::nextafter(value, 1e300), std::nextafter(value, -1e300)})
      ASSERT_EQ(TMoney::FromDouble(near).Cents(), expected(near)) << std::setprecision(17) << near;
  EXPECT_EQ(TMoney::FromDouble(1.005).Cents(), 101);
  EXPECT_EQ(TMoney::FromDouble(-2.675).Cents(), -268);
  EXPECT_EQ(TMoney::FromDouble(0.285).Cents(), 29);
}

}  // namespace
