/*
 * Keeps the backup plan as the one row of the table backup and the number of automatic backups to
 * keep in the keyvalue table. It also works out the backup directory and whether a plan fires on a
 * given day. Read, Write and the kept-number calls go to the database. The directory and day rules
 * only compute: EffectiveDirectory normalises the stored directory through WithTrailingSeparator
 * and falls back to DefaultDirectory.
 */
#include "core/maintenance/BackupSettings.h"

#include <QDir>

#include "core/base/AppPaths.h"
#include "core/base/Variants.h"
#include "core/config/KeyValue.h"
#include "core/db/RecordSet.h"

namespace {

constexpr char kSelectSettings[] = "select * from [backup]";
constexpr char kUpdateSettings[] = "update [backup] set TypeId=:TypeId, BackDir=:BackDir";
constexpr char kInsertSettings[] =
    "insert into [backup] (TypeId, BackDir) values (:TypeId, :BackDir)";
constexpr char kSelectKept[] = "select Vint from keyvalue where KeyId=:KeyId";
// The keyvalue key that holds the number of automatic backups kept.
constexpr int kKeptAutoBackupsKey = 20;

}  // namespace

RBackupSettings TBackupSettings::Read(TDatabase& database) {
  RBackupSettings settings;
  TRecordSet rows(&database);
  // When OpenSql reports no rows, the defaults are returned: plan kBackupNever and an empty
  // directory. Otherwise only the first row is read.
  if (rows.OpenSql(kSelectSettings) == 0) return settings;
  settings.TypeId = rows.FieldByName("TypeId")->AsInteger();
  settings.BackDir = rows.FieldByName("BackDir")->AsString();
  return settings;
}

void TBackupSettings::Write(const RBackupSettings& settings, TDatabase& database) {
  const TDBParameters params = {MakeParam("TypeId", settings.TypeId),
                                MakeParam("BackDir", settings.BackDir)};
  // The update changes whatever rows exist; only when it touched none is a row inserted, so
  // writing twice never adds a second row.
  if (database.ExecuteCount(kUpdateSettings, params) == 0)
    database.Execute(kInsertSettings, params);
}

int TBackupSettings::KeptAutoBackups(TDatabase& database) {
  const int kept =
      VarToInt(database.Scalar(kSelectKept, {MakeParam("KeyId", kKeptAutoBackupsKey)}));
  // A stored count of zero or below counts as unset, so a stored 0 gives kDefaultKeptAutoBackups
  // (30).
  return kept > 0 ? kept : kDefaultKeptAutoBackups;
}

void TBackupSettings::SetKeptAutoBackups(int count) {
  TKeyValue2::UpsertValues(kKeptAutoBackupsKey, QString(), count, 0, false);
}

QString TBackupSettings::WithTrailingSeparator(const QString& directory) {
  const QString trimmed = directory.trimmed();
  // Blanks are trimmed first. "D:\bak" becomes "D:\bak/", "D:\bak\" and "/srv/b/" stay as they
  // are, and "   " becomes "", which EffectiveDirectory reads as unset.
  if (trimmed.isEmpty() || trimmed.endsWith(u'/') || trimmed.endsWith(u'\\')) return trimmed;
  return trimmed + u'/';
}

QString TBackupSettings::DefaultDirectory() {
  return WithTrailingSeparator(QDir(TAppPaths::HomeDir()).filePath(QStringLiteral("backup")));
}

QString TBackupSettings::EffectiveDirectory(const RBackupSettings& settings) {
  const QString directory = WithTrailingSeparator(settings.BackDir);
  return directory.isEmpty() ? DefaultDirectory() : directory;
}

bool TBackupSettings::PlanApplies(int typeId, const QDate& day) {
  // kBackupNever and any unknown TypeId fall to the default case and never fire. Qt numbers days
  // of the week from Monday = 1.
  switch (typeId) {
    case kBackupEveryExit:
      return true;
    case kBackupOnMondays:
      return day.dayOfWeek() == Qt::Monday;
    case kBackupOnFirstOfMonth:
      return day.day() == 1;
    default:
      return false;
  }
}
