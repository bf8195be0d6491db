#pragma once

#include <QStringList>
#include <functional>

#include "core/db/Database.h"

// What a data clearing empties. Operators, the company profile, the settings, the backup plan
// and the grid layouts are always kept.
enum class TClearScope {
  // Nothing chosen yet.
  None,
  // Top-ups, bills with their lines, redemptions and points adjustments; every card's totals go
  // back to 0.
  Details,
  // The details and also members with their cards, commodities, gifts and categories.
  All,
};

class TDataClearing {
 public:
  // The tables the scope empties, in the order they are emptied.
  static QStringList ClearedTables(TClearScope scope);
  // Empties the scope's tables and zeroes the card totals, all in one transaction.
  static void Clear(TClearScope scope, TDatabase& database = DefaultDatabase());

  // Starting the program afresh after a clearing. The windows install the real restart; tests
  // install one that records the call.
  using TRestart = std::function<void()>;
  static TRestart InstallRestart(TRestart restart);
  static void RestartProgram();
};
