/*
 * Converts between amount edits and TMoney. A read refuses a value whose cent count exceeds
 * TMoney::kMaxCents, then uses the exact parse of the text, falling back to the double.
 */
#include "ui/controls/MoneyEdit.h"

#include <cmath>

#include "core/base/Errors.h"
#include "ui/controls/QdEdit.h"

TMoney ReadMoney(const TqdEdit* edit) {
  const double value = edit->AsDouble();
  if (std::fabs(value) * 100 > static_cast<double>(TMoney::kMaxCents))
    throw EError(QStringLiteral("\"%1\" 超出金额的范围.").arg(edit->text()));
  return TMoney::Parse(edit->text()).value_or(TMoney::FromDouble(value));
}

void ShowMoney(TqdEdit* edit, TMoney amount) {
  edit->SetAsDouble(amount.ToDouble());
}
