/*
 * Checks a report period and builds quick-pick periods, each running from a month's or year's
 * first day to its last.
 */
#include "core/reports/ReportPeriod.h"

#include "core/base/Errors.h"

void TReportPeriod::Check() const {
  if (!From.isValid() || !To.isValid()) throw EError(QStringLiteral("请选择统计的起止日期."));
  if (From > To) throw EError(QStringLiteral("开始日期不能晚于结束日期."));
}

TReportPeriod TReportPeriod::ThisMonth(const QDate& today) {
  const QDate first(today.year(), today.month(), 1);
  // The last day is the day before next month's first, so QDate supplies month lengths.
  return {first, first.addMonths(1).addDays(-1)};
}

TReportPeriod TReportPeriod::LastMonth(const QDate& today) {
  const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
  return {first, first.addMonths(1).addDays(-1)};
}

TReportPeriod TReportPeriod::ThisYear(const QDate& today) {
  return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
}
