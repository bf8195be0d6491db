// The member search through the search indexes against reading every row (the search as it was),
// on one shop database per kind: per keyword the time of each side (median of several runs, wall
// clock, as PostgreSQL works in its own process), their ratio and whether both found the same rows.
// Also the time to build the indexes for the whole shop and what they add to a member save.
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/domain/Member.h"

namespace {

// This is wall-clock time rather than CPU time, so work done inside a database server process is
// included.
double WallSeconds(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The vector is a copy, sorted in place, and the upper middle value is taken for even counts:
// {3,1,2,4} gives 3. It needs at least one value, and every caller here passes runs of at least 1.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double MedianSeconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(WallSeconds(work));
  return Median(times);
}

QString Millis(double seconds) {
  // Times under 10 ms keep two decimals: 0.0042 s prints as "4.20 ms" and 0.1234 s as "123.4 ms".
  return QString::number(seconds * 1e3, 'f', seconds < 0.01 ? 2 : 1) + QStringLiteral(" ms");
}

void Print(const QString& line) {
  std::printf("%s\n", line.toUtf8().constData());
  // Flushing makes each line appear at once, even when stdout is piped during a long build.
  std::fflush(stdout);
}

// The shop file, built once per size into the cache folder and kept for later runs (a smoke run
// builds its small one in a folder of its own); the search indexes are built after the rows, as
// the first start of an older database builds them.
QString CachedShopFile(int members, bool keep) {
  // The scratch folder is created on the first call and removed when the program exits. Only runs
  // that do not keep the file use it.
  static QTemporaryDir scratch;
  const QString folder =
      keep ? qEnvironmentVariable("HARMOZ_BENCH_CACHE",
                                  QDir::tempPath() + QStringLiteral("/harmoz-bench"))
           : scratch.path();
  QDir().mkpath(folder);
  const QString file = QStringLiteral("%1/search-%2.db").arg(folder).arg(members);
  // Only a kept file is reused. Otherwise the file is removed and rebuilt, so a smoke run always
  // starts fresh.
  if (keep && QFileInfo::exists(file)) return file;
  QFile::remove(file);
  // The file is built under the ".building" name and renamed only when complete, so an interrupted
  // build never leaves a file a later run would reuse.
  const QString building = file + QStringLiteral(".building");
  QFile::remove(building);
  TSchema::CreateEmbeddedFile(building);
  {
    TDatabase database;
    database.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(building));
    // Dropping the indexes lets the rows go in without index upkeep. Upgrade then rebuilds the
    // indexes, and that rebuild is what gets timed.
    TSearchIndexes::Drop(database);
  }
  Print(QStringLiteral("filling %1 members into %2 ...").arg(members).arg(file));
  FillShop(building, {members, 1000});
  TDatabase database;
  database.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(building));
  const double seconds = WallSeconds([&] { TSchema::Upgrade(database); });
  Print(QStringLiteral("SQLite: search indexes built for %1 members in %2 s")
            .arg(members)
            .arg(seconds, 0, 'f', 1));
  // The database is disconnected before the rename so the file is no longer open.
  database.SetConnected(false);
  QFile::rename(building, file);
  return file;
}

