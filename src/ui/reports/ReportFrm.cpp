/*
 * Builds the reports window: a filter panel over a splitter that holds a stack of grid pages, one
 * per kind, and below it the plugin chart or a label saying why there is none. PageOf builds each
 * kind's page, TReport and grid on first use and keeps them in pageOf_, so switching back to a
 * kind shows its last results again. The kind combo drives ShowKind, which switches the page and
 * redraws the chart. A query reads rows behind a progress dialog, hands them to the report and
 * then redraws the chart. Printing builds a sheet from the last query the report ran. Report() and
 * Grid() look up the current kind with at(), so its page must already exist.
 */
#include "ui/reports/ReportFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/ReadProgress.h"
#include "ui/forms/TitleFrame.h"
#include "ui/grid/QdGridcx.h"
#include "ui/reports/ReportChart.h"
#include "ui/reports/ReportPrinter.h"

namespace {

// Days of one year under the bars without the year, which the chart's period already tells
// ("12-01" for "2026-12-01"), so that the captions are not cut.
QStringList ShortGroupNames(const QStringList& groups) {
  static const QRegularExpression day(QStringLiteral(R"(^(\d{4})-\d{2}-\d{2}$)"));
  QString year;
  for (const QString& group : groups) {
    const QRegularExpressionMatch match = day.match(group);
    // Any group that is not a day, or a day in another year than the first, returns the list
    // unchanged. For example, 2025-12-31 beside 2026-01-01 keeps both years, and month groups also
    // stay whole. An empty list gives an empty list.
    if (!match.hasMatch() || (!year.isEmpty() && match.captured(1) != year)) return groups;
    year = match.captured(1);
  }
  QStringList names;
  for (const QString& group : groups) names << group.mid(5);
  return names;
}

// Each kind keeps its own column layout.
constexpr int kFirstGridKey = 1120;

QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

double ChartValue(const TField& field) {
  // Currency fields go through their money value, so the bar gets the amount as a double; other
  // fields are read as floats.
  return field.DataType() == TFieldType::Currency ? field.AsMoney().ToDouble() : field.AsFloat();
}

}  // namespace

TReportFrm::TReportFrm(QWidget* parent) : TWinFrm(parent) {
  setObjectName(QStringLiteral("ReportFrm"));
  setWindowTitle(QStringLiteral("统计报表"));
  resize(900, 680);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Title1 = new TTitle1Fra(this, QStringLiteral("统计报表"));
  layout->addWidget(CreateFilterPanel());

  auto* splitter = new QSplitter(Qt::Vertical, this);
  pages_ = new QStackedWidget(splitter);
  QString failure;
  // The chart view becomes a child of the splitter. On failure a label with the same object name
  // takes its place, so ChartView1 is never null.
  chart_ = CreateReportChart(splitter, failure);
  if (chart_) {
    ChartView1 = chart_->View();
  } else {
    auto* missing = new QLabel(QStringLiteral("无法显示图表: %1").arg(failure), splitter);
    missing->setObjectName(QStringLiteral("ChartView1"));
    missing->setAlignment(Qt::AlignCenter);
    missing->setWordWrap(true);
    ChartView1 = missing;
  }
  splitter->addWidget(pages_);
  splitter->addWidget(ChartView1);
  splitter->setSizes({300, 300});
  layout->addWidget(splitter, 1);

  // ShowKind creates the page of the first kind, which Report() and Grid() need before any query.
  SetPeriod(TReportPeriod::ThisMonth(TClock::Today()));
  ShowKind();
}

TReportFrm::~TReportFrm() = default;

