/*
 * Fills a drop-down with items that each carry an integer value, then reads or chooses an item by
 * that value rather than by its position.
 */
#include "ui/members/ValueComboBox.h"

#include "core/domain/Member.h"

TValueComboBox::TValueComboBox(QWidget* parent) : TqdComboBox(parent) {}

void TValueComboBox::FillCardKinds() {
  clear();
  const QStringList names = CardTypeNames();
  for (int kind = 0; kind < names.size(); ++kind) addItem(names[kind], kind);
}

void TValueComboBox::FillValidity() {
  clear();
  addItem(ValidityName(true), 1);
  addItem(ValidityName(false), 0);
}

// With nothing chosen the answer is 0, the same value the first card kind and "不可用" carry.
int TValueComboBox::SelectedValue() const {
  return currentIndex() < 0 ? 0 : currentData().toInt();
}

void TValueComboBox::SelectValue(int value) {
  const int index = findData(value);
  if (index >= 0) setCurrentIndex(index);
}
