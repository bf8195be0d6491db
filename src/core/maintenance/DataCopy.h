#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TDatabase;

// One table's rows on both sides of a copy.
struct RTableCount {
  QString Table;
  qint64 Source = 0;
  qint64 Target = 0;
};

// Reports the rows copied so far out of all; returning false stops the copy, which then writes
// nothing.
using TCopyProgress = std::function<bool(qint64 copied, qint64 total)>;

// Copies a shop's data from one database to another that holds the schema but no data yet (the
// SQLite file of a single counter to a server that several counters share, or one file to
// another): every table of the schema, keys unchanged, values typed for the target (date-times,
// flags, amounts as exact decimals on the servers), all in one transaction on the target. The
// program hands out new keys as the largest key in use plus one, so new rows follow the copied
// ones without any counter to carry over. The search indexes are built again from the copied rows.
//
// "No data" means: no table holds a row beyond what a new database is given, namely the rows the
// schema script delivers (the operator sa, the card types, the backup row; recognised by their
// first column) and the settings the program writes by itself when it first works on a database
// (pick lists, settings values, grid layouts, the company profile). The copy replaces those with
// the source's rows.
class TDataCopy {
 public:
  TDataCopy(TDatabase& source, TDatabase& target);

  // One line for every reason the target cannot take the copy (the same database as the source,
  // an incomplete schema on either side, rows already there); empty when it can.
  QStringList Refusals();
  // The number of rows of every table on both sides.
  QList<RTableCount> Counts();
  // Copies everything and returns the row counts, equal on both sides. Raises an error with the
  // reason (the refusals, a value the target cannot hold, the database's message) after rolling
  // back, and EAbort when the progress stopped it: the target is then as it was.
  QList<RTableCount> Run(const TCopyProgress& progress = {});

 private:
  QList<RTableCount> CopyAll(const TCopyProgress& progress);

  TDatabase& source_;
  TDatabase& target_;
};

// The refusal for the operator: the reasons, one a line, and that nothing was written.
QString DescribeRefusals(const QStringList& refusals);
// One line a table: "会员 (members)  源 12  目标 12", with a mark where the two differ.
QStringList DescribeCounts(const QList<RTableCount>& counts);
