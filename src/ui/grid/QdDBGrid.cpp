/*
 * A data-set table view whose title clicks build a sort, shown as arrow markers on the captions.
 * TDataSetModel supplies the cells, TGridCommands runs layout and batch commands with kManner's
 * texts, and TGridCursor follows the current row. A title click updates markers_, shows the arrows
 * and passes markers_.SortText() to the data set. A sort from the sort dialog clears the markers.
 * Arrow keys are handled here: Left and Right step over hidden columns in visual order, and Up and
 * Down move the data set's record.
 */
#include "ui/grid/QdDBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/FltrDlgFrm.h"
#include "ui/grid/GridCursor.h"

namespace {

constexpr int kTitleHeight = 20;
constexpr int kRowHeight = 16;

// Unlike the composite grid's manner, fields missing from a stored layout are shown and every
// layout save is reported.
const TGridManner kManner{
    .ShowsUnlistedFields = true,
    .ReportsEverySave = true,
    .NoDataSetText =
        QStringLiteral("系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!"),
    .BatchNoDataSetText = QStringLiteral("没有指定数据集DataSet, 操作被取消."),
    .BatchNoProcText = QStringLiteral("没有指定更新过程BatchProc, 操作被取消."),
    .BatchKeepsPosition = true};

}  // namespace

TqdDBGrid::TqdDBGrid(QWidget* parent)
    : QTableView(parent),
      model_(new TDataSetModel(this)),
      commands_(new TGridCommands(this, this, model_, kManner, [this] { return LayoutKey(); })),
      cursor_(nullptr) {
  model_->SetRowNumbers(false);
  model_->SetCheckBoxes(false);
  setModel(model_);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setCornerButtonEnabled(false);
  setFrameShape(QFrame::StyledPanel);
  horizontalHeader()->setMinimumHeight(kTitleHeight);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setSectionsMovable(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Rows are at least 16 pixels and grow with the font. A 14-pixel font gives 16-pixel rows; a
  // 20-pixel font gives 22.
  verticalHeader()->setDefaultSectionSize(std::max(kRowHeight, fontMetrics().height() + 2));
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

  cursor_ = new TGridCursor(this, model_, &Columns());
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { RunCommand([&] { TitleClick(column); }); });
  // A rebuild of the columns drops the markers from the captions: show them again.
  connect(&Columns(), &TGridColumns::Arranged, this, &TqdDBGrid::ShowMarkers);
  // The sort dialog's order replaces the titles' one.
  connect(commands_, &TGridCommands::Sorted, this, [this] {
    markers_.Clear();
    ShowMarkers();
  });
}

void TqdDBGrid::SetLayoutId(int layoutId) {
  layoutId_ = layoutId;
  // Setting the id loads the layout stored under the new key at once.
  commands_->LoadLayout(LayoutKey());
}

TDataSet* TqdDBGrid::DataSet() const {
  return model_->DataSet();
}

void TqdDBGrid::SetDataSet(TDataSet* dataSet) {
  // The markers name fields of the old data set, so they are cleared before the new one is set.
  markers_.Clear();
  model_->SetDataSet(dataSet);
  Columns().SetLayoutText(QString());
}

void TqdDBGrid::RebuildColumns() {
  Columns().Rebuild(true);
  ShowMarkers();
}

void TqdDBGrid::FilterClick() {
  // The filter dialog opens only after CheckDataSet passes.
  if (commands_->CheckDataSet()) TFltrDlgFrm::ShowFilterDialog(DataSet(), this);
}

void TqdDBGrid::TitleClick(int column) {
  TDataSet* dataSet = DataSet();
  const TField* field = model_->FieldOf(column);
  // A title click is ignored for an inactive data set, a column without a field or a calculated
  // field; markers and sort stay as they were.
  if (!dataSet || !dataSet->Active() || !field || field->Calculated()) return;
  markers_.Click(field->FieldName());
  ShowMarkers();
  dataSet->SetSort(markers_.SortText());
}

void TqdDBGrid::ShowMarkers() {
  // MarkerOf's result indexes this table: 0 gives no suffix, 1 gives ▲ and 2 gives ▼.
  static const QString kSuffixes[] = {QString(), QStringLiteral(" ▲"), QStringLiteral(" ▼")};
  for (int column = 0; column < model_->columnCount(); ++column)
    model_->SetHeaderSuffix(column, kSuffixes[markers_.MarkerOf(model_->FieldNameOf(column))]);
}

void TqdDBGrid::MoveToColumn(int step) {
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return;
  const QHeaderView* header = horizontalHeader();
  // The walk follows visual order, so moved columns are crossed as the operator sees them. For
  // example, step -1 from visual position 3 tries 2, then 1, then 0, and stops at the first shown
  // column; at either edge nothing changes.
  for (int position = header->visualIndex(current.column()) + step;
       position >= 0 && position < header->count(); position += step) {
    const int column = header->logicalIndex(position);
    if (header->isSectionHidden(column)) continue;
    setCurrentIndex(model_->index(current.row(), column));
    return;
  }
}

void TqdDBGrid::keyPressEvent(QKeyEvent* event) {
  // Up and Down move the data set's record rather than the view's current index. The base class
  // handler is never called, so other keys, such as Page Up or Home, only reach OnKeyDown.
  RunCommand([this, event] {
    TDataSet* dataSet = DataSet();
    const bool open = dataSet && dataSet->Active();
    switch (event->key()) {
      case Qt::Key_Left:
        MoveToColumn(-1);
        break;
      case Qt::Key_Right:
        MoveToColumn(1);
        break;
      case Qt::Key_Up:
        if (open) dataSet->Prior();
        break;
      case Qt::Key_Down:
        if (open) dataSet->Next();
        break;
      default:
        break;
    }
    if (OnKeyDown) OnKeyDown(event);
  });
  // The key is accepted here, so it does not propagate to the parent widget.
  event->accept();
}
