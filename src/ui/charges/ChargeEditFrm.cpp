/*
 * Edits one top-up in a fixed-size dialog. Entries sit on the left and the figures of the chosen
 * card on the right. Enter in the card edit reaches FindTypedCard through the event filter: it
 * looks up that exact card number, or opens the member picker on the text. Both that path and the
 * "..." button end in ShowHeldCard, which refuses a lost card, reloads the stored card and shows
 * its figures. Typing over the number releases the held card. OkBtn1Click checks the card, may ask
 * about its kind, reads the record and passes it to OnSave. Execute copies the saved record back
 * only on acceptance.
 */
#include "ui/charges/ChargeEditFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "core/domain/CardLoss.h"
#include "core/lists/CardLists.h"
#include "core/lists/Lists.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/FieldBehaviour.h"
#include "ui/controls/MoneyEdit.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kFormSize(594, 400);
constexpr int kNumberWidth = 120;

// The colour name goes into a style sheet, and a null colour keeps the default.
TqdLabel* FigureLabel(const char* name, const char* colour, QWidget* parent) {
  auto* label = new TqdLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setMinimumWidth(130);
  if (colour) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  return label;
}

// The card of the top-up as a held member, so that its figures travel with it.
RMember CardOf(const RCharge& charge) {
  // Used when the stored card cannot be loaded. Fields the top-up does not carry stay as NewMember
  // sets them.
  RMember member = NewMember();
  member.CardId = charge.CardId;
  member.MemberId = charge.CardId;  // a member and its card share one key
  member.CardNo = charge.CardNo;
  member.TypeName = charge.Cardtype;
  member.Name = charge.MemberName;
  member.Balance = charge.Balance;
  member.Consume = charge.Consume;
  member.Appdate = charge.Appdate;
  return member;
}

}  // namespace

TChargeEditFrm::TChargeEditFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ChargeEditFrm"));
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  setWindowTitle(QStringLiteral("会员充值"));
  setFixedSize(kFormSize);
  auto* columns = new QHBoxLayout(ClientPanel());
  columns->setContentsMargins(0, 0, 12, 0);
  columns->addWidget(CreateEntries(ClientPanel()), 3);
  columns->addWidget(CreateCardFigures(ClientPanel()), 2);

  // Chains the tab order: card edit, "...", the amounts, date, handler, notes, then the base
  // dialog's buttons.
  QWidget* previous = edtCardCode1;
  setTabOrder(edtCardCode1, btnCard1);
  for (QWidget* next :
       std::initializer_list<QWidget*>{edtCharfund1, edtSongfund1, edtChardate1, edtHandman1,
                                       edtNotes1, OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  connect(btnCard1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnCard1Click(); }); });
  // textEdited fires only on the operator's typing, not on setText. So SetMemberData filling the
  // number does not release the card it just set.
  connect(edtCardCode1, &QLineEdit::textEdited, this,
          [this] { RunCommand([this] { CardTextEdited(); }); });
}

QWidget* TChargeEditFrm::CreateEntries(QWidget* parent) {
  auto* panel = new QWidget(parent);
  const auto newEdit = [panel](const char* name, TEditType type, int maxLength) {
    auto* edit = new TqdEdit(panel);
    edit->setObjectName(QLatin1String(name));
    edit->SetEditType(type);
    // The form's Enter rule: on to the next field, and the last one saves.
    edit->SetTabOnEnter(false);
    // A maxLength of 0 leaves the edit's own limit.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
  };
  edtCardCode1 = new TRecordEdit(panel);
  edtCardCode1->setObjectName(QStringLiteral("edtCardCode1"));
  edtCardCode1->setPlaceholderText(QStringLiteral("输入卡号后按回车"));
  edtCardCode1->SetTabOnEnter(false);
  edtCardCode1->setMaxLength(50);
  // Filtered so Enter here finds a card instead of moving to the next field.
  edtCardCode1->installEventFilter(this);
  btnCard1 = new QPushButton(QStringLiteral("..."), panel);
  btnCard1->setObjectName(QStringLiteral("btnCard1"));
  btnCard1->setAutoDefault(false);
  btnCard1->setFixedWidth(32);
  btnCard1->setToolTip(QStringLiteral("选择会卡"));
  edtCharfund1 = newEdit("edtCharfund1", etNumber, 0);
  edtCharfund1->SetMinDecimals(2);
  edtSongfund1 = newEdit("edtSongfund1", etNumber, 0);
  edtSongfund1->SetMinDecimals(2);
  edtChardate1 = new TqdDateTimePicker(panel);
  edtChardate1->setObjectName(QStringLiteral("edtChardate1"));
  edtHandman1 = newEdit("edtHandman1", etFree, 30);
  edtNotes1 = newEdit("edtNotes1", etFree, 50);

  TFormLayout form(panel);
  form.Row(QStringLiteral("会员卡号"), edtCardCode1).Then(btnCard1);
  form.Row(QStringLiteral("实付金额"), edtCharfund1).Width(kNumberWidth);
  form.Row(QStringLiteral("赠送金额"), edtSongfund1).Width(kNumberWidth);
  form.Row(QStringLiteral("充值日期"), edtChardate1).Width(kNumberWidth);
  form.Row(QStringLiteral("办理人"), edtHandman1);
  form.Row(QStringLiteral("备注"), edtNotes1);
  form.Stretch();
  return panel;
}

