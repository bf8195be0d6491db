/*
 * Checks and stores category changes against the database. Usage is the number of commodities and
 * members whose CataId names one of the categories, counted in batches of bound parameters.
 * Deletion and placement each run inside RunInTransaction, so the check and the write happen in
 * one transaction.
 */
#include "core/lists/CategoryChanges.h"

#include <QStringList>
#include <algorithm>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"

namespace {

// Ids go into the statement as bound parameters, a bounded number per statement.
constexpr qsizetype kIdsPerStatement = 100;

// Sums one count per batch: 250 categories give three statements with 100, 100 and 50 parameters.
// The table name goes into the text itself, so only the fixed names passed in here may be used.
int CountFiledUnder(TDatabase& database, const char* table, const RComcatas& categories) {
  int count = 0;
  for (qsizetype first = 0; first < categories.size(); first += kIdsPerStatement) {
    QStringList markers;
    TDBParameters params;
    const qsizetype last = std::min(categories.size(), first + kIdsPerStatement);
    for (qsizetype i = first; i < last; ++i) {
      // Names restart at Id0 in each batch because each statement gets its own parameter set.
      const QString name = QStringLiteral("Id%1").arg(i - first);
      markers << u':' + name;
      params << MakeParam(name, categories[i].Id);
    }
    const QString sql = QStringLiteral("select count(*) from %1 where CataId in (%2)")
                            .arg(QLatin1String(table), markers.join(QStringLiteral(", ")));
    count += VarToInt(database.Scalar(sql, params));
  }
  return count;
}

}  // namespace

TCategoryUsage CategoryUsage(const RComcatas& categories, TDatabase& database) {
  return {CountFiledUnder(database, "commodity", categories),
          CountFiledUnder(database, "members", categories)};
}

QString CategoryInUseText(const QString& name, const TCategoryUsage& usage) {
  QStringList filed;
  // Only non-zero counts are named: 3 commodities and no members give just "3 个商品".
  if (usage.Commodities > 0) filed << QStringLiteral("%1 个商品").arg(usage.Commodities);
  if (usage.Members > 0) filed << QStringLiteral("%1 个会员").arg(usage.Members);
  return QStringLiteral("\r\n类别 %1 下还有 %2, 不能删除.\t")
      .arg(name, filed.join(QStringLiteral(", ")));
}

bool DeleteCategoryTree(const RComcatas& subtree, TDatabase& database) {
  // An empty subtree is reported as deleted without opening a transaction.
  if (subtree.isEmpty()) return true;
  return RunInTransaction(database, [&] {
    const TCategoryUsage usage = CategoryUsage(subtree, database);
    // The throw leaves the transaction before any delete; the message names the subtree's first
    // entry, its top category, with the surrounding line break and tab trimmed off.
    if (usage.InUse()) throw EError(CategoryInUseText(subtree.first().Name, usage).trimmed());
    return TComcataSet::Delete(subtree, database);
  });
}

bool StoreCategoryPlacement(const RComcatas& placement, TDatabase& database) {
  return RunInTransaction(database, [&] {
    // Comparing the row count with the placement size is the check that the table still holds
    // these categories; returning false here writes nothing.
    if (VarToInt(database.Scalar(QStringLiteral("select count(*) from comcatas"))) !=
        placement.size())
      return false;
    return TComcataSet::Renumber(placement, database);
  });
}
