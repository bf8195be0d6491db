/*
 * The sort dialog over a TSortRows model, which the grid only displays. Each change, whether a
 * direction cycle, a row move, loaded fields or a sort string, goes to rows_ first. ShowRows then
 * rebuilds both grid columns from rows_ and refreshes the two move buttons. Moves come from the
 * buttons or from the grid's drags and Ctrl+Up or Ctrl+Down, which SetRowMoving(true) turns on.
 * The result is read back through SortString and SortLabels.
 */
#include "ui/grid/SortFrm.h"

#include <QLabel>
#include <QPushButton>

#include "ui/forms/FormLayout.h"
#include "ui/grid/MarkGrid.h"

namespace {

const QSize kSize(320, 400);

}  // namespace

TSortFrm::TSortFrm(QWidget* parent)
    : TADlgFrm(parent),
      Grid1(new TMarkGrid(ClientPanel())),
      btnUp1(new QPushButton(QStringLiteral("上移(&U)"), ClientPanel())),
      btnDown1(new QPushButton(QStringLiteral("下移(&D)"), ClientPanel())),
      lblHint1(new QLabel(
          QStringLiteral("提示:双击空白处切换排序方式(升/降/无),单击上下移动键调整优先顺序"),
          ClientPanel())) {
  setObjectName(QStringLiteral("SortFrm"));
  setWindowTitle(QStringLiteral("排序"));
  OkBtn1->setText(QStringLiteral("确定(&Y)"));
  CancelBtn1->setText(QStringLiteral("取消(&Q)"));
  HelpBtn1->hide();
  Grid1->setObjectName(QStringLiteral("Grid1"));
  // With moving on, drags and Ctrl+Up or Ctrl+Down reach MoveRow.
  Grid1->SetRowMoving(true);
  btnUp1->setObjectName(QStringLiteral("btnUp1"));
  btnDown1->setObjectName(QStringLiteral("btnDown1"));
  // Neither move button becomes the dialog's default, so Enter does not press them.
  btnUp1->setAutoDefault(false);
  btnDown1->setAutoDefault(false);
  lblHint1->setObjectName(QStringLiteral("lblHint1"));
  lblHint1->setWordWrap(true);
  lblHint1->setEnabled(false);  // greyed

  TFormLayout form(ClientPanel());
  form.Wide(Grid1);
  form.Row(btnUp1).Then(btnDown1);
  form.Wide(lblHint1);
  resize(kSize);

  connect(Grid1, &TMarkGrid::RowDoubleClicked, this, &TSortFrm::CycleDirection);
  connect(Grid1, &TMarkGrid::RowKeyed, this, &TSortFrm::CycleDirection);
  connect(Grid1, &TMarkGrid::RowMoved, this, &TSortFrm::MoveRow);
  // The buttons are re-enabled as the current row changes.
  connect(Grid1, &QTableWidget::currentCellChanged, this, &TSortFrm::UpdateButtons);
  connect(btnUp1, &QPushButton::clicked, this, &TSortFrm::MoveUpClick);
  connect(btnDown1, &QPushButton::clicked, this, &TSortFrm::MoveDownClick);
  setTabOrder(Grid1, btnUp1);
  setTabOrder(btnUp1, btnDown1);
  UpdateButtons();
  Grid1->setFocus();
}

void TSortFrm::LoadFields(const TDataSet& dataSet, bool includeHidden) {
  rows_.LoadFields(dataSet, includeHidden);
  ShowRows();
}

void TSortFrm::SetSortString(const QString& text) {
  rows_.SetSortString(text);
  ShowRows();
}

void TSortFrm::CycleDirection(int row) {
  rows_.Cycle(row);
  ShowRows();
}

void TSortFrm::MoveRow(int from, int to) {
  // No-op and out-of-range moves are ignored, such as a drag back onto the same row or the Up
  // button on row 0.
  if (from == to || from < 0 || to < 0 || from >= rows_.Count() || to >= rows_.Count()) return;
  rows_.Move(from, to);
  ShowRows();
  // The moved row stays current, in the mark column, so repeated Up or Down clicks keep moving the
  // same field.
  Grid1->setCurrentCell(to, 1);
  UpdateButtons();
}

void TSortFrm::MoveUpClick() {
  const int row = Grid1->currentRow();
  // The move happens only when rows_ allows it, which is the same test that enables the button.
  if (rows_.CanMoveUp(row)) MoveRow(row, row - 1);
}

void TSortFrm::MoveDownClick() {
  const int row = Grid1->currentRow();
  if (rows_.CanMoveDown(row)) MoveRow(row, row + 1);
}

void TSortFrm::ShowRows() {
  QStringList captions;
  QStringList labels;
  for (int row = 0; row < rows_.Count(); ++row) {
    captions << rows_.Row(row).Caption;
    labels << rows_.Label(row);
  }
  // SetRows keeps the current row, so cycling a direction leaves the selection where it was.
  Grid1->SetRows(captions, labels);
  UpdateButtons();
}

void TSortFrm::UpdateButtons() {
  const int row = Grid1->currentRow();
  btnUp1->setEnabled(rows_.CanMoveUp(row));
  btnDown1->setEnabled(rows_.CanMoveDown(row));
}
