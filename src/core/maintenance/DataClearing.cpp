/*
 * Empties the card journal tables, and for the All scope the master tables too, in one
 * transaction, and zeroes every card's totals in between. It also keeps one process-wide restart
 * callback that windows or tests swap in, and that RestartProgram calls after a clearing.
 */
#include "core/maintenance/DataClearing.h"

#include "core/base/Errors.h"
#include "core/db/Transaction.h"

namespace {

TDataClearing::TRestart& Restart() {
  // A function-local static is built on first use, so InstallRestart works even when called during
  // static initialisation.
  static TDataClearing::TRestart restart;
  return restart;
}

constexpr char kZeroCardTotals[] = "update cards set Balance=0, Consume=0, Score=0";

// The business transactions (the card journals), and the master data that the all-data scope
// empties as well.
QStringList DetailTables() {
  return {"pointadjusts", "presents", "consumedl", "consume", "charges"};
}
QStringList MasterTables() {
  return {"cardlosses", "cards", "members", "commodity", "gifts", "comcatas"};
}

void DeleteRows(TDatabase& database, const QStringList& tables) {
  for (const QString& table : tables) database.Execute(QStringLiteral("delete from %1").arg(table));
}

}  // namespace

QStringList TDataClearing::ClearedTables(TClearScope scope) {
  switch (scope) {
    case TClearScope::Details:
      return DetailTables();
    case TClearScope::All:
      return DetailTables() + MasterTables();
    default:
      return {};
  }
}

void TDataClearing::Clear(TClearScope scope, TDatabase& database) {
  if (scope == TClearScope::None) throw EError(QStringLiteral("必须选择要清除的数据范围!"));
  RunInTransaction(database, [&] {
    // The journals go first, then every card's totals are zeroed, and only then, for All, the
    // cards and other master rows.
    DeleteRows(database, DetailTables());
    database.Execute(kZeroCardTotals);
    if (scope == TClearScope::All) DeleteRows(database, MasterTables());
    return true;
  });
}
TDataClearing::TRestart TDataClearing::InstallRestart(TRestart restart) {
  // Swapping hands back the previous callback, so a test can put the old one back when it is done.
  std::swap(Restart(), restart);
  return restart;
}

void TDataClearing::RestartProgram() {
  // With no callback installed, nothing happens.
  if (Restart()) Restart()();
}
