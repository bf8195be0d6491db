/*
 * Builds the batch-update dialog: a combo of field labels, each carrying its field name as item
 * data, and a line edit for the new value, laid out in one titled section at a fixed size. Callers
 * fill the combo with AddItem, then read FieldName and Value once OK is accepted.
 */
#include "ui/grid/BatchUpdateFrm.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/controls/QdComboBox.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kSize(320, 190);

}  // namespace

TBatchUpdateFrm::TBatchUpdateFrm(QWidget* parent)
    : TADlgFrm(parent),
      cbbItem1(new TqdComboBox(ClientPanel())),
      edtValue1(new QLineEdit(ClientPanel())) {
  setObjectName(QStringLiteral("BatchUpdateFrm"));
  setWindowTitle(QStringLiteral("修改"));
  OkBtn1->setText(QStringLiteral("确定"));
  HelpBtn1->hide();
  cbbItem1->setObjectName(QStringLiteral("cbbItem1"));
  edtValue1->setObjectName(QStringLiteral("edtValue1"));
  edtValue1->clear();

  TFormLayout form(ClientPanel());
  TFormLayout group = form.Section(QStringLiteral("批量更新"), "GroupBox1");
  group.Row(QStringLiteral("项目"), cbbItem1);
  group.Row(QStringLiteral("值为"), edtValue1);
  form.Stretch();
  setFixedSize(kSize);
  setTabOrder(cbbItem1, edtValue1);
  cbbItem1->setFocus();
}

void TBatchUpdateFrm::AddItem(const QString& label, const QString& fieldName) {
  cbbItem1->addItem(label, fieldName);
  // Each addition clears the choice, so the list never starts with an entry chosen and OkBtn1Click
  // refuses OK until the operator picks one.
  cbbItem1->setCurrentIndex(-1);
}

QStringList TBatchUpdateFrm::Items() const {
  QStringList items;
  for (int i = 0; i < cbbItem1->count(); ++i) items << cbbItem1->itemText(i);
  return items;
}

int TBatchUpdateFrm::ItemIndex() const {
  return cbbItem1->currentIndex();
}

QString TBatchUpdateFrm::FieldName() const {
  // The field name is the item data stored by AddItem; the index check keeps an unchosen combo
  // from returning stale data.
  return ItemIndex() < 0 ? QString() : cbbItem1->currentData().toString();
}

QString TBatchUpdateFrm::Value() const {
  return edtValue1->text();
}

void TBatchUpdateFrm::SetValue(const QString& value) {
  edtValue1->setText(value);
}
