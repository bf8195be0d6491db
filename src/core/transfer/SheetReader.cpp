/*
 * Builds an importable sheet from the rows a reader found, picks the reader by the file's
 * extension, and holds what the readers share: the column, row and cell limits, the serial-date
 * conversion, and the decoding and splitting of delimited text. ReadSheet takes row 1 as the
 * labels, numbers repeated labels, checks the widened size against the cell limit and pads every
 * record row to the label count.
 */
#include "core/transfer/SheetReader.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <cmath>

#include "core/base/Errors.h"
#include "core/base/Gbk.h"

namespace {

// A number keeps at most 15 significant digits, so a label cell holding 0.30000000000000004 reads
// "0.3". Text is trimmed, so " 名称 " and "名称" match.
QString CellLabel(const QVariant& cell) {
  if (cell.typeId() == QMetaType::Double) return QString::number(cell.toDouble(), 'g', 15);
  return cell.toString().trimmed();
}

// A label for every column: the text of row 1, "第N列" where it is empty, and a repeated label
// numbered so that every column can be chosen by its label.
QStringList MakeLabels(const QList<QVariant>& firstRow, int columnCount) {
  QStringList labels;
  // A sheet may have thousands of columns under one label: each label remembers its next number.
  QSet<QString> taken;
  QHash<QString, int> nextCopy;
  for (int column = 0; column < columnCount; ++column) {
    QString label = column < firstRow.size() ? CellLabel(firstRow[column]) : QString();
    if (label.isEmpty()) label = QStringLiteral("第%1列").arg(column + 1);
    const QString base = label;
    // Each base label counts its own copies from 2. The labels 名称, 名称, 名称 become 名称, 名称(2), 名称(3),
    // and an empty third cell becomes 第3列.
    int& copy = nextCopy[base];
    if (copy == 0) copy = 2;
    while (taken.contains(label)) label = QStringLiteral("%1(%2)").arg(base).arg(copy++);
    taken.insert(label);
    labels << label;
  }
  return labels;
}

QString SheetWords(const QString& sheetName) {
  return sheetName.isEmpty() ? QStringLiteral("文件") : QStringLiteral("工作表 %1 ").arg(sheetName);
}

}  // namespace

// Columns are 0-based, so column 999 is kept and column 1000 is refused.
void TSheetLimits::CheckColumn(qsizetype column) const {
  if (column >= kMaxSheetColumns)
    throw EError(QStringLiteral("%1超过 %2 列, 不能导入. 请只保留要导入的列.")
                     .arg(SheetWords(sheetName_))
                     .arg(kMaxSheetColumns));
}

void TSheetLimits::CountRow(const TSheetRow& row) {
  // The row is counted once it is whole: the 100001st kept row is refused, and the cells of all
  // kept rows add up against the cell limit.
  if (++rows_ > kMaxSheetRows)
    throw EError(QStringLiteral("%1超过 %2 行, 不能导入. 请分成几个文件导入.")
                     .arg(SheetWords(sheetName_))
                     .arg(kMaxSheetRows));
  cells_ += row.Cells.size();
  if (cells_ > kMaxSheetCells)
    throw EError(QStringLiteral("%1的单元格超过 %2 个, 不能导入. 请分成几个文件导入.")
                     .arg(SheetWords(sheetName_))
                     .arg(kMaxSheetCells));
}

TSheet ISheetReader::ReadSheet(const QString& sheetName) {
  TSheet sheet;
  sheet.Name = sheetName;
  QList<TSheetRow> rows = ReadRows(sheetName);
  QList<QVariant> firstRow;
  // Row 1 gives the labels only when the file holds it. When the first kept row is a later one, no
  // labels are read, every column is named 第N列 and every row is a record.
  if (!rows.isEmpty() && rows.first().Number == 1) firstRow = rows.takeFirst().Cells;
  qsizetype columnCount = firstRow.size();
  for (const TSheetRow& row : rows) columnCount = qMax(columnCount, row.Cells.size());
  // A damaged or hostile file may place one cell far to the right of many rows; every row is
  // widened to that column below. The readers kept no more columns than the limit.
  TSheetLimits(sheetName).CheckColumn(columnCount - 1);
  // The extra row counts the label row, and the product is taken in 64 bits. For example, 3000
  // record rows of 1000 columns make 3,001,000 cells and are refused.
  if (static_cast<qint64>(rows.size() + 1) * columnCount > kMaxSheetCells)
    throw EError(QStringLiteral("工作表%1有 %2 行 %3 列, 太大, 不能导入.")
                     .arg(sheetName)
                     .arg(rows.size())
                     .arg(columnCount));
  // Trailing empty label cells of row 1 are no columns unless a record row fills them.
  sheet.Labels = MakeLabels(firstRow, static_cast<int>(columnCount));
  for (TSheetRow& row : rows) {
    row.Cells.resize(columnCount);
    sheet.Rows << std::move(row);
  }
  return sheet;
}

