#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QPainter;
class QRectF;
class QWidget;

// What a report's bar chart shows: one set of bars per figure, in it one bar per group (a day, a
// month, an operator).
struct TChartBars {
  QString Label;
  QList<double> Values;
};
struct TChartFigures {
  QString Title;
  QStringList Groups;
  QList<TChartBars> Bars;
  // Every figure an amount: the value axis reads as money.
  bool Money = false;
};

// The reports window's bar chart. It is drawn with Qt Charts, which brings Qt OpenGL along: both
// are loaded with the plugin that draws it (src/plugins/reportchart) when the first reports window
// opens, never at the program's start.
class IReportChart {
 public:
  virtual ~IReportChart() = default;
  // The chart's view, a child of the parent it was made in.
  virtual QWidget* View() = 0;
  // Replaces what the chart shows; no groups leave it empty with its title.
  virtual void Show(const TChartFigures& figures) = 0;
  // Draws the chart as the view shows it into the target (printing).
  virtual void Render(QPainter& painter, const QRectF& target) = 0;
};

class IReportChartFactory {
 public:
  virtual ~IReportChartFactory() = default;
  virtual IReportChart* Create(QWidget* parent) = 0;
};

#define HARMOZ_REPORT_CHART_IID "harmoz.ReportChartFactory/1"
Q_DECLARE_INTERFACE(IReportChartFactory, HARMOZ_REPORT_CHART_IID)

// A new chart in the parent, from the plugin; null when the plugin cannot be loaded, and then
// failure says so in the operator's words (the loader's own words go to the fault log).
IReportChart* CreateReportChart(QWidget* parent, QString& failure);
