#pragma once

#include <QVariant>
#include <optional>

#include "core/domain/Comcata.h"
#include "ui/controls/QdEdit.h"

// A read-only field that holds a category (the commodity editor's "商品类别"): it shows the held
// category's name and keeps its own copy of it; the category picker fills it.
class TCategoryEdit : public TqdEdit {
  Q_OBJECT
 public:
  explicit TCategoryEdit(QWidget* parent = nullptr);

  // Empties the text and drops the held category.
  void Clear();
  // Holds a category with the id (a null id counts as 0) and the name.
  void SetCategory(const QVariant& id, const QString& name);
  // Holds a copy of the category and shows its name; true (the picker's handler).
  bool SetCategoryData(const RComcata& category);
  // The category picker, modal; the picked category is held. True when one was picked.
  bool PickCategory();
  // The held category's id; null when nothing is held.
  QVariant HeldId() const;
  const std::optional<RComcata>& HeldCategory() const { return held_; }

 private:
  std::optional<RComcata> held_;
};
