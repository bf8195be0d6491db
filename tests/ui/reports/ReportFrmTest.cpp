/*
 * Tests the statistics report window with the clock fixed at 2026-12-15 09:00. Three bills are
 * inserted straight into consume: two in November, one of them at the last second of the month,
 * and one at 12-01 00:00, so the month boundaries are exercised. The tests cover the default
 * period, the last-month button, the grid rows and footer sum, and the chart built from the same
 * query. They also cover grouping by operator, the error for a backward period, rendering to PDF,
 * and opening from the main window's menu.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Clock.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/QdGridcx.h"
#include "ui/reports/ReportFrm.h"
#include "ui/reports/ReportPrinter.h"

namespace {

class ReportFrmTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    TClock::Fix(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
    Bill(1, QDateTime(QDate(2026, 11, 10), QTime(10, 0)), 100.10, "张三");
    Bill(2, QDateTime(QDate(2026, 11, 30), QTime(23, 59, 59)), 20.05, "李四");
    Bill(3, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), 999.00, "张三");
    window = std::make_unique<TReportFrm>();
    window->show();
  }
  void TearDown() override {
    window.reset();
    TClock::Fix(QDateTime());
    DatabaseTest::TearDown();
  }
  // The same amount goes into both money columns.
  void Bill(int id, const QDateTime& time, double amount, const QString& operatorName) {
    Db().Execute(
        "insert into consume(Id, Biztime, Shldfund, Payfund, Accoman) "
        "values(:Id, :Biztime, :Shldfund, :Payfund, :Accoman)",
        {MakeParam("Id", id), MakeParam("Biztime", time), MakeParam("Shldfund", amount),
         MakeParam("Payfund", amount), MakeParam("Accoman", operatorName)});
  }
  // The chart the plugin draws in the window.
  QChart* ShownChart() const {
    // If ChartView1 is not a QChartView, the cast yields null and so does ShownChart.
    auto* view = qobject_cast<QChartView*>(window->ChartView1);
    return view ? view->chart() : nullptr;
  }
  std::unique_ptr<TReportFrm> window;
};

TEST_P(ReportFrmTest, LastMonthsSalesFillTheGridAndTheChart) {
  EXPECT_EQ(window->windowTitle(), "统计报表");
  EXPECT_EQ(window->edtFrom1->date(), QDate(2026, 12, 1));
  EXPECT_EQ(window->edtTo1->date(), QDate(2026, 12, 31));
  QTest::mouseClick(window->btnLastMonth1, Qt::LeftButton);
  EXPECT_EQ(window->edtFrom1->date(), QDate(2026, 11, 1));
  EXPECT_EQ(window->edtTo1->date(), QDate(2026, 11, 30));
  QTest::mouseClick(window->btnQuery1, Qt::LeftButton);

  EXPECT_EQ(window->Grid()->RowCount(), 2);
  // November only: 100.10 + 20.05 = 120.15, i.e. 12015 cents; the 12-01 bill is excluded.
  EXPECT_EQ(window->Grid()->FooterSum(1).value<TMoney>(), TMoney::FromCents(12015));
  QChart* chart = ShownChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->title(), "日销售");
  ASSERT_EQ(chart->series().size(), 1);
  auto* series = qobject_cast<QBarSeries*>(chart->series().first());
  ASSERT_NE(series, nullptr);
  ASSERT_EQ(series->barSets().size(), 1);
  QBarSet* bars = series->barSets().first();
  EXPECT_EQ(bars->label(), "消费金额");
  ASSERT_EQ(bars->count(), 2);
  EXPECT_DOUBLE_EQ(bars->at(0), 100.10);
  EXPECT_DOUBLE_EQ(bars->at(1), 20.05);
  // Only the first horizontal axis is inspected.
  auto* days = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
  ASSERT_NE(days, nullptr);
  // Days of one year without the year, so that the captions under the bars are not cut.
  EXPECT_EQ(days->categories(), (QStringList{"11-10", "11-30"}));
  auto* amounts = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).first());
  ASSERT_NE(amounts, nullptr);
  EXPECT_EQ(amounts->labelFormat(), "%.2f");  // money as money, not "80.0"

  // Another kind has its own grid; operators are not grouped by day or month.
  window->cbxKind1->setCurrentIndex(window->cbxKind1->findText("按操作员"));
  // Grouping by operator disables the day/month choice.
  EXPECT_FALSE(window->rbtDay1->isEnabled());
  QTest::mouseClick(window->btnQuery1, Qt::LeftButton);
  EXPECT_EQ(window->Grid()->RowCount(), 2);
  // The same chart object is rebuilt in place for the new kind.
  EXPECT_EQ(chart->title(), "按操作员");
  ASSERT_EQ(chart->series().size(), 1);
  // One bar set for each of the two operators, 张三 and 李四.
  EXPECT_EQ(qobject_cast<QBarSeries*>(chart->series().first())->barSets().size(), 2);
}

TEST_P(ReportFrmTest, BackwardsPeriodShowsOneErrorAndKeepsTheRows) {
  TMessageScript messages;
  QTest::mouseClick(window->btnLastMonth1, Qt::LeftButton);
  QTest::mouseClick(window->btnQuery1, Qt::LeftButton);
  // A start after the 11-30 end date makes the period run backwards.
  window->edtFrom1->setDate(QDate(2026, 12, 2));
  QTest::mouseClick(window->btnQuery1, Qt::LeftButton);
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().contains("开始日期不能晚于结束日期."));
  // After the error, the November rows are still shown.
  EXPECT_EQ(window->Grid()->RowCount(), 2);
}

TEST_P(ReportFrmTest, PrintingAskForAQueryFirstAndThenDrawsGridAndChart) {
  TMessageScript messages;
  // Printing before any query gives only a prompt to query first.
  QTest::mouseClick(window->btnPrint1, Qt::LeftButton);
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().contains("请先查询"));

  QTest::mouseClick(window->btnQuery1, Qt::LeftButton);
  QTemporaryDir dir;
  const QString path = dir.filePath("report.pdf");
  // Rendered straight to a PDF in a temporary folder, so no printer is needed and the file is
  // removed afterwards.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  TReportSheet sheet{"统计报表 - 日销售", "统计日期", window->Grid(), window->Report().SumFields(),
                     window->Chart()};
  TReportPrinter::Render(printer, sheet);
  EXPECT_GT(QFileInfo(path).size(), 0);
}

TEST_P(ReportFrmTest, TheRecordsMenuOpensTheReportsWithTheMainWindowAsOwner) {
  auto main = std::make_unique<TmainFrm>();
  QMenu* records = nullptr;
  // Finds the menu by its title; if several match, the last one wins.
  for (QMenu* menu : main->findChildren<QMenu*>())
    if (menu->title() == "资料(&O)") records = menu;
  ASSERT_NE(records, nullptr);
  QAction* reports = main->Action("ReportAction1");
  ASSERT_TRUE(records->actions().contains(reports));
  EXPECT_EQ(reports->text(), "统计报表");
  reports->trigger();
  const auto open = [] {
    int count = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->objectName() == "ReportFrm") ++count;
    return count;
  };
  EXPECT_EQ(open(), 2);  // this test's window and the one the menu opened
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* opened = qobject_cast<TReportFrm*>(top);
    if (opened && opened != window.get()) {
      EXPECT_TRUE(opened->Report().DataSet()->Active());  // this month's figures at once
    }
  }
  // Destroying the main window closes the report it opened, leaving only this test's window.
  main.reset();
  EXPECT_EQ(open(), 1);
}

INSTANTIATE_ON_BOTH_DATABASES(ReportFrmTest);

}  // namespace