// A database of the same members and cards on the PostgreSQL server the test script starts,
// copied from the shop file; the indexes built after the rows.
QString PostgresShop(const QString& server, const QString& shopFile, int members) {
  // The database is named by member count and is dropped and recreated on every run, so nothing
  // carries over from an earlier run.
  const QString name = QStringLiteral("harmoz_search_%1").arg(members);
  {
    // This connection is scoped so it closes before the new database is opened.
    TDatabase maintenance;
    maintenance.OpenWith(server);
    maintenance.Execute(QStringLiteral("drop database if exists %1").arg(name));
    maintenance.Execute(QStringLiteral("create database %1").arg(name));
  }
  QString connection = server;
  // The swap only works if the server string names "Initial Catalog=postgres". Without that text,
  // the connection stays on the server's default database.
  connection.replace(QStringLiteral("Initial Catalog=postgres"),
                     QStringLiteral("Initial Catalog=") + name);
  TDatabase database;
  database.OpenWith(connection);
  // The indexes are dropped right after install so COPY loads the rows without them. Upgrade
  // builds them afterwards, and that build is timed.
  TSchema::Install(database);
  TSearchIndexes::Drop(database);
  // The server reads the rows from files that the shop file's rows are written to.
  TDatabase shop;
  shop.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(shopFile));
  // Only these columns are copied. Every other column takes its default on the server.
  const struct {
    const char* table;
    const char* columns;
  } tables[] = {{"members", "Id, Name, Sex, Mobile"},
                {"cards", "Id, MemberId, CardNo, ValidIf, TypeId, Grade, Discount"},
                {"commodity", "Id, CataId, Name, Unitx, Barcode"}};
  for (const auto& table : tables) {
    // Readable by the server's own user, named for this process.
    const QString csv = QDir::tempPath() + QStringLiteral("/harmoz-search-%1-%2.csv")
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(QLatin1String(table.table));
    {
      QFile file(csv);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EError(QStringLiteral("cannot write %1").arg(csv));
      QTextStream out(&file);
      const auto rows =
          shop.OpenRows(QStringLiteral("select %1 from %2")
                            .arg(QLatin1String(table.columns), QLatin1String(table.table)));
      while (rows->Next()) {
        QStringList values;
        for (int column = 0; column < rows->ColumnCount(); ++column) {
          const QVariant value = rows->Value(column);
          // A NULL becomes an empty unquoted field, which PostgreSQL's CSV format reads as NULL.
          // Every other value is quoted with its quotes doubled, so a"b is written as "a""b" and
          // an empty string stays an empty string.
          values << (value.isNull()
                         ? QString()
                         : u'"' + VarToStr(value).replace(u'"', QStringLiteral("\"\"")) + u'"');
        }
        out << values.join(u',') << '\n';
      }
    }
    // COPY FROM a file is read by the server process itself, so the file must be readable by a
    // user other than this one.
    QFile::setPermissions(csv, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ReadOther | QFileDevice::ReadGroup);
    database.Execute(QStringLiteral("copy %1 (%2) from '%3' with (format csv)")
                         .arg(QLatin1String(table.table), QLatin1String(table.columns), csv));
    QFile::remove(csv);
  }
  const double seconds = WallSeconds([&] { TSchema::Upgrade(database); });
  // ANALYZE refreshes the planner's statistics after the bulk load, before any search is timed.
  database.Execute(QStringLiteral("analyze"));
  Print(QStringLiteral("PostgreSQL: search indexes built for %1 members in %2 s")
            .arg(members)
            .arg(seconds, 0, 'f', 1));
  return connection;
}

