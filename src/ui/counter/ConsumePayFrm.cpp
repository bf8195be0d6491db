/*
 * Builds and drives the settlement window of one bill. ShowRecord keeps the bill, the member and
 * the balance before the bill, reads the counter settings and puts the proposed cash into the cash
 * field. Each change to that field works out the card's share, the change and the balance after
 * through Settlement. The OK button runs btnPayOk1Click: it asks about an overdrawn stored-value
 * card or points below zero, writes the cash and change onto a copy of the bill, hands that copy
 * to OnSave, keeps the stored copy and then prints as the settings say. The dialog is accepted
 * only when that call returns true.
 */
#include "ui/counter/ConsumePayFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/config/Company.h"
#include "core/lists/Receipt.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ReceiptPrinter.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kFormSize(470, 325);

// Blank or whitespace-only text counts as zero cash, so an empty field means the card pays. Other
// text is parsed, and an empty optional marks text that is not an amount.
std::optional<TMoney> CashOf(const QString& text) {
  if (text.trimmed().isEmpty()) return TMoney();
  return TMoney::Parse(text);
}

// A bold figure in the given colour, named after the member field it fills.
TqdLabel* Figure(QWidget* parent, const char* name, const char* colour) {
  auto* label = new TqdLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
  return label;
}

}  // namespace

