#include "core/lists/Rates.h"

#include <cmath>

#include "core/base/Errors.h"
#include "core/base/MessageBox.h"

namespace {
[[noreturn]] void Refuse(const QString& text) {
  MessageBox().Show(TMsgKind::Error, QStringLiteral("\r\n%1\t").arg(text), TMsgButtons::Ok);
  Abort();
}
}  // namespace

double CheckDiscount(const QString& text) {
  bool ok = false;
  const double rate = text.trimmed().toDouble(&ok);
  // The toolkit reads "nan" and "inf" as numbers; no rate is either.
  if (!ok || !std::isfinite(rate)) Refuse(QStringLiteral("折率不是有效的数字"));
  if (rate < 0 || rate > 1) Refuse(QStringLiteral("折率必须在0和1之间, 请重新选择或输入"));
  return rate;
}
