/*
 * Builds and runs the modal gift editor. Execute fills the form with ShowRecord, and OkBtn1Click
 * reads it back with ReadRecord and passes it to the save handler through RunSave. saved_ is
 * copied back to the caller's record only when the form was accepted. id_ keeps the gift's id
 * between ShowRecord and ReadRecord, because no field shows it.
 */
#include "ui/catalogue/GiftEditFrm.h"

#include <QApplication>
#include <QPushButton>

#include "core/base/Command.h"
#include "core/lists/CatalogueLists.h"
#include "ui/controls/QdEdit.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/OwnerWindow.h"

namespace {
const QSize kFormSize(480, 290);
constexpr int kNumberWidth = 120;
}  // namespace

TGiftEditFrm::TGiftEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("GiftEditFrm"));
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  // Fixed at 480 by 290, so the window cannot be resized.
  setFixedSize(kFormSize);
  QWidget* panel = ClientPanel();
  const auto newEdit = [panel](const char* name, TEditType type, int maxLength) {
    auto* edit = new TqdEdit(panel);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditType(type);
    // The form's Enter rule: on to the next field, and the last one saves.
    edit->SetTabOnEnter(false);
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
  };
  edtName1 = newEdit("edtName1", etFree, 50);
  edtCode1 = newEdit("edtCode1", etFree, 30);
  // Points take whole numbers only, while stock takes a decimal number.
  edtPoint1 = newEdit("edtPoint1", etInteger, 0);
  edtStock1 = newEdit("edtStock1", etNumber, 0);
  edtNotes1 = newEdit("edtNotes1", etFree, 50);

  TFormLayout form(panel);
  form.Row(QStringLiteral("礼品名称"), edtName1);
  form.Row(QStringLiteral("礼品编码"), edtCode1);
  form.Row(QStringLiteral("兑换积分"), edtPoint1).Width(kNumberWidth);
  form.Row(QStringLiteral("库存数量"), edtStock1).Width(kNumberWidth);
  form.Row(QStringLiteral("备注"), edtNotes1);
  form.Stretch();

  // Tab runs from the name down through the entries to the dialog's buttons, in this list's order.
  QWidget* previous = edtName1;
  for (QWidget* next : std::initializer_list<QWidget*>{edtCode1, edtPoint1, edtStock1, edtNotes1,
                                                       OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  edtName1->setFocus();
}

bool TGiftEditFrm::Execute(RGift& gift, const TSaveHandler& onSave, QWidget* parent) {
  // The form lives on the stack, so it is destroyed when Execute returns.
  TGiftEditFrm form(parent);
  form.OnSave = onSave;
  form.ShowRecord(gift);
  if (form.exec() != QDialog::Accepted) return false;
  gift = form.Saved();
  return true;
}

void TGiftEditFrm::ShowRecord(const RGift& gift) {
  id_ = gift.Id;
  // An id of 0 or below titles the form as a new gift.
  setWindowTitle(gift.Id > 0 ? QStringLiteral("修改") : QStringLiteral("添加"));
  edtName1->setText(gift.Name);
  edtCode1->setText(gift.Code);
  edtPoint1->SetAsInteger(gift.Point);
  edtStock1->SetAsDouble(gift.Stock);
  edtNotes1->setText(gift.Notex);
}

RGift TGiftEditFrm::ReadRecord() const {
  RGift gift;
  // The id comes from ShowRecord, so a new gift reads back with 0.
  gift.Id = id_;
  gift.Name = edtName1->text();
  // Only the code is trimmed; the name and notes are kept as typed.
  gift.Code = edtCode1->text().trimmed();
  gift.Point = edtPoint1->AsInteger();
  gift.Stock = edtStock1->AsDouble();
  gift.Notex = edtNotes1->text();
  return gift;
}

bool TGiftEditFrm::OkBtn1Click() {
  RGift gift = ReadRecord();
  // Without a handler the entries are taken as read. A refused save returns false and leaves
  // saved_ unchanged; a stored one keeps what the handler wrote into the gift.
  if (OnSave && !RunSave([&] { return OnSave(gift); })) return false;
  saved_ = gift;
  return true;
}

void InstallScreenGiftEditor() {
  // Adapts Execute to the gift editor hook and parents it to the current owner window.
  InstallGiftEditor([](RGift& gift, const std::function<bool(RGift&)>& onSave) {
    return TGiftEditFrm::Execute(gift, onSave, OwnerWindow());
  });
}
