/*
 * Copies every table of the program's schema from one database into another, which may be of a
 * different kind, converting each value to the kind its target column takes. Run reads the source
 * inside one transaction (repeatable read on PostgreSQL) and writes the target inside a nested
 * one. Inside them it first collects refusals: the same database on both sides, schema gaps on
 * either side, or target rows a new database would not hold. CopyAll then drops the search
 * indexes, empties the target tables, copies row by row with progress reports, rebuilds the
 * indexes and compares per-table counts. Column names come from the SQLite script, column kinds
 * from the PostgreSQL one.
 */
#include "core/maintenance/DataCopy.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <cmath>
#include <optional>

#include "core/base/Errors.h"
#include "core/base/Money.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/db/Transaction.h"

namespace {

// A table as the operator reads it: "会员 (members)".
QString TableWords(const QString& table) {
  return QStringLiteral("%1 (%2)").arg(TSchema::Caption(table), table);
}

// How many rows are copied between two progress reports.
constexpr qint64 kRowsPerReport = 500;

// The settings the program writes by itself when it first works on a database: empty pick lists,
// settings values, grid layouts and the company profile that the first login asks for.
const QStringList& SettingsTables() {
  // RowsBeyondNew ignores these tables, so a target the program has already opened once is still
  // accepted.
  static const QStringList tables = {QStringLiteral("options"), QStringLiteral("keyvalue"),
                                     QStringLiteral("syscols"), QStringLiteral("Company")};
  return tables;
}

// How a column's values are written on the target.
enum class TColumnKind { Integer, Float, Money, DateTime, Boolean, Text };

// The kind of a column as the server script declares it: only there do amounts (exact decimals)
// differ from rates and quantities.
TColumnKind KindOfDeclaration(const QString& declaration) {
  // Matched by prefix: "numeric(12,2)" is Money, "timestamp" is DateTime, "integer" and "bigint"
  // are Integer (both start with "int" or "bigint"), "double precision" is Float, and
  // "varchar(20)" or anything unknown is Text.
  const QString type = declaration.toLower();
  if (type.startsWith(QLatin1String("numeric")) || type.startsWith(QLatin1String("decimal")))
    return TColumnKind::Money;
  if (type.startsWith(QLatin1String("timestamp")) || type.startsWith(QLatin1String("datetime")) ||
      type.startsWith(QLatin1String("date")))
    return TColumnKind::DateTime;
  if (type.startsWith(QLatin1String("bool")) || type.startsWith(QLatin1String("bit")))
    return TColumnKind::Boolean;
  if (type.startsWith(QLatin1String("int")) || type.startsWith(QLatin1String("bigint")) ||
      type.startsWith(QLatin1String("smallint")))
    return TColumnKind::Integer;
  if (type.startsWith(QLatin1String("double")) || type.startsWith(QLatin1String("real")) ||
      type.startsWith(QLatin1String("float")))
    return TColumnKind::Float;
  return TColumnKind::Text;
}

// The kind as CopyTable's error message names it.
QString KindName(TColumnKind kind) {
  switch (kind) {
    case TColumnKind::Integer:
      return QStringLiteral("整数");
    case TColumnKind::Float:
      return QStringLiteral("数字");
    case TColumnKind::Money:
      return QStringLiteral("金额");
    case TColumnKind::DateTime:
      return QStringLiteral("日期时间");
    case TColumnKind::Boolean:
      return QStringLiteral("逻辑值");
    case TColumnKind::Text:
      break;
  }
  return QStringLiteral("文字");
}

// A table as the copy moves it: the program's spelling of its names and each column's kind.
struct TTablePlan {
  QString Name;
  QStringList Columns;
  QList<TColumnKind> Kinds;
};

QList<TTablePlan> TablePlans() {
  // Keyed by lower-case names because the two scripts may spell tables and columns differently.
  QHash<QString, QHash<QString, TColumnKind>> serverKinds;
  for (const TTableDef& table : TSchema::Tables(TSqlDialect::PostgreSQL))
    for (qsizetype i = 0; i < table.Columns.size(); ++i)
      serverKinds[table.Name.toLower()][table.Columns[i].toLower()] =
          KindOfDeclaration(table.Types.value(i));
  QList<TTablePlan> plans;
  // Every script has the same tables and columns; the embedded one spells them as the program does.
  for (const TTableDef& table : TSchema::Tables(TSqlDialect::SQLite)) {
    // Kinds runs parallel to Columns, index by index.
    TTablePlan plan{table.Name, table.Columns, {}};
    const QHash<QString, TColumnKind> kinds = serverKinds.value(table.Name.toLower());
    for (qsizetype i = 0; i < table.Columns.size(); ++i)
      plan.Kinds << kinds.value(table.Columns[i].toLower(),
                                KindOfDeclaration(table.Types.value(i)));
    plans << plan;
  }
  return plans;
}

QString Quoted(const QString& name) {
  return u'[' + name + u']';
}

QString ColumnList(const TTablePlan& table) {
  QStringList quoted;
  for (const QString& column : table.Columns) quoted << Quoted(column);
  return quoted.join(QStringLiteral(", "));
}

// The first column's values of the rows the schema script delivers, by lower-case table name.
QHash<QString, QSet<QString>> DeliveredKeys() {
  // Captures the table name and the first value, which is either a quoted literal with doubled
  // quotes or text up to a comma or parenthesis. For example, "insert into [options] (Id, Name)
  // values ('a''b', 1)" gives the table "options" and the key "a'b".
  static const QRegularExpression insert(
      QStringLiteral(R"(^insert into\s+(\S+)\s*\(.*?\)\s*values\s*\(\s*('(?:[^']|'')*'|[^,)]+))"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  QHash<QString, QSet<QString>> keys;
  for (const QString& statement : TSchema::Statements(TSqlDialect::SQLite)) {
    const QRegularExpressionMatch match = insert.match(statement);
    if (!match.hasMatch()) continue;
    QString table = match.captured(1);
    // A bracketed name loses its brackets so it matches the plain table names.
    if (table.startsWith(u'[')) table = table.mid(1, table.size() - 2);
    QString value = match.captured(2).trimmed();
    if (value.startsWith(u'\''))
      value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    keys[table.toLower()].insert(value);
  }
  return keys;
}

qint64 CountRows(TDatabase& database, const QString& table) {
  return VarToInt64(database.Scalar(QStringLiteral("select count(*) from %1").arg(Quoted(table))));
}

// The rows of the target table that a new database would not have.
qint64 RowsBeyondNew(TDatabase& target, const TTablePlan& table,
                     const QHash<QString, QSet<QString>>& delivered) {
  // Settings tables never count as data.
  if (SettingsTables().contains(table.Name, Qt::CaseInsensitive)) return 0;
  const auto found = delivered.constFind(table.Name.toLower());
  // A table the script fills with no rows: every row in it counts.
  if (found == delivered.constEnd()) return CountRows(target, table.Name);
  qint64 beyond = 0;
  const auto rows = target.OpenRows(
      QStringLiteral("select %1 from %2").arg(Quoted(table.Columns.first()), Quoted(table.Name)));
  // Rows are compared by their first column as text; one whose value the script does not deliver
  // counts as data.
  while (rows->Next())
    if (!found->contains(VarToStr(rows->Value(0)))) ++beyond;
  return beyond;
}

bool SameDatabase(const TDatabase& source, const TDatabase& target) {
  if (source.Kind() != target.Kind()) return false;
  // Embedded files are compared by canonical path, which is empty for a missing file, so a missing
  // file never matches. Servers are compared by location, ignoring case.
  if (source.Kind() == TDatabaseKind::Embedded) {
    const QString sourceFile = QFileInfo(source.GetDataSource()).canonicalFilePath();
    return !sourceFile.isEmpty() &&
           sourceFile == QFileInfo(target.GetDataSource()).canonicalFilePath();
  }
  return source.DataLocation().compare(target.DataLocation(), Qt::CaseInsensitive) == 0;
}

QStringList SourceSchemaProblems(TDatabase& source, const QList<TTablePlan>& tables) {
  QStringList problems;
  const QStringList existing = TSchema::ExistingTables(source);
  for (const TTablePlan& table : tables) {
    if (!existing.contains(table.Name)) {
      problems << QStringLiteral("源数据库缺少表 %1").arg(TableWords(table.Name));
      continue;
    }
    // PostgreSQL keeps unquoted names in lower case, so both the table and each column are looked
    // up in either spelling.
    const QString physical =
        source.Dialect() == TSqlDialect::PostgreSQL ? table.Name.toLower() : table.Name;
    const QSqlRecord record = source.Handle().record(physical);
    for (const QString& column : table.Columns)
      if (record.indexOf(column) < 0 && record.indexOf(column.toLower()) < 0)
        problems << QStringLiteral("源数据库的表 %1 缺少列 %2").arg(TableWords(table.Name), column);
  }
  return problems;
}

QStringList TargetSchemaProblems(TDatabase& target) {
  // A target with none of the tables gets one message instead of Check's listing of every table.
  if (TSchema::ExistingTables(target).isEmpty())
    return {QStringLiteral("目标数据库中还没有本系统的表, 请先建立 (harmoz-admin init)")};
  QStringList problems;
  for (const QString& problem : TSchema::Check(target))
    problems << QStringLiteral("目标数据库: %1").arg(problem);
  return problems;
}

// Integers, also when SQLite holds them as a whole floating-point number or as digits.
std::optional<QVariant> ToInteger(const QVariant& value) {
  bool ok = false;
  if (value.typeId() == QMetaType::Double) {
    // A double becomes an integer only when it is finite, whole and within ±9e18, inside
    // qlonglong's range. So 3.0 gives 3 and 3.5 is refused.
    const double number = value.toDouble();
    if (!std::isfinite(number) || number != std::trunc(number) || std::fabs(number) > 9e18)
      return std::nullopt;
    return QVariant(static_cast<qlonglong>(number));
  }
  // Text is trimmed before parsing: " 42 " gives 42, while "4.2" fails.
  const qlonglong integer = value.typeId() == QMetaType::QString
                                ? value.toString().trimmed().toLongLong(&ok)
                                : value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return QVariant(integer);
}

std::optional<QVariant> ToFloat(const QVariant& value) {
  bool ok = false;
  const double number = value.typeId() == QMetaType::QString
                            ? value.toString().trimmed().toDouble(&ok)
                            : value.toDouble(&ok);
  if (!ok || !std::isfinite(number)) return std::nullopt;
  return QVariant(number);
}

// Amounts: the servers give their exact decimal text, the embedded file a floating-point number
// that stands for a whole number of cents.
std::optional<QVariant> ToMoney(const QVariant& value) {
  if (value.typeId() == QMetaType::QString) {
    const std::optional<TMoney> money = TMoney::Parse(value.toString());
    if (!money) return std::nullopt;
    return QVariant::fromValue(*money);
  }
  bool ok = false;
  const double number = value.toDouble(&ok);
  // An amount whose cents would pass TMoney::kMaxCents is refused before FromDouble converts it.
  if (!ok || !std::isfinite(number) ||
      std::fabs(number) * 100 > static_cast<double>(TMoney::kMaxCents))
    return std::nullopt;
  return QVariant::fromValue(TMoney::FromDouble(number));
}

// Date-times in any form the databases return; an empty text is no date, as the program reads it.
std::optional<QVariant> ToDateTime(const QVariant& value) {
  // Blank text becomes null, not a refusal.
  if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
    return QVariant();
  // Numbers and other types are refused rather than read as dates.
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QDateTime &&
      value.typeId() != QMetaType::QDate)
    return std::nullopt;
  const QDateTime dateTime = VarToDateTime(value);
  if (!dateTime.isValid()) return std::nullopt;
  return QVariant(dateTime);
}

std::optional<QVariant> ToBoolean(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value;
  if (value.typeId() == QMetaType::QString) {
    // Only these spellings are accepted; text such as "yes" is refused. A number counts as true
    // when it is nonzero.
    const QString text = value.toString().trimmed().toLower();
    if (text == u"1" || text == u"true" || text == u"t") return QVariant(true);
    if (text == u"0" || text == u"false" || text == u"f") return QVariant(false);
    return std::nullopt;
  }
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return QVariant(number != 0);
}

QVariant ToText(const QVariant& value) {
  // Byte arrays are decoded as UTF-8 rather than converted by QVariant.
  if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
  return value.toString();
}

// The value as the target column takes it; nothing when the source's value is no such value.
std::optional<QVariant> ToTargetValue(const QVariant& value, TColumnKind kind) {
  // Nulls pass through as null for every kind.
  if (VarIsNull(value)) return QVariant();
  switch (kind) {
    case TColumnKind::Integer:
      return ToInteger(value);
    case TColumnKind::Float:
      return ToFloat(value);
    case TColumnKind::Money:
      return ToMoney(value);
    case TColumnKind::DateTime:
      return ToDateTime(value);
    case TColumnKind::Boolean:
      return ToBoolean(value);
    case TColumnKind::Text:
      break;
  }
  return ToText(value);
}

// Copies the table's rows and returns the number of rows copied so far.
qint64 CopyTable(TDatabase& source, TDatabase& target, const TTablePlan& table, qint64 copied,
                 qint64 total, const TCopyProgress& progress) {
  QStringList markers;
  // Markers :c0, :c1, … match the values list by column index.
  for (qsizetype i = 0; i < table.Columns.size(); ++i) markers << QStringLiteral(":c%1").arg(i);
  TPreparedStatement insert(
      target, QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(Quoted(table.Name), ColumnList(table), markers.join(QStringLiteral(", "))));
  const auto rows = source.OpenRows(
      QStringLiteral("select %1 from %2").arg(ColumnList(table), Quoted(table.Name)));
  QList<QVariant> values(table.Columns.size());
  while (rows->Next()) {
    for (int column = 0; column < table.Columns.size(); ++column) {
      const QVariant value = rows->Value(column);
      const std::optional<QVariant> converted = ToTargetValue(value, table.Kinds[column]);
      // The row is named by its first column's value, so the operator can find it in the source.
      if (!converted)
        throw EError(QStringLiteral("表 %1 中 %2=%3 的行: 列 %4 的值 \"%5\" 不是%6.")
                         .arg(TableWords(table.Name), table.Columns.first(),
                              VarToStr(rows->Value(0)), table.Columns[column], VarToStr(value),
                              KindName(table.Kinds[column])));
      values[column] = *converted;
    }
    insert.ExecuteCount(values);
    // The count runs across all tables, so reports come at every 500th row overall: with 1200
    // rows, at 500 and 1000, plus CopyAll's reports at 0 and at the end. A false answer from the
    // callback leads to Abort.
    if (++copied % kRowsPerReport == 0 && progress && !progress(copied, total)) Abort();
  }
  return copied;
}

}  // namespace

// Only references are held, so both databases must outlive the object.
TDataCopy::TDataCopy(TDatabase& source, TDatabase& target) : source_(source), target_(target) {}

QStringList TDataCopy::Refusals() {
  // The same database is refused at once, without the schema checks.
  if (SameDatabase(source_, target_))
    return {QStringLiteral("源数据库和目标数据库是同一个 (%1)").arg(target_.DataLocation())};
  const QList<TTablePlan> tables = TablePlans();
  QStringList refusals = SourceSchemaProblems(source_, tables);
  refusals << TargetSchemaProblems(target_);
  // Rows are counted only when both schemas are complete, since the count queries name every table
  // and column.
  if (!refusals.isEmpty()) return refusals;
  const QHash<QString, QSet<QString>> delivered = DeliveredKeys();
  for (const TTablePlan& table : tables) {
    const qint64 rows = RowsBeyondNew(target_, table, delivered);
    if (rows > 0)
      refusals << QStringLiteral("目标数据库的表 %1 中已有 %2 行数据")
                      .arg(TableWords(table.Name))
                      .arg(rows);
  }
  return refusals;
}

QList<RTableCount> TDataCopy::Counts() {
  QList<RTableCount> counts;
  // Each table is counted on both sides, in plan order.
  for (const TTablePlan& table : TablePlans())
    counts << RTableCount{table.Name, CountRows(source_, table.Name),
                          CountRows(target_, table.Name)};
  return counts;
}

QList<RTableCount> TDataCopy::Run(const TCopyProgress& progress) {
  QList<RTableCount> counts;
  QStringList refusals;
  try {
    // The source is read from one moment: the embedded file's transaction keeps writers out, the
    // server's reads one snapshot.
    RunInTransaction(source_, [&] {
      // Repeatable read keeps every later query in this transaction on one snapshot.
      if (source_.Kind() == TDatabaseKind::PostgreSQL)
        source_.Execute(QStringLiteral("set transaction isolation level repeatable read"));
      // The target transaction sits inside the source's, so the refusals are judged on the same
      // state the copy reads and writes. A refusal returns false instead of copying.
      return RunInTransaction(target_, [&] {
        refusals = Refusals();
        if (!refusals.isEmpty()) return false;
        counts = CopyAll(progress);
        return true;
      });
    });
  } catch (const EError& error) {
    // Any error in checking or copying is raised again with a line saying the target received no
    // data.
    throw EError(QStringLiteral("%1\r\n目标数据库没有写入任何数据.").arg(error.Message()));
  }
  // Refusals are raised only after both transactions have ended.
  if (!refusals.isEmpty()) throw EError(DescribeRefusals(refusals));
  return counts;
}

QList<RTableCount> TDataCopy::CopyAll(const TCopyProgress& progress) {
  const QList<TTablePlan> tables = TablePlans();
  // The search indexes are built once from all the rows instead of row by row.
  TSearchIndexes::Drop(target_);
  qint64 total = 0;
  for (const TTablePlan& table : tables) {
    // Every table is emptied, including the settings rows the program wrote on its own, and the
    // total is summed from the source.
    target_.Execute(QStringLiteral("delete from %1").arg(Quoted(table.Name)));
    total += CountRows(source_, table.Name);
  }
  // The first report, at 0, lets the operator stop before any row is written.
  if (progress && !progress(0, total)) Abort();
  qint64 copied = 0;
  for (const TTablePlan& table : tables)
    copied = CopyTable(source_, target_, table, copied, total, progress);
  if (progress && !progress(copied, total)) Abort();
  TSearchIndexes::Upgrade(target_);
  const QStringList lacking = TSearchIndexes::Check(target_);
  if (!lacking.isEmpty()) throw EError(lacking.join(QStringLiteral("\r\n")));
  const QList<RTableCount> counts = Counts();
  // Any table whose source and target counts differ fails the whole copy.
  for (const RTableCount& count : counts)
    if (count.Source != count.Target)
      throw EError(QStringLiteral("表 %1 复制后行数不同: 源 %2 行, 目标 %3 行")
                       .arg(TableWords(count.Table))
                       .arg(count.Source)
                       .arg(count.Target));
  return counts;
}

QString DescribeRefusals(const QStringList& refusals) {
  // Lines are joined with CR LF, like the other messages here.
  return QStringLiteral("不能复制到目标数据库:\r\n%1\r\n没有写入任何数据.")
      .arg(refusals.join(QStringLiteral("\r\n")));
}

QStringList DescribeCounts(const QList<RTableCount>& counts) {
  QStringList lines;
  // The caption is left-aligned in 24 characters and the counts right-aligned in 8. Differing
  // counts get the mark "(不同)".
  for (const RTableCount& count : counts)
    lines << QStringLiteral("%1 源 %2  目标 %3%4")
                 .arg(TableWords(count.Table), -24)
                 .arg(count.Source, 8)
                 .arg(count.Target, 8)
                 .arg(count.Source == count.Target ? QString() : QStringLiteral("  (不同)"));
  return lines;
}