std::unique_ptr<ISheetReader> OpenSheetReader(const QString& path) {
  const QFileInfo file(path);
  if (!file.isFile()) throw EError(QStringLiteral("源文件%1不存在,请检查.").arg(path));
  const QString suffix = file.suffix().toLower();
  if (suffix == QLatin1String("xlsx")) return OpenXlsxReader(path);
  if (suffix == QLatin1String("xls")) return OpenXlsReader(path);
  if (suffix == QLatin1String("csv")) return OpenCsvReader(path);
  throw EError(QStringLiteral("不能读取文件%1: 只能导入 Excel 工作簿(.xlsx, .xls)或 CSV 文件.")
                   .arg(file.fileName()));
}

QString SheetFileFilter() {
  return QStringLiteral("Excel 或 CSV 文件(*.xlsx *.xls *.csv)");
}

QDateTime DateTimeOfSerial(double serial, bool from1904) {
  // Not-a-number, infinity and negatives give an invalid date-time. The serial is rounded to whole
  // seconds: 2.25 is 194400 seconds, two days after 1899-12-30, which gives 1900-01-01 06:00.
  if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) return {};
  const QDate base = from1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
  const auto totalSeconds = static_cast<qint64>(std::llround(serial * 86400.0));
  const QDate day = base.addDays(totalSeconds / 86400);
  return QDateTime(day, QTime(0, 0).addSecs(static_cast<int>(totalSeconds % 86400)));
}

QString DecodeCsvBytes(const QByteArray& bytes) {
  QByteArray body = bytes;
  // The byte-order mark is dropped only for the UTF-8 attempt. Any invalid UTF-8 sends the whole
  // original byte array to the GBK decoder.
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(body);
  if (!utf8.hasError()) return text;
  return FromGbk(bytes);
}

QList<TSheetRow> SplitCsv(const QString& text, const QString& sheetName) {
  QList<TSheetRow> rows;
  TSheetLimits limits(sheetName);
  TSheetRow row;
  row.Number = 1;
  QString field;
  bool quoted = false;
  bool fieldStarted = false;
  const auto endField = [&] {
    limits.CheckColumn(row.Cells.size());
    row.Cells << (field.isEmpty() ? QVariant() : QVariant(field));
    field.clear();
    fieldStarted = false;
  };
  const auto endRow = [&] {
    endField();
    // A line with nothing on it leaves one Null cell and is not kept, but the row number still
    // advances. A line break inside quotes does not advance it, so numbers count records, not
    // physical lines.
    const bool blank = row.Cells.size() == 1 && row.Cells.first().isNull();
    if (!blank) {
      limits.CountRow(row);
      rows << row;
    }
    row.Cells.clear();
    ++row.Number;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Inside quotes, a doubled quote is one quote character and a single quote closes the field;
    // text after the closing quote is appended plainly, so "ab"c gives abc. Outside a field's
    // start a quote is kept as it stands, so a"b stays a"b.
    if (quoted) {
      if (c != QLatin1Char('"')) {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == QLatin1Char('"') && !fieldStarted) {
      quoted = true;
      fieldStarted = true;
    } else if (c == QLatin1Char(',')) {
      endField();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
      endRow();
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // Text that does not end in a line break still keeps its last row. A trailing break leaves
  // nothing pending, so no empty row is added.
  if (fieldStarted || !field.isEmpty() || !row.Cells.isEmpty()) endRow();
  return rows;
}
