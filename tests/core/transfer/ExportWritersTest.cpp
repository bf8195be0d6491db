#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ReadBack.h"
#include "core/base/Errors.h"
#include "core/base/Gbk.h"
#include "core/base/Money.h"
#include "core/db/DataSet.h"
#include "core/transfer/ExportWriters.h"

namespace {

QVariant Cents(qint64 cents) {
  return QVariant::fromValue(TMoney::FromCents(cents));
}

// A few members with everything that breaks a careless writer: Chinese text, a comma, quotes, a
// line break, markup characters, a card number with leading zeros, money and a date; the key is
// hidden and not exported.
class ExportWritersTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "CardNo", "卡号");
    set.AddField(TFieldType::WideString, "Name", "会员姓名");
    set.AddField(TFieldType::WideString, "Address", "地址 \"<&>\"");
    set.AddField(TFieldType::Currency, "Balance", "余额");
    set.AddField(TFieldType::DateTime, "IssueDate", "发卡日期")->SetDisplayFormat("yyyy-MM-dd");
    set.OpenWithRows({{1, "0012", "张三", "北京市朝阳区,建国路88号", Cents(123450),
                       QDateTime(QDate(2024, 3, 5), QTime(9, 30))},
                      {2, "00070", "王\"小\"明", "第一行\r\n第二行", Cents(0),
                       QDateTime(QDate(2023, 12, 31), QTime())},
                      {3, "V-3", "<&>'", "含\t制表符", Cents(-5), QVariant()}});
    set.SetRecNo(2);
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // The header and the rows as the grid shows them.
  TTable Shown() const {
    return {{"卡号", "会员姓名", "地址 \"<&>\"", "余额", "发卡日期"},
            {"0012", "张三", "北京市朝阳区,建国路88号", "1234.50", "2024-03-05"},
            {"00070", "王\"小\"明", "第一行\r\n第二行", "0.00", "2023-12-31"},
            {"V-3", "<&>'", "含\t制表符", "-0.05", ""}};
  }
  // The data set is back on the row that was current, with its views following it again.
  void ExpectPositionKept() {
    EXPECT_EQ(set.RecNo(), 2);
    EXPECT_FALSE(set.ControlsDisabled());
  }

  QTemporaryDir dir;
  TDataSet set;
};

TEST_F(ExportWritersTest, DelimitedFilesReadBackAsTheGridShowsThem) {
  struct Case {
    const char* Name;
    TDelimitedKind Kind;
    TTextEncoding Encoding;
    const char* PythonEncoding;
  };
  const Case cases[] = {{"members.csv", TDelimitedKind::Csv, TTextEncoding::Utf8, "utf-8-sig"},
                        {"members.txt", TDelimitedKind::TabText, TTextEncoding::Utf8, "utf-8-sig"},
                        {"gbk.csv", TDelimitedKind::Csv, TTextEncoding::Gbk, "gbk"},
                        {"gbk.xls", TDelimitedKind::TabText, TTextEncoding::Gbk, "gbk"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString path = Path(c.Name);
    EXPECT_EQ(
        WriteDelimited(path, set, VisibleExportColumns(set), c.Kind, {.Encoding = c.Encoding}), 3);
    ExpectPositionKept();
    const bool csv = c.Kind == TDelimitedKind::Csv;
    TTable read = ReadWithPythonCsv(path, c.PythonEncoding, csv ? "," : "\t");
    if (!csv) {
      // Every line of a TAB file ends with the delimiter: one empty value more per row.
      for (QStringList& row : read) EXPECT_EQ(row.takeLast(), "");
    }
    EXPECT_EQ(read, Shown());

    const QByteArray bytes = ReadBytes(path);
    EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.Encoding == TTextEncoding::Utf8);
    if (c.Encoding == TTextEncoding::Gbk) {
      EXPECT_TRUE(bytes.contains(ToGbk("张三")));
    }
    // Lines end with CR LF; a CSV line carries no delimiter at its end.
    const QByteArray header = bytes.left(bytes.indexOf("\r\n"));
    EXPECT_EQ(header.endsWith(','), false);
    EXPECT_EQ(header.endsWith('\t'), !csv);
    EXPECT_EQ(bytes.count("\r\n"), 5);  // four rows and the line break inside a value
    EXPECT_FALSE(bytes.contains("\n\n"));
  }
}

