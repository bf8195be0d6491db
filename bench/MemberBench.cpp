// The member list and the keyword search of the counter: the program's TMemberSet against the
// same statement on the plain SQLite C API, both keeping every column of every row.
#include <benchmark/benchmark.h>

#include <map>

#include "BenchSupport.h"
#include "core/db/Database.h"
#include "core/domain/Member.h"

namespace {

TShopSize MemberShop() {
  return {BenchPlan().Members, BenchPlan().Bills};
}

// Opens the program's member list for the keyword; all members when it is empty.
int ProgramSearch(TMemberSet& members, const QString& keyword) {
  members.Where().Clear();
  if (!keyword.isEmpty()) members.Where().FieldByName("Keyword")->SetValue(keyword);
  return members.Search();
}

// The statement the program runs for the keyword, taken from the program itself, and whether the
// plain side runs exactly that statement and finds the same rows.
struct PlainSearch {
  TPlainQuery Query;
  QString Mismatch;
};

const PlainSearch& PlainSearchFor(const QString& keyword) {
  static std::map<QString, PlainSearch> searches;
  const auto known = searches.find(keyword);
  if (known != searches.end()) return known->second;
  const TBenchDataFile& file = ShopFile(MemberShop());
  PlainSearch search;
  QStringList programStatements;
  int programRows = 0;
  {
    TProgramConnection program(file, TFlush::Disk);
    TMemberSet members(&program.Database());
    TStatementLog log(program.Handle());
    programRows = ProgramSearch(members, keyword);
    programStatements = log.Statements();
    search.Query = PlainQueryOf(members);
  }
  TPlainSqlite plain(file.FileName());
  TStatementLog log(plain.Handle());
  const auto plainRows = static_cast<int>(ReadAllRows(plain, search.Query).size());
  search.Mismatch = CompareStatements(programStatements, log.Statements());
  if (search.Mismatch.isEmpty() && plainRows != programRows)
    search.Mismatch = QStringLiteral("the program found %1 rows, the plain side %2")
                          .arg(programRows)
                          .arg(plainRows);
  return searches.emplace(keyword, search).first->second;
}

void Members_Harmoz(benchmark::State& state, const QString& keyword) try {
  TProgramConnection connection(ShopFile(MemberShop()), TFlush::Disk);
  TMemberSet members;
  int found = 0;
  for (auto _ : state) found = ProgramSearch(members, keyword);
  state.counters["rows"] = found;
  // The heap that the record set holds for the result.
  const double held = HeapInUseMiB();
  members.DataSet()->Close();
  state.counters["held_MiB"] = held - HeapInUseMiB();
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

void Members_Plain(benchmark::State& state, const QString& keyword, TPlainKeeping keeping) try {
  const PlainSearch& search = PlainSearchFor(keyword);
  if (!search.Mismatch.isEmpty()) {
    state.SkipWithError(search.Mismatch.toUtf8().constData());
    return;
  }
  TPlainSqlite plain(ShopFile(MemberShop()).FileName());
  std::vector<TPlainRow> rows;
  for (auto _ : state) {
    // The previous result goes first, as the record set closes before it reads again.
    rows = {};
    rows = ReadAllRows(plain, search.Query, keeping);
  }
  state.counters["rows"] = static_cast<double>(rows.size());
  const double held = HeapInUseMiB();
  rows = {};
  state.counters["held_MiB"] = held - HeapInUseMiB();
} catch (const std::exception& error) {
  state.SkipWithError(error.what());
}

void RegisterWork(const std::string& work, const QString& keyword, bool allBaselines) {
  benchmark::RegisterBenchmark((work + "/Harmoz").c_str(), Members_Harmoz, keyword)
      ->Unit(benchmark::kMillisecond);
  // The plain side keeps the text as SQLite gives it (UTF-8), date-times as text.
  benchmark::RegisterBenchmark((work + "/Plain").c_str(), Members_Plain, keyword, TPlainKeeping{})
      ->Unit(benchmark::kMillisecond);
  if (!allBaselines) return;
  // ... also reads the date-times into numbers, at fixed positions.
  benchmark::RegisterBenchmark((work + "/PlainDates").c_str(), Members_Plain, keyword,
                               TPlainKeeping{.ParseDates = true})
      ->Unit(benchmark::kMillisecond);
  // ... keeps the text as QString, as any Qt program must, and the date-times read.
  benchmark::RegisterBenchmark((work + "/PlainQt").c_str(), Members_Plain, keyword,
                               TPlainKeeping{.ParseDates = true, .QtText = true})
      ->Unit(benchmark::kMillisecond);
}

}  // namespace

void RegisterMemberBenchmarks() {
  const int members = BenchPlan().Members;
  // The whole list, then the counter's keywords: a name, the last four digits of a mobile and a
  // card number; and a surname, which finds thousands.
  RegisterWork("MemberList", QString(), true);
  RegisterWork("MemberSearch/name", ShopMemberName(members / 3), false);
  RegisterWork("MemberSearch/mobile4", ShopMobile(members / 5).right(4), false);
  RegisterWork("MemberSearch/cardno", ShopCardNo(members / 7), false);
  RegisterWork("MemberSearch/surname", QStringLiteral("王"), false);
}