QWidget* TReportFrm::CreateFilterPanel() {
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("pnlTop1"));
  cbxKind1 = new TqdComboBox(panel);
  cbxKind1->setObjectName(QStringLiteral("cbxKind1"));
  cbxKind1->SetEditable(false);
  // Each item carries the kind's value, which Query() reads back through currentData.
  for (TReportKind kind : ReportKinds())
    cbxKind1->addItem(ReportKindCaption(kind), static_cast<int>(kind));
  rbtDay1 = new QRadioButton(QStringLiteral("按日"), panel);
  rbtDay1->setObjectName(QStringLiteral("rbtDay1"));
  rbtDay1->setChecked(true);
  rbtMonth1 = new QRadioButton(QStringLiteral("按月"), panel);
  rbtMonth1->setObjectName(QStringLiteral("rbtMonth1"));
  edtFrom1 = new TqdDateTimePicker(panel);
  edtFrom1->setObjectName(QStringLiteral("edtFrom1"));
  edtTo1 = new TqdDateTimePicker(panel);
  edtTo1->setObjectName(QStringLiteral("edtTo1"));
  for (TqdDateTimePicker* picker : {edtFrom1, edtTo1}) {
    picker->SetKind(TqdDateTimePicker::dtkDate);
    picker->setMinimumWidth(120);
  }
  btnThisMonth1 = NewButton(QStringLiteral("本月"), "btnThisMonth1", panel);
  btnLastMonth1 = NewButton(QStringLiteral("上月"), "btnLastMonth1", panel);
  btnThisYear1 = NewButton(QStringLiteral("今年"), "btnThisYear1", panel);
  btnQuery1 = NewButton(QStringLiteral("查询"), "btnQuery1", panel);
  btnPrint1 = NewButton(QStringLiteral("打印"), "btnPrint1", panel);

  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(12, 8, 12, 8);
  rows->setSpacing(TFormLayout::kRowSpacing);
  const auto row = [rows](std::initializer_list<QWidget*> controls) {
    auto* line = new QHBoxLayout;
    for (QWidget* control : controls) line->addWidget(control);
    line->addStretch(1);
    rows->addLayout(line);
  };
  cbxKind1->setMinimumWidth(140);
  row({new QLabel(QStringLiteral("报表类型"), panel), cbxKind1, rbtDay1, rbtMonth1});
  row({new QLabel(QStringLiteral("统计日期"), panel), edtFrom1,
       new QLabel(QStringLiteral("至"), panel), edtTo1, btnThisMonth1, btnLastMonth1, btnThisYear1,
       btnQuery1, btnPrint1});

  // This is connected only after the items were added, so filling the combo does not call ShowKind
  // before pages_ exists.
  connect(cbxKind1, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { ShowKind(); }); });
  // Each period button calls its period maker with today's date at click time, not at
  // construction.
  const auto pick = [this](QPushButton* button, TReportPeriod (*period)(const QDate&)) {
    connect(button, &QPushButton::clicked, this,
            [this, period] { RunCommand([this, period] { SetPeriod(period(TClock::Today())); }); });
  };
  pick(btnThisMonth1, &TReportPeriod::ThisMonth);
  pick(btnLastMonth1, &TReportPeriod::LastMonth);
  pick(btnThisYear1, &TReportPeriod::ThisYear);
  connect(btnQuery1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnQuery1Click(); }); });
  connect(btnPrint1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnPrint1Click(); }); });
  return panel;
}

TReportFrm* TReportFrm::ShowNew(QWidget* parent) {
  auto* window = new TReportFrm(parent);
  window->show();
  window->raise();
  window->activateWindow();
  // The window opens on this month's sales, the figures a shop owner looks for first.
  RunCommand([window] { window->btnQuery1Click(); });
  return window;
}

TReportQuery TReportFrm::Query() const {
  TReportQuery query;
  query.Kind = static_cast<TReportKind>(cbxKind1->currentData().toInt());
  query.Period = {edtFrom1->date(), edtTo1->date()};
  query.Grouping = rbtMonth1->isChecked() ? TReportGrouping::Month : TReportGrouping::Day;
  return query;
}

void TReportFrm::SetQuery(const TReportQuery& query) {
  // When the index changes, currentIndexChanged switches the page through ShowKind before the
  // period and grouping are set.
  cbxKind1->setCurrentIndex(cbxKind1->findData(static_cast<int>(query.Kind)));
  SetPeriod(query.Period);
  (query.Grouping == TReportGrouping::Month ? rbtMonth1 : rbtDay1)->setChecked(true);
}

void TReportFrm::SetPeriod(const TReportPeriod& period) {
  edtFrom1->setDate(period.From);
  edtTo1->setDate(period.To);
}