QWidget* TChargeEditFrm::CreateCardFigures(QWidget* parent) {
  auto* panel = new QWidget(parent);
  txtCardCode1 = FigureLabel("txtCardCode1", "red", panel);
  txtCardtype1 = FigureLabel("txtCardtype1", nullptr, panel);
  txtMemberName1 = FigureLabel("txtMemberName1", "red", panel);
  // A name may have 30 characters, more than the column holds: it goes on in a second line.
  txtMemberName1->setWordWrap(true);
  txtBalance1 = FigureLabel("txtBalance1", "blue", panel);
  txtConsume1 = FigureLabel("txtConsume1", "blue", panel);
  txtAppdate1 = FigureLabel("txtAppdate1", nullptr, panel);
  TFormLayout form(panel, {0, 16, 0, 12});
  TFormLayout card = form.Section(QStringLiteral("会员信息"), "grpCard1");
  card.Row(QStringLiteral("会员卡号:"), txtCardCode1);
  card.Row(QStringLiteral("会卡类型:"), txtCardtype1);
  card.Row(QStringLiteral("会员姓名:"), txtMemberName1);
  card.Row(QStringLiteral("卡内余额:"), txtBalance1);
  card.Row(QStringLiteral("累计消费:"), txtConsume1);
  card.Row(QStringLiteral("办理日期:"), txtAppdate1);
  form.Stretch();
  return panel;
}

// OnSave takes the record by reference, so whatever it changes on storing reaches the caller
// through Saved. The caller's record is overwritten only when the dialog is accepted.
bool TChargeEditFrm::Execute(RCharge& charge, const TSaveHandler& onSave, QWidget* parent) {
  TChargeEditFrm form(parent);
  form.OnSave = onSave;
  form.ShowRecord(charge);
  if (form.exec() != QDialog::Accepted) return false;
  charge = form.Saved();
  return true;
}

void TChargeEditFrm::ShowRecord(const RCharge& charge) {
  id_ = charge.Id;
  // The stored card tells its kind; the record carries only its number and figures.
  RMember stored;
  // There are three cases. A loadable card is held as stored. A positive card id that will not
  // load is held from the top-up's own figures. No card clears the edit.
  if (charge.CardId > 0 && TMemberSet::LoadById(charge.CardId, stored))
    edtCardCode1->SetMemberData(stored);
  else if (charge.CardId > 0)
    edtCardCode1->SetMemberData(CardOf(charge));
  else
    edtCardCode1->Clear();
  ShowMoney(edtCharfund1, charge.Charfund);
  ShowMoney(edtSongfund1, charge.Songfund);
  edtChardate1->SetAsDate(charge.Chardate);
  edtHandman1->setText(charge.Handman);
  edtNotes1->setText(charge.Notes);
  // The right-hand figures come from the top-up itself here, not from the stored card.
  ShowCard(charge);
  // A card handed in leaves the operator at the amount; otherwise the card comes first.
  if (charge.CardId > 0)
    edtCharfund1->setFocus();
  else
    edtCardCode1->setFocus();
}

void TChargeEditFrm::ShowCard(const RCharge& charge) {
  txtCardCode1->SetAsString(charge.CardNo);
  txtCardtype1->SetAsString(charge.Cardtype);
  txtMemberName1->SetAsString(charge.MemberName);
  txtBalance1->SetAsString(charge.Balance.ToString());
  txtConsume1->SetAsString(charge.Consume.ToString());
  // A top-up without an application date shows an empty value.
  txtAppdate1->SetAsDateTime(charge.Appdate ? QVariant(*charge.Appdate) : QVariant());
}

void TChargeEditFrm::btnCard1Click() {
  PickCard(QString());
}

