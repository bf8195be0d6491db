/*
 * A composite grid widget: a QTableView over a TDataSetModel, with a sum footer below it in a
 * margin-less vertical layout, and cells drawn through a TGridDelegate. TGridCommands runs layout
 * and batch commands with this grid's kManner, keyed by Tag, and TGridCursor follows the current
 * row. View, cursor and delegate signals reach the optional callback members through RunCommand.
 * An event filter repaints the corner button with a caption, and a draw hook gives even rows a
 * cream background unless they are selected.
 */
#include "ui/grid/QdGridcx.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "core/grid/QuickFilter.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/GridCursor.h"
#include "ui/grid/GridDelegate.h"
#include "ui/grid/GridFooter.h"

namespace {

constexpr int kIndicatorWidth = 30;
const QColor kCream(0xff, 0xfb, 0xf0);

// Fields missing from a stored layout stay hidden; saving the layout reports success only when
// it wrote its row.
const TGridManner kManner{
    .ShowsUnlistedFields = false,
    .ReportsEverySave = false,
    .NoDataSetText =
        QStringLiteral("系统错误: 没有为TqdGridcx.DataSource指定DataSet对象,请与作者联系!"),
    .BatchNoDataSetText = QString(),
    .BatchNoProcText = QStringLiteral("没有指定BatchUpdate更新过程, 操作被取消.")};

}  // namespace

TqdGridcx::TqdGridcx(QWidget* parent)
    : QWidget(parent),
      model_(new TDataSetModel(this)),
      view_(new QTableView(this)),
      delegate_(new TGridDelegate(this)),
      footer_(nullptr),
      commands_(new TGridCommands(this, view_, model_, kManner, [this] { return Tag; })),
      cursor_(nullptr) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(view_, 1);
  // The footer starts hidden; AddFooterSum shows it.
  footer_ = new TGridFooter(view_, model_, this);
  footer_->hide();
  // When column widths are fitted, the footer is asked for an extra width for each column.
  Columns().SetExtraWidths([this](int column) { return footer_->WidthFor(column); });
  layout->addWidget(footer_);

  view_->setModel(model_);
  view_->setItemDelegate(delegate_);
  view_->setSelectionMode(QAbstractItemView::SingleSelection);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setTabKeyNavigation(false);
  view_->setSortingEnabled(false);
  view_->setWordWrap(false);
  view_->setTextElideMode(Qt::ElideRight);
  view_->verticalHeader()->setMinimumWidth(kIndicatorWidth);
  view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Row height is the font height plus 6; a 14-pixel font gives 20-pixel rows.
  view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
  view_->horizontalHeader()->setSectionsMovable(true);
  // The indicator's header cell reads "NO".
  if (auto* corner = view_->findChild<QAbstractButton*>()) corner->installEventFilter(this);
  // The hook adjusts the style options before each cell is painted.
  delegate_->SetDrawHook([this](QStyleOptionViewItem& option, const QModelIndex& index) {
    CustomDrawCell(option, index);
  });
  cursor_ = new TGridCursor(view_, model_, &Columns());
  ConnectView();
}

TqdGridcx::~TqdGridcx() = default;

void TqdGridcx::ConnectView() {
  connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    RunCommand([&] {
      if (OnCellClick) OnCellClick(model_->FieldOf(index.column()));
    });
  });
  connect(view_, &QAbstractItemView::doubleClicked, this, [this] {
    RunCommand([this] {
      if (OnDblClick) OnDblClick(this);
      // A double click first passes the grid to OnDblClick, then passes the current column's field
      // to OnCellDblClick.
      if (OnCellDblClick) OnCellDblClick(model_->FieldOf(view_->currentIndex().column()));
    });
  });
  connect(cursor_, &TGridCursor::RowChanged, this, [this](bool selected) {
    RunCommand([&] {
      if (OnSelectChanged) OnSelectChanged(selected);
    });
  });
  connect(delegate_, &TGridDelegate::EditTextChanged, this, [this](const QModelIndex& index) {
    RunCommand([&] {
      // Only edits in the current column reach OnEditChanged.
      if (index.column() == view_->currentIndex().column() && OnEditChanged) OnEditChanged(this);
    });
  });
}

