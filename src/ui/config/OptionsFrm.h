#pragma once

#include "core/config/CounterSettings.h"
#include "ui/forms/DialogForms.h"

class QPushButton;
class TqdComboBox;
class TqdEdit;

// The shop-wide options ("选项设置"): the points rate new bills start with, what the settlement
// proposes for each card kind, whether a receipt is printed after a bill, the receipt paper, and
// the way to the reminder settings and to the database connection. Needs right 100001. "确定"
// stores them; a rate that is not a number keeps the dialog open with the reason.
class TOptionsFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TOptionsFrm(QWidget* parent = nullptr);

  // Checks the right, then edits the stored options modally; true when they were stored.
  static bool Execute(QWidget* parent = nullptr);

  void ShowRecord(const TCounterSettings& settings);
  // The settings as entered; a rate that is not a number stops it with the reason.
  TCounterSettings ReadRecord() const;
  bool OkBtn1Click() override;
  // "数据库连接...": the connection dialog on cfg.ini; the program works on the new database
  // from its next start, which is offered at once.
  void btnConnection1Click();

  TqdEdit* edtPointsRate1;
  TqdComboBox* cbxDiscountCard1;
  TqdComboBox* cbxStoredValueCard1;
  TqdComboBox* cbxCountCard1;
  TqdComboBox* cbxPrinting1;
  TqdComboBox* cbxPaper1;
  QPushButton* btnReminders1;
  QPushButton* btnConnection1;
};