// Entries are "cardId/memberId" strings, sorted so that two result sets compare equal regardless
// of row order.
QStringList CardIds(TMemberSet& members) {
  QStringList ids;
  TDataSet* data = members.DataSet();
  for (data->First(); !data->Eof(); data->Next())
    ids << members.CardIdFld()->AsString() + u'/' + members.FieldByName("MemberId")->AsString();
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Clearing the conditions first keeps settings from an earlier search out of this one.
int Search(TMemberSet& members, const QString& keyword, bool indexes) {
  members.Where().Clear();
  members.Where().SetSearchIndexes(indexes);
  members.Where().FieldByName("Keyword")->SetValue(keyword);
  return members.Search();
}

struct TKeywordCase {
  QString Label;
  QString Keyword;
};

// Each keyword gets its own scanned and indexed sets, and each set keeps its last result for the
// row comparison. The ratio divides scan time by indexed time: 120 ms against 4 ms prints "30x".
void CompareKeywords(TDatabase& database, const QList<TKeywordCase>& cases, int runs,
                     int scanRuns) {
  Print(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
            .arg(QStringLiteral("keyword"), -28)
            .arg(QStringLiteral("rows"), 7)
            .arg(QStringLiteral("scan"), 11)
            .arg(QStringLiteral("indexed"), 11)
            .arg(QStringLiteral("ratio"), 8)
            .arg(QStringLiteral("1st page"), 11)
            .arg(QStringLiteral("ratio"), 8)
            .arg(QStringLiteral("same rows")));
  for (const TKeywordCase& keywordCase : cases) {
    TMemberSet scanned(&database);
    TMemberSet indexed(&database);
    const double scan =
        MedianSeconds(scanRuns, [&] { Search(scanned, keywordCase.Keyword, false); });
    const double quick = MedianSeconds(runs, [&] { Search(indexed, keywordCase.Keyword, true); });
    const bool same = CardIds(scanned) == CardIds(indexed);
    // What the member panel does: the first page.
    TMemberSet paged(&database);
    paged.Where().FieldByName("Keyword")->SetValue(keywordCase.Keyword);
    // Only the first page is fetched, as in the member panel. Its ratio is measured against the
    // full scan as well.
    const double page = MedianSeconds(runs, [&] { paged.SearchPage(); });
    Print(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
              .arg(keywordCase.Label + u' ' + keywordCase.Keyword, -28)
              .arg(indexed.DataSet()->RecordCount(), 7)
              .arg(Millis(scan), 11)
              .arg(Millis(quick), 11)
              .arg(QString::number(scan / quick, 'f', 0) + u'x', 8)
              .arg(Millis(page), 11)
              .arg(QString::number(scan / page, 'f', 0) + u'x', 8)
              .arg(same ? QStringLiteral("yes") : QStringLiteral("NO")));
  }
}

// The count column is a difference of two medians: SearchPage followed by FoundCount, minus
// SearchPage alone. For example, 12 ms minus 10 ms shows 2 ms. Because medians are subtracted, the
// result can come out near zero or negative.
void ComparePages(TDatabase& database, const QStringList& keywords, int runs, int scanRuns) {
  Print(QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QStringLiteral("many rows: keyword"), -28)
            .arg(QStringLiteral("found"), 7)
            .arg(QStringLiteral("all rows"), 11)
            .arg(QStringLiteral("1st page"), 11)
            .arg(QStringLiteral("count"), 11)
            .arg(QStringLiteral("next page"), 11));
  for (const QString& keyword : keywords) {
    TMemberSet all(&database);
    const double scan = MedianSeconds(scanRuns, [&] { Search(all, keyword, false); });
    TMemberSet paged(&database);
    paged.Where().FieldByName("Keyword")->SetValue(keyword);
    const double first = MedianSeconds(runs, [&] { paged.SearchPage(); });
    const double count = MedianSeconds(runs,
                                       [&] {
                                         paged.SearchPage();
                                         paged.FoundCount();
                                       }) -
                         first;
    // Each run calls NextPage on the same set, continuing from the page calls made before it.
    const double next = MedianSeconds(runs, [&] { paged.NextPage(); });
    Print(QStringLiteral("%1 %2 %3 %4 %5 %6")
              .arg(QStringLiteral("many rows: ") + keyword, -28)
              .arg(paged.FoundCount(), 7)
              .arg(Millis(scan), 11)
              .arg(Millis(first), 11)
              .arg(Millis(count), 11)
              .arg(Millis(next), 11));
  }
}

