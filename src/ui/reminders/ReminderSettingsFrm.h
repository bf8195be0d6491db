#pragma once

#include "core/reminders/ReminderSettings.h"
#include "ui/forms/DialogForms.h"

class QCheckBox;
class QSpinBox;
class TqdEdit;

// The reminder settings ("提醒设置"): how many days ahead the birthday and expiry lists look, the
// balance below which a stored-value card shows, after how many days without a bill a member
// shows, and whether the reminders open by themselves after login. "确定" stores them; a value
// out of range keeps the dialog open with the reason.
class TReminderSettingsFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TReminderSettingsFrm(QWidget* parent = nullptr);

  // Edits the stored settings modally; true when the operator stored them.
  static bool Execute(QWidget* parent = nullptr);

  void ShowRecord(const TReminderSettings& settings);
  // The settings as entered; an amount that is not a number stops it with the reason.
  TReminderSettings ReadRecord() const;
  bool OkBtn1Click() override;

  QSpinBox* spnBirthdayDays1;
  QSpinBox* spnExpiryDays1;
  TqdEdit* edtLowBalance1;
  QSpinBox* spnIdleDays1;
  QCheckBox* chkOpenAfterLogin1;
};
