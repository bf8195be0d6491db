#include "core/base/Money.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Half away from zero, after cutting the value to 15 significant digits (the digits a double
// holds faithfully).
qint64 RoundToWhole(double value) {
  // Below 1e13 the cut moves a value by at most 0.005, which changes the rounding only for values
  // that close to a half; every other value rounds the same without the cut, and list reads
  // convert hundreds of thousands of amounts.
  const double magnitude = std::fabs(value);
  if (magnitude < 1e13 && std::fabs(magnitude - std::floor(magnitude) - 0.5) > 0.01)
    return static_cast<qint64>(std::round(value));
  const double faithful = QString::number(value, 'g', 15).toDouble();
  return static_cast<qint64>(std::round(faithful));
}

}  // namespace

TMoney TMoney::FromDouble(double value) {
  if (!std::isfinite(value)) return TMoney();
  return TMoney(RoundToWhole(value * 100.0));
}

std::optional<TMoney> TMoney::Parse(const QString& text) {
  static const QRegularExpression kDecimal(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
  const QRegularExpressionMatch match = kDecimal.match(text.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  const QString whole = match.captured(2);
  const QString fraction = match.captured(3);
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  QString digits = whole;
  while (digits.startsWith(u'0')) digits.remove(0, 1);
  if (digits.size() > 13) return std::nullopt;
  qint64 cents = digits.toLongLong() * 100;
  cents += (fraction + QStringLiteral("00")).left(2).toLongLong();
  // Half away from zero on the third decimal: the sign is applied afterwards.
  if (fraction.size() > 2 && fraction.at(2) >= u'5') ++cents;
  if (cents > kMaxCents) return std::nullopt;
  return TMoney(match.captured(1) == u"-" ? -cents : cents);
}

QString TMoney::ToString() const {
  // Built by hand: lists and exports write every amount of every row.
  const qint64 magnitude = cents_ < 0 ? -cents_ : cents_;
  QString text;
  text.reserve(24);
  if (cents_ < 0) text += u'-';
  text += QString::number(magnitude / 100);
  text += u'.';
  text += QChar(u'0' + static_cast<int>(magnitude % 100 / 10));
  text += QChar(u'0' + static_cast<int>(magnitude % 10));
  return text;
}

TMoney TMoney::Times(double factor) const {
  return TMoney(RoundToWhole(static_cast<double>(cents_) * factor));
}

TMoney LineAmount(double price, double qty, double discount) {
  return TMoney::FromDouble(price * qty * discount);
}