TConsumePayFrm::TConsumePayFrm(QWidget* parent) : TaFrm(parent) {
  setObjectName(QStringLiteral("ConsumePayFrm"));
  setWindowTitle(QStringLiteral("结算"));
  setFixedSize(kFormSize);
  auto* outer = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("现金支付窗口"), this);
  title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold;"));
  title->setAlignment(Qt::AlignCenter);
  outer->addWidget(title);

  auto* panel = new QWidget(this);
  txtPayBalance1 = Figure(panel, "txtPayBalance1", "blue");
  txtPayConsume1 = Figure(panel, "txtPayConsume1", "red");
  txtPayCard1 = Figure(panel, "txtPayCard1", "blue");
  txtPayCard1->setMinimumWidth(90);
  edtPayCash1 = new TqdEdit(panel);
  edtPayCash1->SetMinDecimals(2);
  edtPayCash1->setObjectName(QStringLiteral("edtPayCash1"));
  edtPayCash1->SetEditType(etNumber);
  // Enter in the one field saves (the form's rule for its last field).
  edtPayCash1->SetTabOnEnter(false);
  txtPayChange1 = Figure(panel, "txtPayChange1", "green");
  txtPayBalance2 = Figure(panel, "txtPayBalance2", "blue");
  TFormLayout form(panel);
  form.Row(QStringLiteral("卡内金额:"), txtPayBalance1);
  form.Row(QStringLiteral("消费金额:"), txtPayConsume1);
  // What the card pays and what the cash pays, side by side.
  form.Row(QStringLiteral("卡内支付:"), txtPayCard1)
      .Then(QStringLiteral("现金支付:"), edtPayCash1)
      .Width(120);
  form.Row(QStringLiteral("找零:"), txtPayChange1);
  form.Row(QStringLiteral("卡内余额:"), txtPayBalance2);
  form.Stretch();
  outer->addWidget(panel, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnPayOk1 = new QPushButton(QStringLiteral("确定"), this);
  btnPayOk1->setObjectName(QStringLiteral("btnPayOk1"));
  btnPayCancel1 = new QPushButton(QStringLiteral("取消"), this);
  btnPayCancel1->setObjectName(QStringLiteral("btnPayCancel1"));
  for (QPushButton* button : {btnPayOk1, btnPayCancel1}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  outer->addLayout(buttons);
  SetDefaultButton(btnPayOk1);
  SetCancelButton(btnPayCancel1);

  // Each keystroke works out again the figures shown beside the cash.
  connect(edtPayCash1, &QLineEdit::textChanged, this,
          [this] { RunCommand([this] { edtPayCash1Change(); }); });
  // The dialog is accepted only when the save went through. A declined question or a failed save
  // leaves it open with the operator's input.
  connect(btnPayOk1, &QPushButton::clicked, this, [this] {
    RunCommand([this] {
      if (btnPayOk1Click()) accept();
    });
  });
  // Cancel closes without saving anything.
  connect(btnPayCancel1, &QPushButton::clicked, this, &QDialog::reject);
}

void TConsumePayFrm::ShowRecord(const RConsume& bill, const RMember& member, TMoney balanceBefore) {
  bill_ = bill;
  member_ = member;
  balance_ = balanceBefore;
  txtPayBalance1->SetAsString(balance_.ToString());
  txtPayConsume1->SetAsString(bill.Shldfund.value_or(TMoney()).ToString());
  // The settings are read again on every showing, so the proposal and the printing follow what is
  // stored now.
  Settings = TCounterSettings::Read();
  // Only the cash part of the proposal is used. The card's share is worked out later from whatever
  // the field holds.
  const TMoney cash = ProposedSettlement(bill, member, balanceBefore, Settings).Cash;
  // Nothing to pay in cash shows an empty field: Enter lets the card pay.
  edtPayCash1->setText(cash.IsZero() ? QString() : cash.ToString());
  // setText emits textChanged only when the text differs. An empty proposal on a field that is
  // already empty would otherwise leave the figures blank.
  edtPayCash1Change();
  // The operator confirms the amount with Enter or types over it.
  edtPayCash1->selectAll();
  edtPayCash1->setFocus();
}

// A bill without an amount due counts as zero due. The balance is the one given to ShowRecord, not
// one read again.
TSettlement TConsumePayFrm::Settlement() const {
  const std::optional<TMoney> cash = CashOf(edtPayCash1->text());
  if (!cash) throw EError(QStringLiteral("\"%1\" 不是有效的金额.").arg(edtPayCash1->text()));
  return {balance_, bill_.Shldfund.value_or(TMoney()), *cash};
}

void TConsumePayFrm::edtPayCash1Change() {
  // Text that is not an amount clears the derived figures instead of raising, because the operator
  // may be halfway through typing.
  if (!CashOf(edtPayCash1->text())) {
    txtPayCard1->clear();
    txtPayChange1->clear();
    txtPayBalance2->clear();
    return;
  }
  const TSettlement settlement = Settlement();
  txtPayCard1->SetAsString(settlement.CardPaid().ToString());
  txtPayChange1->SetAsString(settlement.Change().ToString());
  txtPayBalance2->SetAsString(settlement.BalanceAfter().ToString());
}

bool TConsumePayFrm::ConfirmCardFigures(const TSettlement& settlement, const RConsume& bill) {
  // An empty question means there is nothing to ask and counts as consent.
  const auto ask = [](const QString& question) {
    return question.isEmpty() || MessageBox().Show(TMsgKind::Confirmation, question,
                                                   TMsgButtons::OkCancel) == TMsgResult::Ok;
  };
  if (ExceedsStoredValue(member_, settlement) && !ask(ExceedsStoredValueQuestion())) return false;
  // For a bill that is stored already (id above 0), its stored points are passed along with its
  // new points; a new bill has none stored, so it passes 0.
  const qint64 storedPoints = bill.Id > 0 ? TConsumeSet::StoredPoints(bill.Id) : 0;
  return ask(ScoreBelowZeroQuestion(QStringLiteral("修改后"), member_.Score,
                                    ScoreAfterBill(member_.Score, storedPoints, bill.Point)));
}

bool TConsumePayFrm::btnPayOk1Click() {
  // Cash text that is not an amount raises here, before any question or save.
  const TSettlement settlement = Settlement();
  if (!ConfirmCardFigures(settlement, bill_)) {
    edtPayCash1->selectAll();
    edtPayCash1->setFocus();
    return false;
  }
  // Only the copy gets the cash and change, so bill_ still holds the bill as shown until the save
  // succeeds. OnSave takes the copy by reference and may change it.
  RConsume bill = bill_;
  bill.Payfund = settlement.Cash;
  bill.Retfund = settlement.Change();
  // Without a handler nothing is saved and the window stays open.
  if (!OnSave) return false;
  if (!RunSave([&] { return OnSave(bill); })) return false;
  bill_ = bill;
  // Printing comes after bill_ takes the saved copy, so the receipt shows the bill as stored.
  PrintAfterSave(settlement);
  return true;
}

// The bill is stored: a printing fault is told and the window still closes.
void TConsumePayFrm::PrintAfterSave(const TSettlement& settlement) {
  if (Settings.Printing == TReceiptPrinting::Never) return;
  try {
    if (Settings.Printing == TReceiptPrinting::Ask &&
        MessageBox().Show(TMsgKind::Confirmation, QStringLiteral("\r\n消费已保存, 打印小票吗?\t"),
                          TMsgButtons::YesNo) != TMsgResult::Yes)
      return;
    TReceiptPrinter::Print(
        MakeReceipt(bill_, member_, settlement, gCompany ? gCompany->CompanyName : QString()),
        this);
  } catch (const EAbort&) {
  } catch (const EError& error) {
    // An aborted print stays silent. Any other error is shown with its reason, and the function
    // returns normally so the save still counts.
    ShowInfo(QStringLiteral("消费已保存, 小票没有打印.\r\n原因: %1").arg(error.Message()));
  }
}
