/*
 * Builds and runs the modal commodity editor. Execute creates the form, gives it the save handler
 * and the units already in use, fills the entries with ShowRecord and runs it. OkBtn1Click reads
 * the entries back with ReadRecord, passes them through RunSave to the handler and keeps the
 * result in saved_. Execute copies saved_ to the caller's record only when the form was accepted.
 * id_ carries the record's id from ShowRecord to ReadRecord, because no entry shows it.
 */
#include "ui/catalogue/CommodityEditFrm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "core/base/Command.h"
#include "core/base/Formats.h"
#include "core/lists/CatalogueLists.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/MoneyEdit.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/OwnerWindow.h"

namespace {

// setFixedSize uses this, so the window cannot be resized and every row must fit in 560 by 330.
const QSize kFormSize(560, 330);
// One width for the unit, price and discount fields, so their columns line up.
constexpr int kNumberWidth = 120;

}  // namespace

TCommodityEditFrm::TCommodityEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("CommodityEditFrm"));
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  setFixedSize(kFormSize);
  QWidget* panel = ClientPanel();
  // A maxLength of 0 sets no limit and keeps the control's default; the number fields pass 0.
  const auto newEdit = [panel](const char* name, TEditType type, int maxLength) {
    auto* edit = new TqdEdit(panel);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditType(type);
    // The form's Enter rule: on to the next field, and the last one saves.
    edit->SetTabOnEnter(false);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
  };
  edtCata1 = new TRecordEdit(panel);
  edtCata1->setObjectName(QStringLiteral("edtCata1"));
  // The category is not typed. It changes only through Button3's picker, which also fills the id
  // that ReadRecord reads.
  edtCata1->setReadOnly(true);
  edtCata1->SetTabOnEnter(false);
  Button3 = new QPushButton(QStringLiteral("..."), panel);
  Button3->setObjectName(QStringLiteral("Button3"));
  // With autoDefault off, the "..." button does not become the default button when it has focus,
  // so Enter does not open the picker.
  Button3->setAutoDefault(false);
  Button3->setFixedWidth(32);
  Button3->setToolTip(QStringLiteral("选择商品类别"));
  edtName1 = newEdit("edtName1", etFree, 50);
  edtUnitx1 = new TqdComboBox(panel);
  edtUnitx1->setObjectName(QStringLiteral("edtUnitx1"));
  edtUnitx1->SetEditable(true);
  // The limit goes on the combo's line edit, because that is where the typed unit lives.
  edtUnitx1->lineEdit()->setMaxLength(20);
  edtBarcode1 = newEdit("edtBarcode1", etFree, 50);
  edtInPrice1 = newEdit("edtInPrice1", etNumber, 0);
  edtInPrice1->SetMinDecimals(2);
  edtOutPrice1 = newEdit("edtOutPrice1", etNumber, 0);
  edtOutPrice1->SetMinDecimals(2);
  edtMindis1 = newEdit("edtMindis1", etNumber, 0);
  edtMindis1->SetMinDecimals(2);
  edtNotex1 = newEdit("edtNotex1", etFree, 50);

  TFormLayout form(panel);
  form.Row(QStringLiteral("商品类别"), edtCata1).Then(Button3);
  form.Row(QStringLiteral("商品名称"), edtName1);
  form.Row(QStringLiteral("计量单位"), edtUnitx1)
      .Width(kNumberWidth)
      .Then(QStringLiteral("条形码"), edtBarcode1);
  form.Row(QStringLiteral("进货单价"), edtInPrice1)
      .Width(kNumberWidth)
      .Then(QStringLiteral("零售单价"), edtOutPrice1)
      .Width(kNumberWidth);
  form.Row(QStringLiteral("最低折扣"), edtMindis1).Width(kNumberWidth);
  form.Row(QStringLiteral("备注"), edtNotex1);
  form.Stretch();

  // Each setTabOrder call links one pair, so Tab walks the list in order from the category through
  // the entries to the dialog's three buttons.
  QWidget* previous = edtCata1;
  for (QWidget* next : std::initializer_list<QWidget*>{Button3, edtName1, edtUnitx1, edtBarcode1,
                                                       edtInPrice1, edtOutPrice1, edtMindis1,
                                                       edtNotex1, OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });
  edtName1->setFocus();
}

