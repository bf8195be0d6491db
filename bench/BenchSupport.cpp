/*
 * Supplies the shared pieces of the benchmarks: one plan for the whole process, and temporary
 * SQLite files with the program's schema, filled with shop data and cached by size. It also opens
 * the program's own connection and a plain SQLite C API connection on the same file, and wraps a
 * plain statement that binds its values in a chain. A program record set's last query can be
 * turned into SQL text with converted values, so the plain side runs the same query and reads its
 * rows into variants. Statement logs record what each connection ran, for a comparison with
 * numbers masked, and two helpers report heap and peak memory.
 */
#include "BenchSupport.h"

#include <malloc.h>
#include <sys/resource.h>

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <map>
#include <memory>
#include <stdexcept>

#include "core/base/Money.h"
#include "core/db/Database.h"
#include "core/db/RecordSet.h"
#include "core/db/Schema.h"
#include "core/db/SqlDialect.h"

// A function-local static, so what main sets from the command line before registering is what
// every benchmark later reads.
TBenchPlan& BenchPlan() {
  static TBenchPlan plan;
  return plan;
}

const char* FlushName(TFlush flush) {
  return flush == TFlush::Disk ? "disk" : "noflush";
}

// Data files -----------------------------------------------------------------------------------

TBenchDataFile::TBenchDataFile() : fileName_(dir_.filePath("bench.db")) {
  // fileName_ can use dir_ in the initializer only because dir_ is declared first in the class;
  // the schema exists before any connection opens the file.
  TSchema::CreateEmbeddedFile(fileName_);
}

QString TBenchDataFile::ConnectionString() const {
  return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(fileName_);
}

const TBenchDataFile& ShopFile(TShopSize size) {
  // Keyed by (members, bills): the first call for a size builds and fills the file, later calls
  // return the same one, and every file lives until the process ends.
  static std::map<std::pair<int, int>, std::unique_ptr<TBenchDataFile>> files;
  auto& file = files[{size.Members, size.Bills}];
  if (!file) {
    file = std::make_unique<TBenchDataFile>();
    FillShop(file->FileName(), size);
  }
  return *file;
}

// Connections ----------------------------------------------------------------------------------

namespace {

// Any result but SQLITE_OK becomes an exception that carries SQLite's own message.
void PlainExec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace

TProgramConnection::TProgramConnection(const TBenchDataFile& file, TFlush flush)
    : database_(new TDatabase()) {
  database_->OpenWith(file.ConnectionString());
  if (flush == TFlush::Off) database_->Execute(QStringLiteral("pragma synchronous=off"));
  gDatabase = database_;
}

TProgramConnection::~TProgramConnection() {
  // Clears the global only if it still points here, so a connection installed later is left in
  // place.
  if (gDatabase == database_) gDatabase = nullptr;
  delete database_;
}

sqlite3* TProgramConnection::Handle() const {
  // The Qt driver hands the native handle inside a QVariant; the type name check is what makes the
  // cast below valid, so any other driver throws instead.
  const QVariant handle = database_->Handle().driver()->handle();
  if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
    throw std::runtime_error("the program's connection is not an SQLite one");
  return *static_cast<sqlite3* const*>(handle.constData());
}

TPlainSqlite::TPlainSqlite(const QString& fileName, TFlush flush) {
  if (sqlite3_open(fileName.toUtf8().constData(), &db_) != SQLITE_OK)
    throw std::runtime_error("open");
  // The program's connection waits as long for a busy file.
  sqlite3_busy_timeout(db_, 30000);
  if (flush == TFlush::Off) Exec("pragma synchronous=off");
}

TPlainSqlite::~TPlainSqlite() {
  sqlite3_close(db_);
}

void TPlainSqlite::Exec(const char* sql) {
  PlainExec(db_, sql);
}

sqlite3_stmt* TPlainSqlite::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_));
  return statement;
}

TPlainStatement& TPlainStatement::Int(std::int64_t value) {
  // The pre-increment starts at 1 because SQLite numbers parameters from 1; each call fills the
  // next "?" in order.
  sqlite3_bind_int64(statement_, ++next_, value);
  return *this;
}

TPlainStatement& TPlainStatement::Real(double value) {
  sqlite3_bind_double(statement_, ++next_, value);
  return *this;
}

TPlainStatement& TPlainStatement::Text(const char* value) {
  // SQLITE_STATIC means SQLite does not copy the text, so the caller's string must stay alive and
  // unchanged until the statement is stepped.
  sqlite3_bind_text(statement_, ++next_, value, -1, SQLITE_STATIC);
  return *this;
}

