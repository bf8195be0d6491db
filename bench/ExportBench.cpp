// Exporting the member list to CSV: the program's way (the member panel's paged list, whose export
// reads the whole result a page at a time, then the CSV writer) against the sqlite3 command-line
// shell writing the same query's rows as CSV into the same file. The shell runs as a child process,
// so both sides are measured by their wall time.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>

#include "BenchSupport.h"
#include "core/db/Database.h"
#include "core/domain/Member.h"
#include "core/transfer/ExportWriters.h"

namespace {

using TClock = std::chrono::steady_clock;

TShopSize ExportShop() {
  return {BenchPlan().Members, BenchPlan().Bills};
}

// The file both sides write, in a folder of its own.
const QString& ExportFile() {
  static QTemporaryDir dir;
  static const QString file = dir.filePath("members.csv");
  return file;
}

// The program's member list statement, as the shell is to run it.
QByteArray MemberListSql() {
  TProgramConnection program(ShopFile(ExportShop()), TFlush::Disk);
  TMemberSet members(&program.Database());
  members.Search();
  const TPlainQuery query = PlainQueryOf(members);
  if (!query.Params.empty()) throw std::runtime_error("the member list binds parameters");
  return query.Sql;
}

double Seconds(TClock::time_point start) {
  return std::chrono::duration<double>(TClock::now() - start).count();
}

void ExportCsv_Harmoz(benchmark::State& state) try {
  TProgramConnection connection(ShopFile(ExportShop()), TFlush::Disk);
  TMemberSet members;
  int rows = 0;
  double querySeconds = 0;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    members.SearchPage();
    querySeconds += Seconds(start);
    TDataSet& dataSet = *members.DataSet();
    rows =
        WriteDelimited(ExportFile(), dataSet, VisibleExportColumns(dataSet), TDelimitedKind::Csv);
    state.SetIterationTime(Seconds(start));
  }
  state.counters["rows"] = rows;
  // The part of the time the first page takes; the rest is reading on and writing.
  state.counters["query_ms"] =
      benchmark::Counter(querySeconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["file_MiB"] = static_cast<double>(QFileInfo(ExportFile()).size()) / (1 << 20);
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

void ExportCsv_PlainSqlite3Cli(benchmark::State& state) try {
  const QString database = ShopFile(ExportShop()).FileName();
  const QString sql = QString::fromUtf8(MemberListSql());
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    QProcess shell;
    shell.setStandardOutputFile(ExportFile(), QIODevice::Truncate);
    shell.start(QStringLiteral("sqlite3"), {"-csv", "-header", "-readonly", database, sql});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0) {
      state.SkipWithError(("sqlite3 failed: " + shell.readAllStandardError()).constData());
      return;
    }
    state.SetIterationTime(Seconds(start));
  }
  state.counters["file_MiB"] = static_cast<double>(QFileInfo(ExportFile()).size()) / (1 << 20);
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

}  // namespace

void RegisterExportBenchmarks() {
  // "WallTime" in the name makes the ratio compare wall times instead of CPU times.
  benchmark::RegisterBenchmark("ExportCsv/WallTime/Harmoz", ExportCsv_Harmoz)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ExportCsv/WallTime/PlainSqlite3Cli", ExportCsv_PlainSqlite3Cli)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}
