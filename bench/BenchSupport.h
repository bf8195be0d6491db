#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "ShopData.h"

class TDatabase;
class TRecordSet;

// What this run measures: the sizes of the data and how many rounds each benchmark gets.
struct TBenchPlan {
  int Members = 100000;
  int Bills = 10000;
  // The long run adds a file of a million bills (--long).
  bool Long = false;
  int LongBills = 1000000;
  // A quick run on small data that only proves every benchmark works (--smoke).
  bool Smoke = false;
};
TBenchPlan& BenchPlan();

// Registering the benchmarks of each file once the plan is known.
void RegisterMemberBenchmarks();
void RegisterStoreBenchmarks();
void RegisterExportBenchmarks();
void RegisterImportBenchmarks();
// The member search through its indexes against reading every row (--search); its own report.
int RunSearchBench();

// Whether a writing benchmark runs with the program's own durability (every commit flushed to
// the disk) or with "pragma synchronous=off" on both sides, which leaves the disk's flush out.
enum class TFlush { Disk, Off };
const char* FlushName(TFlush flush);

// A fresh SQLite data file with the program's schema, in a temporary folder.
class TBenchDataFile {
 public:
  TBenchDataFile();
  const QString& FileName() const { return fileName_; }
  QString ConnectionString() const;

 private:
  QTemporaryDir dir_;
  QString fileName_;
};

// A data file with the shop of that size, built once per run.
const TBenchDataFile& ShopFile(TShopSize size);

// The program's connection to the file, installed as gDatabase for the life of the object.
class TProgramConnection {
 public:
  TProgramConnection(const TBenchDataFile& file, TFlush flush);
  ~TProgramConnection();
  TDatabase& Database() const { return *database_; }
  sqlite3* Handle() const;

 private:
  TDatabase* database_;
};

// The same file opened with the plain SQLite C API, for the baseline.
class TPlainSqlite {
 public:
  explicit TPlainSqlite(const QString& fileName, TFlush flush = TFlush::Disk);
  ~TPlainSqlite();
  TPlainSqlite(const TPlainSqlite&) = delete;
  TPlainSqlite& operator=(const TPlainSqlite&) = delete;
  sqlite3* Handle() const { return db_; }
  void Exec(const char* sql);
  // A prepared statement; the caller finalizes it.
  sqlite3_stmt* Prepare(const char* sql);

 private:
  sqlite3* db_ = nullptr;
};

// One statement of the plain side, prepared, bound, stepped and finalized per use as the program
// does (it keeps no statement between calls).
class TPlainStatement {
 public:
  TPlainStatement(TPlainSqlite& plain, const char* sql) : db_(plain.Handle()) {
    statement_ = plain.Prepare(sql);
  }
  ~TPlainStatement() { sqlite3_finalize(statement_); }
  TPlainStatement(const TPlainStatement&) = delete;
  TPlainStatement& operator=(const TPlainStatement&) = delete;
  TPlainStatement& Int(std::int64_t value);
  TPlainStatement& Real(double value);
  TPlainStatement& Text(const char* value);
  TPlainStatement& Text(const std::string& value);
  TPlainStatement& Null();
  // Steps once: true when a row came back; throws on an error.
  bool Step();
  // Steps to the end and returns the changed rows.
  int Run();
  std::int64_t IntAt(int column) const { return sqlite3_column_int64(statement_, column); }
  double RealAt(int column) const { return sqlite3_column_double(statement_, column); }
  sqlite3_stmt* Raw() const { return statement_; }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  int next_ = 0;
};

// A statement of the program as SQLite receives it: its text with "?" markers and its values
// converted as the program's connection converts them, ready for the plain side.
struct TPlainParam {
  enum class Kind { Null, Int, Real, Text } Type = Kind::Null;
  std::int64_t IntValue = 0;
  double RealValue = 0;
  std::string TextValue;
};
struct TPlainQuery {
  QByteArray Sql;
  std::vector<TPlainParam> Params;
};
// The query the record set opened last, with the parameters it bound.
TPlainQuery PlainQueryOf(const TRecordSet& set);

// Rows as the plain side keeps them: every column of every row, numbers as numbers, text as the
// UTF-8 text SQLite gives (or as QString, the form a Qt program holds), date-times as their text
// or, when asked, parsed at fixed positions.
struct TPlainDateTime {
  std::int64_t SecondsSince1970 = 0;
};
using TPlainValue =
    std::variant<std::monostate, std::int64_t, double, std::string, QString, TPlainDateTime>;
using TPlainRow = std::vector<TPlainValue>;
struct TPlainKeeping {
  bool ParseDates = false;
  bool QtText = false;
};
std::vector<TPlainRow> ReadAllRows(TPlainSqlite& plain, const TPlainQuery& query,
                                   TPlainKeeping keeping = {});
// "yyyy-MM-dd hh:mm:ss" or "yyyy-MM-dd" read at fixed positions; false for any other text.
bool ParseFixedDateTime(const char* text, int length, TPlainDateTime& value);

// The statements a connection runs while the log lives, as SQLite received them, with the bound
// values written in.
class TStatementLog {
 public:
  explicit TStatementLog(sqlite3* db);
  ~TStatementLog();
  TStatementLog(const TStatementLog&) = delete;
  TStatementLog& operator=(const TStatementLog&) = delete;
  const QStringList& Statements() const { return statements_; }

 private:
  static int Record(unsigned type, void* log, void* statement, void* text);
  sqlite3* db_;
  QStringList statements_;
};

// Empty when both sides ran the same statements with values of the same kinds (numbers are left
// out: keys, amounts and dates differ from save to save); otherwise says where they part.
QString CompareStatements(const QStringList& program, const QStringList& plain);

// Heap memory in use now, in MiB, and the process's peak resident memory.
double HeapInUseMiB();
double PeakMemoryMiB();
