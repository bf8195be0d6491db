/*
 * Reads the rows of an .xlsx workbook through minizip and QXmlStreamReader. TXlsxReader's
 * constructor opens the zip with TZip and maps sheet names to their parts using the workbook and
 * its relationships. It then loads the shared strings and one date flag per cell style. ReadRows
 * streams one sheet through a TZip::TEntry, so the sheet is parsed while it is unpacked, and turns
 * each cell into a QVariant by its type attribute, the string table and the style flags, leaving
 * empty cells out. Every failure is thrown as EError naming the file and the reason.
 */
#include <unzip.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>

#include "core/base/Errors.h"
#include "core/transfer/SheetReader.h"

namespace {

// Workbooks larger than this inside are refused rather than read into memory.
constexpr qint64 kMaxPartBytes = 512LL * 1024 * 1024;
// The last row a worksheet holds.
constexpr int kMaxRows = 1048576;

// Only the file name is shown, not its folder: "C:/in/book.xlsx" shows as book.xlsx.
QString UnreadableText(const QString& path, const QString& reason) {
  return QStringLiteral("不能读取工作簿%1: %2").arg(QFileInfo(path).fileName(), reason);
}

// True only when the file opens and its first eight bytes equal the fixed signature; a file
// shorter than eight bytes never matches. It is asked only after unzOpen64 has failed, to pick the
// message.
bool IsCompoundFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) &&
         file.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

// The zip container of the workbook, closed with the reader.
class TZip {
 public:
  // The constructor either ends with an open handle or throws, so the other members never see a
  // null handle.
  explicit TZip(const QString& path) : path_(path) {
    handle_ = unzOpen64(QFile::encodeName(path).constData());
    if (handle_) return;
    if (IsCompoundFile(path))
      throw EError(UnreadableText(
          path,
          QStringLiteral(
              "文件有密码保护或是旧格式的工作簿, 请在 Excel 中去掉密码后另存为 .xlsx 再导入.")));
    throw EError(UnreadableText(path, QStringLiteral("文件不是 .xlsx 工作簿或已损坏.")));
  }
  ~TZip() { unzClose(handle_); }
  TZip(const TZip&) = delete;
  TZip& operator=(const TZip&) = delete;

  // The 1 asks for a case-sensitive match. Locating moves the handle's current file, so this must
  // not run while an entry is open.
  bool Has(const QString& name) const {
    return unzLocateFile(handle_, name.toUtf8().constData(), 1) == UNZ_OK;
  }

  // The part as one block: for the small parts (the workbook, its strings and styles).
  QByteArray Read(const QString& name) const {
    // Finish runs before the return, so a damaged part throws instead of yielding partial bytes.
    TEntry entry(*this, name);
    QByteArray bytes = entry.readAll();
    entry.Finish();
    return bytes;
  }

