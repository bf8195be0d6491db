/*
 * Writes a one-sheet .xlsx through libxlsxwriter. WriteTypedXlsxSheet creates the workbook, its
 * number formats and the sheet, and writes the captions as text in row 0. It then asks nextRow for
 * each further row and writes every cell by its kind. WriteXlsxSheet wraps a text-only callback
 * into text cells. TWorkbook closes the book when an exception leaves early, and the final close
 * is checked because the file is written only then.
 */
#include "core/transfer/XlsxBook.h"

#include <xlsxwriter.h>

#include <QFile>

#include "core/base/Errors.h"

namespace {

// Closes the workbook when the writing ends early, so no half-open handle is left behind.
struct TWorkbook {
  lxw_workbook* Book = nullptr;
  ~TWorkbook() {
    // Closes on early exit; Close nulls Book so a normal end does not close twice.
    if (Book) workbook_close(Book);
  }
  lxw_error Close() {
    const lxw_error result = workbook_close(Book);
    Book = nullptr;
    return result;
  }
};

// The formats of the cell kinds, made once per workbook.
struct TCellFormats {
  // The formats belong to the workbook and live as long as it.
  explicit TCellFormats(lxw_workbook* book) {
    const auto make = [book](const char* code) {
      lxw_format* format = workbook_add_format(book);
      format_set_num_format(format, code);
      return format;
    };
    Text = make("@");
    Money = make("0.00");
    Date = make("yyyy-mm-dd");
    DateTime = make("yyyy-mm-dd hh:mm:ss");
  }
  lxw_format* Text;
  lxw_format* Money;
  lxw_format* Date;
  lxw_format* DateTime;
};

void Check(lxw_error result) {
  if (result != LXW_NO_ERROR)
    throw EError(QStringLiteral("写入工作簿失败: %1").arg(QString::fromUtf8(lxw_strerror(result))));
}

lxw_datetime ToXlsx(const QDateTime& when) {
  const QDate date = when.date();
  const QTime time = when.time();
  // Only whole seconds are passed; milliseconds are dropped.
  return {date.year(), date.month(),  date.day(),
          time.hour(), time.minute(), static_cast<double>(time.second())};
}

void WriteCell(lxw_worksheet* sheet, const TCellFormats& formats, lxw_row_t row, lxw_col_t column,
               const TXlsxCell& cell) {
  if (cell.Empty) return;
  switch (cell.Kind) {
    case TXlsxCell::NumberCell:
      Check(worksheet_write_number(sheet, row, column, cell.Number, nullptr));
      return;
    case TXlsxCell::MoneyCell:
      Check(worksheet_write_number(sheet, row, column, cell.Number, formats.Money));
      return;
    case TXlsxCell::DateCell:
    case TXlsxCell::DateTimeCell:
      // An invalid date falls through and is written as text below.
      if (cell.When.isValid()) {
        lxw_datetime when = ToXlsx(cell.When);
        Check(worksheet_write_datetime(
            sheet, row, column, &when,
            cell.Kind == TXlsxCell::DateCell ? formats.Date : formats.DateTime));
        return;
      }
      break;
    case TXlsxCell::TextCell:
      break;
  }
  // Text gets the "@" format so a spreadsheet keeps it as typed; empty text writes nothing.
  const QByteArray utf8 = cell.Text.toUtf8();
  if (!utf8.isEmpty())
    Check(worksheet_write_string(sheet, row, column, utf8.constData(), formats.Text));
}

void WriteRow(lxw_worksheet* sheet, const TCellFormats& formats, lxw_row_t row,
              const TXlsxRow& cells) {
  for (int column = 0; column < cells.size(); ++column)
    WriteCell(sheet, formats, row, static_cast<lxw_col_t>(column), cells[column]);
}

TXlsxRow TextRow(const QStringList& texts) {
  TXlsxRow row;
  row.reserve(texts.size());
  // Empty captions are marked Empty and leave their cell blank.
  for (const QString& text : texts) row << TXlsxCell{.Text = text, .Empty = text.isEmpty()};
  return row;
}

}  // namespace

void WriteTypedXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                         const std::function<bool(TXlsxRow& row)>& nextRow) {
  const QByteArray fileName = QFile::encodeName(path);
  TWorkbook workbook;
  workbook.Book = workbook_new(fileName.constData());
  if (!workbook.Book) throw EError(QStringLiteral("无法创建文件 %1").arg(path));
  // left(31) cuts the name to 31 UTF-16 units; an empty name passes null and the library picks its
  // default name.
  const QByteArray name = sheetName.left(31).toUtf8();
  lxw_worksheet* sheet =
      workbook_add_worksheet(workbook.Book, name.isEmpty() ? nullptr : name.constData());
  const TCellFormats formats(workbook.Book);
  // Five captions set columns 0 to 4 to width 14; no captions still set column 0.
  worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(qMax(0, int(captions.size()) - 1)), 14,
                       nullptr);

  WriteRow(sheet, formats, 0, TextRow(captions));
  TXlsxRow row;
  // Row 0 holds the captions, so data starts at 1; row is cleared after each write so the callback
  // fills an empty list.
  for (lxw_row_t index = 1; nextRow(row); ++index) {
    if (index >= LXW_ROW_MAX) throw EError(QStringLiteral("行数超过了工作簿的上限."));
    WriteRow(sheet, formats, index, row);
    row.clear();
  }
  // The file is written at close, so its error is reported with the path.
  const lxw_error result = workbook.Close();
  if (result != LXW_NO_ERROR)
    throw EError(
        QStringLiteral("无法写入文件 %1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
}

void WriteXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                    const std::function<bool(QStringList& row)>& nextRow) {
  QStringList texts;
  WriteTypedXlsxSheet(path, sheetName, captions, [&](TXlsxRow& row) {
    // texts is reused, so it is cleared before each call.
    texts.clear();
    if (!nextRow(texts)) return false;
    row = TextRow(texts);
    return true;
  });
}
