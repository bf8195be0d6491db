#pragma once

#include <functional>

#include "core/domain/Consume.h"
#include "core/domain/Member.h"
#include "core/lists/BillSettlement.h"
#include "ui/forms/BaseForm.h"

class QPushButton;
class TqdEdit;
class TqdLabel;

// The settlement window ("结算") of a bill: the card's balance before the bill, the amount due,
// what the card pays beside the cash paid, the change and the balance after. The cash starts at
// what the settings propose for the card's kind (a stored-value card pays from its balance, other
// cards in cash), focused and selected; Enter saves. A stored-value card that would pay more than
// it holds is asked about first, and so is a bill that leaves the card's points below zero. The
// window closes only when the bill was saved; a receipt is printed then as the settings say.
class TConsumePayFrm : public TaFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RConsume&)>;

  explicit TConsumePayFrm(QWidget* parent = nullptr);

  // The bill to settle on the member's card, whose balance before the bill is given. The cash
  // field shows the cash recorded with a stored bill, or the proposal for the card's kind.
  void ShowRecord(const RConsume& bill, const RMember& member, TMoney balanceBefore);
  // The settings the window proposes and prints by; read from the database when shown.
  TCounterSettings Settings;
  // The figures as entered; a cash text that is not an amount raises an error.
  TSettlement Settlement() const;
  // Shows the change and the balance after for the cash as typed.
  void edtPayCash1Change();
  // Saves the bill with its cash and change; true when it was saved.
  bool btnPayOk1Click();

  TSaveHandler OnSave;
  const RConsume& Saved() const { return bill_; }

  TqdLabel* txtPayBalance1;
  TqdLabel* txtPayConsume1;
  TqdLabel* txtPayCard1;
  TqdEdit* edtPayCash1;
  TqdLabel* txtPayChange1;
  TqdLabel* txtPayBalance2;
  QPushButton* btnPayOk1;
  QPushButton* btnPayCancel1;

 private:
  // Asks before a save that leaves the card without enough balance or points; false when the
  // operator declines.
  bool ConfirmCardFigures(const TSettlement& settlement, const RConsume& bill);
  void PrintAfterSave(const TSettlement& settlement);

  RConsume bill_;
  RMember member_;
  TMoney balance_;
};
