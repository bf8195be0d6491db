/*
 * Reads Excel 97-2003 workbooks through FreeXL. The constructor checks the file's compound-file
 * container, opens the workbook, refuses password protection and collects the sheet names.
 * ReadRows then selects a sheet by its place in that list and reads it cell by cell, converting
 * each value to a type a sheet row may hold.
 */
#include <freexl.h>

#include <QFile>
#include <QFileInfo>

#include "core/base/Errors.h"
#include "core/transfer/CompoundFile.h"
#include "core/transfer/SheetReader.h"

namespace {

QString UnreadableText(const QString& path, const QString& reason) {
  return QStringLiteral("不能读取工作簿%1: %2").arg(QFileInfo(path).fileName(), reason);
}

// A cell's value: numbers as numbers, texts as texts, dates and date-times as date-times.
QVariant CellValue(const FreeXL_CellValue& cell) {
  // Integers become doubles, since every number in a sheet row is a double. Empty text counts as
  // Null like an empty cell. Dates are parsed from FreeXL's text at midnight, and times stay text.
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return static_cast<double>(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: {
      const QString text = QString::fromUtf8(cell.value.text_value);
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FREEXL_CELL_DATE:
      return QDateTime(QDate::fromString(QString::fromLatin1(cell.value.text_value),
                                         QStringLiteral("yyyy-MM-dd")),
                       QTime(0, 0));
    case FREEXL_CELL_DATETIME:
      return QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case FREEXL_CELL_TIME:
      return QString::fromLatin1(cell.value.text_value);
    default:
      return {};
  }
}

// The container is checked on the whole file, read into memory before FreeXL touches it. A file
// that cannot be opened counts as unsound.
bool IsSoundContainer(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && CompoundFileFault(file.readAll()).isEmpty();
}

class TXlsReader : public ISheetReader {
 public:
  explicit TXlsReader(const QString& path) : path_(path) {
    if (!IsSoundContainer(path))
      throw EError(UnreadableText(path, QStringLiteral("文件不是 Excel 97-2003 工作簿或已损坏.")));
    const void* opened = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &opened) != FREEXL_OK) {
      throw EError(UnreadableText(path, QStringLiteral("文件不是 Excel 97-2003 工作簿或已损坏.")));
    }
    // Held before anything else can fail, so that a refused workbook is closed too.
    handle_.reset(opened);
    unsigned int info = 0;
    if (freexl_get_info(handle_.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
      throw EError(
          UnreadableText(path, QStringLiteral("文件有密码保护, 请在 Excel 中去掉密码后再导入.")));
    unsigned int count = 0;
    // A failed count query leaves count at 0, so no names are read and the workbook is refused as
    // having no sheets. A sheet whose name cannot be read is left out of the list.
    freexl_get_info(handle_.get(), FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned short index = 0; index < count; ++index) {
      const char* name = nullptr;
      if (freexl_get_worksheet_name(handle_.get(), index, &name) == FREEXL_OK && name)
        names_ << QString::fromUtf8(name);
    }
    if (names_.isEmpty()) throw EError(UnreadableText(path, QStringLiteral("工作簿中没有工作表.")));
  }

  QStringList SheetNames() const override { return names_; }

  QList<TSheetRow> ReadRows(const QString& sheetName) override {
    const qsizetype index = names_.indexOf(sheetName);
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (index < 0 ||
        freexl_select_active_worksheet(handle_.get(), static_cast<unsigned short>(index)) !=
            FREEXL_OK ||
        freexl_worksheet_dimensions(handle_.get(), &rowCount, &columnCount) != FREEXL_OK)
      throw EError(UnreadableText(path_, QStringLiteral("不能读取工作表 %1.").arg(sheetName)));
    QList<TSheetRow> rows;
    for (unsigned int r = 0; r < rowCount; ++r) {
      TSheetRow row;
      row.Number = static_cast<int>(r) + 1;
      for (unsigned short c = 0; c < columnCount; ++c) {
        FreeXL_CellValue cell{};
        if (freexl_get_cell_value(handle_.get(), r, c, &cell) != FREEXL_OK)
          throw EError(UnreadableText(path_, QStringLiteral("第 %1 行已损坏.").arg(r + 1)));
        const QVariant value = CellValue(cell);
        // Null values are skipped and the row grows only to its last value, so the gaps before it
        // hold Null and there are no trailing empty cells. A row with no value is left out, but
        // later rows keep their file numbers.
        if (value.isNull()) continue;
        row.Cells.resize(c + 1);
        row.Cells[c] = value;
      }
      if (!row.Cells.isEmpty()) rows << std::move(row);
    }
    return rows;
  }

 private:
  QString path_;
  struct TCloseWorkbook {
    // FreeXL hands out and closes const void handles, so the deleter takes one.
    void operator()(const void* handle) const { freexl_close(handle); }
  };
  std::unique_ptr<const void, TCloseWorkbook> handle_;
  QStringList names_;
};

}  // namespace

std::unique_ptr<ISheetReader> OpenXlsReader(const QString& path) {
  return std::make_unique<TXlsReader>(path);
}
