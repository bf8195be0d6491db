/*
 * Lists the receipt paper names and widths and keeps the chosen paper in the integer of keyvalue
 * row 10. StoreReceiptPaper updates that row and inserts a full row only when the update changed
 * none, both inside one transaction, and throws when neither wrote exactly one row.
 */
#include "core/config/ReceiptPaper.h"

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"

namespace {

// The settings-store row that holds the chosen paper in its integer.
constexpr int kReceiptPaperKey = 10;

constexpr char kRead[] = "select Vint from keyvalue where KeyId=:KeyId";
constexpr char kUpdate[] = "update keyvalue set Vint=:Vint where KeyId=:KeyId";
constexpr char kInsert[] =
    "insert into keyvalue(Vstr, Vint, Vfloat, Vbool, KeyId)values(:Vstr, :Vint, :Vfloat, :Vbool, "
    ":KeyId)";

}  // namespace

QStringList ReceiptPaperNames() {
  return {QStringLiteral("58mm 小票纸"), QStringLiteral("80mm 小票纸"), QStringLiteral("A5 纸")};
}

QString ReceiptPaperName(TReceiptPaper paper) {
  // Roll58 (1) maps to index 0; value() gives an empty string for an index outside the list.
  return ReceiptPaperNames().value(static_cast<int>(paper) - 1);
}

double ReceiptPaperWidthMm(TReceiptPaper paper) {
  switch (paper) {
    case TReceiptPaper::Roll58:
      return 58;
    case TReceiptPaper::Roll80:
      return 80;
    case TReceiptPaper::A5:
      break;
  }
  // A5 and any value outside the three cases give 148.
  return 148;
}

std::optional<TReceiptPaper> StoredReceiptPaper(TDatabase& database) {
  const int value = VarToInt(database.Scalar(kRead, {MakeParam("KeyId", kReceiptPaperKey)}));
  // Any value outside 1 to 3, such as 0 or 4, reads as not chosen.
  if (value < static_cast<int>(TReceiptPaper::Roll58) ||
      value > static_cast<int>(TReceiptPaper::A5))
    return std::nullopt;
  return static_cast<TReceiptPaper>(value);
}

void StoreReceiptPaper(TReceiptPaper paper, TDatabase& database) {
  const int value = static_cast<int>(paper);
  const bool stored = RunInTransaction(database, [&] {
    // When no row was updated, the row is inserted with empty text, number 0 and false besides the
    // value.
    if (database.ExecuteCount(
            kUpdate, {MakeParam("Vint", value), MakeParam("KeyId", kReceiptPaperKey)}) == 1)
      return true;
    return database.ExecuteCount(kInsert, {MakeParam("Vstr", QString()), MakeParam("Vint", value),
                                           MakeParam("Vfloat", 0.0), MakeParam("Vbool", false),
                                           MakeParam("KeyId", kReceiptPaperKey)}) == 1;
  });
  if (!stored) throw EError(QStringLiteral("小票纸张的设置没有保存."));
}