TEST_F(ExportWritersTest, QuotingFollowsTheDelimiter) {
  const struct {
    QString Value;
    QChar Delimiter;
    QString Written;
  } cases[] = {{"0012", u',', "0012"},
               {"a,b", u',', "\"a,b\""},
               {"a,b", u'\t', "a,b"},
               {"a\tb", u'\t', "\"a\tb\""},
               {"say \"hi\"", u',', "\"say \"\"hi\"\"\""},
               {"one\ntwo", u'\t', "\"one\ntwo\""},
               {"one\rtwo", u',', "\"one\rtwo\""},
               {"", u',', ""}};
  for (const auto& c : cases) EXPECT_EQ(DelimitedValue(c.Value, c.Delimiter), c.Written);
}

// The page is titled after its window; every value is written as it is, its line breaks kept,
// with nothing added.
TEST_F(ExportWritersTest, HtmlPageIsUtf8WithEveryTextEscaped) {
  const QString path = Path("members.html");
  EXPECT_EQ(WriteHtmlPage(path, set, VisibleExportColumns(set), {.Title = "会员<资料>"}), 3);
  ExpectPositionKept();
  const QByteArray page = ReadBytes(path);
  EXPECT_TRUE(page.startsWith(
      "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>会员&lt;资料&gt;</title>"));
  EXPECT_TRUE(page.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
  EXPECT_TRUE(page.contains("<td nowrap>&lt;&amp;&gt;&#39;</td>"));
  EXPECT_TRUE(page.contains("<td nowrap>地址 &quot;&lt;&amp;&gt;&quot;</td>"));
  EXPECT_FALSE(page.contains("&nbsp;"));
  TTable expected = Shown();
  expected[2][2] = "第一行\n第二行";  // a line break of the page
  EXPECT_EQ(ReadWithPythonHtml(path), expected);
}

// Amounts are numbers with two decimals and dates are dates, so that a spreadsheet sums and
// sorts them; card numbers stay text with their leading zeros.
TEST_F(ExportWritersTest, WorkbookCellsAreNumbersDatesAndTexts) {
  const QString path = Path("members.xlsx");
  EXPECT_EQ(WriteXlsxBook(path, set, VisibleExportColumns(set)), 3);
  ExpectPositionKept();
  EXPECT_EQ(ReadXlsxWithPython(path), Shown());
  const TXlsxCells cells = ReadXlsxCellsWithPython(path);
  ASSERT_EQ(cells.size(), 4);
  const QList<TXlsxCellRead>& first = cells[1];
  const QStringList kinds = {first[0].Kind, first[1].Kind, first[2].Kind, first[3].Kind,
                             first[4].Kind};
  EXPECT_EQ(kinds, QStringList({"s", "s", "s", "n", "n"}));
  EXPECT_EQ(first[0].Format, "@");
  EXPECT_EQ(first[3].Format, "0.00");
  EXPECT_EQ(first[4].Format, "yyyy-mm-dd");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"members.xlsx"}));
}

// The process's default locale is Chinese so that Qt's own windows are; the files keep their own
// forms whatever it is (a German locale would write "1.234,50" and "05.03.24").
TEST_F(ExportWritersTest, TheFilesDoNotFollowTheProcessLocale) {
  const auto written = [&](const QString& name) {
    WriteDelimited(Path(name + ".csv"), set, VisibleExportColumns(set), TDelimitedKind::Csv, {});
    WriteHtmlPage(Path(name + ".html"), set, VisibleExportColumns(set), {.Title = "会员"});
    return ReadBytes(Path(name + ".csv")) + ReadBytes(Path(name + ".html"));
  };
  const QByteArray chinese = written("chinese");
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QByteArray german = written("german");
  QLocale::setDefault(before);
  EXPECT_TRUE(chinese.contains("1234.50") && chinese.contains("2024-03-05"));
  EXPECT_EQ(german, chinese);
}

