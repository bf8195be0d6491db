#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One cell of a sheet: text (kept as typed, leading zeros and all), a number, an amount of money
// (two decimals), a date or a date with its time. An empty cell is left out.
struct TXlsxCell {
  enum TKind { TextCell, NumberCell, MoneyCell, DateCell, DateTimeCell };
  TKind Kind = TextCell;
  QString Text = {};
  double Number = 0;
  QDateTime When = {};
  bool Empty = true;
};
using TXlsxRow = QList<TXlsxCell>;

// Writes a workbook of one sheet: the captions in row 1 and the rows from row 2, each cell of its
// kind, so that a spreadsheet sums amounts and sorts dates. nextRow fills the next row and
// returns false when there is none. Throws EError with the reason when the file cannot be
// written.
void WriteTypedXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                         const std::function<bool(TXlsxRow& row)>& nextRow);
// The same with every cell text.
void WriteXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                    const std::function<bool(QStringList& row)>& nextRow);
