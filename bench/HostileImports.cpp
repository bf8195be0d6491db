// Feeds the import's sheet readers the files that once took a counter down, and checks that each
// ends within a minute and 300 MB, with a clear refusal or a sane result. Each file is read by a
// child process of its own, so that its peak memory is its own.
//
//   harmoz_hostile_imports           the full files: a .xlsx of 1,048,576 rows that each reach
//                                    column XFD, a 200 MB CSV of one line, a CSV of 1,000,000 short
//                                    rows, a sane CSV of 50,000 members and the largest workbook
//                                    an import takes (100,000 members)
//   harmoz_hostile_imports --smoke   the same kinds at a fifth of the size (part of ./test)
// Exits with 1 when a file broke a bound.
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/Product.h"
#include "core/transfer/SheetReader.h"

namespace {

constexpr qint64 kTimeLimitMilliseconds = 60'000;
constexpr qint64 kMemoryLimitKilobytes = 300 * 1024;

struct THostileFile {
  const char* What;
  QString Path;
  // Whether the reader is expected to refuse the file; a sane file must be read whole.
  bool Refused;
};

// The peak resident memory of this process, from the kernel's count.
qint64 PeakKilobytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

void WriteWideWorkbook(const QString& path, int rows) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  for (int row = 0; row < rows; ++row) {
    if (row == 0) worksheet_write_string(sheet, 0, 0, "会员卡号", nullptr);
    worksheet_write_number(sheet, row, 16383, row, nullptr);  // column XFD
  }
  workbook_close(workbook);
}

// The largest sheet an import takes: 100,000 members of four columns.
void WriteMembersWorkbook(const QString& path, int rows) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.toLocal8Bit().constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  const char* labels[] = {"会员卡号", "会员姓名", "手机号码", "卡内余额"};
  for (int column = 0; column < 4; ++column)
    worksheet_write_string(sheet, 0, column, labels[column], nullptr);
  for (int row = 1; row < rows; ++row) {
    worksheet_write_string(sheet, row, 0, QByteArray("B").append(QByteArray::number(row)), nullptr);
    worksheet_write_string(sheet, row, 1, QStringLiteral("会员%1").arg(row).toUtf8(), nullptr);
    worksheet_write_string(sheet, row, 2, QByteArray::number(13800000000LL + row), nullptr);
    worksheet_write_number(sheet, row, 3, row % 500, nullptr);
  }
  workbook_close(workbook);
}

void WriteOneLineCsv(const QString& path, qint64 bytes) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  const QByteArray chunk = QByteArray(1 << 20, ',');
  for (qint64 written = 0; written < bytes; written += chunk.size()) file.write(chunk);
}

void WriteRowsCsv(const QString& path, int rows, bool members) {
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  QTextStream out(&file);
  out << (members ? "会员卡号,会员姓名,手机号码,办卡日期\n" : "a,b\n");
  for (int row = 1; row <= rows; ++row) {
    if (members)
      out << QStringLiteral("A%1,会员%1,138%2,2026-03-%3\n")
                 .arg(row)
                 .arg(row, 8, 10, QLatin1Char('0'))
                 .arg(row % 28 + 1, 2, 10, QLatin1Char('0'));
    else
      out << row << ",x\n";
  }
}

// The child: reads the file as an import does and prints what came of it and its peak memory.
int ReadOne(const QString& path) {
  QString outcome;
  try {
    const std::unique_ptr<ISheetReader> reader = OpenSheetReader(path);
    const TSheet sheet = reader->ReadSheet(reader->SheetNames().value(0));
    outcome = QStringLiteral("read %1 rows").arg(sheet.Rows.size());
  } catch (const EError& error) {
    outcome = QStringLiteral("refused: ") + error.Message().simplified();
  }
  std::printf("%lld\t%s\n", PeakKilobytes(), outcome.toUtf8().constData());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  SetProductGlobals();
  InstallProcessFormats();
  const QStringList arguments = application.arguments();
  if (arguments.size() == 3 && arguments[1] == QLatin1String("--read"))
    return ReadOne(arguments[2]);
  const int divisor = arguments.contains(QStringLiteral("--smoke")) ? 5 : 1;

  QTemporaryDir dir;
  const QList<THostileFile> files = {
      {"宽表 .xlsx (每行到 XFD 列)", dir.filePath("wide.xlsx"), true},
      {"一行的 CSV", dir.filePath("oneline.csv"), true},
      {"很多短行的 CSV", dir.filePath("rows.csv"), true},
      {"正常的会员 CSV", dir.filePath("members.csv"), false},
      {"最大的会员 .xlsx", dir.filePath("members.xlsx"), false},
  };
  std::printf("正在生成文件...\n");
  WriteWideWorkbook(files[0].Path, 1'048'576 / divisor);
  WriteOneLineCsv(files[1].Path, 200LL * 1024 * 1024 / divisor);
  WriteRowsCsv(files[2].Path, 1'000'000 / divisor, false);
  WriteRowsCsv(files[3].Path, 50'000 / divisor, true);
  WriteMembersWorkbook(files[4].Path, kMaxSheetRows / divisor);

  bool allWithin = true;
  std::printf("%-28s %10s %8s %9s  %s\n", "文件", "大小(MB)", "秒", "峰值(MB)", "结果");
  for (const THostileFile& file : files) {
    QProcess child;
    QElapsedTimer elapsed;
    elapsed.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), file.Path});
    const bool ended = child.waitForFinished(static_cast<int>(kTimeLimitMilliseconds));
    const qint64 milliseconds = elapsed.elapsed();
    if (!ended) child.kill();
    const QString output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    const qint64 peak = output.section(u'\t', 0, 0).toLongLong();
    const QString outcome = ended ? output.section(u'\t', 1) : QStringLiteral("没有在时限内结束");
    const bool refused = outcome.startsWith(QLatin1String("refused"));
    const bool within = ended && child.exitCode() == 0 && peak > 0 &&
                        peak <= kMemoryLimitKilobytes && refused == file.Refused;
    allWithin = allWithin && within;
    std::printf("%-28s %10.1f %8.2f %9.1f  %s%s\n", file.What, QFile(file.Path).size() / 1048576.0,
                milliseconds / 1000.0, peak / 1024.0, within ? "" : "[超出界限] ",
                outcome.toUtf8().constData());
  }
  return allWithin ? 0 : 1;
}
