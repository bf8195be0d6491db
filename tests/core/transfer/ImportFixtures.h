#pragma once

#include <xlsxwriter.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <stdexcept>

#include "core/base/Gbk.h"

// Workbooks and text files as other programs write them, for the import tests.

// The member sheet "会员" of a workbook written by libxlsxwriter: the template's labels in row 1,
// then real numbers, a date cell with a date format, text cells (a card number with leading
// zeros, Chinese, a note of two lines, a quote and a comma), empty cells, a blank row and a
// second sheet. constantMemory writes the texts inline instead of in the shared strings.
inline void WriteMemberWorkbook(const QString& path, bool constantMemory = false) {
  lxw_workbook_options options = {};
  options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  if (!book) throw std::runtime_error("cannot create the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(book, "会员");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* dateTime = workbook_add_format(book);
  format_set_num_format(dateTime, "yyyy/m/d h:mm");
  lxw_format* money = workbook_add_format(book);
  format_set_num_format(money, "#,##0.00_);[Red](#,##0.00)");
  const char* labels[] = {"卡号", "会员姓名", "开户金额", "办卡日期",
                          "备注", "手机",     "有效性",   "到期时间"};
  for (int column = 0; column < 8; ++column)
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), labels[column], nullptr);
  // Row 2: every kind of cell.
  worksheet_write_string(sheet, 1, 0, "0012", nullptr);
  worksheet_write_string(sheet, 1, 1, "张三", nullptr);
  worksheet_write_number(sheet, 1, 2, 100.5, money);
  lxw_datetime issued = {2024, 3, 15, 0, 0, 0};
  worksheet_write_datetime(sheet, 1, 3, &issued, date);
  worksheet_write_string(sheet, 1, 4, "第一行\n他说\"好的\", 就走了", nullptr);
  worksheet_write_number(sheet, 1, 5, 13800138000.0, nullptr);
  worksheet_write_boolean(sheet, 1, 6, 1, nullptr);
  lxw_datetime expiry = {2025, 3, 14, 18, 30, 0};
  worksheet_write_datetime(sheet, 1, 7, &expiry, dateTime);
  // Row 3 is left blank; row 4 has empty cells between its values.
  worksheet_write_string(sheet, 3, 0, "000345", nullptr);
  worksheet_write_string(sheet, 3, 1, "李四", nullptr);
  worksheet_write_number(sheet, 3, 2, 0, nullptr);
  lxw_worksheet* other = workbook_add_worksheet(book, "其他");
  worksheet_write_string(other, 0, 0, "说明", nullptr);
  if (workbook_close(book) != LXW_NO_ERROR) throw std::runtime_error("cannot write the workbook");
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write the file");
}

// The text as a CSV file: UTF-8 with its byte-order mark, or GBK.
inline void WriteCsv(const QString& path, const QString& text, bool gbk) {
  WriteBytes(path, gbk ? ToGbk(text) : QByteArray("\xEF\xBB\xBF") + text.toUtf8());
}

// The .xls that LibreOffice makes of an .xlsx; empty when LibreOffice is not installed or fails.
inline QString ConvertToXls(const QString& xlsxPath) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) return {};
  const QString folder = QFileInfo(xlsxPath).absolutePath();
  QProcess process;
  process.start(soffice, {"--headless", "--convert-to", "xls", "--outdir", folder, xlsxPath});
  if (!process.waitForFinished(120000) || process.exitCode() != 0) return {};
  const QString xls = QDir(folder).filePath(QFileInfo(xlsxPath).completeBaseName() + ".xls");
  return QFileInfo::exists(xls) ? xls : QString();
}
