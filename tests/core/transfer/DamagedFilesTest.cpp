// Inputs that once broke a reader (kept in the fuzzers' corpus folders) and the checks of a
// workbook's container before freexl reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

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

TEST(DamagedFiles, ASheetTooLargeOnceEveryRowIsAsWideAsTheWidestIsRefused) {
  QTemporaryDir scratch;
  const QString path = scratch.filePath("wide.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(10000, ',') + "x\n");
  for (int row = 0; row < 2000; ++row) file.write("1\n");
  file.close();
  const auto reader = OpenSheetReader(path);
  try {
    reader->ReadSheet(reader->SheetNames().first());
    FAIL() << "a sheet of 20 million cells was read";
  } catch (const EError& error) {
    EXPECT_TRUE(error.Message().endsWith("有 2000 行 10001 列, 太大, 不能导入.")) << error.what();
  }
}

// Each repeated label is numbered on from the last number it got, not searched again from 2.
TEST(DamagedFiles, RepeatedLabelsAreNumberedWithoutSearchingFromTheStart) {
  QTemporaryDir scratch;
  const QString path = scratch.filePath("labels.csv");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("a,a,a(2),,a");
  for (int column = 0; column < 30000; ++column) file.write(",b");
  file.write("\n1\n");
  file.close();
  const TSheet sheet = OpenSheetReader(path)->ReadSheet("labels");
  ASSERT_EQ(sheet.Labels.size(), 30005);
  EXPECT_EQ(sheet.Labels.mid(0, 6), QStringList({"a", "a(2)", "a(2)(2)", "第4列", "a(3)", "b"}));
  EXPECT_EQ(sheet.Labels.last(), "b(30000)");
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
