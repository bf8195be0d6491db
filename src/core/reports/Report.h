#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/Database.h"
#include "core/db/RecordSet.h"
#include "core/reports/ReportPeriod.h"

enum class TReportKind { Sales, Charges, Points, Gifts, Operators, Categories };
enum class TReportGrouping { Day, Month };

// What the operator asks for: a kind of report over a period, per day or per month where the
// kind is grouped by time.
struct TReportQuery {
  TReportKind Kind = TReportKind::Sales;
  TReportPeriod Period;
  TReportGrouping Grouping = TReportGrouping::Day;
};

// The kinds in the order the report window offers them, and their captions.
QList<TReportKind> ReportKinds();
QString ReportKindCaption(TReportKind kind);
// Whether the kind's rows are days or months (else operators, gifts or categories).
bool GroupsByPeriod(TReportKind kind);

// The figures of one kind of report: the first field ("GroupName") names the row's day, month,
// operator, gift or category, the others are its sums. Every figure is summed from the rows of
// bills, bill lines, top-ups, redemptions and points adjustments inside the period, never from
// the cards' totals;
// amounts are summed in whole cents.
class TReport : public TQdClientDataSet {
 public:
  explicit TReport(TReportKind kind);

  TReportKind Kind() const { return kind_; }
  // Reads the period's rows and fills the data set, one row per group in the group's order.
  // The data set is left as it was when the period is wrong or the database fails.
  void Run(const TReportQuery& query, TDatabase& database = DefaultDatabase());
  // The two halves of Run: reading and summing the period's rows, which touches nothing but the
  // database given (so that it may run on another thread's connection), and showing them.
  static QList<TDataSet::TRow> ReadRows(TReportKind kind, const TReportQuery& query,
                                        TDatabase& database);
  void Show(const TReportQuery& query, QList<TDataSet::TRow> rows);
  // The title of the last run ("日销售", "按操作员", ...), and what it was asked.
  QString Title() const;
  const TReportQuery& LastQuery() const { return query_; }
  bool HasRun() const { return hasRun_; }
  // The figures the chart draws as bars, and those the grid sums in its footer.
  const QStringList& ChartFields() const { return chartFields_; }
  const QStringList& SumFields() const { return sumFields_; }
  static constexpr char kGroupField[] = "GroupName";

 private:
  TReportKind kind_;
  TReportQuery query_;
  bool hasRun_ = false;
  QStringList chartFields_;
  QStringList sumFields_;
};
