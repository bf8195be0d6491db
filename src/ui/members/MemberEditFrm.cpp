/*
 * Builds the member editor. A card section sits beside a member-profile section, and the card
 * section holds one stacked page per card kind. ShowRecord fills the form from an RMember and
 * ReadRecord builds one back from it. OkBtn1Click reads the form and hands the record to OnSave
 * inside RunSave. It keeps the record as the saved result only when that save succeeds, and
 * Execute passes it back to the caller. The card kind picks both the visible page and which
 * password and amount fields are read.
 */
#include "ui/members/MemberEditFrm.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/MessageBox.h"
#include "core/grid/EditConversions.h"
#include "core/lists/Lists.h"
#include "core/lists/Rates.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/MoneyEdit.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdMemo.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/members/ValueComboBox.h"

namespace {

const QSize kFormSize(720, 560);
constexpr int kNotesHeight = 64;
constexpr int kGroupButtonWidth = 32;

// These values match edtCardtype1's SelectedValue and RMember::TypeId. They also match the order
// the pages are added, though the pages are switched by widget, not by index.
enum TCardKind { ckDiscount = 0, ckDeposit = 1, ckTimely = 2 };

// The password of a card kind whose two entries must agree. Both left empty keep the password
// the card has.
QString ReadPassword(const TqdEdit* password, const TqdEdit* again, const QString& stored) {
  // A mismatch is reported, and Abort() stops the read before any record is returned.
  if (password->text() != again->text()) {
    ShowInfo(QStringLiteral("两次输入的密码不一致!"));
    Abort();
  }
  // Example: with "1234" stored and both entries empty, the result is "1234"; with both entries
  // "99", it is "99".
  return password->text().isEmpty() ? stored : password->text();
}

// These two convert between the record's optional dates and the pickers' QVariant form, in which a
// null variant means no date.
QVariant DateOrNull(const std::optional<QDateTime>& date) {
  return date ? QVariant(*date) : QVariant();
}

std::optional<QDateTime> OptionalDate(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return value.toDateTime();
}

}  // namespace

TMemberEditFrm::TMemberEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("MemberEditFrm"));
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  setFixedSize(kFormSize);
  QWidget* panel = ClientPanel();
  auto* columns = new QHBoxLayout(panel);
  columns->setContentsMargins(12, 10, 12, 4);
  // Both sections get stretch 1, so they share the width equally.
  columns->addWidget(CreateCardSection(panel), 1);
  columns->addWidget(CreateMemberSection(panel), 1);
  // Must run after both sections exist, because it links widgets from each.
  SetTabOrder();
  // Changing the card kind swaps in that kind's page of fields.
  connect(edtCardtype1, &QComboBox::currentIndexChanged, this, [this] { edtCardtype1Change(); });
  connect(Button3, &QPushButton::clicked, this, [this] { RunCommand([this] { Button3Click(); }); });
  edtCardNo1->setFocus();
}

