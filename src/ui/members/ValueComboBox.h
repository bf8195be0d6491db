#pragma once

#include "ui/controls/QdComboBox.h"

// A drop-down list whose items each carry a small value: the card kinds and the validity states.
class TValueComboBox : public TqdComboBox {
  Q_OBJECT
 public:
  explicit TValueComboBox(QWidget* parent = nullptr);

  // "折扣卡" 0, "储值卡" 1, "计次卡" 2.
  void FillCardKinds();
  // "可用" 1, "不可用" 0.
  void FillValidity();
  // The value of the chosen item; 0 when none is chosen.
  int SelectedValue() const;
  // Chooses the first item with the value; the choice stays when no item has it.
  void SelectValue(int value);
};
