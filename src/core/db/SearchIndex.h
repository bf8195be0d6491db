#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Database.h"

class TDatabase;

// A table whose text columns the keyword searches look into, and the column that names the row
// the lists show (a card's member).
struct TSearchSource {
  QString Table;
  QString Owner;
  QStringList Columns;
};

// The searched tables: members by name and mobile, cards by number, commodities by name and bar
// code.
const TSearchSource& MemberSearchSource();
const TSearchSource& CardSearchSource();
const TSearchSource& CommoditySearchSource();

// The indexes that let a keyword search find its rows without reading the whole table:
// - three or more characters: on SQLite a trigram full-text table per source, on PostgreSQL a
//   trigram GIN index per column (pg_trgm);
// - two characters, at least one of them not ASCII (a two-character Chinese name): a table of the
//   character pairs that occur in the columns.
// The database keeps them with triggers, so that every writer keeps them right. The texts are
// indexed lowered as the database's own lower() does, which is how its like compares.
class TSearchIndexes {
 public:
  // Creates every index and fills it from the rows present; runs inside the caller's transaction.
  static void Install(TDatabase& database);
  // One line for every index piece that the database lacks; empty when complete.
  static QStringList Check(TDatabase& database);
  // Creates (again) the indexes of every source that lacks a piece, filled from its rows; inside
  // the caller's transaction. Returns one line for every source made.
  static QStringList Upgrade(TDatabase& database);
  // Removes every index piece, for loading many rows at once before Upgrade builds them again.
  static void Drop(TDatabase& database);
  // On PostgreSQL: a warning when the database's character classification (LC_CTYPE) is C, under
  // which the trigram indexes cannot help Chinese keywords; empty otherwise.
  static QString CharacterTypeWarning(TDatabase& database);
};

// How a keyword reaches its rows.
enum class TKeywordReach {
  Trigrams,  // three or more characters
  Pairs,     // two characters, not both ASCII
  Scan,      // one character or two ASCII characters: matches too many rows for an index to help
};

// The index look-up of one keyword: the keys of the rows whose columns may hold it. The rows it
// gives are a superset of the rows whose columns contain the keyword (it misses none; on SQLite the
// pairs cover texts of up to 4096 characters), so the caller keeps its like condition for the
// exact answer.
class TKeywordLookup {
 public:
  TKeywordLookup(TSqlDialect dialect, const QString& keyword);
  TKeywordReach Reach() const { return reach_; }
  bool UsesIndex() const { return reach_ != TKeywordReach::Scan; }
  // The look-up gives exactly the rows whose columns contain the keyword as like matches it (a
  // trigram look-up of the whole keyword), so its keys need no second look at the rows.
  bool IsExact() const;
  // "select <Owner> from <Table> where ..." for the rows of the source that may hold the keyword
  // (a long keyword is looked up by its last characters); the column is named Id when the owner
  // is the row itself.
  QString Owners(const TSearchSource& source) const;
  // The values the look-ups bind.
  TDBParameters Params() const;

 private:
  TSqlDialect dialect_;
  TKeywordReach reach_ = TKeywordReach::Scan;
  QString keyword_;
};