namespace {

TqdEdit* NewEdit(QWidget* parent, const char* name, TEditType type = etFree, int maxLength = 0) {
  auto* edit = new TqdEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->SetEditType(type);
  // The form's Enter rule: on to the next field, and the last one saves.
  edit->SetTabOnEnter(false);
  // A limit of 0 leaves the edit's default maximum length.
  if (maxLength > 0) edit->setMaxLength(maxLength);
  return edit;
}

TqdEdit* NewPassword(QWidget* parent, const char* name) {
  TqdEdit* edit = NewEdit(parent, name, etFree, kCardPasswordLength);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

// A combo box typed into like an edit: its list is empty and typing never adds to it.
TqdComboBox* NewTypedCombo(QWidget* parent, const char* name, int maxLength) {
  auto* combo = new TqdComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->SetEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->TabOnEnter = false;
  if (maxLength > 0) combo->lineEdit()->setMaxLength(maxLength);
  return combo;
}

TValueComboBox* NewValueCombo(QWidget* parent, const char* name) {
  auto* combo = new TValueComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->TabOnEnter = false;
  return combo;
}

// checkBox is true only for dates a member may lack: the expiry date and the birthday.
TqdDateTimePicker* NewDatePicker(QWidget* parent, const char* name, bool checkBox) {
  auto* picker = new TqdDateTimePicker(parent);
  picker->setObjectName(QLatin1String(name));
  picker->SetShowCheckbox(checkBox);
  return picker;
}

QGroupBox* NewSection(const QString& title, const char* name, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

}  // namespace

QWidget* TMemberEditFrm::CreateCardSection(QWidget* panel) {
  QGroupBox* box = NewSection(QStringLiteral("会员卡"), "grpCard1", panel);
  edtCardNo1 = NewEdit(box, "edtCardNo1", etFree, 50);
  edtName1 = NewEdit(box, "edtName1", etFree, 30);
  edtValidIf1 = NewValueCombo(box, "edtValidIf1");
  edtValidIf1->FillValidity();
  edtCardtype1 = NewValueCombo(box, "edtCardtype1");
  edtCardtype1->FillCardKinds();
  pnlCardtype1 = new QStackedWidget(box);
  pnlCardtype1->setObjectName(QStringLiteral("pnlCardtype1"));
  // pnlCardtype1 must exist first, because the pages are created as its children.
  CreateCardKindPanels();
  edtAppdate1 = NewDatePicker(box, "edtAppdate1", false);
  edtInvalidate1 = NewDatePicker(box, "edtInvalidate1", true);
  edtInitPoint1 = NewEdit(box, "edtInitPoint1", etInteger);
  edtGrade1 = NewTypedCombo(box, "edtGrade1", 30);
  edtDiscount1 = NewTypedCombo(box, "edtDiscount1", 20);
  edtHandman1 = NewEdit(box, "edtHandman1", etFree, 30);
  edtRemarks1 = NewEdit(box, "edtRemarks1", etFree, 50);

  TFormLayout form(box, TFormLayout::kSectionMargins);
  form.Row(QStringLiteral("会员卡号"), edtCardNo1);
  form.Row(QStringLiteral("会员姓名"), edtName1);
  form.Row(QStringLiteral("会员状态"), edtValidIf1);
  form.Row(QStringLiteral("会卡类型"), edtCardtype1);
  form.Wide(pnlCardtype1);
  form.Row(QStringLiteral("办卡日期"), edtAppdate1);
  form.Row(QStringLiteral("到期时间"), edtInvalidate1);
  form.Row(QStringLiteral("初始积分"), edtInitPoint1);
  form.Row(QStringLiteral("会卡级别"), edtGrade1);
  form.Row(QStringLiteral("折率"), edtDiscount1);
  form.Row(QStringLiteral("经办人"), edtHandman1);
  form.Row(QStringLiteral("附注"), edtRemarks1);
  form.Stretch();
  return box;
}

void TMemberEditFrm::CreateCardKindPanels() {
  // Each kind has its page; the discount card's stays empty.
  pnlDiscount1 = new QWidget(pnlCardtype1);
  pnlDiscount1->setObjectName(QStringLiteral("pnlDiscount1"));
  pnlDeposit1 = new QWidget(pnlCardtype1);
  pnlDeposit1->setObjectName(QStringLiteral("pnlDeposit1"));
  pnlTimely1 = new QWidget(pnlCardtype1);
  pnlTimely1->setObjectName(QStringLiteral("pnlTimely1"));
  pnlCardtype1->addWidget(pnlDiscount1);
  pnlCardtype1->addWidget(pnlDeposit1);
  pnlCardtype1->addWidget(pnlTimely1);

  // The deposit and timely pages each have their own password pair and amount. ReadRecord reads
  // only the set for the current kind.
  edtPasswd3 = NewPassword(pnlDeposit1, "edtPasswd3");
  edtPasswd4 = NewPassword(pnlDeposit1, "edtPasswd4");
  edtInitFund1 = NewEdit(pnlDeposit1, "edtInitFund1", etNumber);
  edtInitFund1->SetMinDecimals(2);
  TFormLayout deposit(pnlDeposit1, QMargins());
  deposit.Row(QStringLiteral("密码"), edtPasswd3);
  deposit.Row(QStringLiteral("确认密码"), edtPasswd4);
  deposit.Row(QStringLiteral("开户金额"), edtInitFund1);

  edtPasswd1 = NewPassword(pnlTimely1, "edtPasswd1");
  edtPasswd2 = NewPassword(pnlTimely1, "edtPasswd2");
  edtTimeFund1 = NewEdit(pnlTimely1, "edtTimeFund1", etNumber);
  edtTimeFund1->SetMinDecimals(2);
  TFormLayout timely(pnlTimely1, QMargins());
  timely.Row(QStringLiteral("密码"), edtPasswd1);
  timely.Row(QStringLiteral("确认密码"), edtPasswd2);
  timely.Row(QStringLiteral("计次金额"), edtTimeFund1);
}

QWidget* TMemberEditFrm::CreateMemberSection(QWidget* panel) {
  QGroupBox* box = NewSection(QStringLiteral("会员资料"), "grpMember1", panel);
  // The group is picked, never typed.
  edtCata1 = new TRecordEdit(box);
  edtCata1->setObjectName(QStringLiteral("edtCata1"));
  edtCata1->setReadOnly(true);
  edtCata1->SetTabOnEnter(false);
  Button3 = new QPushButton(QStringLiteral("..."), box);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setAutoDefault(false);
  Button3->setFixedWidth(kGroupButtonWidth);
  Button3->setToolTip(QStringLiteral("选择会员分组"));
  edtSex1 = NewTypedCombo(box, "edtSex1", 6);
  edtMobile1 = NewEdit(box, "edtMobile1", etFree, 50);
  edtBirthdate1 = NewDatePicker(box, "edtBirthdate1", true);
  edtIdCode1 = NewEdit(box, "edtIdCode1", etFree, 50);
  edtFolk1 = NewTypedCombo(box, "edtFolk1", 30);
  edtTel1 = NewEdit(box, "edtTel1", etFree, 50);
  edtCompany1 = NewEdit(box, "edtCompany1", etFree, 50);
  edtDuty1 = NewTypedCombo(box, "edtDuty1", 30);
  edtAddress1 = NewEdit(box, "edtAddress1", etFree, 50);
  edtEmail1 = NewEdit(box, "edtEmail1", etFree, 50);
  edtNotes1 = new TqdMemo(box);
  edtNotes1->setObjectName(QStringLiteral("edtNotes1"));
  edtNotes1->setFixedHeight(kNotesHeight);

  TFormLayout form(box, TFormLayout::kSectionMargins);
  // Then(Button3) places the picker button on the same row as the group.
  form.Row(QStringLiteral("分组"), edtCata1).Then(Button3);
  form.Row(QStringLiteral("性别"), edtSex1);
  form.Row(QStringLiteral("手机"), edtMobile1);
  form.Row(QStringLiteral("生日"), edtBirthdate1);
  form.Row(QStringLiteral("身份证号"), edtIdCode1);
  form.Row(QStringLiteral("民族"), edtFolk1);
  form.Row(QStringLiteral("电话"), edtTel1);
  form.Row(QStringLiteral("工作单位"), edtCompany1);
  form.Row(QStringLiteral("职务"), edtDuty1);
  form.Row(QStringLiteral("联系地址"), edtAddress1);
  form.Row(QStringLiteral("电子邮箱"), edtEmail1);
  form.Row(QStringLiteral("备注"), edtNotes1);
  form.Stretch();
  return box;
}

void TMemberEditFrm::SetTabOrder() {
  // The order follows the screen: the card section top to bottom, including the fields of both
  // kind pages, then the member section, then the dialog buttons.
  const QList<QWidget*> order = {
      edtCardNo1,    edtName1,    edtValidIf1,  edtCardtype1,  edtPasswd3,  edtPasswd4,
      edtInitFund1,  edtPasswd1,  edtPasswd2,   edtTimeFund1,  edtAppdate1, edtInvalidate1,
      edtInitPoint1, edtGrade1,   edtDiscount1, edtHandman1,   edtRemarks1, edtCata1,
      Button3,       edtSex1,     edtMobile1,   edtBirthdate1, edtIdCode1,  edtFolk1,
      edtTel1,       edtCompany1, edtDuty1,     edtAddress1,   edtEmail1,   edtNotes1,
      OkBtn1,        CancelBtn1,  HelpBtn1};
  // Each step links one widget to the next, so the list's order becomes the Tab order.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

bool TMemberEditFrm::Execute(RMember& member, const TSaveHandler& onSave, QWidget* parent) {
  TMemberEditFrm form(parent);
  // OnSave is set before the dialog runs and is used by OkBtn1Click. Without one, OK accepts
  // without saving.
  form.OnSave = onSave;
  form.ShowRecord(member);
  if (form.exec() != QDialog::Accepted) return false;
  // member is overwritten only on acceptance, with the record OkBtn1Click kept; on Cancel it is
  // left as passed in.
  member = form.Saved();
  return true;
}

void TMemberEditFrm::ShowRecord(const RMember& member) {
  // A MemberId above 0 marks a stored member; 0 or less is a new one.
  setWindowTitle(member.MemberId > 0 ? member.Name : QStringLiteral("新增会员"));
  memberId_ = member.MemberId;
  cardId_ = member.CardId;
  typeId_ = member.TypeId;
  typeName_ = member.TypeName;
  edtCardNo1->setText(member.CardNo);
  edtName1->setText(member.Name);
  // True maps to value 1 and false to 0, the mapping ReadRecord reverses with != 0.
  edtValidIf1->SelectValue(member.ValidIf ? 1 : 0);
  edtCardtype1->SelectValue(member.TypeId);
  // Called directly, so the page matches the kind even if SelectValue caused no index change.
  edtCardtype1Change();
  // A saved card keeps its kind.
  edtCardtype1->setEnabled(member.MemberId <= 0);
  edtAppdate1->SetAsDate(DateOrNull(member.Appdate));
  edtInvalidate1->SetAsDate(DateOrNull(member.Invalidate));
  // A missing InitPoint is shown as 0.
  edtInitPoint1->SetAsInteger(member.InitPoint.value_or(0));
  edtGrade1->setEditText(member.Grade);
  // FormatRate turns the stored rate into text; ReadRecord parses it back through CheckDiscount.
  edtDiscount1->setEditText(FormatRate(member.Discount));
  edtRemarks1->setText(member.Remarks);
  edtHandman1->setText(member.Handman);
  // An absent CataId gives a null held id. ReadRecord reads that as 0, so no group is stored.
  edtCata1->SetCategory(member.CataId ? QVariant(*member.CataId) : QVariant(), member.CataName);
  edtSex1->setEditText(member.Sex);
  edtMobile1->setText(member.Mobile);
  edtBirthdate1->SetAsDate(DateOrNull(member.Birthdate));
  edtIdCode1->setText(member.IdCode);
  edtFolk1->setEditText(member.Folk);
  edtCompany1->setText(member.Company);
  edtDuty1->setEditText(member.Duty);
  edtAddress1->setText(member.Address);
  edtTel1->setText(member.Tel);
  edtEmail1->setText(member.Email);
  edtNotes1->SetText(member.Notes);
  // The stored password is never shown: the entries are for a new one.
  passWd_ = member.PassWd;
  // The placeholder appears only when the card already has a password.
  const QString hint = passWd_.isEmpty() ? QString() : QStringLiteral("已设置, 不修改请留空");
  for (TqdEdit* password : {edtPasswd1, edtPasswd2, edtPasswd3, edtPasswd4}) {
    password->clear();
    password->setPlaceholderText(hint);
  }
  // Absent amounts are shown as a default TMoney.
  ShowMoney(edtInitFund1, member.InitFund.value_or(TMoney()));
  ShowMoney(edtTimeFund1, member.TimeFund.value_or(TMoney()));
}

RMember TMemberEditFrm::ReadRecord() const {
  RMember member;
  member.MemberId = memberId_;
  member.CardId = cardId_;
  // Blanks around a card number are never part of it: the search by the whole number would miss.
  member.CardNo = edtCardNo1->text().trimmed();
  member.Name = edtName1->text();
  member.ValidIf = edtValidIf1->SelectedValue() != 0;
  const bool newCard = memberId_ <= 0;
  // For a saved card, the kind comes from the values ShowRecord kept, not from the disabled combo
  // box.
  member.TypeId = newCard ? edtCardtype1->SelectedValue() : typeId_;
  member.TypeName = newCard ? edtCardtype1->currentText() : typeName_;
  member.Appdate = OptionalDate(edtAppdate1->AsDate());
  member.Invalidate = OptionalDate(edtInvalidate1->AsDate());
  member.InitPoint = edtInitPoint1->AsInteger();
  member.Grade = edtGrade1->currentText();
  member.Discount = CheckDiscount(edtDiscount1->currentText());
  member.Remarks = edtRemarks1->text();
  member.Handman = edtHandman1->text();
  // No group, and the picker's "全部" and "未分类" (id -1), are stored empty.
  const int groupId = edtCata1->HeldId().toInt();
  // Example: group id 7 stores 7 and the name shown; 0 or -1 leave CataId and CataName at
  // RMember's defaults.
  if (groupId > 0) {
    member.CataId = groupId;
    member.CataName = edtCata1->text();
  }
  member.Sex = edtSex1->currentText();
  member.Mobile = edtMobile1->text();
  member.Birthdate = OptionalDate(edtBirthdate1->AsDate());
  member.IdCode = edtIdCode1->text();
  member.Folk = edtFolk1->currentText();
  member.Company = edtCompany1->text();
  member.Duty = edtDuty1->currentText();
  member.Address = edtAddress1->text();
  member.Tel = edtTel1->text();
  member.Email = edtEmail1->text();
  member.Notes = edtNotes1->Text();
  // The page read is chosen by TypeId, so for a saved card the stored kind decides which password
  // pair counts.
  switch (member.TypeId) {
    case ckDeposit:
      member.PassWd = ReadPassword(edtPasswd3, edtPasswd4, passWd_);
      member.InitFund = ReadMoney(edtInitFund1);
      // The other kind's amount is set to a default TMoney.
      member.TimeFund = TMoney();
      break;
    case ckTimely:
      member.PassWd = ReadPassword(edtPasswd1, edtPasswd2, passWd_);
      member.InitFund = TMoney();
      member.TimeFund = ReadMoney(edtTimeFund1);
      break;
    default:
      // A discount card has neither password nor amounts, whatever it had before.
      break;
  }
  return member;
}

bool TMemberEditFrm::OkBtn1Click() {
  RMember member = ReadRecord();
  // When OnSave fails, the false result keeps the dialog open and saved_ keeps its previous value.
  if (OnSave && !RunSave([&] { return OnSave(member); })) return false;
  // saved_ is what Saved() hands back to Execute.
  saved_ = member;
  return true;
}

void TMemberEditFrm::Button3Click() {
  edtCata1->PickCategory();
}

void TMemberEditFrm::edtCardtype1Change() {
  switch (edtCardtype1->SelectedValue()) {
    case ckDeposit:
      pnlCardtype1->setCurrentWidget(pnlDeposit1);
      break;
    case ckTimely:
      pnlCardtype1->setCurrentWidget(pnlTimely1);
      break;
    // Any other value, ckDiscount included, shows the empty discount page.
    default:
      pnlCardtype1->setCurrentWidget(pnlDiscount1);
  }
}

void InstallScreenMemberEditor() {
  // Forwards to Execute with the owner window as parent; the result tells the caller whether the
  // member was saved.
  InstallMemberEditor([](RMember& member, const std::function<bool(RMember&)>& onSave) {
    return TMemberEditFrm::Execute(member, onSave, OwnerWindow());
  });
}
