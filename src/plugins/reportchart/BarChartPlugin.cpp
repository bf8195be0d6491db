/*
 * Draws report figures as a Qt Charts bar chart. Show clears the previous series and axes, then
 * builds one bar set per figure, a category axis of the groups and a value axis whose range always
 * includes zero.
 */
#include "plugins/reportchart/BarChartPlugin.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QValueAxis>
#include <algorithm>

TBarChart::TBarChart(QWidget* parent) : QChartView(parent) {
  setObjectName(QStringLiteral("ChartView1"));
  setRenderHint(QPainter::Antialiasing);
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

void TBarChart::Show(const TChartFigures& figures) {
  QChart* shown = chart();
  // Cleared before each show so repeated calls do not stack; the axes are deleted here since
  // removing does not free them.
  shown->removeAllSeries();
  for (QAbstractAxis* axis : shown->axes()) {
    shown->removeAxis(axis);
    delete axis;
  }
  shown->setTitle(figures.Title);
  // Without groups only the title is shown.
  if (figures.Groups.isEmpty()) return;
  auto* series = new QBarSeries;
  // Both start at zero, so the range spans zero: values 80 and -20 give -20 to 80.
  double lowest = 0;
  double highest = 0;
  for (const TChartBars& figure : figures.Bars) {
    auto* bars = new QBarSet(figure.Label);
    for (double value : figure.Values) {
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
      bars->append(value);
    }
    series->append(bars);
  }
  shown->addSeries(series);
  auto* categories = new QBarCategoryAxis;
  categories->append(figures.Groups);
  // Many bars leave too little room for a level caption under each.
  if (figures.Groups.size() > 12) categories->setLabelsAngle(-60);
  shown->addAxis(categories, Qt::AlignBottom);
  series->attachAxis(categories);
  auto* values = new QValueAxis;
  // Bars stand on zero; a day of refunds may go below it.
  values->setRange(lowest, highest > lowest ? highest : lowest + 1);
  // Amounts read as amounts ("80.00"); counts and points as plain numbers.
  values->setLabelFormat(figures.Money ? QStringLiteral("%.2f") : QStringLiteral("%g"));
  values->setTitleText(figures.Money ? QStringLiteral("金额(元)") : QString());
  shown->addAxis(values, Qt::AlignLeft);
  series->attachAxis(values);
  // Called once the axis is attached, rounding its ends to tick-friendly values.
  values->applyNiceNumbers();
}

void TBarChart::Render(QPainter& painter, const QRectF& target) {
  render(&painter, target);
}
