/*
 * Checks that OpenSheetReader reads xlsx, xls and CSV files into the same TSheet shape. The first
 * row gives the labels, and each later row keeps its sheet row number, with typed cells and nulls
 * for empty ones. Workbooks come from WriteMemberWorkbook, a LibreOffice conversion or raw bytes.
 * Files that cannot be read must raise an EError whose message names the reason.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ImportFixtures.h"
#include "core/base/Errors.h"
#include "core/transfer/SheetReader.h"

namespace {

class SheetReaderTest : public testing::Test {
 protected:
  QString File(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

// Checks the member sheet of WriteMemberWorkbook, whichever reader read it. The .xls reader
// cannot see boolean cells (freexl does not report them): they read as empty there.
void ExpectMemberSheet(ISheetReader& reader, bool readsBooleans = true) {
  EXPECT_EQ(reader.SheetNames(), QStringList({"会员", "其他"}));
  const TSheet sheet = reader.ReadSheet("会员");
  EXPECT_EQ(sheet.Labels, QStringList({"卡号", "会员姓名", "开户金额", "办卡日期", "备注", "手机",
                                       "有效性", "到期时间"}));
  ASSERT_EQ(sheet.Rows.size(), 2);
  const TSheetRow& first = sheet.Rows[0];
  // Row numbers follow the sheet, so the blank row 3 leaves a gap from 2 to 4.
  EXPECT_EQ(first.Number, 2);
  ASSERT_EQ(first.Cells.size(), 8);
  EXPECT_EQ(first.Cells[0], QVariant(QStringLiteral("0012")));
  EXPECT_EQ(first.Cells[1], QVariant(QStringLiteral("张三")));
  EXPECT_EQ(first.Cells[2].typeId(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(first.Cells[2].toDouble(), 100.5);
  // The date-formatted number cell comes back as a QDateTime, not as its serial number.
  EXPECT_EQ(first.Cells[3], QVariant(QDateTime(QDate(2024, 3, 15), QTime(0, 0))));
  EXPECT_EQ(first.Cells[4], QVariant(QStringLiteral("第一行\n他说\"好的\", 就走了")));
  EXPECT_DOUBLE_EQ(first.Cells[5].toDouble(), 13800138000.0);
  if (readsBooleans)
    EXPECT_TRUE(first.Cells[6].toBool());
  else
    EXPECT_TRUE(first.Cells[6].isNull());
  EXPECT_EQ(first.Cells[7], QVariant(QDateTime(QDate(2025, 3, 14), QTime(18, 30))));
  const TSheetRow& second = sheet.Rows[1];
  EXPECT_EQ(second.Number, 4);
  EXPECT_EQ(second.Cells[0], QVariant(QStringLiteral("000345")));
  // Empty cells in the middle of a row read as null QVariants.
  EXPECT_TRUE(second.Cells[3].isNull());
  EXPECT_TRUE(second.Cells[7].isNull());
  EXPECT_EQ(reader.ReadSheet("其他").Labels, QStringList({"说明"}));
}

TEST_F(SheetReaderTest, ReadsAWorkbookWrittenWithSharedOrInlineStrings) {
  for (const bool inlineStrings : {false, true}) {
    SCOPED_TRACE(inlineStrings ? "inline strings" : "shared strings");
    const QString path = File(inlineStrings ? "inline.xlsx" : "shared.xlsx");
    WriteMemberWorkbook(path, inlineStrings);
    // The inline-string workbook checks the reader path that does not use shared strings.
    ExpectMemberSheet(*OpenSheetReader(path));
  }
}

TEST_F(SheetReaderTest, ReadsRichTextRunsAsOneText) {
  const QString path = File("rich.xlsx");
  lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
  // No sheet name is given, so the sheet is read below as "Sheet1".
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_rich_string_tuple plain = {.format = nullptr, .string = const_cast<char*>("会员")};
  lxw_rich_string_tuple strong = {.format = bold, .string = const_cast<char*>("姓名")};
  lxw_rich_string_tuple* parts[] = {&plain, &strong, nullptr};
  worksheet_write_rich_string(sheet, 0, 0, parts, nullptr);
  worksheet_write_string(sheet, 1, 0, "王五", nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  const TSheet read = OpenSheetReader(path)->ReadSheet("Sheet1");
  // The plain and bold runs join into one label.
  EXPECT_EQ(read.Labels, QStringList({"会员姓名"}));
  ASSERT_EQ(read.Rows.size(), 1);
  EXPECT_EQ(read.Rows[0].Cells[0], QVariant(QStringLiteral("王五")));
}

TEST_F(SheetReaderTest, ReadsTheSameWorkbookSavedAsXlsByAnotherProgram) {
  const QString xlsx = File("members.xlsx");
  WriteMemberWorkbook(xlsx);
  // data/members.xls is that workbook as LibreOffice saved it; where LibreOffice is installed the
  // workbook is converted afresh as well.
  QStringList files = {QStringLiteral(HARMOZ_TRANSFER_DATA "/members.xls")};
  const QString converted = ConvertToXls(xlsx);
  // The converted file is checked only where LibreOffice is installed; the checked-in file is
  // always checked.
  if (!converted.isEmpty()) files << converted;
  for (const QString& xls : files) {
    SCOPED_TRACE(xls.toStdString());
    ExpectMemberSheet(*OpenSheetReader(xls), false);
  }
}

TEST_F(SheetReaderTest, CsvIsUtf8OrGbkWithQuotedCommasQuotesAndLineBreaks) {
  const QString text = QStringLiteral(
      "礼品编码,礼品名称,说明\r\n"
      "0007,保温杯,\"不锈钢, 500ml\"\r\n"
      "\r\n"
      "LP2,\"雨伞\",\"他说\"\"好\"\"\n第二行\"\n"
      "LP3,,");
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {{"utf8-bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
                        {"utf8", text.toUtf8()},
                        {"gbk", ToGbk(text)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = File(QString::fromLatin1(c.name) + ".csv");
    WriteBytes(path, c.bytes);
    auto reader = OpenSheetReader(path);
    // A CSV has one sheet, named after its file's base name.
    ASSERT_EQ(reader->SheetNames(), QStringList({QString::fromLatin1(c.name)}));
    const TSheet sheet = reader->ReadSheet(reader->SheetNames().first());
    EXPECT_EQ(sheet.Labels, QStringList({"礼品编码", "礼品名称", "说明"}));
    ASSERT_EQ(sheet.Rows.size(), 3);
    EXPECT_EQ(sheet.Rows[0].Number, 2);
    EXPECT_EQ(sheet.Rows[0].Cells, QList<QVariant>({"0007", "保温杯", "不锈钢, 500ml"}));
    EXPECT_EQ(sheet.Rows[1].Number, 4);
    EXPECT_EQ(sheet.Rows[1].Cells,
              QList<QVariant>({"LP2", "雨伞", QStringLiteral("他说\"好\"\n第二行")}));
    EXPECT_EQ(sheet.Rows[2].Number, 5) << "a record with a line break is one row";
    // Empty trailing fields read as null, not as empty strings.
    EXPECT_EQ(sheet.Rows[2].Cells, QList<QVariant>({"LP3", QVariant(), QVariant()}));
  }
}

TEST_F(SheetReaderTest, UnreadableFilesGiveAReasonInsteadOfACrash) {
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* reason;
  };
  const QByteArray compound =
      QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, 0);
  // Each case expects only a fragment of the error message, so the wording around the reason can
  // change.
  const Case cases[] = {
      {"text.xlsx", "卡号,姓名\n", "不是 .xlsx 工作簿"},
      {"protected.xlsx", compound, "密码保护"},
      {"truncated.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(40, 'x'), "不能读取工作簿"},
      {"text.xls", "卡号,姓名\n", "不是 Excel 97-2003 工作簿"},
      {"empty.xls", compound, "不能读取工作簿"},
      {"members.txt", "卡号\n", "只能导入"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = File(QString::fromLatin1(c.name));
    WriteBytes(path, c.bytes);
    try {
      // A reader may open lazily, so the error is expected by the time SheetNames is called.
      OpenSheetReader(path)->SheetNames();
      ADD_FAILURE() << "no error";
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.reason)))
          << error.Message().toStdString();
    }
  }
  // A missing file fails at OpenSheetReader itself.
  EXPECT_THROW(OpenSheetReader(File("missing.xlsx")), EError);
}

TEST(SheetSerialDates, CountFromTheWorkbooksBaseDay) {
  // 45292 is the serial day of 2024-01-01; its fraction 0.75 is 18 of 24 hours.
  EXPECT_EQ(DateTimeOfSerial(45292), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  EXPECT_EQ(DateTimeOfSerial(45292.75), QDateTime(QDate(2024, 1, 1), QTime(18, 0)));
  // The second argument counts from the other base day, 1462 days later: 45292 − 1462 = 43830 is
  // the same date.
  EXPECT_EQ(DateTimeOfSerial(43830, true), QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
  EXPECT_FALSE(DateTimeOfSerial(-1).isValid());
}

}  // namespace
