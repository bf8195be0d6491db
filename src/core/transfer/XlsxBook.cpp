#include "core/transfer/XlsxBook.h"

#include <xlsxwriter.h>

#include <QFile>

#include "core/base/Errors.h"

namespace {

// Closes the workbook when the writing ends early, so no half-open handle is left behind.
struct TWorkbook {
  lxw_workbook* Book = nullptr;
  ~TWorkbook() {
    if (Book) workbook_close(Book);
  }
  lxw_error Close() {
    const lxw_error result = workbook_close(Book);
    Book = nullptr;
    return result;
  }
};

void WriteRow(lxw_worksheet* sheet, lxw_format* text, lxw_row_t row, const QStringList& values) {
  for (int column = 0; column < values.size(); ++column) {
    const QByteArray utf8 = values[column].toUtf8();
    if (utf8.isEmpty()) continue;
    const lxw_error result =
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(column), utf8.constData(), text);
    if (result != LXW_NO_ERROR)
      throw EError(
          QStringLiteral("写入工作簿失败: %1").arg(QString::fromUtf8(lxw_strerror(result))));
  }
}

}  // namespace

void WriteXlsxSheet(const QString& path, const QString& sheetName, const QStringList& captions,
                    const std::function<bool(QStringList& row)>& nextRow) {
  const QByteArray fileName = QFile::encodeName(path);
  TWorkbook workbook;
  workbook.Book = workbook_new(fileName.constData());
  if (!workbook.Book) throw EError(QStringLiteral("无法创建文件 %1").arg(path));
  const QByteArray name = sheetName.left(31).toUtf8();
  lxw_worksheet* sheet =
      workbook_add_worksheet(workbook.Book, name.isEmpty() ? nullptr : name.constData());
  lxw_format* text = workbook_add_format(workbook.Book);
  format_set_num_format(text, "@");
  worksheet_set_column(sheet, 0, static_cast<lxw_col_t>(qMax(0, int(captions.size()) - 1)), 14,
                       text);

  WriteRow(sheet, text, 0, captions);
  QStringList row;
  for (lxw_row_t index = 1; nextRow(row); ++index) {
    if (index >= LXW_ROW_MAX) throw EError(QStringLiteral("行数超过了工作簿的上限."));
    WriteRow(sheet, text, index, row);
    row.clear();
  }
  const lxw_error result = workbook.Close();
  if (result != LXW_NO_ERROR)
    throw EError(
        QStringLiteral("无法写入文件 %1: %2").arg(path, QString::fromUtf8(lxw_strerror(result))));
}
