/*
 * Builds and runs the dialog for reporting a card lost, replacing it and cancelling the report.
 * LookOf gives each TCardLossAction its window title and completion message. The constructor adds
 * the remark entry only for Report, the new-number entry only for Replace, and the loss-state row
 * otherwise. Execute reloads the member, asks TCardLoss for a refusal, fills the form through
 * ShowRecord and shows the completion message once the dialog is accepted. OkBtn1Click checks the
 * input, then runs Perform, which calls the TCardLoss operation matching action_, inside RunSave.
 */
#include "ui/members/CardLossFrm.h"

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/operators/Operator.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kFormSize(420, 300);

struct RActionLook {
  const char* Title;  // the window title
  const char* Done;   // what the operator reads afterwards
};

// Done holds a %1 placeholder that Execute fills with the card number.
RActionLook LookOf(TCardLossAction action) {
  switch (action) {
    case TCardLossAction::Report:
      return {"会员卡挂失", "卡号 %1 已挂失, 这张卡暂停使用."};
    case TCardLossAction::Replace:
      return {"会员补卡", "补卡成功, 新卡号 %1."};
    case TCardLossAction::Cancel:
      return {"解除挂失", "卡号 %1 已解除挂失, 可以继续使用."};
  }
  // Reached only for a value outside the three actions; both pointers are then null.
  return {};
}

QString OperatorName() {
  return gOperator ? gOperator->Name : QString();
}

}  // namespace

TCardLossFrm::TCardLossFrm(TCardLossAction action, QWidget* parent)
    : TADlgFrm(parent), action_(action) {
  const RActionLook look = LookOf(action);
  // One help topic for the three commands.
  setObjectName(QStringLiteral("CardLossFrm"));
  setWindowTitle(QString::fromUtf8(look.Title));
  setFixedSize(kFormSize);
  QWidget* panel = ClientPanel();
  txtCardNo1 = NewFigureLabel("txtCardNo1", "red", panel);
  txtMemberName1 = NewFigureLabel("txtMemberName1", "red", panel);
  txtBalance1 = NewFigureLabel("txtBalance1", "blue", panel);
  txtScore1 = NewFigureLabel("txtScore1", "blue", panel);
  txtLossState1 = NewFigureLabel("txtLossState1", "red", panel);
  TFormLayout form(panel);
  form.Row(QStringLiteral("会员卡号:"), txtCardNo1);
  form.Row(QStringLiteral("会员姓名:"), txtMemberName1);
  form.Row(QStringLiteral("卡内余额:"), txtBalance1);
  form.Row(QStringLiteral("会员积分:"), txtScore1);
  // txtLossState1 is built for every action, but it is laid out only for Replace and Cancel.
  if (action == TCardLossAction::Report) {
    edtRemarks1 = NewFormEntry("edtRemarks1", 250, panel);
    form.Row(QStringLiteral("挂失说明"), edtRemarks1);
  } else {
    form.Row(QStringLiteral("挂失情况:"), txtLossState1);
  }
  if (action == TCardLossAction::Replace) {
    edtNewCardNo1 = NewFormEntry("edtNewCardNo1", 50, panel);
    form.Row(QStringLiteral("新卡号"), edtNewCardNo1);
  }
  form.Stretch();
}

bool TCardLossFrm::Execute(TCardLossAction action, const RMember& member, QWidget* parent) {
  RMember stored;
  // The member is reloaded by id, so the dialog and the refusal check use the stored card, not the
  // caller's copy. A CardId below 1 means no card was chosen.
  if (member.CardId < 1 || !TMemberSet::LoadById(member.MemberId, stored)) {
    ShowInfo(QStringLiteral("请先查询并选择会员."));
    return false;
  }
  // An empty refusal means the action fits the card's current state.
  const QString refusal = TCardLoss::Refusal(action, stored.CardId);
  if (!refusal.isEmpty()) {
    ShowInfo(refusal);
    return false;
  }
  TCardLossFrm form(action, parent);
  form.ShowRecord(stored);
  if (form.exec() != QDialog::Accepted) return false;
  const QString number =
      action == TCardLossAction::Replace ? form.edtNewCardNo1->text().trimmed() : stored.CardNo;
  ShowInfo(QString::fromUtf8(LookOf(action).Done).arg(number));
  return true;
}

void TCardLossFrm::ShowRecord(const RMember& card) {
  card_ = card;
  txtCardNo1->SetAsString(card.CardNo);
  txtMemberName1->SetAsString(card.Name);
  txtBalance1->SetAsString(card.Balance.ToString());
  txtScore1->SetAsString(QString::number(card.Score));
  const std::optional<RCardLoss> loss = TCardLoss::OpenLoss(card.CardId);
  // Empty when the card has no open report.
  txtLossState1->SetAsString(loss ? TCardLoss::Note({*loss}) : QString());
  if (edtRemarks1) edtRemarks1->setFocus();
  // Only one of the two entries exists for any one action, so focus lands on whichever one the
  // constructor made.
  if (edtNewCardNo1) edtNewCardNo1->setFocus();
}

bool TCardLossFrm::OkBtn1Click() {
  // Only Replace checks its entry; the remark for Report may be left empty.
  if (edtNewCardNo1 && edtNewCardNo1->text().trimmed().isEmpty()) {
    MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n请输入新卡号.\t\t"), TMsgButtons::Ok);
    edtNewCardNo1->setFocus();
    return false;
  }
  return RunSave([this] { return Perform(); });
}

bool TCardLossFrm::Perform() {
  switch (action_) {
    case TCardLossAction::Report:
      return TCardLoss::ReportLost(card_.CardId, OperatorName(), edtRemarks1->text());
    case TCardLossAction::Replace:
      return TCardLoss::ReplaceCard(card_.CardId, edtNewCardNo1->text(), OperatorName());
    case TCardLossAction::Cancel:
      return TCardLoss::CancelLoss(card_.CardId, OperatorName());
  }
  return false;
}