// Member saves inside a transaction that is rolled back, with the indexes and without.
void CompareSaves(TDatabase& database, int saves) {
  // Each save is timed twice, once as an insert and once as a rename, and the median is taken over
  // all 2 × saves times. The whole measurement is rolled back. SQLite and PostgreSQL both roll
  // back schema changes too, so indexes dropped for the second measurement come back, and the
  // database ends as it began.
  auto measure = [&](bool indexes) {
    database.BeginTrans();
    if (!indexes) TSearchIndexes::Drop(database);
    std::vector<double> times;
    for (int i = 0; i < saves; ++i) {
      RMember member;
      member.Name = ShopMemberName(i + 7);
      member.Mobile = ShopMobile(i + 7);
      member.CardNo = QStringLiteral("BENCH%1").arg(i);
      member.ValidIf = true;
      times.push_back(WallSeconds([&] { TMemberSet::Save(member, database); }));
      member.Name += QStringLiteral("改");
      times.push_back(WallSeconds([&] { TMemberSet::Save(member, database); }));
    }
    database.RollbackTrans();
    return Median(times);
  };
  // Indexed saves are measured first, while the indexes still exist. The measurement without them
  // follows.
  const double with = measure(true);
  const double without = measure(false);
  Print(QStringLiteral("member save (insert or rename, median): %1 with the indexes, %2 without: "
                       "x%3")
            .arg(Millis(with), Millis(without))
            .arg(with / without, 0, 'f', 2));
}

// The search starts at id 1 for the first two-character name and at members/3 for the first
// three-character one. The given+surname case moves the first character to the end: 李小明 becomes
// "小明张". The other cases use trailing parts of a card number or a mobile number.
QList<TKeywordCase> KeywordCases(int members) {
  int twoCharacters = 1;
  while (ShopMemberName(twoCharacters).size() != 2) ++twoCharacters;
  int threeCharacters = members / 3;
  while (ShopMemberName(threeCharacters).size() != 3) ++threeCharacters;
  return {{QStringLiteral("name3"), ShopMemberName(threeCharacters)},
          {QStringLiteral("given+surname3"), ShopMemberName(threeCharacters).right(2) + u'张'},
          {QStringLiteral("cardno"), ShopCardNo(members / 7)},
          {QStringLiteral("cardno6"), ShopCardNo(members / 7).right(6)},
          {QStringLiteral("mobile7"), ShopMobile(members / 5).right(7)},
          {QStringLiteral("mobile4"), ShopMobile(members / 5).right(4)},
          {QStringLiteral("mobile3"), ShopMobile(members / 5).right(3)},
          {QStringLiteral("name2"), ShopMemberName(twoCharacters)},
          {QStringLiteral("name2"), QStringLiteral("张伟")}};
}

void RunOn(TDatabase& database, const QString& kind, int members, bool smoke) {
  Print(QStringLiteral("\n%1, %2 members: the search against reading every row")
            .arg(kind)
            .arg(members));
  // A smoke run does each measurement once. A full run takes the median of 7 runs, or 3 for the
  // slower full scans.
  const int runs = smoke ? 1 : 7;
  const int scanRuns = smoke ? 1 : 3;
  CompareKeywords(database, KeywordCases(members), runs, scanRuns);
  // These keywords find many rows, which the paging columns need.
  ComparePages(database, {QStringLiteral("王"), QStringLiteral("8"), QStringLiteral("13")}, runs,
               scanRuns);
  // 5 or 100 members, each saved twice, giving 10 or 200 timings for each side.
  CompareSaves(database, smoke ? 5 : 100);
}

}  // namespace

int RunSearchBench() try {
  const TBenchPlan& plan = BenchPlan();
  const int members = plan.Members;
  const QString file = CachedShopFile(members, !plan.Smoke);
  {
    TDatabase database;
    database.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file));
    RunOn(database, QStringLiteral("SQLite"), members, plan.Smoke);
  }
  // The value is a connection string for the server's default postgres database. PostgresShop
  // swaps that catalog for the benchmark database.
  const QString server = qEnvironmentVariable("HARMOZ_TEST_PG");
  if (server.isEmpty()) {
    Print(QStringLiteral("\nPostgreSQL: skipped (source scripts/pg-test-server.sh first)"));
    return 0;
  }
  TDatabase database;
  database.OpenWith(PostgresShop(server, file, members));
  RunOn(database, QStringLiteral("PostgreSQL"), members, plan.Smoke);
  return 0;
} catch (const EError& error) {
  std::fprintf(stderr, "failed: %s\n", error.Message().toUtf8().constData());
  return 1;
}