bool TCommodityEditFrm::Execute(RCommodity& commodity, const TSaveHandler& onSave,
                                QWidget* parent) {
  TCommodityEditFrm form(parent);
  form.OnSave = onSave;
  // OfferUnits clears the list, so it runs before ShowRecord puts the record's unit into the edit
  // text.
  form.OfferUnits(TCommoditySet::UsedUnits());
  form.ShowRecord(commodity);
  if (form.exec() != QDialog::Accepted) return false;
  // saved_ holds the record after the handler, which takes it by reference, so anything the
  // handler wrote into it reaches the caller.
  commodity = form.Saved();
  return true;
}

void TCommodityEditFrm::OfferUnits(const QStringList& units) {
  edtUnitx1->clear();
  edtUnitx1->addItems(units);
}

void TCommodityEditFrm::ShowRecord(const RCommodity& commodity) {
  id_ = commodity.Id;
  // An id of 0 or below is a new record.
  setWindowTitle(commodity.Id > 0 ? QStringLiteral("修改") : QStringLiteral("添加"));
  edtCata1->SetCategory(commodity.CataId ? QVariant(*commodity.CataId) : QVariant(),
                        commodity.CataName);
  edtName1->setText(commodity.Name);
  // setEditText shows the stored unit even when the offered list does not contain it.
  edtUnitx1->setEditText(commodity.Unitx);
  edtBarcode1->setText(commodity.Barcode);
  ShowMoney(edtInPrice1, commodity.InPrice);
  ShowMoney(edtOutPrice1, commodity.OutPrice);
  // A stored 0 is a rate like any other; only no rate at all shows empty.
  edtMindis1->setText(commodity.Mindis ? FormatRate(*commodity.Mindis) : QString());
  edtNotex1->setText(commodity.Notex);
}

RCommodity TCommodityEditFrm::ReadRecord() const {
  RCommodity commodity;
  // id_ was set by ShowRecord, so a changed record keeps its id and a new one keeps 0.
  commodity.Id = id_;
  // No category, and the picker's "全部" and "未分类" (id -1), are stored empty.
  const int categoryId = edtCata1->HeldId().toInt();
  if (categoryId > 0) {
    commodity.CataId = categoryId;
    commodity.CataName = edtCata1->text();
  }
  commodity.Name = edtName1->text();
  commodity.Unitx = edtUnitx1->currentText();
  commodity.Barcode = edtBarcode1->text().trimmed();
  commodity.InPrice = ReadMoney(edtInPrice1);
  commodity.OutPrice = ReadMoney(edtOutPrice1);
  // An empty field leaves Mindis unset, while "0" stores 0. This mirrors ShowRecord.
  if (!edtMindis1->text().trimmed().isEmpty()) commodity.Mindis = edtMindis1->AsDouble();
  commodity.Notex = edtNotex1->text();
  return commodity;
}

bool TCommodityEditFrm::OkBtn1Click() {
  RCommodity commodity = ReadRecord();
  // Without a handler the entries are taken as read. When the handler refuses, false is returned
  // and saved_ keeps its earlier value.
  if (OnSave && !RunSave([&] { return OnSave(commodity); })) return false;
  saved_ = commodity;
  return true;
}

void TCommodityEditFrm::Button3Click() {
  edtCata1->PickCategory();
}

void InstallScreenCommodityEditor() {
  // Adapts Execute to the editor hook and parents it to the current owner window.
  InstallCommodityEditor([](RCommodity& commodity, const std::function<bool(RCommodity&)>& onSave) {
    return TCommodityEditFrm::Execute(commodity, onSave, OwnerWindow());
  });
}
