#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/db/Database.h"
#include "core/maintenance/BackupSettings.h"
#include "core/maintenance/SqliteBackup.h"

// What a restore did: the backup it read and where the data it replaced was kept.
struct RRestoreResult {
  QString Source;
  QString SafetyCopy;
};

// Backups of the data, by the kind of database: an SQLite file is copied with SQLite's online
// backup; PostgreSQL is dumped with pg_dump (custom format) to a file on this machine; SQL Server
// runs its own backup and restore statements, which read and write files on the server's machine.
class TBackup {
 public:
  // The file name extension of this database's backups (".db", ".dump" or ".bak").
  static QString Extension(const TDatabase& database);
  // A backup file name carrying the moment: "harmoz-20261212-153012.db".
  static QString FileName(const TDatabase& database, const QDateTime& moment);
  // The same for an automatic backup: "harmoz-auto-20261212-153012.db".
  static QString AutoFileName(const TDatabase& database, const QDateTime& moment);

  // Backs the data up into the file, replacing it; the file appears only when it is complete.
  static void BackupTo(const QString& file, TDatabase& database = DefaultDatabase(),
                       const TBackupProgress& progress = {});
  // Raises a Chinese message unless the file is a sound backup of this program's data.
  static void CheckBackup(const QString& file, TDatabase& database = DefaultDatabase());
  // Replaces the data with the backup in the file, after checking the file and keeping the current
  // data as a safety copy. On any failure the data stays as it was. The connection is open again
  // afterwards.
  static RRestoreResult RestoreFrom(const QString& file, TDatabase& database = DefaultDatabase(),
                                    const TBackupProgress& progress = {});

  // The stored plan's backup when it applies today: written into the plan's directory (created
  // when missing), older automatic backups beyond the kept number removed. Returns the file
  // written, empty when the plan does not apply.
  static QString RunAutoBackup(TDatabase& database = DefaultDatabase(),
                               const TBackupProgress& progress = {});
  // Removes the oldest automatic backups of the directory beyond the kept number; returns the
  // files removed.
  static QStringList PruneAutoBackups(const QString& directory, const QString& extension, int kept);
  // The tables that make a file this program's backup.
  static QStringList RequiredTables();
};
