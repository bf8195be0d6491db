#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "core/db/SqlDialect.h"

class TDatabase;

struct TTableDef {
  QString Name;
  QStringList Columns;
  // Each column's declaration after its name, as the script writes it: "numeric(15,2)",
  // "int not null".
  QStringList Types;
};

// The database's tables, columns, keys, indexes and delivered rows, kept as one script per
// kind of database. Preparing an empty database and checking an existing one both read it.
class TSchema {
 public:
  static QString Script(TSqlDialect dialect);
  static QStringList Statements(TSqlDialect dialect);
  static QList<TTableDef> Tables(TSqlDialect dialect);
  // What a table holds, in the operator's words ("会员" for members); the name for a table this
  // program does not know.
  static QString Caption(const QString& table);

  // The names of the tables, indexes and triggers the database has, lowered.
  static QSet<QString> ExistingObjects(TDatabase& database);
  // The tables of the schema that the database already has.
  static QStringList ExistingTables(TDatabase& database);
  // Creates every table, the search indexes and the delivered rows in one transaction.
  static void Install(TDatabase& database);
  // One line for every table or column that the database lacks, amount column of an older type,
  // server text column narrower than the script makes it, or missing search index; empty when
  // complete.
  static QStringList Check(TDatabase& database);
  // Brings a database of an older build up to date, in one transaction: missing tables (with
  // their indexes and delivered rows) and columns are added, on the servers amounts move to exact
  // decimals and text columns are widened to the script's length, and missing search indexes are
  // made and filled. Returns one line for every change.
  static QStringList Upgrade(TDatabase& database);
  // Creates an SQLite data file with the whole schema; nothing is left behind on failure.
  static void CreateEmbeddedFile(const QString& fileName);
};
