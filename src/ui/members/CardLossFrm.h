#pragma once

#include "core/domain/CardLoss.h"
#include "core/domain/Member.h"
#include "ui/forms/DialogForms.h"

class TqdEdit;
class TqdLabel;

// The card commands "挂失", "补卡" and "解除挂失": a small dialog showing the card, its member,
// balance and points (and the report it stands under), with the report's remark ("挂失") or the
// new card number ("补卡"). "确定" does the action; a refusal keeps the dialog open with the
// reason and the database as it was.
class TCardLossFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TCardLossFrm(TCardLossAction action, QWidget* parent = nullptr);

  // Opens the dialog on the member's card as stored now; true when the action was done. A card
  // the action does not fit (lost already, not lost) is refused with the reason before the dialog
  // opens.
  static bool Execute(TCardLossAction action, const RMember& member, QWidget* parent = nullptr);

  void ShowRecord(const RMember& card);
  bool OkBtn1Click() override;
  TCardLossAction Action() const { return action_; }

  TqdLabel* txtCardNo1;
  TqdLabel* txtMemberName1;
  TqdLabel* txtBalance1;
  TqdLabel* txtScore1;
  TqdLabel* txtLossState1;
  TqdEdit* edtRemarks1 = nullptr;    // 挂失 only
  TqdEdit* edtNewCardNo1 = nullptr;  // 补卡 only

 private:
  bool Perform();

  TCardLossAction action_;
  RMember card_;
};
