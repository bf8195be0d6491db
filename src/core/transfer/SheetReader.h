#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One row of a sheet as the file holds it: its row number (1 for the first row) and its cells
// from column A on. A cell is Null (empty), a QString, a double, a bool or a QDateTime.
struct TSheetRow {
  int Number = 0;
  QList<QVariant> Cells;
};

// A sheet made ready for importing: row 1 gives the column labels, every further row is one
// record. Every record row has one cell per label.
struct TSheet {
  QString Name;
  QStringList Labels;
  QList<TSheetRow> Rows;

  // The column whose label is the text; -1 when there is none.
  int ColumnOf(const QString& label) const { return Labels.indexOf(label); }
};

// What an import takes from one sheet at most. The readers stop as soon as a file goes beyond a
// limit and say which, so that a huge or hostile file ends quickly in a clear refusal instead of
// filling the memory. A delimited text file is refused by its size before it is read.
inline constexpr int kMaxSheetColumns = 1000;
inline constexpr int kMaxSheetRows = 100000;
inline constexpr qint64 kMaxSheetCells = 3'000'000;
inline constexpr qint64 kMaxCsvBytes = 64LL * 1024 * 1024;

// Counts what a reader keeps of one sheet and raises EError when it goes beyond the limits.
class TSheetLimits {
 public:
  explicit TSheetLimits(QString sheetName) : sheetName_(std::move(sheetName)) {}
  // Before a value is kept in the 0-based column.
  void CheckColumn(qsizetype column) const;
  // After a row is kept whole.
  void CountRow(const TSheetRow& row);

 private:
  QString sheetName_;
  qint64 rows_ = 0;
  qint64 cells_ = 0;
};

// Reads the sheets of a workbook or a delimited text file. Opening a file that cannot be read
// (missing, damaged, protected by a password, of another kind) raises EError with the reason in
// words the operator understands.
class ISheetReader {
 public:
  virtual ~ISheetReader() = default;
  // The sheets in the order the file keeps them.
  virtual QStringList SheetNames() const = 0;
  // Every row of the sheet that holds a cell, in order; row 1 included.
  virtual QList<TSheetRow> ReadRows(const QString& sheetName) = 0;
  // The sheet with its labels taken from row 1.
  TSheet ReadSheet(const QString& sheetName);
};

// The reader for the file, chosen by its extension (.xlsx, .xls, .csv).
std::unique_ptr<ISheetReader> OpenSheetReader(const QString& path);
std::unique_ptr<ISheetReader> OpenXlsxReader(const QString& path);
std::unique_ptr<ISheetReader> OpenXlsReader(const QString& path);
std::unique_ptr<ISheetReader> OpenCsvReader(const QString& path);

// The files the sheet readers take, for a file dialog.
QString SheetFileFilter();

// The date-time of a spreadsheet's serial day number (days since 1899-12-30, or since 1904-01-01
// in workbooks that count from 1904); invalid for a number no calendar date stands for.
QDateTime DateTimeOfSerial(double serial, bool from1904 = false);

// Splits delimited text (RFC 4180: fields in double quotes may hold commas, doubled quotes and
// line breaks) into rows numbered from 1.
QList<TSheetRow> SplitCsv(const QString& text, const QString& sheetName = QString());
// Text of a delimited file: UTF-8 (with or without its byte-order mark) when the bytes are valid
// UTF-8, otherwise GBK.
QString DecodeCsvBytes(const QByteArray& bytes);
