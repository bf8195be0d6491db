/*
 * Writes a data set's export rows as delimited text, an HTML table or a workbook. Each writer
 * first builds a TExportRowWalk, which holds back the data set's views and brings back its current
 * row on return or throw. The header comes from the column captions, followed by one line per row.
 * Text goes through TTextSink into a QSaveFile that replaces the target only on Commit, and the
 * workbook is written to a temporary file beside the target and renamed over it once complete.
 */
#include "core/transfer/ExportWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <system_error>

#include "core/base/Errors.h"
#include "core/base/FileRename.h"
#include "core/base/Gbk.h"
#include "core/base/Variants.h"
#include "core/db/DataSet.h"
#include "core/transfer/XlsxBook.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

QString CannotCreateText(const QString& path, const QString& reason) {
  const QFileInfo info(path);
  // A missing folder gets its own message; every other failure names permissions and the system's
  // reason.
  if (!info.absoluteDir().exists())
    return QStringLiteral("无法创建文件 %1: 文件夹 %2 不存在.")
        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(info.absolutePath()));
  return QStringLiteral(
             "无法创建文件 %1,请确认对该文件夹有写入权限,且该文件没有被其他程序打开."
             "\r\n(%2)")
      .arg(QDir::toNativeSeparators(path), reason);
}

QString CannotWriteText(const QString& path, const QString& reason) {
  return QStringLiteral("写入文件 %1 失败,磁盘可能已满.\r\n(%2)")
      .arg(QDir::toNativeSeparators(path), reason);
}

// Text written through an encoder in chunks into a file that takes its name only on Commit.
class TTextSink {
 public:
  TTextSink(const QString& path, TTextEncoding encoding, bool byteOrderMark)
      : file_(path), encoding_(encoding) {
    if (!file_.open(QIODevice::WriteOnly))
      throw EError(CannotCreateText(path, file_.errorString()));
    // The byte order mark is written only for UTF-8 and only when asked, so the HTML page goes
    // without one.
    if (encoding_ == TTextEncoding::Utf8 && byteOrderMark) Write(QByteArray("\xEF\xBB\xBF"));
    buffer_.reserve(kChunk + 4096);
  }

  // The text to append to in place; EndLine hands full chunks to the file.
  QString& Buffer() { return buffer_; }
  void EndLine() {
    buffer_ += kLineEnd;
    // Flushing only at line ends means each encoded chunk holds whole lines, so no character is
    // split between chunks.
    if (buffer_.size() >= kChunk) Flush();
  }

  void Commit() {
    Flush();
    // Nothing reaches the path before commit; a sink dropped without Commit, as on a throw, leaves
    // the target as it was.
    if (!file_.commit()) throw EError(CannotWriteText(file_.fileName(), file_.errorString()));
  }

 private:
  static constexpr qsizetype kChunk = 1 << 16;

  void Flush() {
    if (buffer_.isEmpty()) return;
    Write(encoding_ == TTextEncoding::Gbk ? ToGbk(buffer_) : buffer_.toUtf8());
    buffer_.truncate(0);  // keeps the room, unlike clear()
  }
  void Write(const QByteArray& bytes) {
    // A short write counts as a failure too.
    if (file_.write(bytes) != bytes.size())
      throw EError(CannotWriteText(file_.fileName(), file_.errorString()));
  }

  QSaveFile file_;
  TTextEncoding encoding_;
  QString buffer_;
};

bool NeedsQuotes(const QString& value, char16_t delimiter) {
  for (const QChar c : value) {
    const char16_t code = c.unicode();
    // Every character that asks for quotes (TAB, LF, CR, '"', ',') lies below '-'.
    if (code < u'-' && (code == delimiter || code == u'"' || code == u'\r' || code == u'\n'))
      return true;
  }
  return false;
}

void AppendDelimited(QString& out, const QString& value, QChar delimiter) {
  if (!NeedsQuotes(value, delimiter.unicode())) {
    out += value;
    return;
  }
  out += u'"';
  for (const QChar c : value) {
    // Inner quotes are doubled: the value say "hi" is written as "say ""hi""".
    if (c == u'"') out += u'"';
    out += c;
  }
  out += u'"';
}

void AddDelimitedLine(TTextSink& sink, const QStringList& values, TDelimitedKind kind) {
  // A comma needs quotes only in CSV; in tab text the delimiter is TAB, so a,b is written bare.
  const QChar delimiter = kind == TDelimitedKind::Csv ? QChar(u',') : QChar(u'\t');
  QString& out = sink.Buffer();
  for (qsizetype index = 0; index < values.size(); ++index) {
    if (index > 0) out += delimiter;
    AppendDelimited(out, values[index], delimiter);
  }
  // Tab text ends each nonempty line with one more tab after the last value.
  if (kind == TDelimitedKind::TabText && !values.isEmpty()) out += delimiter;
  sink.EndLine();
}

void AddHtmlRow(TTextSink& sink, const QStringList& values) {
  QString& out = sink.Buffer();
  out += QStringLiteral("<tr>\r\n");
  for (const QString& value : values) {
    out += QStringLiteral("<td nowrap>");
    // A note of several lines keeps them.
    QString cell = HtmlEscaped(value);
    // Escaping first keeps the <br> added below as markup; CRLF and lone CR become LF first so
    // each break gives exactly one <br>.
    cell.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cell.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    cell.replace(QLatin1String("\n"), QLatin1String("<br>"));
    out += cell;
    out += QStringLiteral("</td>\r\n");
  }
  out += QStringLiteral("</tr>");
  sink.EndLine();
}

