/*
 * Builds and runs the shop-wide options dialog. The constructor creates the controls, lays them
 * out in three sections and fixes the tab order. Execute checks the right, fills the controls from
 * the stored TCounterSettings and runs the dialog modally. On OK the controls are read back into a
 * TCounterSettings; a bad rate is refused before anything is written, then the settings are
 * written and the receipt paper is stored on its own, apart from them.
 */
#include "ui/config/OptionsFrm.h"

#include <QLabel>
#include <QPushButton>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/config/ReceiptPaper.h"
#include "core/grid/EditConversions.h"
#include "core/maintenance/DataClearing.h"
#include "core/operators/Rights.h"
#include "ui/config/DBConfigFrm.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/forms/FormLayout.h"
#include "ui/reminders/ReminderSettingsFrm.h"

namespace {

// Width in pixels of the points-rate edit.
constexpr int kRateWidth = 80;

TqdComboBox* NewChoice(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new TqdComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->SetEditable(false);
  box->addItems(items);
  return box;
}

// Auto-default is off, so focusing the button does not make it the default button that Enter
// presses in the dialog.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// The choices of a proposal box are the values 1 and 2 in order.
void ShowProposal(TqdComboBox* box, TCashProposal proposal) {
  // The first choice has value 1: value 1 selects index 0 and value 2 selects index 1.
  box->setCurrentIndex(int(proposal) - 1);
}

TCashProposal ReadProposal(const TqdComboBox* box) {
  // This is the reverse of ShowProposal. Index 1 reads as AllCash; any other index, including -1
  // with nothing selected, reads as CardFirst.
  return box->currentIndex() == 1 ? TCashProposal::AllCash : TCashProposal::CardFirst;
}

}  // namespace

TOptionsFrm::TOptionsFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("OptionsFrm"));
  setWindowTitle(QStringLiteral("选项设置"));
  QWidget* panel = ClientPanel();
  edtPointsRate1 = new TqdEdit(panel);
  edtPointsRate1->setObjectName(QStringLiteral("edtPointsRate1"));
  edtPointsRate1->SetEditType(etNumber);
  edtPointsRate1->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtPointsRate1->SetTabOnEnter(false);
  cbxDiscountCard1 = NewChoice(panel, "cbxDiscountCard1", CashProposalNames());
  cbxStoredValueCard1 = NewChoice(panel, "cbxStoredValueCard1", CashProposalNames());
  cbxCountCard1 = NewChoice(panel, "cbxCountCard1", CashProposalNames());
  cbxPrinting1 = NewChoice(panel, "cbxPrinting1", ReceiptPrintingNames());
  cbxPaper1 = NewChoice(panel, "cbxPaper1", ReceiptPaperNames());
  btnReminders1 = NewButton(panel, "btnReminders1", QStringLiteral("提醒设置..."));
  btnConnection1 = NewButton(panel, "btnConnection1", QStringLiteral("数据库连接..."));

  TFormLayout form(panel);
  TFormLayout bills = form.Section(QStringLiteral("消费与结算"), "grpBills1");
  bills.Row(QStringLiteral("新消费单的积分规则: 消费"), edtPointsRate1)
      .Width(kRateWidth)
      .Then(new QLabel(QStringLiteral("元积1分 (0 为不积分)"), panel));
  bills.Row(QStringLiteral("折扣卡结算时"), cbxDiscountCard1);
  bills.Row(QStringLiteral("储值卡结算时"), cbxStoredValueCard1);
  bills.Row(QStringLiteral("计次卡结算时"), cbxCountCard1);
  TFormLayout receipts = form.Section(QStringLiteral("小票"), "grpReceipts1");
  receipts.Row(QStringLiteral("保存消费后"), cbxPrinting1);
  receipts.Row(QStringLiteral("小票纸张"), cbxPaper1);
  TFormLayout others = form.Section(QStringLiteral("其他"), "grpOthers1");
  others.Row(btnReminders1).Then(btnConnection1);
  form.Stretch();

  QWidget* previous = edtPointsRate1;
  // Chains each control to the next: the rate edit, the five choices, the two buttons, then the
  // base dialog's OK, Cancel and Help.
  for (QWidget* next : std::initializer_list<QWidget*>{
           cbxDiscountCard1, cbxStoredValueCard1, cbxCountCard1, cbxPrinting1, cbxPaper1,
           btnReminders1, btnConnection1, OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  connect(btnReminders1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { TReminderSettingsFrm::Execute(this); }); });
  connect(btnConnection1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnConnection1Click(); }); });
  // At least 480 pixels wide; the height comes from the layout's hint.
  resize(sizeHint().expandedTo(QSize(480, 0)));
  edtPointsRate1->setFocus();
}

