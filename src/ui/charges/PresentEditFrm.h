#pragma once

#include <memory>

#include "core/domain/Member.h"
#include "ui/forms/BaseForm.h"

class QPushButton;
class TPresentList;
class TqdGridcx;
class TqdLabel;

// The redemption window ("兑换礼品") of one member: the card's figures and its past
// redemptions; "新增兑换" collects and stores new ones, "删除兑换" removes one after asking. The
// figures follow every change.
class TPresentEditFrm : public TaFrm {
  Q_OBJECT
 public:
  explicit TPresentEditFrm(const RMember& member, QWidget* parent = nullptr);
  ~TPresentEditFrm() override;

  // The member's redemption window, modal.
  static void Execute(const RMember& member, QWidget* parent = nullptr);

  void Button1Click();
  void Button3Click();

  const RMember& Member() const { return member_; }
  TPresentList& List() const { return *list_; }

  TqdLabel* txtCardNo1;
  TqdLabel* txtMemberName1;
  TqdLabel* txtGrade1;
  TqdLabel* txtScore1;
  TqdLabel* txtConsume1;
  TqdLabel* txtBalance1;
  TqdGridcx* Grid;
  QPushButton* Button1;
  QPushButton* Button3;
  QPushButton* Button4;

 private:
  QWidget* CreateBand();
  // Reads the card's figures as stored now and shows them.
  void ShowMember();

  RMember member_;
  std::unique_ptr<TPresentList> list_;
};
