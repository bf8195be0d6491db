#include "ui/counter/ConsumePayFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/forms/FormLayout.h"

namespace {

const QSize kFormSize(393, 325);

std::optional<TMoney> CashOf(const QString& text) {
  if (text.trimmed().isEmpty()) return TMoney();
  return TMoney::Parse(text);
}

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
  edtPayCash1 = new TqdEdit(panel);
  edtPayCash1->setObjectName(QStringLiteral("edtPayCash1"));
  edtPayCash1->SetEditType(etNumber);
  // Enter in the one field saves (the form's rule for its last field).
  edtPayCash1->SetTabOnEnter(false);
  txtPayChange1 = Figure(panel, "txtPayChange1", "green");
  txtPayBalance2 = Figure(panel, "txtPayBalance2", "blue");
  TFormLayout form(panel);
  form.Row(QStringLiteral("卡内金额:"), txtPayBalance1);
  form.Row(QStringLiteral("消费金额:"), txtPayConsume1);
  form.Row(QStringLiteral("现金支付:"), edtPayCash1).Width(150);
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

  connect(edtPayCash1, &QLineEdit::textChanged, this,
          [this] { RunCommand([this] { edtPayCash1Change(); }); });
  connect(btnPayOk1, &QPushButton::clicked, this, [this] {
    RunCommand([this] {
      if (btnPayOk1Click()) accept();
    });
  });
  connect(btnPayCancel1, &QPushButton::clicked, this, &QDialog::reject);
}

void TConsumePayFrm::ShowRecord(const RConsume& bill, const RMember& member, TMoney balanceBefore) {
  bill_ = bill;
  member_ = member;
  balance_ = balanceBefore;
  txtPayBalance1->SetAsString(balance_.ToString());
  txtPayConsume1->SetAsString(bill.Shldfund.value_or(TMoney()).ToString());
  const TMoney cash = bill.Payfund.value_or(bill.Shldfund.value_or(TMoney()));
  edtPayCash1->setText(cash.IsZero() ? QString() : cash.ToString());
  edtPayCash1Change();
  // The operator confirms the amount with Enter or types over it.
  edtPayCash1->selectAll();
  edtPayCash1->setFocus();
}

TSettlement TConsumePayFrm::Settlement() const {
  const std::optional<TMoney> cash = CashOf(edtPayCash1->text());
  if (!cash) throw EError(QStringLiteral("\"%1\" 不是有效的金额.").arg(edtPayCash1->text()));
  return {balance_, bill_.Shldfund.value_or(TMoney()), *cash};
}

void TConsumePayFrm::edtPayCash1Change() {
  if (!CashOf(edtPayCash1->text())) {
    txtPayChange1->clear();
    txtPayBalance2->clear();
    return;
  }
  const TSettlement settlement = Settlement();
  txtPayChange1->SetAsString(settlement.Change().ToString());
  txtPayBalance2->SetAsString(settlement.BalanceAfter().ToString());
}

bool TConsumePayFrm::btnPayOk1Click() {
  const TSettlement settlement = Settlement();
  if (ExceedsStoredValue(member_, settlement) &&
      MessageBox().Show(TMsgKind::Confirmation, ExceedsStoredValueQuestion(),
                        TMsgButtons::OkCancel) != TMsgResult::Ok) {
    edtPayCash1->selectAll();
    edtPayCash1->setFocus();
    return false;
  }
  RConsume bill = bill_;
  bill.Payfund = settlement.Cash;
  bill.Retfund = settlement.Change();
  if (!OnSave) return false;
  if (!RunSave([&] { return OnSave(bill); })) return false;
  bill_ = bill;
  return true;
}
