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
// the cash paid, the change and the balance after. It opens with the cash field focused and its
// amount selected; Enter saves. A stored-value card that would pay more than it holds is asked
// about first. The window closes only when the bill was saved.
class TConsumePayFrm : public TaFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RConsume&)>;

  explicit TConsumePayFrm(QWidget* parent = nullptr);

  // The bill to settle on the member's card, whose balance before the bill is given. The cash
  // field shows the cash recorded with the bill, or the amount due for a bill without one.
  void ShowRecord(const RConsume& bill, const RMember& member, TMoney balanceBefore);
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
  TqdEdit* edtPayCash1;
  TqdLabel* txtPayChange1;
  TqdLabel* txtPayBalance2;
  QPushButton* btnPayOk1;
  QPushButton* btnPayCancel1;

 private:
  RConsume bill_;
  RMember member_;
  TMoney balance_;
};