TPlainStatement& TPlainStatement::Text(const std::string& value) {
  sqlite3_bind_text(statement_, ++next_, value.data(), static_cast<int>(value.size()),
                    SQLITE_STATIC);
  return *this;
}

TPlainStatement& TPlainStatement::Null() {
  sqlite3_bind_null(statement_, ++next_);
  return *this;
}

bool TPlainStatement::Step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  throw std::runtime_error(sqlite3_errmsg(db_));
}

int TPlainStatement::Run() {
  while (Step()) {
  }
  // Counts the rows changed by the connection's last insert, update or delete.
  return sqlite3_changes(db_);
}

// Queries taken from the program ----------------------------------------------------------------

namespace {

// The value as the program's connection hands it to SQLite.
TPlainParam PlainParamOf(const QVariant& value) {
  TPlainParam param;
  // An invalid QVariant (a marker with no matching parameter) and a null QString both leave the
  // default Kind::Null.
  if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
    return param;
  // Checked before the switch, because TMoney is a custom type whose id would otherwise fall to
  // the text case.
  if (value.metaType() == QMetaType::fromType<TMoney>()) {
    param.Type = TPlainParam::Kind::Real;
    param.RealValue = value.value<TMoney>().ToDouble();
    return param;
  }
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    // A bool becomes the integer 0 or 1.
    case QMetaType::Bool:
      param.Type = TPlainParam::Kind::Int;
      param.IntValue = value.toLongLong();
      break;
    case QMetaType::Double:
      param.Type = TPlainParam::Kind::Real;
      param.RealValue = value.toDouble();
      break;
    case QMetaType::QDateTime:
      param.Type = TPlainParam::Kind::Text;
      param.TextValue = value.toDateTime().toString("yyyy-MM-dd hh:mm:ss").toStdString();
      break;
    default:
      param.Type = TPlainParam::Kind::Text;
      param.TextValue = value.toString().toStdString();
      break;
  }
  return param;
}

// Binds by position in the order of the markers; text is bound without a copy, so params must
// outlive the stepping.
void Bind(sqlite3_stmt* statement, const std::vector<TPlainParam>& params) {
  int column = 0;
  for (const TPlainParam& param : params) {
    ++column;
    switch (param.Type) {
      case TPlainParam::Kind::Null:
        sqlite3_bind_null(statement, column);
        break;
      case TPlainParam::Kind::Int:
        sqlite3_bind_int64(statement, column, param.IntValue);
        break;
      case TPlainParam::Kind::Real:
        sqlite3_bind_double(statement, column, param.RealValue);
        break;
      case TPlainParam::Kind::Text:
        sqlite3_bind_text(statement, column, param.TextValue.data(),
                          static_cast<int>(param.TextValue.size()), SQLITE_STATIC);
        break;
    }
  }
}

