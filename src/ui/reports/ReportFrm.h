#pragma once

#include <map>
#include <memory>

#include "core/reports/Report.h"
#include "ui/forms/WinForm.h"

class IReportChart;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TqdComboBox;
class TqdDateTimePicker;
class TqdGridcx;
class TTitle1Fra;

// The reports window ("统计报表"): a kind of report over a period, per day or per month where
// the kind allows, shown as a grid with its sums below and as a bar chart (ReportChart.h; when its
// plugin cannot be loaded, a line says so in its place and the rest works). The grid's menu
// exports the rows; "打印" prints the grid and the chart. Not modal, gone when closed.
class TReportFrm : public TWinFrm {
  Q_OBJECT
 public:
  explicit TReportFrm(QWidget* parent = nullptr);
  ~TReportFrm() override;

  // A new window on this month's sales, shown without blocking.
  static TReportFrm* ShowNew(QWidget* parent = nullptr);

  // The kind, period and grouping the controls show.
  TReportQuery Query() const;
  void SetQuery(const TReportQuery& query);
  // "查询": runs the chosen report and shows it in the grid and the chart.
  void btnQuery1Click();
  // "打印": the preview of the grid and the chart.
  void btnPrint1Click();

  // The report and grid of the kind shown now.
  TReport& Report() const;
  TqdGridcx* Grid() const;
  // Null when the chart's plugin could not be loaded.
  IReportChart* Chart() const { return chart_; }

  TTitle1Fra* Title1;
  TqdComboBox* cbxKind1;
  QRadioButton* rbtDay1;
  QRadioButton* rbtMonth1;
  TqdDateTimePicker* edtFrom1;
  TqdDateTimePicker* edtTo1;
  QPushButton* btnThisMonth1;
  QPushButton* btnLastMonth1;
  QPushButton* btnThisYear1;
  QPushButton* btnQuery1;
  QPushButton* btnPrint1;
  // The chart's view, or the line that says why there is none.
  QWidget* ChartView1;

 private:
  struct TPage {
    std::unique_ptr<TReport> Report;
    QWidget* Panel = nullptr;
    TqdGridcx* Grid = nullptr;
  };
  QWidget* CreateFilterPanel();
  TPage& PageOf(TReportKind kind);
  void ShowKind();
  void SetPeriod(const TReportPeriod& period);
  void ShowChart(const TReport& report);

  IReportChart* chart_ = nullptr;
  QStackedWidget* pages_;
  std::map<TReportKind, TPage> pageOf_;
};
