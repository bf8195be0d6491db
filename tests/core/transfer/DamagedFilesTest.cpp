// Inputs that once broke a reader (kept in the fuzzers' corpus folders) and the checks of a
// workbook's container before freexl reads it.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "core/base/Errors.h"
#include "core/transfer/CompoundFile.h"
#include "core/transfer/SheetReader.h"

namespace {

QString CorpusFile(const QString& harness, const QString& name) {
  return QStringLiteral(HARMOZ_FUZZ_CORPUS "/%1/%2").arg(harness, name);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

// Every kept input of the sheet readers opens and reads, or is refused with a message.
TEST(DamagedFiles, EveryKeptSheetInputReadsOrIsRefused) {
  for (const QString harness : {"SheetCsv", "SheetXlsx", "SheetXls"}) {
    const QString suffix = harness.mid(5).toLower();
    const QDir folder(QStringLiteral(HARMOZ_FUZZ_CORPUS "/") + harness);
    const QStringList names = folder.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << harness.toStdString();
    QTemporaryDir scratch;
    for (const QString& name : names) {
      // The reader is chosen by the extension; kept inputs are named by what they found.
      const QString path = scratch.filePath(QStringLiteral("input.") + suffix);
      QFile::remove(path);
      ASSERT_TRUE(QFile::copy(folder.filePath(name), path));
      try {
        const auto reader = OpenSheetReader(path);
        for (const QString& sheet : reader->SheetNames()) reader->ReadSheet(sheet);
      } catch (const EError& error) {
        EXPECT_FALSE(error.Message().isEmpty()) << name.toStdString();
      }
    }
  }
}

TEST(DamagedFiles, AWorkbookWhoseStreamIsLargerThanTheFileIsRefusedBeforeFreexlReadsIt) {
  const QString path = CorpusFile("SheetXls", "workbook-stream-size-beyond-file.xls");
  EXPECT_FALSE(CompoundFileFault(ReadAll(path)).isEmpty());
  QTemporaryDir scratch;
  const QString copy = scratch.filePath("members.xls");
  ASSERT_TRUE(QFile::copy(path, copy));
  try {
    OpenSheetReader(copy);
    FAIL() << "a damaged workbook was opened";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "不能读取工作簿members.xls: 文件不是 Excel 97-2003 工作簿或已损坏.");
  }
}

TEST(DamagedFiles, ARowNumberBeyondTheLastRowOfASheetIsRefused) {
  QTemporaryDir scratch;
  const QString copy = scratch.filePath("rows.xlsx");
  ASSERT_TRUE(QFile::copy(CorpusFile("SheetXlsx", "last-row-number.xlsx"), copy));
  const auto reader = OpenSheetReader(copy);
  try {
    reader->ReadRows("S");
    FAIL() << "a row beyond the sheet was read";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(),
              "不能读取工作簿rows.xlsx: xl/worksheets/sheet1.xml 的行号 2147483647 "
              "超出工作表的范围, 文件已损坏.");
  }
}

