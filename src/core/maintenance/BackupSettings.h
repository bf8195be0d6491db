#pragma once

#include <QDate>
#include <QString>

#include "core/db/Database.h"

// The automatic backup plans, stored as TypeId of the table backup.
enum TBackupPlan {
  kBackupNever = 0,
  kBackupEveryExit = 1,
  kBackupOnMondays = 2,
  kBackupOnFirstOfMonth = 3,
};

// The one row of the table backup: the automatic plan and the backup directory.
struct RBackupSettings {
  int TypeId = kBackupNever;
  QString BackDir;
};

// How many automatic backups are kept when no number has been stored.
inline constexpr int kDefaultKeptAutoBackups = 30;

class TBackupSettings {
 public:
  // The stored plan; with no row the plan is kBackupNever and the directory empty.
  static RBackupSettings Read(TDatabase& database = DefaultDatabase());
  // Stores the plan, inserting the row when the table has none.
  static void Write(const RBackupSettings& settings, TDatabase& database = DefaultDatabase());
  // How many automatic backups stay in the backup directory; older ones are removed.
  static int KeptAutoBackups(TDatabase& database = DefaultDatabase());
  static void SetKeptAutoBackups(int count);

  // The directory with one trailing separator; empty stays empty.
  static QString WithTrailingSeparator(const QString& directory);
  // Where backups go while no directory is set: the folder "backup" in the home folder.
  static QString DefaultDirectory();
  // The plan's directory, or the default one when it is empty.
  static QString EffectiveDirectory(const RBackupSettings& settings);
  // Whether the plan backs up when the program closes on the day.
  static bool PlanApplies(int typeId, const QDate& day);
};