TReportFrm::TPage& TReportFrm::PageOf(TReportKind kind) {
  // operator[] adds an empty TPage for a new kind. A page without a Report is built below;
  // otherwise the cached page is returned unchanged.
  TPage& page = pageOf_[kind];
  if (page.Report) return page;
  page.Report = std::make_unique<TReport>(kind);
  page.Panel = new QWidget(pages_);
  pages_->addWidget(page.Panel);
  // The layout key is kFirstGridKey plus the kind's value, e.g. 1122 for the kind with value 2.
  page.Grid = TqdGridcx::CreateWithLayout(this, kFirstGridKey + static_cast<int>(kind),
                                          page.Report->DataSet(), page.Panel);
  // The group field comes first, then the sum fields, and each sum field also gets a footer total.
  page.Grid->Columns().SetPreferredOrder(QStringList{TReport::kGroupField} +
                                         page.Report->SumFields());
  page.Grid->SetCellSelect(false);
  for (const QString& name : page.Report->SumFields())
    page.Grid->AddFooterSum(page.Report->FieldByName(name));
  return page;
}

void TReportFrm::ShowKind() {
  const TReportKind kind = Query().Kind;
  // Day and month grouping are offered only for kinds that group by period. Their checked state is
  // kept while they are disabled.
  const bool byPeriod = GroupsByPeriod(kind);
  rbtDay1->setEnabled(byPeriod);
  rbtMonth1->setEnabled(byPeriod);
  TPage& page = PageOf(kind);
  pages_->setCurrentWidget(page.Panel);
  ShowChart(*page.Report);
}

TReport& TReportFrm::Report() const {
  return *pageOf_.at(Query().Kind).Report;
}

TqdGridcx* TReportFrm::Grid() const {
  return pageOf_.at(Query().Kind).Grid;
}

void TReportFrm::btnQuery1Click() {
  // PageOf is used rather than Report(), so it builds the page if the current kind has none yet.
  TReport& report = *PageOf(Query().Kind).Report;
  const TReportQuery query = Query();
  // A report over a long period reads many rows: it runs on a connection of its own, so that
  // 取消 really ends it.
  QList<TDataSet::TRow> rows;
  RunReadWithProgress(
      this, QStringLiteral("正在统计%1, 请稍候...").arg(ReportKindCaption(query.Kind)),
      [&](TDatabase& database) { rows = TReport::ReadRows(query.Kind, query, database); });
  // This is reached only after RunReadWithProgress returns; rows is filled inside its lambda.
  report.Show(query, std::move(rows));
  ShowChart(report);
}

void TReportFrm::ShowChart(const TReport& report) {
  if (!chart_) return;
  TChartFigures figures;
  figures.Title = report.Title();
  TDataSet* rows = report.DataSet();
  // An inactive or empty data set leaves figures with only the title, and the chart then shows as
  // empty.
  if (rows->Active() && !rows->IsEmpty()) {
    QStringList groups;
    figures.Money = true;
    for (const QString& name : report.ChartFields()) {
      const TField* field = report.FieldByName(name);
      // Money stays true only when every chart field is currency; e.g. an amount beside a count
      // gives a plain value axis.
      figures.Money = figures.Money && field->DataType() == TFieldType::Currency;
      TChartBars bars{field->DisplayLabel(), {}};
      // There is one pass over the rows per figure and one more for the groups, so each bar's
      // values line up with the group names by row order.
      rows->ForEachRow([&] { bars.Values << ChartValue(*field); });
      figures.Bars << bars;
    }
    const TField* group = report.FieldByName(TReport::kGroupField);
    rows->ForEachRow([&] { groups << group->AsString(); });
    figures.Groups = ShortGroupNames(groups);
  }
  chart_->Show(figures);
}

void TReportFrm::btnPrint1Click() {
  const TReport& report = Report();
  // Printing needs a report that has run. The EError goes to the RunCommand that wraps the print
  // button.
  if (!report.HasRun()) throw EError(QStringLiteral("请先查询, 再打印报表."));
  TReportSheet sheet;
  sheet.Title = QStringLiteral("统计报表 - %1").arg(report.Title());
  // The period comes from the report's last query, not from the date pickers, so the sheet matches
  // the rows even if the dates were changed since.
  const TReportPeriod period = report.LastQuery().Period;
  sheet.Period = QStringLiteral("统计日期: %1 至 %2")
                     .arg(period.From.toString(QStringLiteral("yyyy-MM-dd")),
                          period.To.toString(QStringLiteral("yyyy-MM-dd")));
  sheet.Grid = Grid();
  sheet.SumFields = report.SumFields();
  // chart_ may be null when the plugin did not load.
  sheet.Chart = chart_;
  TReportPrinter::Preview(sheet, this);
}