// A huge or hostile file is refused while it is read, by the limit it goes beyond: a wide row,
// too many rows or cells, a text file too big to read, a workbook cell far to the right.
TEST(DamagedFiles, SheetsBeyondTheImportLimitsAreRefusedWhileRead) {
  QTemporaryDir scratch;
  const auto write = [&](const QString& name, const std::function<void(QFile&)>& fill) {
    QFile file(scratch.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    fill(file);
    return file.fileName();
  };
  const QByteArray thousandColumns = QByteArray(999, ',') + "x\n";
  const struct {
    QString path;
    QString message;
  } cases[] = {
      {write("wide.csv", [](QFile& f) { f.write(QByteArray(20000000, ',') + "x\n"); }),
       "工作表 wide 超过 1000 列, 不能导入. 请只保留要导入的列."},
      {write("rows.csv",
             [](QFile& f) {
               QByteArray rows;
               for (int row = 0; row <= kMaxSheetRows; ++row) rows += "1\n";
               f.write(rows);
             }),
       "工作表 rows 超过 100000 行, 不能导入. 请分成几个文件导入."},
      {write("cells.csv",
             [&](QFile& f) {
               for (int row = 0; row <= kMaxSheetCells / kMaxSheetColumns; ++row)
                 f.write(thousandColumns);
             }),
       "工作表 cells 的单元格超过 3000000 个, 不能导入. 请分成几个文件导入."},
      {write("big.csv", [](QFile& f) { f.write(QByteArray(kMaxCsvBytes + 1, 'a')); }),
       "文件big.csv有 65 MB, 超过 64 MB, 不能导入. 请分成几个文件导入."},
  };
  for (const auto& c : cases) {
    try {
      const auto reader = OpenSheetReader(c.path);
      reader->ReadSheet(reader->SheetNames().first());
      ADD_FAILURE() << c.path.toStdString() << " was read";
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), c.message) << c.path.toStdString();
    }
  }

  // A workbook whose one cell stands in column XFD, as a hostile file has it on every row.
  const QString workbook = scratch.filePath("far.xlsx");
  lxw_workbook* book = workbook_new(QFile::encodeName(workbook).constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "远");
  worksheet_write_string(sheet, 0, 0, "卡号", nullptr);
  worksheet_write_string(sheet, 1, 16383, "x", nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  try {
    OpenSheetReader(workbook)->ReadRows("远");
    ADD_FAILURE() << "a cell in column XFD was kept";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "工作表 远 超过 1000 列, 不能导入. 请只保留要导入的列.");
  }
}

// Each repeated label is numbered on from the last number it got, not searched again from 2.
TEST(DamagedFiles, RepeatedLabelsAreNumberedWithoutSearchingFromTheStart) {
  QTemporaryDir scratch;
  const QString path = scratch.filePath("labels.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a,a,a(2),,a");
  for (int column = 0; column < 995; ++column) file.write(",b");
  file.write("\n1\n");
  file.close();
  const TSheet sheet = OpenSheetReader(path)->ReadSheet("labels");
  ASSERT_EQ(sheet.Labels.size(), 1000);
  EXPECT_EQ(sheet.Labels.mid(0, 6), QStringList({"a", "a(2)", "a(2)(2)", "第4列", "a(3)", "b"}));
  EXPECT_EQ(sheet.Labels.last(), "b(995)");
}

// One field of a sound workbook's container changed at a time.
TEST(DamagedFiles, ContainerFaultsAreFound) {
  const QByteArray sound = ReadAll(CorpusFile("SheetXls", "members.xls"));
  ASSERT_EQ(CompoundFileFault(sound), QString());
  const auto put32 = [](QByteArray bytes, qsizetype at, quint32 value) {
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
  };
  const qsizetype directory = (qFromLittleEndian<quint32>(sound.constData() + 0x30) + 1) * 512;
  const qsizetype workbookEntry = directory + 128;
  const qsizetype firstFatSector = (qFromLittleEndian<quint32>(sound.constData() + 0x4C) + 1) * 512;
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"cut after the header", sound.left(600)},
      {"no signature", QByteArray(sound).replace(0, 1, "X")},
      {"sector size", put32(sound, 0x1C, 0x000A0000 | 0xFFFE)},
      {"directory beyond the file", put32(sound, 0x30, 100000)},
      {"allocation table beyond the file", put32(sound, 0x4C, 100000)},
      {"stream size beyond the file", put32(sound, workbookEntry + 0x78, 0xFFFFFFFF)},
      {"name longer than an entry", put32(sound, workbookEntry + 0x40, 0x00020080)},
      {"chain that loops", put32(sound, firstFatSector + 9 * 4, 9)},
      {"mini stream chain beyond the mini stream", put32(sound, workbookEntry + 0x74, 5000)},
  };
  for (const Case& c : cases) EXPECT_NE(CompoundFileFault(c.bytes), QString()) << c.what;
}

}  // namespace
