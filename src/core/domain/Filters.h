#pragma once

#include <QString>

#include "core/db/RecordSet.h"

struct TSearchSource;

// A where clause and the values of its ":Name" markers.
struct TWhereClause {
  QString Text;
  TDBParameters Params;
};

// The filter objects of the lists: one row of criteria; every filled field adds one condition.
// Search texts are bound as parameters and matched as typed: never part of the statement, never
// wildcards.
class TListWhere : public TCustomWhere {
 public:
  // " where <first> and <second> ..." for the filled fields in field order; empty when none is.
  // The conditions are written for the database's dialect (the default database's when none is
  // named; SQLite's while there is none).
  TWhereClause WhereClause();
  TWhereClause WhereClause(TSqlDialect dialect);
  // Off: a keyword is looked for by reading every row, the answer the indexes must give too
  // (what the benchmarks and tests compare with).
  void SetSearchIndexes(bool use) { searchIndexes_ = use; }
  // The clause without the index look-ups, for rows whose keys are known already.
  TWhereClause PlainWhereClause(TSqlDialect dialect);
  // "select Id from (...)": the keys of the rows the keyword selects, read from the search
  // indexes alone, when the keyword is the only criterion and its index look-up is exact; an
  // empty text otherwise. Keys of rows another criterion or a join would drop may be among them.
  virtual TWhereClause KeywordKeys(TSqlDialect dialect);

 protected:
  // Called after the fields are declared: creates the data set and its one empty row.
  void Open();
  bool IsFilled(const QString& fieldName) const;
  qint64 Integer(const QString& fieldName) const;
  // A text criterion as it can be looked for: without control characters (NUL among them) and
  // halves of surrogate pairs.
  QString Text(const QString& fieldName) const;
  QString DateLiteral(const QString& fieldName) const;
  // The conditions of the filled fields, each without its connector, and their parameters.
  virtual void AddConditions(TSqlDialect dialect, QStringList& conditions,
                             TDBParameters& params) const = 0;
  void AddKeywordConditions(const QString& conditionText, QStringList& conditions,
                            TDBParameters& params) const;
  // The keyword's index look-up for a list whose key is keyColumn: "keyColumn in (<the owners of
  // the sources' rows that may hold the keyword>)", ahead of the like condition that decides.
  // Nothing when no index serves the keyword.
  // moreOwners: a further look-up of its own united with the sources' (its markers bound by the
  // caller).
  void AddKeywordLookup(TSqlDialect dialect, const QString& keyColumn,
                        const QList<const TSearchSource*>& sources, QStringList& conditions,
                        TDBParameters& params, const QString& moreOwners = QString()) const;
  // moreOwners and moreParams: as in AddKeywordLookup, an exact look-up of its own.
  TWhereClause ExactKeywordKeys(TSqlDialect dialect, const QList<const TSearchSource*>& sources,
                                const QString& moreOwners = QString(),
                                const TDBParameters& moreParams = {});

 private:
  bool searchIndexes_ = true;
};

class TMemberWhere : public TListWhere {
 public:
  TMemberWhere();
  TWhereClause KeywordKeys(TSqlDialect dialect) override;

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

class TCommodityWhere : public TListWhere {
 public:
  TCommodityWhere();

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

class TGiftWhere : public TListWhere {
 public:
  TGiftWhere();

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

class TConsumeWhere : public TListWhere {
 public:
  TConsumeWhere();

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

class TPresentWhere : public TListWhere {
 public:
  TPresentWhere();

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

class TPointAdjustWhere : public TListWhere {
 public:
  TPointAdjustWhere();

 protected:
  void AddConditions(TSqlDialect dialect, QStringList& conditions,
                     TDBParameters& params) const override;
};

// Formats a list query's "%s" with the filter's where clause.
QString WithWhereClause(const char* listQuery, const QString& whereClause);
// Opens the list query of the set with the filter's where clause and its parameters.
int OpenWithWhere(TRecordSet& set, const char* listQuery, const TWhereClause& where);