TEST_F(ExportWritersTest, ChosenColumnsInChosenOrderAndAnEmptySetGivesTheHeaderOnly) {
  const TExportColumns chosen = {{2, "姓名"}, {0, "编号"}};
  const QString path = Path("chosen.txt");
  EXPECT_EQ(WriteDelimited(path, set, chosen, TDelimitedKind::TabText), 3);
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF姓名\t编号\t\r\n张三\t1\t\r\n"
                                        "\"王\"\"小\"\"明\"\t2\t\r\n<&>'\t3\t\r\n"));
  set.OpenWithRows({});
  EXPECT_EQ(WriteDelimited(path, set, chosen, TDelimitedKind::TabText), 0);
  EXPECT_EQ(ReadBytes(path), QByteArray("\xEF\xBB\xBF姓名\t编号\t\r\n"));
  EXPECT_EQ(WriteHtmlPage(Path("empty.html"), set, chosen), 0);
  EXPECT_EQ(ReadWithPythonHtml(Path("empty.html")), TTable({{"姓名", "编号"}}));
  EXPECT_EQ(WriteXlsxBook(Path("empty.xlsx"), set, chosen), 0);
  EXPECT_EQ(ReadXlsxWithPython(Path("empty.xlsx")), TTable({{"姓名", "编号"}}));
}

using TWriter = std::function<int(const QString&, TDataSet&, const TExportOptions&)>;
const struct {
  const char* Name;
  TWriter Write;
} kWriters[] = {{"out.csv",
                 [](const QString& p, TDataSet& s, const TExportOptions& o) {
                   return WriteDelimited(p, s, VisibleExportColumns(s), TDelimitedKind::Csv, o);
                 }},
                {"out.html",
                 [](const QString& p, TDataSet& s, const TExportOptions& o) {
                   return WriteHtmlPage(p, s, VisibleExportColumns(s), o);
                 }},
                {"out.xlsx", [](const QString& p, TDataSet& s, const TExportOptions& o) {
                   return WriteXlsxBook(p, s, VisibleExportColumns(s), o);
                 }}};

TEST_F(ExportWritersTest, CancelLeavesTheOldFileAndNoPartOfTheNewOne) {
  QList<TDataSet::TRow> rows;
  for (int i = 0; i < 1000; ++i)
    rows.append({i, QString::number(i), "会员", "", Cents(i), QVariant()});
  set.OpenWithRows(rows);
  set.SetRecNo(2);
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.Name);
    const QString path = Path(writer.Name);
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    QList<int> heard;
    const TExportOptions options{.Progress = [&heard](int done, int total) {
      EXPECT_EQ(total, 1000);
      heard << done;
      return done < 512;
    }};
    EXPECT_THROW(writer.Write(path, set, options), EAbort);
    EXPECT_EQ(heard, QList<int>({256, 512}));
    ExpectPositionKept();
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({writer.Name}));
    QFile::remove(path);
  }
}

TEST_F(ExportWritersTest, AFileThatCannotBeWrittenIsToldInChinese) {
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.Name);
    const QString path = Path(QStringLiteral("没有的文件夹/") + writer.Name);
    try {
      writer.Write(path, set, {});
      ADD_FAILURE() << "written";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().startsWith(
          QStringLiteral("无法创建文件 %1: 文件夹 ").arg(QDir::toNativeSeparators(path))))
          << error.Message().toStdString();
    }
    ExpectPositionKept();
  }
  // A folder that may not be written to.
  QDir(dir.path()).mkdir("locked");
  QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Rights that ignore folder permissions (root) leave nothing more to check.
  if (QFile probe(Path("locked/probe")); probe.open(QIODevice::WriteOnly)) return;
  for (const auto& writer : kWriters) {
    SCOPED_TRACE(writer.Name);
    try {
      writer.Write(Path(QStringLiteral("locked/") + writer.Name), set, {});
      ADD_FAILURE() << "written";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(QStringLiteral("写入权限")))
          << error.Message().toStdString();
    }
  }
}

}  // namespace