bool TOptionsFrm::Execute(QWidget* parent) {
  // Checked before the form is built or any setting is read.
  CheckOperatorRight(kRightManageOperators);
  TOptionsFrm form(parent);
  form.ShowRecord(TCounterSettings::Read());
  return form.exec() == QDialog::Accepted;
}

void TOptionsFrm::ShowRecord(const TCounterSettings& settings) {
  edtPointsRate1->setText(TEditText::GeneralNumber(settings.PointsRate));
  ShowProposal(cbxDiscountCard1, settings.DiscountCard);
  ShowProposal(cbxStoredValueCard1, settings.StoredValueCard);
  ShowProposal(cbxCountCard1, settings.CountCard);
  // Printing values map to indexes directly, unlike the proposals, which start at 1.
  cbxPrinting1->setCurrentIndex(int(settings.Printing));
  // No paper chosen yet: the first receipt asks for it.
  const std::optional<TReceiptPaper> paper = StoredReceiptPaper();
  // Stored paper values start at 1, so paper 1 selects index 0; -1 leaves no choice selected.
  cbxPaper1->setCurrentIndex(paper ? int(*paper) - 1 : -1);
}

TCounterSettings TOptionsFrm::ReadRecord() const {
  TCounterSettings settings;
  const QString rate = edtPointsRate1->text().trimmed();
  bool number = true;
  // An empty rate is 0 without parsing; "1.5" gives 1.5; "abc" leaves number false and is refused
  // below.
  settings.PointsRate = rate.isEmpty() ? 0 : rate.toDouble(&number);
  if (!number) throw EError(QStringLiteral("\"%1\" 不是有效的数字.").arg(rate));
  settings.DiscountCard = ReadProposal(cbxDiscountCard1);
  settings.StoredValueCard = ReadProposal(cbxStoredValueCard1);
  settings.CountCard = ReadProposal(cbxCountCard1);
  // With nothing selected the index is -1, which reads as the first printing value.
  settings.Printing = TReceiptPrinting(std::max(0, cbxPrinting1->currentIndex()));
  return settings;
}

bool TOptionsFrm::OkBtn1Click() {
  // Read outside RunSave, so a rate that is not a number throws before anything is written.
  const TCounterSettings settings = ReadRecord();
  return RunSave([&] {
    settings.Write();
    // The paper is stored only when one is chosen, so an unset paper stays unset; index 0 stores
    // paper 1.
    if (cbxPaper1->currentIndex() >= 0)
      StoreReceiptPaper(TReceiptPaper(cbxPaper1->currentIndex() + 1));
    return true;
  });
}

void TOptionsFrm::btnConnection1Click() {
  TDBConfigFrm dialog(this);
  // The dialog is put in setting mode before its record is shown.
  dialog.ShowAsSetting();
  dialog.ShowRecord();
  if (dialog.exec() != QDialog::Accepted) return;
  // Reached only after OK in the connection dialog. The restart is offered, not forced; answering
  // No keeps the program on its current connection until its next start.
  if (MessageBox().Show(
          TMsgKind::Confirmation,
          QStringLiteral("\r\n数据库连接已保存, 重新启动程序后生效.\r\n现在重新启动吗?\t"),
          TMsgButtons::YesNo) == TMsgResult::Yes)
    TDataClearing::RestartProgram();
}