  // One part read as a stream, so that a sheet is parsed while it is unpacked and a reader that
  // stops early (a limit passed) has not unpacked the rest.
  class TEntry : public QIODevice {
   public:
    // The zip handle has one current file, so only one entry may be open at a time, and an entry
    // must not outlive its TZip. The part must exist, declare a size within kMaxPartBytes and not
    // carry the encryption bit before it is opened.
    TEntry(const TZip& zip, const QString& name) : zip_(zip), name_(name) {
      if (unzLocateFile(zip.handle_, name.toUtf8().constData(), 1) != UNZ_OK)
        throw EError(UnreadableText(zip.path_, QStringLiteral("缺少 %1, 文件已损坏.").arg(name)));
      unz_file_info64 info{};
      if (unzGetCurrentFileInfo64(zip.handle_, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
              UNZ_OK ||
          static_cast<qint64>(info.uncompressed_size) > kMaxPartBytes)
        throw EError(UnreadableText(zip.path_, QStringLiteral("%1 太大或已损坏.").arg(name)));
      if (info.flag & 1) throw EError(UnreadableText(zip.path_, QStringLiteral("文件有密码保护.")));
      if (unzOpenCurrentFile(zip.handle_) != UNZ_OK)
        throw EError(UnreadableText(zip.path_, QStringLiteral("%1 已损坏.").arg(name)));
      // Opens the QIODevice side so readers may call read; the zip side was opened just above.
      open(QIODevice::ReadOnly);
    }
    ~TEntry() override {
      // Closes only when Finish did not, so an entry left by an exception does not leave the
      // current file open.
      if (!closed_) unzCloseCurrentFile(zip_.handle_);
    }
    bool isSequential() const override { return true; }
    // Raises the error of a damaged part once everything was read.
    void Finish() {
      // Set before closing, so the destructor does not close again even when this throws.
      closed_ = true;
      if (unzCloseCurrentFile(zip_.handle_) != UNZ_OK || failed_)
        throw EError(UnreadableText(zip_.path_, QStringLiteral("%1 已损坏.").arg(name_)));
    }

   protected:
    qint64 readData(char* data, qint64 maxSize) override {
      if (failed_) return -1;
      // At most 1 MiB per call keeps the count within unsigned and int range.
      const int read = unzReadCurrentFile(
          zip_.handle_, data, static_cast<unsigned>(std::min<qint64>(maxSize, 1 << 20)));
      // The declared size may be wrong, so unpacked bytes are counted here too. Passing
      // kMaxPartBytes marks the entry failed, every later read returns -1, and Finish turns that
      // into an error.
      unpacked_ += std::max(read, 0);
      if (read < 0 || unpacked_ > kMaxPartBytes) {
        failed_ = true;
        return -1;
      }
      return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

   private:
    const TZip& zip_;
    QString name_;
    qint64 unpacked_ = 0;
    bool failed_ = false;
    bool closed_ = false;
  };

 private:
  QString path_;
  unzFile handle_ = nullptr;
};

// A date format: one of the built-in date formats 14 to 22, or a format code that writes a year,
// month, day or hour (text in quotes, escaped characters and [colour] parts left aside).
bool IsDateFormat(int numFmtId, const QString& code) {
  // Built-in ids 14 to 22 are dates whatever their code says.
  if (numFmtId >= 14 && numFmtId <= 22) return true;
  if (code.isEmpty()) return false;
  QString plain;
  bool inQuotes = false;
  int inBrackets = 0;
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (inQuotes) {
      if (c == QLatin1Char('"')) inQuotes = false;
    } else if (c == QLatin1Char('"')) {
      inQuotes = true;
    } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
      ++i;
    } else if (c == QLatin1Char('[')) {
      // Bracket depth keeps "[Red]" out of the letters; a stray ']' never drives it below zero.
      ++inBrackets;
    } else if (c == QLatin1Char(']')) {
      inBrackets = qMax(0, inBrackets - 1);
    } else if (inBrackets == 0) {
      plain += c.toLower();
    }
  }
  // "0.00_);[Red](0.00)" leaves "0.00;(0.00)" and is no date; "yyyy-mm-dd" holds y, m and d and is
  // one.
  return plain.contains(QRegularExpression(QStringLiteral("[ymdh]")));
}

// The text of an element: its own text, or the text of its runs, leaving out phonetic guides.
QString ReadRichText(QXmlStreamReader& xml) {
  // Called with the reader on the element's start tag; reads up to its matching end tag.
  const QStringView end = xml.name();
  // Copied because the view from name() stops being valid once the reader moves on.
  const QString endName = end.toString();
  QString text;
  // Depth of rPh elements: t elements inside a phonetic guide are skipped, those of runs are
  // joined.
  int phonetic = 0;
  while (xml.readNext() != QXmlStreamReader::Invalid) {
    if (xml.isStartElement()) {
      if (xml.name() == QLatin1String("rPh"))
        ++phonetic;
      else if (xml.name() == QLatin1String("t") && phonetic == 0)
        text += xml.readElementText();
    } else if (xml.isEndElement()) {
      if (xml.name() == QLatin1String("rPh"))
        --phonetic;
      else if (xml.name() == endName)
        break;
    } else if (xml.isEndDocument()) {
      break;
    }
  }
  return text;
}

// "AB12" → column 27 (0-based); -1 when the reference names none.
int ColumnOfReference(QStringView reference) {
  // Only capital letters count, so a lowercase or empty reference gives -1, as does one of more
  // than three letters.
  int column = 0;
  int letters = 0;
  for (QChar c : reference) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
      // Letters act as digits 1 to 26: "XFD" is 24, then 24*26+6 = 630, then 630*26+4 = 16384, so
      // column 16383.
      column = column * 26 + (c.unicode() - 'A' + 1);
      if (++letters > 3) return -1;
    } else {
      break;
    }
  }
  return letters == 0 ? -1 : column - 1;
}

// The path of a relationship's target inside the zip.
QString PartPath(const QString& target) {
  // "/xl/worksheets/sheet1.xml" loses its slash; "worksheets/sheet1.xml" gains "xl/".
  if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
  return QStringLiteral("xl/") + target;
}