std::int64_t DaysFromCivil(int year, int month, int day) {
  // Counts the year from March, so that the leap day ends it. Eras are 400 years of 146097 days,
  // year - 399 makes the division floor for negative years, and subtracting 719468 makes the Unix
  // epoch day zero.
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = year - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// Does no checking itself; its callers test the two characters with AllDigits first.
int TwoDigits(const char* text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

bool AllDigits(const char* text, int count) {
  for (int i = 0; i < count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

TPlainQuery PlainQueryOf(const TRecordSet& set) {
  // The prepared text has the named markers turned into "?" and lists them in order, so a marker
  // used twice gets its value bound twice.
  const TPreparedText prepared = PrepareStatementText(set.SqlText(), TSqlDialect::SQLite);
  TPlainQuery query;
  query.Sql = prepared.Text.toUtf8();
  for (const QString& marker : prepared.Markers) {
    QVariant value;
    for (const TDBParameter& param : set.Params())
      if (param.Name.compare(marker, Qt::CaseInsensitive) == 0) value = param.Value;
    query.Params.push_back(PlainParamOf(value));
  }
  return query;
}

bool ParseFixedDateTime(const char* text, int length, TPlainDateTime& value) {
  // Only the two fixed lengths are taken, and every separator and digit position is checked before
  // any value is read.
  if (length != 19 && length != 10) return false;
  if (text[4] != '-' || text[7] != '-' || !AllDigits(text, 4) || !AllDigits(text + 5, 2) ||
      !AllDigits(text + 8, 2))
    return false;
  // The four year digits are read as two pairs, so for example "20" and "25" give 2025.
  const int year = TwoDigits(text) * 100 + TwoDigits(text + 2);
  const int month = TwoDigits(text + 5);
  const int day = TwoDigits(text + 8);
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  std::int64_t seconds = DaysFromCivil(year, month, day) * 86400;
  if (length == 19) {
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':' || !AllDigits(text + 11, 2) ||
        !AllDigits(text + 14, 2) || !AllDigits(text + 17, 2))
      return false;
    // Hours, minutes and seconds are added to the midnight of the day.
    seconds += TwoDigits(text + 11) * 3600 + TwoDigits(text + 14) * 60 + TwoDigits(text + 17);
  }
  value.SecondsSince1970 = seconds;
  return true;
}

std::vector<TPlainRow> ReadAllRows(TPlainSqlite& plain, const TPlainQuery& query,
                                   TPlainKeeping keeping) {
  TPlainStatement statement(plain, query.Sql.constData());
  sqlite3_stmt* raw = statement.Raw();
  Bind(raw, query.Params);
  const int columns = sqlite3_column_count(raw);
  std::vector<bool> dateColumn(columns, false);
  // Only columns declared "datetime" are parsed; the declared type is null for an expression
  // column, so such a column stays text.
  if (keeping.ParseDates)
    for (int column = 0; column < columns; ++column) {
      const char* declared = sqlite3_column_decltype(raw, column);
      dateColumn[column] = declared && sqlite3_stricmp(declared, "datetime") == 0;
    }
  std::vector<TPlainRow> rows;
  while (statement.Step()) {
    // Each row starts as monostate in every column, and a NULL value (the default case) leaves it
    // so.
    TPlainRow& row = rows.emplace_back(columns);
    for (int column = 0; column < columns; ++column) {
      switch (sqlite3_column_type(raw, column)) {
        case SQLITE_INTEGER:
          row[column] = static_cast<std::int64_t>(sqlite3_column_int64(raw, column));
          break;
        case SQLITE_FLOAT:
          row[column] = sqlite3_column_double(raw, column);
          break;
        case SQLITE_TEXT: {
          const char* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, column));
          const int length = sqlite3_column_bytes(raw, column);
          TPlainDateTime parsed;
          // Text in a date column that does not fit the fixed form is kept as text, the same as
          // any other column.
          if (dateColumn[column] && ParseFixedDateTime(text, length, parsed))
            row[column] = parsed;
          else if (keeping.QtText)
            row[column] = QString::fromUtf8(text, length);
          else
            row[column] = std::string(text, length);
          break;
        }
        case SQLITE_BLOB:
          row[column] = std::string(static_cast<const char*>(sqlite3_column_blob(raw, column)),
                                    sqlite3_column_bytes(raw, column));
          break;
        default:
          break;
      }
    }
  }
  return rows;
}

// Statement logs ---------------------------------------------------------------------------------

TStatementLog::TStatementLog(sqlite3* db) : db_(db) {
  // Traces each statement as it starts, passing this log to the static callback.
  sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &TStatementLog::Record, this);
}

TStatementLog::~TStatementLog() {
  // Unregisters, so that no later statement on the connection calls into a destroyed log.
  sqlite3_trace_v2(db_, 0, nullptr, nullptr);
}

int TStatementLog::Record(unsigned, void* log, void* statement, void*) {
  // The expanded text has the bound values written in; when it is null, the raw text with its
  // markers is logged instead, and sqlite3_free of null does nothing.
  char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
  static_cast<TStatementLog*>(log)->statements_ << QString::fromUtf8(
      expanded ? expanded : sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
  sqlite3_free(expanded);
  return 0;
}

namespace {

// Every number, with its sign, as "#".
QString WithoutNumbers(const QString& statement) {
  // Compiled once for all calls; for example "limit 50 offset -10" becomes "limit # offset #".
  static const QRegularExpression number(QStringLiteral("-?[0-9]+"));
  return QString(statement).replace(number, QStringLiteral("#"));
}

}  // namespace

QString CompareStatements(const QStringList& program, const QStringList& plain) {
  // Walks to the longer list's end, so a statement only one side ran shows against "(nothing)";
  // the number reported counts from 1.
  const qsizetype count = std::max(program.size(), plain.size());
  for (qsizetype i = 0; i < count; ++i) {
    const QString ours = i < program.size() ? program[i] : QStringLiteral("(nothing)");
    const QString theirs = i < plain.size() ? plain[i] : QStringLiteral("(nothing)");
    if (WithoutNumbers(ours) != WithoutNumbers(theirs))
      return QStringLiteral("statement %1 differs:\n  program: %2\n  plain:   %3")
          .arg(i + 1)
          .arg(ours, theirs);
  }
  return {};
}

// Memory -----------------------------------------------------------------------------------------

double HeapInUseMiB() {
  const struct mallinfo2 info = mallinfo2();
  // Adds the bytes in heap chunks to the bytes in mmapped blocks, so large allocations served by
  // mmap are counted too.
  return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives MiB.
  return usage.ru_maxrss / 1024.0;
}
