/*
 * Edits the reminder settings in a modal dialog. Execute builds the form, fills it from the stored
 * settings with ShowRecord, and returns true only when exec() accepts. OkBtn1Click reads the
 * controls back with ReadRecord and writes them through RunSave. The day counts sit in spin boxes
 * whose upper limits come from TReminderSettings. The balance goes in a number entry with at least
 * two decimals.
 */
#include "ui/reminders/ReminderSettingsFrm.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "core/base/Command.h"
#include "ui/controls/MoneyEdit.h"
#include "ui/controls/QdEdit.h"
#include "ui/forms/FormLayout.h"

namespace {

constexpr int kEntryWidth = 110;

// The three day spin boxes share this range and day suffix. QSpinBox keeps its value inside the
// range, so no day count outside it can be entered.
QSpinBox* NewDays(QWidget* panel, const char* name, int lowest, int highest) {
  auto* days = new QSpinBox(panel);
  days->setObjectName(QLatin1String(name));
  days->setRange(lowest, highest);
  days->setSuffix(QStringLiteral(" 天"));
  days->setAlignment(Qt::AlignRight);
  return days;
}

}  // namespace

TReminderSettingsFrm::TReminderSettingsFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ReminderSettingsFrm"));
  setWindowTitle(QStringLiteral("提醒设置"));
  QWidget* panel = ClientPanel();
  spnBirthdayDays1 = NewDays(panel, "spnBirthdayDays1", 0, TReminderSettings::kMaxBirthdayDays);
  spnExpiryDays1 = NewDays(panel, "spnExpiryDays1", 0, TReminderSettings::kMaxDays);
  edtLowBalance1 = new TqdEdit(panel);
  edtLowBalance1->SetMinDecimals(2);
  edtLowBalance1->setObjectName(QStringLiteral("edtLowBalance1"));
  edtLowBalance1->SetEditType(etNumber);
  edtLowBalance1->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edtLowBalance1->SetTabOnEnter(false);
  // Idle days start at 1, while the birthday and expiry look-aheads may be 0. A stored idle value
  // of 0 shows as 1, because setValue clamps to the range.
  spnIdleDays1 = NewDays(panel, "spnIdleDays1", 1, TReminderSettings::kMaxDays);
  chkOpenAfterLogin1 = new QCheckBox(QStringLiteral("登录后自动打开提醒"), panel);
  chkOpenAfterLogin1->setObjectName(QStringLiteral("chkOpenAfterLogin1"));

  TFormLayout form(panel);
  form.Row(QStringLiteral("生日提醒: 未来"), spnBirthdayDays1).Width(kEntryWidth);
  form.Row(QStringLiteral("到期提醒: 未来"), spnExpiryDays1).Width(kEntryWidth);
  form.Row(QStringLiteral("余额不足: 低于"), edtLowBalance1).Width(kEntryWidth);
  form.Row(QStringLiteral("久未消费: 超过"), spnIdleDays1).Width(kEntryWidth);
  form.Row(chkOpenAfterLogin1);
  form.Stretch();

  // Chains the tab order in on-screen order, each control followed by the next, ending with the
  // three dialog buttons.
  QWidget* previous = spnBirthdayDays1;
  for (QWidget* next :
       std::initializer_list<QWidget*>{spnExpiryDays1, edtLowBalance1, spnIdleDays1,
                                       chkOpenAfterLogin1, OkBtn1, CancelBtn1, HelpBtn1}) {
    setTabOrder(previous, next);
    previous = next;
  }
  spnBirthdayDays1->setFocus();
}

bool TReminderSettingsFrm::Execute(QWidget* parent) {
  TReminderSettingsFrm form(parent);
  form.ShowRecord(TReminderSettings::Read());
  return form.exec() == QDialog::Accepted;
}

void TReminderSettingsFrm::ShowRecord(const TReminderSettings& settings) {
  spnBirthdayDays1->setValue(settings.BirthdayDays);
  spnExpiryDays1->setValue(settings.ExpiryDays);
  // The amount goes in as text, and ReadRecord turns it back into money with ReadMoney.
  edtLowBalance1->setText(settings.LowBalance.ToString());
  spnIdleDays1->setValue(settings.IdleDays);
  chkOpenAfterLogin1->setChecked(settings.OpenAfterLogin);
}

TReminderSettings TReminderSettingsFrm::ReadRecord() const {
  TReminderSettings settings;
  settings.BirthdayDays = spnBirthdayDays1->value();
  settings.ExpiryDays = spnExpiryDays1->value();
  settings.LowBalance = ReadMoney(edtLowBalance1);
  settings.IdleDays = spnIdleDays1->value();
  settings.OpenAfterLogin = chkOpenAfterLogin1->isChecked();
  return settings;
}

bool TReminderSettingsFrm::OkBtn1Click() {
  // The settings are read before RunSave, so an amount ReadMoney rejects stops the save before
  // anything is written.
  const TReminderSettings settings = ReadRecord();
  return RunSave([&settings] {
    settings.Write();
    return true;
  });
}
