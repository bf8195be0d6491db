#pragma once

#include <memory>

#include "ui/forms/WinForm.h"

class QPushButton;
class TChargeList;
class TqdGridcx;
class TTitle1Fra;

// The top-up journal ("会卡充值流水账"): every top-up with its card, holder and card type, the
// sums of the amounts paid and given below. Not modal, on top, gone when closed; it owns its
// list.
class TChargeListFrm : public TWinFrm {
  Q_OBJECT
 public:
  explicit TChargeListFrm(QWidget* parent = nullptr);
  ~TChargeListFrm() override;

  // A new journal listing every top-up, shown without blocking.
  static TChargeListFrm* ShowNew(QWidget* parent = nullptr);

  // Lists every top-up again.
  void Button1Click();

  TChargeList& List() const { return *list_; }

  TTitle1Fra* Title1;
  QPushButton* Button1;
  TqdGridcx* Grid;

 private:
  std::unique_ptr<TChargeList> list_;
};