class TXlsxReader : public ISheetReader {
 public:
  // path_ is declared before zip_, so it is set before the zip opens. The workbook is read first
  // because its sheets are required. Shared strings and styles are optional: without them
  // shared-string cells become null and no cell becomes a date.
  explicit TXlsxReader(const QString& path) : path_(path), zip_(path) {
    ReadWorkbook();
    if (zip_.Has(QStringLiteral("xl/sharedStrings.xml"))) ReadSharedStrings();
    if (zip_.Has(QStringLiteral("xl/styles.xml"))) ReadStyles();
  }

  QStringList SheetNames() const override { return names_; }

  QList<TSheetRow> ReadRows(const QString& sheetName) override {
    // names_ and parts_ share indexes; a duplicate name finds its first sheet.
    const qsizetype index = names_.indexOf(sheetName);
    if (index < 0)
      throw EError(UnreadableText(path_, QStringLiteral("没有工作表 %1.").arg(sheetName)));
    TZip::TEntry entry(zip_, parts_[index]);
    QXmlStreamReader xml(&entry);
    QList<TSheetRow> rows;
    TSheetLimits limits(sheetName);
    // A row without an r attribute follows the previous one: r=3, then a row with none, gives 4.
    int nextRow = 1;
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
        TSheetRow row;
        const int number = xml.attributes().value(QLatin1String("r")).toInt();
        row.Number = number > 0 ? number : nextRow;
        // Checked before ReadRow, so a bad row number stops the read before its cells are kept.
        if (row.Number > kMaxRows)
          throw EError(
              UnreadableText(path_, QStringLiteral("%1 的行号 %2 超出工作表的范围, 文件已损坏.")
                                        .arg(parts_[index])
                                        .arg(row.Number)));
        nextRow = row.Number + 1;
        ReadRow(xml, row, limits);
        // Rows whose cells are all null are neither returned nor counted.
        if (!row.Cells.isEmpty()) {
          limits.CountRow(row);
          rows << std::move(row);
        }
      }
    }
    // XML errors are reported first; Finish then catches a part that parsed but failed to unpack
    // or to close.
    CheckXml(xml, parts_[index]);
    entry.Finish();
    return rows;
  }

 private:
  void CheckXml(const QXmlStreamReader& xml, const QString& part) const {
    if (xml.hasError())
      throw EError(
          UnreadableText(path_, QStringLiteral("%1 已损坏 (%2).").arg(part, xml.errorString())));
  }

  void ReadWorkbook() {
    QHash<QString, QString> targets;
    {
      // Parsed first so each sheet's id can be turned into its part.
      QXmlStreamReader rels(zip_.Read(QStringLiteral("xl/_rels/workbook.xml.rels")));
      while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship"))
          targets.insert(rels.attributes().value(QLatin1String("Id")).toString(),
                         rels.attributes().value(QLatin1String("Target")).toString());
      }
      CheckXml(rels, QStringLiteral("xl/_rels/workbook.xml.rels"));
    }
    QXmlStreamReader xml(zip_.Read(QStringLiteral("xl/workbook.xml")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (!xml.isStartElement()) continue;
      const QXmlStreamAttributes attributes = xml.attributes();
      if (xml.name() == QLatin1String("workbookPr")) {
        const QStringView date1904 = attributes.value(QLatin1String("date1904"));
        from1904_ = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
      } else if (xml.name() == QLatin1String("sheet")) {
        QString relation;
        // Matched by local name, whatever prefix the relationship namespace carries.
        for (const QXmlStreamAttribute& attribute : attributes)
          if (attribute.name() == QLatin1String("id")) relation = attribute.value().toString();
        const QString target = targets.value(relation);
        // A sheet without a relationship appears in neither names_ nor parts_.
        if (target.isEmpty()) continue;
        names_ << attributes.value(QLatin1String("name")).toString();
        parts_ << PartPath(target);
      }
    }
    CheckXml(xml, QStringLiteral("xl/workbook.xml"));
    if (names_.isEmpty())
      throw EError(UnreadableText(path_, QStringLiteral("工作簿中没有工作表.")));
  }

  void ReadSharedStrings() {
    QXmlStreamReader xml(zip_.Read(QStringLiteral("xl/sharedStrings.xml")));
    while (!xml.atEnd()) {
      xml.readNext();
      if (xml.isStartElement() && xml.name() == QLatin1String("si")) strings_ << ReadRichText(xml);
    }
    CheckXml(xml, QStringLiteral("xl/sharedStrings.xml"));
  }

  void ReadStyles() {
    QXmlStreamReader xml(zip_.Read(QStringLiteral("xl/styles.xml")));
    QHash<int, QString> codes;
    // Only xf elements inside cellXfs count, so dateStyles_ lines up with the cells' s index.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
      xml.readNext();
      // Tested before the start check because end tags are skipped below.
      if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) inCellXfs = false;
      if (!xml.isStartElement()) continue;
      const QXmlStreamAttributes attributes = xml.attributes();
      if (xml.name() == QLatin1String("numFmt")) {
        // A code seen after the xf that uses it is not found, so the lookup relies on numFmts
        // coming first.
        codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                     attributes.value(QLatin1String("formatCode")).toString());
      } else if (xml.name() == QLatin1String("cellXfs")) {
        inCellXfs = true;
      } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
        const int id = attributes.value(QLatin1String("numFmtId")).toInt();
        dateStyles_ << IsDateFormat(id, codes.value(id));
      }
    }
    CheckXml(xml, QStringLiteral("xl/styles.xml"));
  }

  void ReadRow(QXmlStreamReader& xml, TSheetRow& row, const TSheetLimits& limits) const {
    int nextColumn = 0;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
      if (xml.isEndElement() && xml.name() == QLatin1String("row")) return;
      if (xml.isEndDocument()) return;
      if (!xml.isStartElement() || xml.name() != QLatin1String("c")) continue;
      const QXmlStreamAttributes attributes = xml.attributes();
      int column = ColumnOfReference(attributes.value(QLatin1String("r")));
      if (column < 0) column = nextColumn;
      nextColumn = column + 1;
      const QVariant value = ReadCell(xml, attributes.value(QLatin1String("t")).toString(),
                                      attributes.value(QLatin1String("s")).toInt());
      // A null value takes no limit check and leaves a gap in Cells.
      if (value.isNull()) continue;
      limits.CheckColumn(column);
      // "C5" gives column 2 and grows Cells to three entries, earlier ones null unless set.
      if (row.Cells.size() <= column) row.Cells.resize(column + 1);
      row.Cells[column] = value;
    }
  }

  // Reads from just after the c start tag to its end tag; a later v or is overwrites an earlier
  // one.
  QVariant ReadCell(QXmlStreamReader& xml, const QString& type, int style) const {
    QString raw;
    bool hasValue = false;
    QString inline_;
    while (xml.readNext() != QXmlStreamReader::Invalid) {
      if (xml.isEndElement() && xml.name() == QLatin1String("c")) break;
      if (xml.isEndDocument()) break;
      if (!xml.isStartElement()) continue;
      if (xml.name() == QLatin1String("v")) {
        raw = xml.readElementText();
        hasValue = true;
      } else if (xml.name() == QLatin1String("is")) {
        inline_ = ReadRichText(xml);
        hasValue = true;
      }
    }
    // A cell with neither v nor is, such as one holding only a style, gives null.
    if (!hasValue) return {};
    if (type == QLatin1String("inlineStr"))
      return inline_.isEmpty() ? QVariant() : QVariant(inline_);
    if (type == QLatin1String("s")) {
      // A missing or out-of-range index gives empty text and so null.
      const int index = raw.toInt();
      const QString text = index >= 0 && index < strings_.size() ? strings_[index] : QString();
      return text.isEmpty() ? QVariant() : QVariant(text);
    }
    if (type == QLatin1String("str") || type == QLatin1String("e"))
      return raw.isEmpty() ? QVariant() : QVariant(raw);
    // Any value other than "1" is false.
    if (type == QLatin1String("b")) return QVariant(raw.trimmed() == QLatin1String("1"));
    if (type == QLatin1String("d")) {
      const QDateTime value = QDateTime::fromString(raw.trimmed(), Qt::ISODate);
      return value.isValid() ? QVariant(value) : QVariant(raw);
    }
    bool ok = false;
    const double number = raw.trimmed().toDouble(&ok);
    // Text that is no number stays text; an empty value is null.
    if (!ok) return raw.isEmpty() ? QVariant() : QVariant(raw);
    // With no s attribute style is 0, so the first cellXfs entry decides. A serial that gives no
    // valid date stays a number.
    if (style >= 0 && style < dateStyles_.size() && dateStyles_[style]) {
      const QDateTime value = DateTimeOfSerial(number, from1904_);
      if (value.isValid()) return value;
    }
    return number;
  }

  QString path_;
  TZip zip_;
  QStringList names_;
  QStringList parts_;
  QStringList strings_;
  QList<bool> dateStyles_;
  // Set from workbookPr's date1904 when it reads "1" or "true".
  bool from1904_ = false;
};

}  // namespace

// The constructor throws EError on an unreadable workbook, so a returned reader already holds its
// sheet names.
std::unique_ptr<ISheetReader> OpenXlsxReader(const QString& path) {
  return std::make_unique<TXlsxReader>(path);
}
