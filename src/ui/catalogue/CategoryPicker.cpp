#include "ui/catalogue/CategoryPicker.h"

#include "ui/catalogue/ComcataEditFrm.h"

// Opens the category editor in pick mode; true when accepted.
bool PickCategory(const std::function<bool(const RComcata&)>& onPick, QWidget* parent) {
  return TComcataEditFrm::PickCategory(onPick, parent);
}
