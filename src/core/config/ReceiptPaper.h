#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/db/Database.h"

// The paper receipts are printed on: a 58 mm or 80 mm roll, or an A5 sheet.
enum class TReceiptPaper { Roll58 = 1, Roll80 = 2, A5 = 3 };

// "58mm 小票纸", "80mm 小票纸", "A5 纸", in the order of the values.
QStringList ReceiptPaperNames();
QString ReceiptPaperName(TReceiptPaper paper);
// The printable width of the paper in millimetres.
double ReceiptPaperWidthMm(TReceiptPaper paper);

// The paper chosen for receipts, kept in the settings store; nothing until it is chosen.
std::optional<TReceiptPaper> StoredReceiptPaper(TDatabase& database = DefaultDatabase());
void StoreReceiptPaper(TReceiptPaper paper, TDatabase& database = DefaultDatabase());
