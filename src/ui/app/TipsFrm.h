#pragma once

#include <QStringList>

#include "ui/forms/DialogForms.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// "每日一贴": one tip about the program at a time, "前一贴" and "后一贴" to page through the
// tips in a circle, and the switch that shows the dialog after every login.
class TTipsFrm : public TAInfoDlgFrm {
  Q_OBJECT
 public:
  // Opens on a tip chosen at random; with no tips, the memo stays empty.
  explicit TTipsFrm(QWidget* parent = nullptr, QStringList tips = LoadShippedTips());

  static QStringList LoadShippedTips();

  // Shows the tip with that index, wrapped around the list.
  void ShowTip(int index);
  int CurrentTip() const { return current_; }
  void btnPrior1Click();
  void btnNext1Click();

  QLabel* Image1;
  QLabel* Label1;
  QPlainTextEdit* Memo1;
  QPushButton* btnPrior1;
  QPushButton* btnNext1;
  QCheckBox* chkShowTips1;

 private:
  QStringList tips_;
  int current_ = -1;
};