// The first parameter is unused, and parent must not be null. The data set is set before
// LoadLayout, so the loaded layout applies to its fields.
TqdGridcx* TqdGridcx::CreateWithLayout(QWidget*, int layoutKey, TDataSet* dataSet,
                                       QWidget* parent) {
  auto* grid = new TqdGridcx(parent);
  // A layout parent already has is used as it is, whatever its kind.
  if (!parent->layout()) {
    auto* fill = new QVBoxLayout(parent);
    fill->setContentsMargins(0, 0, 0, 0);
  }
  parent->layout()->addWidget(grid);
  grid->SetDataSet(dataSet);
  grid->Tag = layoutKey;
  grid->Commands().LoadLayout(layoutKey);
  return grid;
}

TDataSet* TqdGridcx::DataSet() const {
  return model_->DataSet();
}

void TqdGridcx::SetDataSet(TDataSet* dataSet) {
  model_->SetDataSet(dataSet);
  Columns().SetLayoutText(QString());
}

int TqdGridcx::SelectedCount() const {
  // selectedRows counts only rows whose every column is selected. In cell-select mode a single
  // selected cell therefore counts as none, unless the grid has one column.
  return static_cast<int>(view_->selectionModel()->selectedRows().size());
}

int TqdGridcx::RowCount() const {
  return model_->rowCount();
}

void TqdGridcx::RebuildColumns(bool visible) {
  Columns().Rebuild(visible);
}

void TqdGridcx::QuickFilter(const QString& text) {
  TDataSet* dataSet = DataSet();
  // Nothing happens without an active data set; the text is matched against any field.
  if (!dataSet || !dataSet->Active()) return;
  TQuickFilter::ApplyAnyField(*dataSet, text);
}

void TqdGridcx::AddFooterSum(TField* field) {
  // A null field is ignored. Otherwise the footer is shown and the columns are refitted, taking in
  // the footer's widths.
  if (!field) return;
  footer_->AddSum(field->FieldName());
  footer_->show();
  Columns().FitToContents();
}

QVariant TqdGridcx::FooterSum(int item) const {
  return footer_->Sum(item);
}

void TqdGridcx::SetColumnEditable(TField* field, bool focusable) {
  if (!field) return;
  model_->SetColumnText(model_->ColumnOf(field->FieldName()), focusable);
}

void TqdGridcx::SetEditing(bool editing) {
  model_->SetEditing(editing);
  // Typing, double click, F2 and a click on a selected cell start an edit only while editing is
  // on.
  view_->setEditTriggers(
      editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
              : QAbstractItemView::NoEditTriggers);
  // Tab moves between cells only where cells are edited; elsewhere it leaves the grid.
  view_->setTabKeyNavigation(editing);
}

void TqdGridcx::SetCellSelect(bool on) {
  // True selects single cells; false selects whole rows.
  view_->setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
}

void TqdGridcx::CustomDrawCell(QStyleOptionViewItem& option, const QModelIndex& index) {
  // Selected cells keep the style's highlight.
  if (option.state & QStyle::State_Selected) return;
  // Model rows 0, 2, 4 and so on get the cream background; odd rows keep the default.
  if (index.row() % 2 == 0) option.backgroundBrush = kCream;
}

bool TqdGridcx::eventFilter(QObject* watched, QEvent* event) {
  // Only Paint events are replaced; every other event goes to the default filter. The filter is
  // installed only on the corner button, so watched is that button.
  if (event->type() != QEvent::Paint) return QWidget::eventFilter(watched, event);
  auto* corner = static_cast<QWidget*>(watched);
  QPainter painter(corner);
  QStyleOptionHeader option;
  option.initFrom(corner);
  option.rect = corner->rect();
  option.text = QStringLiteral("NO");
  option.textAlignment = Qt::AlignCenter;
  // OnlyOneSection draws the cell as a standalone header section, with both edges.
  option.position = QStyleOptionHeader::OnlyOneSection;
  corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
  // Returning true stops the button's own painting, which would otherwise draw over this caption.
  return true;
}
