/*
 * Tests the report module against a seeded database. The fixture fills categories, commodities,
 * gifts, bills with their lines, top-ups, gift redemptions and points adjustments, with rows on
 * both edges of a November–December 2026 period. Each database test builds a TReport, runs it with
 * a query of kind, period and optional grouping, and compares the flattened rows from Rows with
 * expected strings. The last test checks the quick-pick periods without a database.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/reports/Report.h"

namespace {

// Parses the fixed "yyyy-MM-dd hh:mm:ss" form; text in any other form gives an invalid QDateTime.
QDateTime At(const char* text) {
  return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Two operators, two categories, two gifts; bills, top-ups, redemptions and points adjustments in
// November and December 2026, one of each just outside the period at both ends.
class ReportTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Nothing is inserted when the base setup has skipped this database.
    if (IsSkipped()) return;
    // Names are UTF-8 literals, hence QString::fromUtf8 rather than Latin-1.
    for (const auto& [id, name] : {std::pair{9001, "饮料"}, {9002, "食品"}})
      Db().Execute("insert into comcatas(Id, Name) values(:Id, :Name)",
                   {MakeParam("Id", id), MakeParam("Name", QString::fromUtf8(name))});
    for (const auto& [id, category, name] : {std::tuple{9101, 9001, "可乐"}, {9102, 9002, "面包"}})
      Db().Execute("insert into commodity(Id, CataId, Name) values(:Id, :CataId, :Name)",
                   {MakeParam("Id", id), MakeParam("CataId", category),
                    MakeParam("Name", QString::fromUtf8(name))});
    for (const auto& [id, name, points] : {std::tuple{9201, "水杯", 100}, {9202, "雨伞", 250}})
      Db().Execute("insert into gifts(Id, Name, Point) values(:Id, :Name, :Point)",
                   {MakeParam("Id", id), MakeParam("Name", QString::fromUtf8(name)),
                    MakeParam("Point", points)});

    // Bills 1 and 6 sit one second outside the period at each end, so no expected row counts them.
    Bill(1, "2026-10-31 23:59:59", 7.00, 7.00, 0, "张三", {{9102, 1, 7.00}});
    // An empty cash value is stored as NULL; the expected sales row shows it as 0.00 paid and the
    // whole 100.10 as the remainder.
    Bill(2, "2026-11-01 00:00:00", 100.10, {}, 10, "张三", {{9101, 2, 10.10}, {9102, 3, 90.00}});
    // Cash above the amount counts only up to it: the expected December 1 paid figure of 80.25 is
    // 50.25 from this bill plus 30.00 from bill 4, not 90.00.
    Bill(3, "2026-12-01 09:30:00", 50.25, 60.00, 5, "李四", {{9101, 5, 50.25}});
    Bill(4, "2026-12-01 15:00:00", 80.00, 30.00, 8, "张三", {{9102, 4, 80.00}});
    Bill(5, "2026-12-31 23:59:59", 20.05, 0.00, 2, "李四", {{9101, 1, 20.05}});
    Bill(6, "2027-01-01 00:00:00", 999.00, 999.00, 99, "张三", {{9101, 9, 999.00}});

    TopUp(1, "2026-11-15 12:00:00", 200.00, 20.00, "张三");
    TopUp(2, "2026-12-01 08:00:00", 100.50, 0.00, "李四");
    TopUp(3, "2026-12-31 23:59:59", 300.00, 30.00, "李四");
    TopUp(4, "2027-01-01 00:00:00", 500.00, 50.00, "张三");

    Redeem(1, "2026-11-20 10:00:00", 9201, 2, 200);
    Redeem(2, "2026-12-01 11:00:00", 9202, 1, 250);
    Redeem(3, "2026-12-31 23:59:59", 9201, 1, 100);
    Redeem(4, "2027-01-01 00:00:00", 9202, 1, 250);

    Adjust(1, "2026-10-31 23:59:59", 50);
    Adjust(2, "2026-11-01 00:00:00", 30);
    Adjust(3, "2026-12-01 10:00:00", -12);
    Adjust(4, "2026-12-01 18:00:00", 5);
    Adjust(5, "2027-01-01 00:00:00", 9);
  }

  struct TLine {
    int CommId;
    int Qty;
    double Fund;
  };
  // Writes the bill header, then one detail row per line under the same MastId.
  void Bill(int id, const char* time, double amount, std::optional<double> cash, int points,
            const QString& operatorName, const QList<TLine>& lines) {
    Db().Execute(
        "insert into consume(Id, Biztime, Point, Shldfund, Payfund, Accoman) "
        "values(:Id, :Biztime, :Point, :Shldfund, :Payfund, :Accoman)",
        {MakeParam("Id", id), MakeParam("Biztime", At(time)), MakeParam("Point", points),
         MakeParam("Shldfund", amount), MakeParam("Payfund", cash ? QVariant(*cash) : QVariant()),
         MakeParam("Accoman", operatorName)});
    // Line ids come from lastLine_, so they stay unique across every bill of the fixture.
    for (const TLine& line : lines)
      Db().Execute(
          "insert into consumedl(dlId, MastId, CommId, Qty, Fund) "
          "values(:dlId, :MastId, :CommId, :Qty, :Fund)",
          {MakeParam("dlId", ++lastLine_), MakeParam("MastId", id),
           MakeParam("CommId", line.CommId), MakeParam("Qty", line.Qty),
           MakeParam("Fund", line.Fund)});
  }

  void TopUp(int id, const char* time, double paid, double bonus, const QString& operatorName) {
    Db().Execute(
        "insert into charges(Id, Chardate, Charfund, Songfund, Handman) "
        "values(:Id, :Chardate, :Charfund, :Songfund, :Handman)",
        {MakeParam("Id", id), MakeParam("Chardate", At(time)), MakeParam("Charfund", paid),
         MakeParam("Songfund", bonus), MakeParam("Handman", operatorName)});
  }

  void Redeem(int id, const char* time, int giftId, double qty, int points) {
    Db().Execute(
        "insert into presents(Id, GiveDate, GiftId, Qty, Point) "
        "values(:Id, :GiveDate, :GiftId, :Qty, :Point)",
        {MakeParam("Id", id), MakeParam("GiveDate", At(time)), MakeParam("GiftId", giftId),
         MakeParam("Qty", qty), MakeParam("Point", points)});
  }

  void Adjust(int id, const char* time, int points) {
    Db().Execute(
        "insert into pointadjusts(Id, CardId, Points, AdjustTime) "
        "values(:Id, :CardId, :Points, :AdjustTime)",
        {MakeParam("Id", id), MakeParam("CardId", 1), MakeParam("Points", points),
         MakeParam("AdjustTime", At(time))});
  }

  // Each row as "group|figure|figure...", one per line, readable in a failure message.
  static std::string Rows(const TReport& report) {
    // Cells are joined in field order; an empty data set yields an empty string.
    QStringList rows;
    TDataSet* data = report.DataSet();
    data->ForEachRow([&] {
      QStringList cells;
      for (int i = 0; i < data->FieldCount(); ++i) cells << data->Field(i)->AsString();
      rows << cells.join('|');
    });
    return rows.join('\n').toStdString();
  }

  int lastLine_ = 0;
};

// Both dates are inclusive, so rows at 2026-12-31 23:59:59 count and rows at 2027-01-01 00:00:00
// do not.
const TReportPeriod kNovemberToDecember = {QDate(2026, 11, 1), QDate(2026, 12, 31)};

struct TReportCase {
  const char* Name;
  TReportKind Kind;
  TReportGrouping Grouping;
  QStringList Expected;
};

TEST_P(ReportTest, SumsTheRowsOfThePeriodPerGroup) {
  // Worked sums: daily points for 2026-12-01 are 5+8=13 earned, 250 redeemed and -12+5=-7
  // adjusted, giving 13-250-7=-244; the 饮料 category adds quantities 2+5+1=8 and funds
  // 10.10+50.25+20.05=80.40.
  const TReportCase cases[] = {
      {"daily sales",
       TReportKind::Sales,
       TReportGrouping::Day,
       {"2026-11-01|1|100.10|0.00|100.10", "2026-12-01|2|130.25|80.25|50.00",
        "2026-12-31|1|20.05|0.00|20.05"}},
      {"monthly sales",
       TReportKind::Sales,
       TReportGrouping::Month,
       {"2026-11|1|100.10|0.00|100.10", "2026-12|3|150.30|80.25|70.05"}},
      {"monthly top-ups",
       TReportKind::Charges,
       TReportGrouping::Month,
       {"2026-11|1|200.00|20.00", "2026-12|2|400.50|30.00"}},
      {"daily points",
       TReportKind::Points,
       TReportGrouping::Day,
       {"2026-11-01|10|0|30|40", "2026-11-20|0|200|0|-200", "2026-12-01|13|250|-7|-244",
        "2026-12-31|2|100|0|-98"}},
      {"monthly points",
       TReportKind::Points,
       TReportGrouping::Month,
       {"2026-11|10|200|30|-160", "2026-12|15|350|-7|-342"}},
      {"gifts", TReportKind::Gifts, TReportGrouping::Day, {"水杯|2|3|300", "雨伞|1|1|250"}},
      {"operators",
       TReportKind::Operators,
       TReportGrouping::Day,
       {"张三|2|180.10|1|200.00", "李四|2|70.30|2|400.50"}},
      {"categories",
       TReportKind::Categories,
       TReportGrouping::Month,
       {"食品|7|170.00", "饮料|8|80.40"}},
  };
  for (const TReportCase& reportCase : cases) {
    // Names the failing case in the failure message, since all cases share one test.
    SCOPED_TRACE(reportCase.Name);
    TReport report(reportCase.Kind);
    report.Run({reportCase.Kind, kNovemberToDecember, reportCase.Grouping});
    EXPECT_EQ(Rows(report), reportCase.Expected.join('\n').toStdString());
  }
}

// The first query leaves the grouping out, and the expected 日期 label and 日销售 title show that it
// falls back to days.
TEST_P(ReportTest, OneDayPeriodTakesTheWholeDayAndTheGroupColumnNamesTheGrouping) {
  TReport report(TReportKind::Sales);
  // A one-day period still reaches bill 5 at 23:59:59 on that day.
  report.Run({TReportKind::Sales, {QDate(2026, 12, 31), QDate(2026, 12, 31)}});
  EXPECT_EQ(Rows(report), "2026-12-31|1|20.05|0.00|20.05");
  EXPECT_EQ(report.FieldByName("GroupName")->DisplayLabel(), "日期");
  EXPECT_EQ(report.Title(), "日销售");

  // February 2027 holds no rows, yet the group label and the title still follow the new grouping.
  report.Run({TReportKind::Sales, {QDate(2027, 2, 1), QDate(2027, 2, 28)}, TReportGrouping::Month});
  EXPECT_EQ(Rows(report), "");
  EXPECT_EQ(report.FieldByName("GroupName")->DisplayLabel(), "月份");
  EXPECT_EQ(report.Title(), "月销售");
}

TEST_P(ReportTest, PeriodRunningBackwardsIsRefusedAndKeepsTheShownRows) {
  TReport report(TReportKind::Operators);
  report.Run({TReportKind::Operators, kNovemberToDecember});
  // The refused run throws EError, and the rows and LastQuery left from the November run stay as
  // they were.
  try {
    report.Run({TReportKind::Operators, {QDate(2026, 12, 2), QDate(2026, 12, 1)}});
    FAIL() << "a backwards period was run";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "开始日期不能晚于结束日期.");
  }
  EXPECT_EQ(Rows(report), "张三|2|180.10|1|200.00\n李四|2|70.30|2|400.50");
  EXPECT_EQ(report.LastQuery().Period.From, QDate(2026, 11, 1));
}

INSTANTIATE_ON_BOTH_DATABASES(ReportTest);

// Uses no database, so it runs once rather than per database.
TEST(ReportPeriodTest, QuickPicksCoverWholeMonthsAndYears) {
  const QDate today(2026, 1, 15);
  EXPECT_EQ(TReportPeriod::ThisMonth(today).From, QDate(2026, 1, 1));
  EXPECT_EQ(TReportPeriod::ThisMonth(today).To, QDate(2026, 1, 31));
  // Last month of a January date falls in the previous year.
  EXPECT_EQ(TReportPeriod::LastMonth(today).From, QDate(2025, 12, 1));
  EXPECT_EQ(TReportPeriod::LastMonth(today).To, QDate(2025, 12, 31));
  // From March 31 of a leap year, last month ends on February 29.
  EXPECT_EQ(TReportPeriod::LastMonth(QDate(2024, 3, 31)).To, QDate(2024, 2, 29));
  EXPECT_EQ(TReportPeriod::ThisYear(today).From, QDate(2026, 1, 1));
  EXPECT_EQ(TReportPeriod::ThisYear(today).To, QDate(2026, 12, 31));
}

}  // namespace
