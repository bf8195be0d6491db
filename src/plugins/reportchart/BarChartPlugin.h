#pragma once

#include <QChartView>
#include <QObject>

#include "ui/reports/ReportChart.h"

// The reports' bar chart drawn with Qt Charts: bars stand on zero, the figures' sets side by side
// per group, the legend below.
class TBarChart : public QChartView, public IReportChart {
 public:
  explicit TBarChart(QWidget* parent);

  QWidget* View() override { return this; }
  void Show(const TChartFigures& figures) override;
  void Render(QPainter& painter, const QRectF& target) override;
};

// The plugin the reports window loads (ui/reports/ReportChart.cpp).
class TBarChartPlugin : public QObject, public IReportChartFactory {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID HARMOZ_REPORT_CHART_IID)
  Q_INTERFACES(IReportChartFactory)
 public:
  IReportChart* Create(QWidget* parent) override { return new TBarChart(parent); }
};