// How a field's values go into a workbook: amounts and numbers as numbers, dates as dates, and
// whatever the grid shows in words of its own (a tick for a flag), and all texts, as text, so that
// card numbers and bar codes keep their leading zeros.
TXlsxCell::TKind CellKind(const TField& field) {
  // A field with its own text handler exports what the grid shows, as text.
  if (field.OnGetText) return TXlsxCell::TextCell;
  switch (field.DataType()) {
    case TFieldType::Currency:
      return TXlsxCell::MoneyCell;
    case TFieldType::Integer:
    case TFieldType::Float:
      return TXlsxCell::NumberCell;
    case TFieldType::DateTime:
      // A display format with an hour, or no format at all, keeps the time; a date-only format
      // gives a date cell.
      return field.DisplayFormat().contains(QLatin1Char('h'), Qt::CaseInsensitive) ||
                     field.DisplayFormat().isEmpty()
                 ? TXlsxCell::DateTimeCell
                 : TXlsxCell::DateCell;
    default:
      return TXlsxCell::TextCell;
  }
}

TXlsxCell Cell(TXlsxCell::TKind kind, const QString& text, const QVariant& stored) {
  // A null value gives a text cell whatever the column kind, marked empty when the grid shows
  // nothing.
  if (VarIsNull(stored) || kind == TXlsxCell::TextCell)
    return {.Kind = TXlsxCell::TextCell, .Text = text, .Empty = text.isEmpty()};
  switch (kind) {
    case TXlsxCell::MoneyCell:
      return {.Kind = kind, .Number = VarToMoney(stored).ToDouble(), .Empty = false};
    case TXlsxCell::NumberCell:
      return {.Kind = kind, .Number = VarToFloat(stored), .Empty = false};
    // Covers DateCell and DateTimeCell alike, both carrying the stored date-time.
    default:
      return {.Kind = kind, .When = VarToDateTime(stored), .Empty = false};
  }
}

}  // namespace

QString DelimitedValue(const QString& value, QChar delimiter) {
  QString out;
  AppendDelimited(out, value, delimiter);
  return out;
}

QString HtmlEscaped(const QString& text) {
  QString escaped;
  escaped.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      // Each character is replaced on its own, so an & produced here is never escaped twice.
      case u'&':
        escaped += QStringLiteral("&amp;");
        break;
      case u'<':
        escaped += QStringLiteral("&lt;");
        break;
      case u'>':
        escaped += QStringLiteral("&gt;");
        break;
      case u'"':
        escaped += QStringLiteral("&quot;");
        break;
      case u'\'':
        escaped += QStringLiteral("&#39;");
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

int WriteDelimited(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                   TDelimitedKind kind, const TExportOptions& options) {
  // The walk is made before the sink, so when the file cannot be created the walk's destructor
  // still restores the data set.
  TExportRowWalk walk(dataSet, columns, options.Progress);
  TTextSink sink(path, options.Encoding, true);
  AddDelimitedLine(sink, ExportCaptions(columns), kind);
  QStringList values;
  while (walk.Next(values)) AddDelimitedLine(sink, values, kind);
  sink.Commit();
  // The number of data rows written, without the header line.
  return walk.Done();
}

int WriteHtmlPage(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                  const TExportOptions& options) {
  TExportRowWalk walk(dataSet, columns, options.Progress);
  // UTF-8 without a byte order mark; the page names its charset in the meta tag instead.
  TTextSink sink(path, TTextEncoding::Utf8, false);
  sink.Buffer() += QStringLiteral(
                       "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>%1</title>\r\n"
                       "</head>\r\n<body>\r\n<table>\r\n")
                       .arg(HtmlEscaped(options.Title));
  AddHtmlRow(sink, ExportCaptions(columns));
  QStringList values;
  while (walk.Next(values)) AddHtmlRow(sink, values);
  // The closing tags reach the file in Commit's flush.
  sink.Buffer() += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
  sink.Commit();
  return walk.Done();
}

int WriteXlsxBook(const QString& path, TDataSet& dataSet, const TExportColumns& columns,
                  const TExportOptions& options) {
  TExportRowWalk walk(dataSet, columns, options.Progress);
  const QFileInfo target(path);
  // The workbook is written beside its final place and renamed when complete.
  QTemporaryFile part(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
  if (!part.open()) throw EError(CannotCreateText(path, part.errorString()));
  // Opened only to create the file and fix its name; the sheet writer gets just that name.
  part.close();
  QList<TXlsxCell::TKind> kinds;
  // Cell kinds are decided once per column from the field, not per row.
  for (qsizetype column = 0; column < columns.size(); ++column)
    kinds << CellKind(walk.ColumnField(column));
  QStringList texts;
  QVariantList stored;
  WriteTypedXlsxSheet(part.fileName(), QStringLiteral("Sheet1"), ExportCaptions(columns),
                      [&](TXlsxRow& row) {
                        // Returning false after the last row ends the sheet.
                        if (!walk.Next(texts, &stored)) return false;
                        row.resize(texts.size());
                        for (qsizetype column = 0; column < texts.size(); ++column)
                          row[column] = Cell(kinds[column], texts[column], stored[column]);
                        return true;
                      });
  // QTemporaryFile creates its file for the owner only; these permissions let group and others
  // read the finished workbook.
  part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                      QFileDevice::ReadOther);
  const QString renameError = RenameOver(part.fileName(), path);
  // Until the rename succeeds, a throw leaves part auto-removing, so the unfinished file is
  // deleted.
  if (!renameError.isEmpty()) throw EError(CannotCreateText(path, renameError));
  part.setAutoRemove(false);
  return walk.Done();
}
