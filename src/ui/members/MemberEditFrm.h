#pragma once

#include <functional>

#include "core/domain/Member.h"
#include "ui/forms/DialogForms.h"

class QPushButton;
class QStackedWidget;
class TqdComboBox;
class TqdDateTimePicker;
class TqdEdit;
class TqdMemo;
class TRecordEdit;
class TValueComboBox;

// The member editor: one member with the card, registered or changed together. "确定" reads the
// entries and hands the member to the save handler; the editor closes only when that stored it,
// otherwise it stays open with the operator's entries and the reason. The card kind of a saved
// card cannot change; the three kinds differ in the password and amount entries shown. The
// password entries never show the card's password: left empty they keep it, a new password
// typed twice replaces it.
class TMemberEditFrm : public TADlgFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RMember&)>;

  explicit TMemberEditFrm(QWidget* parent = nullptr);

  // Edits the member modally; true when it was saved, the record then holds what was stored
  // (with the keys a new member was given).
  static bool Execute(RMember& member, const TSaveHandler& onSave, QWidget* parent = nullptr);

  // Titles the form with the member's name ("新增会员" for a new one) and fills the entries.
  void ShowRecord(const RMember& member);
  // The member as entered. Points that are not an integer, a rate that is not one from 0 to 1,
  // an amount that is not a number and passwords that differ stop it with the reason.
  RMember ReadRecord() const;
  bool OkBtn1Click() override;
  // The group picker; a pick shows the chosen group.
  void Button3Click();

  TSaveHandler OnSave;
  const RMember& Saved() const { return saved_; }

  TqdEdit* edtCardNo1;
  TqdEdit* edtName1;
  TValueComboBox* edtValidIf1;
  TValueComboBox* edtCardtype1;
  TqdDateTimePicker* edtAppdate1;
  TqdDateTimePicker* edtInvalidate1;
  TqdEdit* edtInitPoint1;
  TqdComboBox* edtGrade1;
  TqdEdit* edtHandman1;
  TqdComboBox* edtDiscount1;
  TqdEdit* edtRemarks1;
  QStackedWidget* pnlCardtype1;
  QWidget* pnlDiscount1;
  QWidget* pnlDeposit1;
  QWidget* pnlTimely1;
  TqdEdit* edtPasswd3;
  TqdEdit* edtPasswd4;
  TqdEdit* edtInitFund1;
  TqdEdit* edtPasswd1;
  TqdEdit* edtPasswd2;
  TqdEdit* edtTimeFund1;
  TRecordEdit* edtCata1;
  QPushButton* Button3;
  TqdComboBox* edtSex1;
  TqdEdit* edtMobile1;
  TqdDateTimePicker* edtBirthdate1;
  TqdEdit* edtIdCode1;
  TqdComboBox* edtFolk1;
  TqdEdit* edtTel1;
  TqdEdit* edtCompany1;
  TqdComboBox* edtDuty1;
  TqdEdit* edtAddress1;
  TqdEdit* edtEmail1;
  TqdMemo* edtNotes1;

 private:
  QWidget* CreateCardSection(QWidget* panel);
  QWidget* CreateMemberSection(QWidget* panel);
  void CreateCardKindPanels();
  void SetTabOrder();
  void edtCardtype1Change();

  int memberId_ = 0;
  int cardId_ = 0;
  // A saved card's kind, kept as it is stored even when the list has no item for it.
  int typeId_ = 0;
  QString typeName_;
  QString passWd_;  // the card's password as stored
  RMember saved_;
};

// Makes the member lists open this editor.
void InstallScreenMemberEditor();
