#pragma once

#include <QDate>
#include <QDateTime>

// The days a report covers, both ends included.
struct TReportPeriod {
  QDate From;
  QDate To;

  // Raises an error the operator can read when a day is missing or the period runs backwards.
  void Check() const;
  // The first moment inside the period and the first moment after it (midnight after To), so
  // that a row at 23:59:59 of the last day counts and one at midnight after it does not.
  QDateTime Start() const { return From.startOfDay(); }
  QDateTime End() const { return To.addDays(1).startOfDay(); }

  // The quick picks: "本月", "上月", "今年".
  static TReportPeriod ThisMonth(const QDate& today);
  static TReportPeriod LastMonth(const QDate& today);
  static TReportPeriod ThisYear(const QDate& today);
};
