/*
 * The column-visibility dialog. LoadColumns keeps a pointer to the caller's items and shows each
 * one with a "√" mark when visible. Clicks, Space and Enter toggle marks in the grid only, and the
 * items are untouched until OK copies each row's mark into the Visible flag of the item at the
 * same index.
 */
#include "ui/grid/XVisibleFrm.h"

#include <QPushButton>

#include "ui/forms/FormLayout.h"
#include "ui/grid/MarkGrid.h"

namespace {

const QString kMark = QStringLiteral("√");
const QSize kSize(300, 360);

}  // namespace

TxVisibleFrm::TxVisibleFrm(QWidget* parent)
    : TADlgFrm(parent), Grid1(new TMarkGrid(ClientPanel())) {
  setObjectName(QStringLiteral("xVisibleFrm"));
  setWindowTitle(QStringLiteral("列选择"));
  OkBtn1->setText(QStringLiteral("确定(&Y)"));
  CancelBtn1->setText(QStringLiteral("取消(&Q)"));
  HelpBtn1->hide();
  Grid1->setObjectName(QStringLiteral("Grid1"));
  Grid1->setToolTip(QStringLiteral("双击可改变当前值"));
  TFormLayout form(ClientPanel());
  form.Wide(Grid1);
  resize(kSize);
  connect(Grid1, &TMarkGrid::RowClicked, this, &TxVisibleFrm::ToggleMark);
  connect(Grid1, &TMarkGrid::RowKeyed, this, &TxVisibleFrm::ToggleMark);
  Grid1->setFocus();
}

void TxVisibleFrm::LoadColumns(RColItems& items) {
  items_ = &items;
  QStringList captions;
  QStringList marks;
  for (const RColItem& item : items) {
    captions << item.Caption;
    marks << (item.Visible ? kMark : QString());
  }
  Grid1->SetRows(captions, marks);
}

void TxVisibleFrm::ToggleMark(int row) {
  // A row without a mark item, such as -1, is ignored.
  if (QTableWidgetItem* mark = Grid1->item(row, 1))
    mark->setText(mark->text() == kMark ? QString() : kMark);
}

bool TxVisibleFrm::OkBtn1Click() {
  // OK without loaded items closes with nothing to write.
  if (!items_) return true;
  // Row i is written to item i, up to the shorter of the item list and the grid.
  for (int row = 0; row < items_->size() && row < Grid1->rowCount(); ++row)
    (*items_)[row].Visible = Grid1->Mark(row) == kMark;
  return true;
}
