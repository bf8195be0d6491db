/*
 * Converts the text typed for a batch update into a value of the field and writes that value to
 * the chosen rows. ValueFor runs before Run touches any row, so a refused text throws with nothing
 * edited. Run then makes each row current and posts it through UpdateCurrentRow, which cancels a
 * failed edit and rethrows.
 */
#include "core/grid/BatchUpdate.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <optional>

#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/Money.h"
#include "core/db/DataSet.h"

namespace {

std::optional<qint64> ReadInteger(const QString& text) {
  // Only an optional sign and digits pass, so "1.5" or "1e3" are refused; ok still refuses digit
  // strings beyond the qint64 range.
  static const QRegularExpression wholeNumber(QStringLiteral(R"(^[+-]?\d+$)"));
  if (!wholeNumber.match(text).hasMatch()) return std::nullopt;
  bool ok = false;
  const qint64 value = text.toLongLong(&ok);
  return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> ReadNumber(const QString& text) {
  QLocale c = QLocale::c();
  // A dot is the decimal point. With group separators rejected, "1,000" is refused instead of
  // being read as 1000, and infinities and NaN are refused too.
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = c.toDouble(text, &ok);
  return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<bool> ReadFlag(const QString& text) {
  static const QStringList yes = {"true", "t", "yes", "y", "1", "是", "√"};
  static const QStringList no = {"false", "f", "no", "n", "0", "否", "×"};
  if (yes.contains(text, Qt::CaseInsensitive)) return true;
  if (no.contains(text, Qt::CaseInsensitive)) return false;
  return std::nullopt;
}

// Why the field cannot take the text; empty when it can.
QString Refusal(const TField& field, const QString& text, QVariant& value) {
  const QString trimmed = text.trimmed();
  switch (field.DataType()) {
    case TFieldType::String:
    case TFieldType::WideString:
      // Text fields keep the untrimmed text and are measured by its length, with a size of 0
      // meaning no limit: a size of 10 refuses 11 characters.
      if (field.Size() > 0 && text.size() > field.Size())
        return QStringLiteral("超过了 %1 个字符").arg(field.Size());
      value = text;
      return {};
    case TFieldType::Memo:
    case TFieldType::Blob:
      value = text;
      return {};
    default:
      break;
  }
  // Every other type takes blank text as a null QVariant, which clears the field instead of
  // refusing the text.
  if (trimmed.isEmpty()) {
    value = QVariant();
    return {};
  }
  switch (field.DataType()) {
    case TFieldType::Integer:
      if (const auto number = ReadInteger(trimmed)) {
        value = *number;
        return {};
      }
      return QStringLiteral("不是有效的整数");
    case TFieldType::Float:
      if (const auto number = ReadNumber(trimmed)) {
        value = *number;
        return {};
      }
      return QStringLiteral("不是有效的数字");
    case TFieldType::Currency:
      if (const auto amount = TMoney::Parse(trimmed)) {
        value = QVariant::fromValue(*amount);
        return {};
      }
      return QStringLiteral("不是有效的金额");
    case TFieldType::Boolean:
      if (const auto flag = ReadFlag(trimmed)) {
        value = *flag;
        return {};
      }
      return QStringLiteral("只能是\"是\"或\"否\"");
    case TFieldType::DateTime: {
      const QDateTime moment = ParseDateTime(trimmed);
      if (moment.isValid()) {
        value = moment;
        return {};
      }
      return QStringLiteral("不是有效的日期");
    }
    default:
      value = text;
      return {};
  }
}

void UpdateCurrentRow(TDataSet& dataSet, TField& field, const QVariant& value) {
  dataSet.Edit();
  try {
    field.SetValue(value);
    dataSet.Post();
  } catch (...) {
    // The edit is cancelled only while it is still open, so the failed row's change is dropped
    // before the exception reaches Run.
    if (dataSet.State() == TDataSetState::Edit) dataSet.Cancel();
    throw;
  }
}

}  // namespace

bool TBatchUpdate::Offers(const TField& field) {
  return field.Visible() && !field.Calculated() && !field.ReadOnly();
}

QVariant TBatchUpdate::ValueFor(const TField& field, const QString& text) {
  QVariant value;
  const QString refusal = Refusal(field, text, value);
  if (!refusal.isEmpty())
    throw EError(QStringLiteral("\"%1\" 不能作为\"%2\"的值: %3, 没有修改任何记录.")
                     .arg(text, field.DisplayLabel(), refusal));
  return value;
}

void TBatchUpdate::Run(TDataSet& dataSet, const QString& fieldName, const QString& text,
                       const QList<int>& rows, bool keepPosition,
                       const std::function<void()>& afterEachRow) {
  TField& field = *dataSet.FieldByName(fieldName);
  const QVariant value = ValueFor(field, text);
  const int current = dataSet.RecNo();
  const auto restorePosition = [&] {
    // RecNo is 1-based; a position of 0 or below is not restored.
    if (current > 0) dataSet.SetRecNo(current);
    dataSet.EnableControls();
  };
  if (keepPosition) dataSet.DisableControls();
  try {
    for (const int row : rows) {
      // Rows are 0-based and out-of-range ones are skipped; a row listed twice is updated twice.
      if (row < 0 || row >= dataSet.RecordCount()) continue;
      dataSet.SetRecNo(row + 1);
      UpdateCurrentRow(dataSet, field, value);
      if (afterEachRow) afterEachRow();
    }
  } catch (...) {
    // Rows posted before the error stay changed; only the position and the controls are restored
    // before rethrowing.
    if (keepPosition) restorePosition();
    throw;
  }
  if (keepPosition) restorePosition();
}