void TChargeEditFrm::FindTypedCard() {
  const QString typed = edtCardCode1->text().trimmed();
  const bool held = !VarIsNull(edtCardCode1->HeldId());
  // A held card whose number still matches the trimmed text needs no lookup; the operator moves on
  // to the amount.
  if (held && typed == edtCardCode1->GetMember().CardNo) {
    edtCharfund1->setFocus();
    return;
  }
  const int cardId = TMemberSet::CardIdOfNumber(typed);
  // No card has exactly this number, so the text becomes the picker's search keyword.
  if (cardId <= 0) {
    PickCard(typed);
    return;
  }
  RMember card;
  if (TMemberSet::LoadById(cardId, card)) edtCardCode1->SetMemberData(card);
  ShowHeldCard();
}

void TChargeEditFrm::PickCard(const QString& keyword) {
  // Whether or not a card was picked, ShowHeldCard runs. After a cancel, any card held before
  // stays held.
  edtCardCode1->PickMember(keyword);
  ShowHeldCard();
}

void TChargeEditFrm::ShowHeldCard() {
  // With no card, the figures are blanked and the text selected so the operator can type over it.
  if (VarIsNull(edtCardCode1->HeldId())) {
    ShowCard(RCharge());
    edtCardCode1->selectAll();
    edtCardCode1->setFocus();
    return;
  }
  // A lost card is refused at once: nothing may be paid onto it.
  const QString refusal = TCardLoss::UseRefusal(VarToInt(edtCardCode1->HeldId()));
  if (!refusal.isEmpty()) {
    // Clear drops the text as well, so the refused number cannot be confirmed with Enter.
    edtCardCode1->Clear();
    ShowCard(RCharge());
    ShowInfo(refusal);
    edtCardCode1->setFocus();
    return;
  }
  // The figures come from the stored card, whether it was just picked or held before.
  RMember card = edtCardCode1->GetMember();
  RMember stored;
  // If the stored card will not load, the held copy's figures are shown instead.
  if (TMemberSet::LoadById(card.MemberId, stored)) {
    edtCardCode1->SetMemberData(stored);
    card = stored;
  }
  // NewCharge(card) builds a top-up only to carry the card's figures to ShowCard.
  ShowCard(NewCharge(card));
  edtCharfund1->setFocus();
}

// Typing over the chosen card drops it: the top-up goes to no card until one is found again.
void TChargeEditFrm::CardTextEdited() {
  // Trailing spaces do not count. For example, with A100 held, typing A100 followed by a space
  // keeps the card.
  if (VarIsNull(edtCardCode1->HeldId()) ||
      edtCardCode1->text().trimmed() == edtCardCode1->GetMember().CardNo)
    return;
  edtCardCode1->Release();
  ShowCard(RCharge());
}

bool TChargeEditFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtCardCode1 && event->type() == QEvent::KeyPress &&
      IsEnterKey(static_cast<QKeyEvent*>(event))) {
    // Consumed, so the edit's own Enter handling does not run as well.
    RunCommand([this] { FindTypedCard(); });
    return true;
  }
  return TADlgFrm::eventFilter(watched, event);
}

RCharge TChargeEditFrm::ReadRecord() const {
  // Card figures come from the held member, and a new top-up keeps id_ 0.
  RCharge charge = NewCharge(edtCardCode1->GetMember());
  charge.Id = id_;
  charge.CardId = VarToInt(edtCardCode1->HeldId());
  charge.Chardate = VarToDateTime(edtChardate1->AsDate());
  charge.Handman = edtHandman1->text();
  charge.Charfund = ReadMoney(edtCharfund1);
  charge.Songfund = ReadMoney(edtSongfund1);
  charge.Notes = edtNotes1->text();
  return charge;
}

bool TChargeEditFrm::OkBtn1Click() {
  // The card check comes first, so no question is asked and nothing is read without a card.
  if (VarIsNull(edtCardCode1->HeldId())) {
    MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n必须选择会卡.\t\t"), TMsgButtons::Ok);
    edtCardCode1->setFocus();
    return false;
  }
  // A card that holds no money is most often the wrong card.
  const QString kindQuestion = ChargeCardKindQuestion(edtCardCode1->GetMember());
  if (!kindQuestion.isEmpty() && MessageBox().Show(TMsgKind::Confirmation, kindQuestion,
                                                   TMsgButtons::OkCancel) != TMsgResult::Ok) {
    edtCardCode1->selectAll();
    edtCardCode1->setFocus();
    return false;
  }
  RCharge charge = ReadRecord();
  // Without OnSave nothing is stored and the dialog still accepts. saved_ is set only after a save
  // that succeeded.
  if (OnSave && !RunSave([&] { return OnSave(charge); })) return false;
  saved_ = charge;
  return true;
}
