#pragma once

#include <memory>

#include "ui/forms/WinForm.h"

class QPushButton;
class TPointAdjustSet;
class TqdGridcx;
class TTitle1Fra;

// The points adjustment journal ("积分调整记录"): every adjustment with its card and holder, the
// sum of the points below. Not modal, on top, gone when closed; it owns its list.
class TPointAdjustListFrm : public TWinFrm {
  Q_OBJECT
 public:
  explicit TPointAdjustListFrm(QWidget* parent = nullptr);
  ~TPointAdjustListFrm() override;

  // A new journal listing every adjustment, shown without blocking.
  static TPointAdjustListFrm* ShowNew(QWidget* parent = nullptr);

  // Lists every adjustment again.
  void Button1Click();

  TPointAdjustSet& List() const { return *list_; }

  TTitle1Fra* Title1;
  QPushButton* Button1;
  TqdGridcx* Grid;

 private:
  std::unique_ptr<TPointAdjustSet> list_;
};
