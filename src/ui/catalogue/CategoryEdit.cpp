/*
 * A read-only edit that keeps an optional copy of one category. The setters fill both the copy and
 * the shown name, Clear drops both, and the picker fills it through SetCategoryData.
 */
#include "ui/catalogue/CategoryEdit.h"

#include "core/base/Variants.h"
#include "ui/catalogue/CategoryPicker.h"

TCategoryEdit::TCategoryEdit(QWidget* parent) : TqdEdit(parent) {
  setReadOnly(true);
}

void TCategoryEdit::Clear() {
  clear();
  held_.reset();
}

void TCategoryEdit::SetCategory(const QVariant& id, const QString& name) {
  RComcata category;
  category.Id = VarToInt(id);
  category.Name = name;
  category.Path = name;
  SetCategoryData(category);
}

bool TCategoryEdit::SetCategoryData(const RComcata& category) {
  held_ = category;
  setText(category.Name);
  return true;
}

bool TCategoryEdit::PickCategory() {
  return ::PickCategory([this](const RComcata& category) { return SetCategoryData(category); },
                        window());
}

QVariant TCategoryEdit::HeldId() const {
  // A null QVariant when nothing is held, so that callers can tell "none" from an id of 0.
  return held_ ? QVariant(held_->Id) : QVariant();
}
