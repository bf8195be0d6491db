/*
 * Reads the schema script for the connection's dialect from the program's resources and works out
 * from it what the database should hold: statements split at lines ending in ";", tables with
 * their column definitions, and the table or index each statement is about. Install runs the whole
 * script. Check compares the live database (its table list, records and information_schema
 * catalogue) with the script and reports problems in words. Upgrade applies the same comparisons
 * as changes inside one transaction and returns what it did. The parsers depend on the script's
 * layout: each statement ends with a line ending in ";", and a create table statement has one
 * column per line.
 */
#include "core/db/Schema.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/SearchIndex.h"

namespace {

// SQLite and any other dialect fall to the embedded script.
QString ScriptResource(TSqlDialect dialect) {
  switch (dialect) {
    case TSqlDialect::PostgreSQL:
      return QStringLiteral(":/db/postgresql.sql");
    case TSqlDialect::SqlServer:
      return QStringLiteral(":/db/sqlserver.sql");
    default:
      return QStringLiteral(":/db/sqlite.sql");
  }
}

QString Unquote(QString name) {
  name = name.trimmed();
  // One character is dropped from each end whenever the name starts with "[" or a double quote:
  // "[Cards]" and "\"cards\"" both give the bare name.
  if (name.startsWith(u'[') || name.startsWith(u'"')) name = name.mid(1, name.size() - 2);
  return name;
}

QString BareTableName(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  // Drops a schema prefix such as "dbo." from the names the driver lists; a name without a dot is
  // kept whole.
  return dot < 0 ? name : name.mid(dot + 1);
}

// Amount columns are exact decimals on the servers; earlier builds made them floating point.
constexpr char kAmountType[] = "numeric(15,2)";

// The table a "create table", "create index ... on" or "insert into" statement is about; empty
// for any other statement.
QString StatementTable(const QString& statement) {
  // Anchored at the start, so it only matches a statement that begins with one of the three
  // keywords; Statements trims each statement, so leading blanks do not stop a match. "create
  // index IX on cards (CardNo)" fills group 2 with "cards".
  static const QRegularExpression about(
      QStringLiteral(
          R"(^(?:create table\s+(\S+)|create index\s+\S+\s+on\s+(\S+)|insert into\s+(\S+)))"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = about.match(statement);
  if (!match.hasMatch()) return {};
  // Only the alternative that matched fills its group; the other two stay empty.
  for (int group = 1; group <= 3; ++group)
    if (!match.captured(group).isEmpty()) return Unquote(match.captured(group));
  return {};
}

// The index a "create index" statement makes; empty for any other statement.
QString StatementIndex(const QString& statement) {
  static const QRegularExpression index(QStringLiteral(R"(^create index\s+(\S+)\s+on\s)"),
                                        QRegularExpression::CaseInsensitiveOption);
  // With no match, captured(1) is empty.
  return index.match(statement).captured(1);
}

// The "create index" statements of the script whose table exists but whose index does not.
QStringList LackingIndexes(TDatabase& database, const QStringList& existingTables) {
  // ExistingObjects lowers every name, so the index is looked up lowered too.
  const QSet<QString> indexes = TSchema::ExistingObjects(database);
  QStringList lacking;
  for (const QString& statement : TSchema::Statements(database.Dialect())) {
    const QString index = StatementIndex(statement);
    if (index.isEmpty() || indexes.contains(index.toLower())) continue;
    // Indexes on tables the database lacks are skipped, because Upgrade creates those tables with
    // every statement about them, indexes included.
    if (existingTables.contains(StatementTable(statement), Qt::CaseInsensitive))
      lacking << statement;
  }
  return lacking;
}

// The column definitions of a create table statement, by column name: "Balance numeric(15,2)".
QList<QPair<QString, QString>> ColumnDefinitions(const QString& createTable) {
  QList<QPair<QString, QString>> columns;
  const QStringList lines = createTable.split(u'\n');
  // Skips the first line ("create table X (") and the last (")"), taking one column per line
  // between them. "  PassWd varchar(128) not null," gives the name PassWd and the definition
  // "PassWd varchar(128) not null".
  for (qsizetype i = 1; i < lines.size() - 1; ++i) {
    QString line = lines[i].trimmed();
    // A table's key clause is not a column; only the lower-case spelling is recognised.
    if (line.isEmpty() || line.startsWith(QLatin1String("primary key"))) continue;
    if (line.endsWith(u',')) line.chop(1);
    columns.append({Unquote(line.section(u' ', 0, 0)), line});
  }
  return columns;
}

bool HasColumn(const QSqlRecord& record, const QString& column) {
  for (int i = 0; i < record.count(); ++i)
    if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString PhysicalName(const TDatabase& database, const QString& table) {
  // PostgreSQL folds unquoted names to lower case, so the driver must be asked for the lowered
  // table name.
  return database.Dialect() == TSqlDialect::PostgreSQL ? table.toLower() : table;
}

// The declared type of a column as the server's catalogue names it ("double precision",
// "numeric", "float").
QString ServerColumnType(TDatabase& database, const QString& table, const QString& column) {
  // Names are compared lowered on both sides, whichever case the catalogue stores.
  QString sql = QStringLiteral(
      "select data_type from information_schema.columns where lower(table_name)=:TableName and "
      "lower(column_name)=:ColumnName");
  // On PostgreSQL only the current schema counts, so a table of the same name in another schema
  // does not answer.
  if (database.Dialect() == TSqlDialect::PostgreSQL)
    sql += QStringLiteral(" and table_schema=current_schema()");
  return VarToStr(
      database.Scalar(sql, {MakeParam(QStringLiteral("TableName"), table.toLower()),
                            MakeParam(QStringLiteral("ColumnName"), column.toLower())}));
}

// The length in characters of every text column of the server's catalogue, by "table.column",
// lowered.
QHash<QString, int> ServerTextLengths(TDatabase& database) {
  QString sql = QStringLiteral(
      "select table_name, column_name, character_maximum_length from information_schema.columns "
      "where character_maximum_length is not null");
  if (database.Dialect() == TSqlDialect::PostgreSQL)
    sql += QStringLiteral(" and table_schema=current_schema()");
  QHash<QString, int> lengths;
  const auto rows = database.OpenRows(sql);
  while (rows->Next())
    lengths.insert((VarToStr(rows->Value(0)) + u'.' + VarToStr(rows->Value(1))).toLower(),
                   VarToInt(rows->Value(2)));
  return lengths;
}

// The server columns that the script makes exact decimals but that the database holds otherwise.
QList<QPair<QString, QString>> InexactAmountColumns(TDatabase& database) {
  QList<QPair<QString, QString>> inexact;
  // The embedded file is never reported.
  if (database.Dialect() == TSqlDialect::SQLite) return inexact;
  const QStringList existing = TSchema::ExistingTables(database);
  for (const QString& statement : TSchema::Statements(database.Dialect())) {
    if (!statement.startsWith(QLatin1String("create table"))) continue;
    const QString table = StatementTable(statement);
    if (!existing.contains(table, Qt::CaseInsensitive)) continue;
    for (const auto& [column, definition] : ColumnDefinitions(statement)) {
      // An amount column is one whose definition ends in the script's decimal type.
      if (!definition.endsWith(QLatin1String(kAmountType))) continue;
      const QString type = ServerColumnType(database, table, column);
      // An empty type (the column is not in the catalogue) is skipped; a type such as "double
      // precision" or "float" is reported.
      if (!type.isEmpty() && type.compare(QLatin1String("numeric"), Qt::CaseInsensitive) != 0)
        inexact.append({table, column});
    }
  }
  return inexact;
}

// A server text column that the script makes wider than the database holds it (card passwords
// grew from typed text to digests).
struct TNarrowColumn {
  QString Table;
  QString Column;
  QString Type;         // as the script declares it: "varchar(128)"
  QString Declaration;  // the type with what follows it: "nvarchar(128) not null"
  // The length the server's catalogue reports.
  int Length = 0;
  // The length the script declares.
  int ScriptLength = 0;
};

// The text type and its length of a column definition: "varchar(128)" and 128 for "PassWd
// varchar(128)" or "PassWd nvarchar(128) not null"; empty for any other type.
QString TextType(const QString& definition, int* length) {
  static const QRegularExpression text(QStringLiteral(R"(^\S+\s+(n?varchar\((\d+)\)))"),
                                       QRegularExpression::CaseInsensitiveOption);
  // The type must be the definition's second word; without a match the type is empty and the
  // length is 0.
  const QRegularExpressionMatch match = text.match(definition);
  *length = match.captured(2).toInt();
  return match.captured(1);
}

QList<TNarrowColumn> NarrowTextColumns(TDatabase& database) {
  QList<TNarrowColumn> narrow;
  // SQLite holds texts of any length whatever a column declares.
  if (database.Dialect() == TSqlDialect::SQLite) return narrow;
  const QHash<QString, int> lengths = ServerTextLengths(database);
  for (const QString& statement : TSchema::Statements(database.Dialect())) {
    if (!statement.startsWith(QLatin1String("create table"))) continue;
    const QString table = StatementTable(statement);
    for (const auto& [column, definition] : ColumnDefinitions(statement)) {
      int scriptLength = 0;
      const QString type = TextType(definition, &scriptLength);
      // A table or column the database lacks, or one of another type, is not this check's
      // business.
      const int length = lengths.value((table + u'.' + column).toLower());
      // Only a shorter server column is listed, so columns are only ever widened: a server length
      // of 20 against a script length of 128 is listed, while 256 against 128 is not.
      if (!type.isEmpty() && length > 0 && length < scriptLength)
        narrow.append(
            {table, column, type, definition.section(u' ', 1).trimmed(), length, scriptLength});
    }
  }
  return narrow;
}

QString ToWiderText(const TDatabase& database, const TNarrowColumn& narrow) {
  if (database.Dialect() == TSqlDialect::PostgreSQL)
    return QStringLiteral("alter table %1 alter column %2 type %3")
        .arg(PhysicalName(database, narrow.Table), narrow.Column.toLower(), narrow.Type);
  // SQL Server takes the whole declaration, or a "not null" column would take NULL.
  return QStringLiteral("alter table [%1] alter column [%2] %3")
      .arg(narrow.Table, narrow.Column, narrow.Declaration);
}

QString ToExactAmount(const TDatabase& database, const QString& table, const QString& column) {
  if (database.Dialect() == TSqlDialect::PostgreSQL)
    return QStringLiteral("alter table %1 alter column %2 type %3 using round(%2::numeric, 2)")
        .arg(PhysicalName(database, table), column.toLower(), QLatin1String(kAmountType));
  return QStringLiteral("alter table [%1] alter column [%2] %3")
      .arg(table, column, QLatin1String(kAmountType));
}

QString AddColumn(const TDatabase& database, const QString& table, const QString& definition) {
  // SQL Server's syntax has no "column" keyword. The definition carries the column's name, so
  // "PassWd varchar(128)" on Cards gives "alter table [Cards] add PassWd varchar(128)".
  if (database.Dialect() == TSqlDialect::SqlServer)
    return QStringLiteral("alter table [%1] add %2").arg(table, definition);
  return QStringLiteral("alter table %1 add column %2")
      .arg(database.Dialect() == TSqlDialect::PostgreSQL
               ? QStringLiteral("\"%1\"").arg(table.toLower())
               : table,
           definition);
}

}  // namespace

QString TSchema::Script(TSqlDialect dialect) {
  QFile file(ScriptResource(dialect));
  // A resource missing from the build raises an error naming the file.
  if (!file.open(QIODevice::ReadOnly))
    throw EError(QStringLiteral("找不到数据库结构脚本 %1").arg(file.fileName()));
  return QString::fromUtf8(file.readAll());
}

QStringList TSchema::Statements(TSqlDialect dialect) {
  QStringList statements;
  QString current;
  for (const QString& line : Script(dialect).split(u'\n')) {
    // Comment lines are dropped whole, even inside a statement.
    if (line.trimmed().startsWith(QLatin1String("--"))) continue;
    current += line + u'\n';
    // A statement ends at a line whose trimmed text ends with ";", which is then chopped; text
    // after the last such line is not returned. Newlines are kept inside a statement, as
    // ColumnDefinitions needs.
    if (line.trimmed().endsWith(u';')) {
      QString statement = current.trimmed();
      statement.chop(1);
      statements << statement;
      current.clear();
    }
  }
  return statements;
}

QList<TTableDef> TSchema::Tables(TSqlDialect dialect) {
  // Case-sensitive, and it needs "(" after the name, so only lower-case create table statements
  // count as tables.
  static const QRegularExpression createTable(QStringLiteral(R"(^create table\s+(\S+)\s*\()"));
  QList<TTableDef> tables;
  for (const QString& statement : Statements(dialect)) {
    const QRegularExpressionMatch match = createTable.match(statement);
    if (!match.hasMatch()) continue;
    TTableDef table{Unquote(match.captured(1)), {}, {}};
    for (const auto& [column, definition] : ColumnDefinitions(statement)) {
      table.Columns << column;
      // The type is the definition without its leading column name: "numeric(15,2) not null".
      table.Types << definition.section(u' ', 1).trimmed();
    }
    tables << table;
  }
  return tables;
}

QSet<QString> TSchema::ExistingObjects(TDatabase& database) {
  QString sql;
  switch (database.Dialect()) {
    case TSqlDialect::PostgreSQL:
      // pg_class holds tables, indexes and sequences of the current schema; triggers are added
      // from pg_trigger.
      sql = QStringLiteral(
          "select relname from pg_class where relnamespace = current_schema()::regnamespace union "
          "all select tgname from pg_trigger g join pg_class c on c.oid = g.tgrelid where "
          "c.relnamespace = current_schema()::regnamespace");
      break;
    case TSqlDialect::SqlServer:
      // sys.objects does not hold indexes, so their names are added from sys.indexes; an index
      // without a name is left out.
      sql = QStringLiteral(
          "select name from sys.objects union all select name from sys.indexes where name is not "
          "null");
      break;
    default:
      sql = QStringLiteral("select name from sqlite_master");
  }
  QSet<QString> names;
  const auto rows = database.OpenRows(sql);
  while (rows->Next()) names.insert(VarToStr(rows->Value(0)).toLower());
  return names;
}

QStringList TSchema::ExistingTables(TDatabase& database) {
  QStringList present;
  // Names from the driver are bare and lowered so that they can be compared with the script's
  // names.
  for (const QString& table : database.Handle().tables()) present << BareTableName(table).toLower();
  QStringList existing;
  // Only tables the embedded script declares are returned, spelt as that script spells them,
  // whatever the dialect.
  for (const TTableDef& table : Tables(TSqlDialect::SQLite))
    if (present.contains(table.Name.toLower())) existing << table.Name;
  return existing;
}

void TSchema::Install(TDatabase& database) {
  // The script and the search indexes are installed in one transaction: either all of them or
  // none.
  database.BeginTrans();
  try {
    for (const QString& statement : Statements(database.Dialect())) database.Execute(statement);
    TSearchIndexes::Install(database);
    database.CommitTrans();
  } catch (...) {
    // A rollback is attempted only while a transaction is still open, and the original error is
    // raised again.
    if (database.InTransaction()) database.RollbackTrans();
    throw;
  }
}

QStringList TSchema::Check(TDatabase& database) {
  QStringList problems;
  const QStringList existing = ExistingTables(database);
  QSqlDatabase& handle = database.Handle();
  // Every script has the same tables and columns; the embedded one spells them as the program does.
  for (const TTableDef& table : Tables(TSqlDialect::SQLite)) {
    // ExistingTables returns names taken from this same script, so the exact comparison matches.
    if (!existing.contains(table.Name)) {
      problems << QStringLiteral("缺少表 %1").arg(table.Name);
      continue;
    }
    const QString physical =
        database.Dialect() == TSqlDialect::PostgreSQL ? table.Name.toLower() : table.Name;
    const QSqlRecord record = handle.record(physical);
    for (const QString& column : table.Columns) {
      bool found = false;
      for (int i = 0; i < record.count() && !found; ++i)
        found = record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0;
      if (!found) problems << QStringLiteral("表 %1 缺少列 %2").arg(table.Name, column);
    }
  }
  for (const auto& [table, column] : InexactAmountColumns(database))
    problems << QStringLiteral("表 %1 的金额列 %2 还不是精确小数").arg(table, column);
  for (const TNarrowColumn& narrow : NarrowTextColumns(database))
    problems << QStringLiteral("表 %1 的列 %2 只能存 %3 个字符, 应为 %4 个")
                    .arg(narrow.Table, narrow.Column)
                    .arg(narrow.Length)
                    .arg(narrow.ScriptLength);
  // Only indexes on tables that exist are checked; a missing table is already reported above.
  for (const QString& statement : LackingIndexes(database, existing))
    problems << QStringLiteral("表 %1 缺少索引 %2")
                    .arg(StatementTable(statement), StatementIndex(statement));
  // The search indexes stand on the tables: they are checked once these are complete.
  if (problems.isEmpty()) problems << TSearchIndexes::Check(database);
  return problems;
}

QString TSchema::Caption(const QString& table) {
  static const QHash<QString, QString> captions = {
      {"members", "会员"},      {"cards", "会员卡"},        {"cardtypes", "会卡类型"},
      {"comcatas", "商品类别"}, {"commodity", "商品"},      {"gifts", "礼品"},
      {"charges", "充值记录"},  {"consume", "消费单"},      {"consumedl", "消费明细"},
      {"presents", "礼品兑换"}, {"operator", "操作员"},     {"company", "公司信息"},
      {"options", "下拉选项"},  {"keyvalue", "设置"},       {"syscols", "表格样式"},
      {"backup", "备份设置"},   {"cardlosses", "挂失补卡"}, {"pointadjusts", "积分调整"},
  };
  // Looked up lowered; an unknown table is shown by its own name.
  return captions.value(table.toLower(), table);
}

QStringList TSchema::Upgrade(TDatabase& database) {
  QStringList changes;
  // The table list is read once, before anything is created, so a table created in this run still
  // counts as missing and its indexes and rows from the script are run with it.
  const QStringList existing = ExistingTables(database);
  const QStringList statements = Statements(database.Dialect());
  // All changes, search indexes included, take effect together at the commit or not at all.
  database.BeginTrans();
  try {
    // Indexes later builds added to tables this database already has.
    for (const QString& statement : LackingIndexes(database, existing)) {
      database.Execute(statement);
      changes << QStringLiteral("建立索引 %1").arg(StatementIndex(statement));
    }
    QStringList added;
    for (const QString& statement : statements) {
      const QString table = StatementTable(statement);
      // Statements about no table are not run on an upgrade.
      if (table.isEmpty()) continue;
      if (!existing.contains(table, Qt::CaseInsensitive)) {
        database.Execute(statement);
        // Only the create table statement is reported; the statements that follow it for the new
        // table run without a line of their own.
        if (statement.startsWith(QLatin1String("create table"))) {
          added << table;
          changes << QStringLiteral("建立表 %1").arg(table);
        }
        continue;
      }
      // For a table that was already there, only its create table statement matters: its insert
      // statements are not run again, and its indexes were handled above.
      if (!statement.startsWith(QLatin1String("create table"))) continue;
      // The record is read once, before any column is added, and compared case-insensitively.
      const QSqlRecord record = database.Handle().record(PhysicalName(database, table));
      for (const auto& [column, definition] : ColumnDefinitions(statement)) {
        if (HasColumn(record, column)) continue;
        database.Execute(AddColumn(database, table, definition));
        changes << QStringLiteral("表 %1 增加列 %2").arg(table, column);
      }
    }
    // Runs after the columns are added, so a newly created or added amount column already has the
    // script's type and is not changed again.
    for (const auto& [table, column] : InexactAmountColumns(database)) {
      database.Execute(ToExactAmount(database, table, column));
      changes << QStringLiteral("表 %1 的金额列 %2 改为精确小数").arg(table, column);
    }
    for (const TNarrowColumn& narrow : NarrowTextColumns(database)) {
      database.Execute(ToWiderText(database, narrow));
      changes << QStringLiteral("表 %1 的列 %2 加宽为 %3 个字符")
                     .arg(narrow.Table, narrow.Column)
                     .arg(narrow.ScriptLength);
    }
    // The search indexes are upgraded last, once the tables they stand on are complete.
    changes << TSearchIndexes::Upgrade(database);
    database.CommitTrans();
  } catch (...) {
    // Nothing from this run remains once it is rolled back; the error is raised again.
    if (database.InTransaction()) database.RollbackTrans();
    throw;
  }
  return changes;
}

void TSchema::CreateEmbeddedFile(const QString& fileName) {
  {
    QFile file(fileName);
    // The data is the owner's alone; SQLite gives its journal files the same mode.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      throw EError(QStringLiteral("无法建立数据文件 %1: %2").arg(fileName, file.errorString()));
  }
  try {
    TDatabase database;
    // The new file is opened as an embedded connection, and the whole script is installed into it.
    database.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(fileName));
    Install(database);
  } catch (...) {
    // On any failure the new file is removed, so a partly built file never remains.
    QFile::remove(fileName);
    throw;
  }
}
