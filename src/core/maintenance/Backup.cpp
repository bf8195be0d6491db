/*
 * Backs up and restores the program's database for each kind it runs on. The embedded file goes
 * through TSqliteBackup, PostgreSQL through TPgTools, and any other kind through backup and
 * restore statements run on the server. A restore refuses inside an open transaction, checks the
 * chosen file and writes a safety copy of the current data before it disconnects, restores and
 * reconnects. Any failure before the disconnect leaves the data untouched. Automatic backups
 * follow the stored plan, carry their own name prefix and are pruned to the kept number.
 */
#include "core/maintenance/Backup.h"

#include <QDir>
#include <QFileInfo>

#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/base/Product.h"
#include "core/maintenance/PgTools.h"

namespace {

constexpr char kSqlServerBackup[] = "backup database %1 to disk='%2' WITH FORMAT";
constexpr char kSqlServerRestore[] = "restore database %1 from disk='%2'";
// The stamp runs from year to second with fixed widths, so sorting names as text sorts them by
// time.
constexpr char kStamp[] = "yyyyMMdd-hhmmss";

QString AutoPrefix() {
  return ProgramName + QStringLiteral("-auto-");
}

// A path inside a quoted SQL literal.
QString Quoted(const QString& text) {
  QString quoted = text;
  // Doubling each single quote keeps a path such as it's.bak inside the literal, as 'it''s.bak'.
  return quoted.replace(u'\'', QStringLiteral("''"));
}

// A new file for the data a restore replaces; never an existing file, which may be the very
// backup being restored.
QString SafetyCopyName(const QString& directory, const QString& extension) {
  const QString base = QDir(directory).filePath(
      QStringLiteral("%1-before-restore-%2").arg(ProgramName, TClock::Now().toString(kStamp)));
  QString name = base + extension;
  // A name is skipped while it or its ".part" companion exists. The second try appends -2 before
  // the extension, the third -3, and so on.
  for (int number = 2; QFileInfo::exists(name) || QFileInfo::exists(name + ".part"); ++number)
    name = QStringLiteral("%1-%2%3").arg(base).arg(number).arg(extension);
  return name;
}

// Runs the copy of the data a restore is about to replace; without it nothing is restored.
template <typename Copy>
void KeepSafetyCopy(Copy&& copy) {
  try {
    copy();
  } catch (const EError& error) {
    // This runs before the database is disconnected, so after this error the data are unchanged.
    throw EError(
        QStringLiteral("无法另存恢复前的数据, 没有恢复任何数据.\r\n%1").arg(error.Message()));
  }
}

void EnsureDirectory(const QString& directory) {
  // mkpath also succeeds for a directory that already exists.
  if (!QDir().mkpath(directory)) throw EError(QStringLiteral("无法建立备份目录 %1").arg(directory));
}

RRestoreResult RestoreEmbedded(const QString& file, TDatabase& database,
                               const TBackupProgress& progress) {
  const QString dataFile = database.GetDataSource();
  // Canonical paths compare the actual files, so the data file reached through another path or a
  // link is refused too.
  if (QFileInfo(file).canonicalFilePath() == QFileInfo(dataFile).canonicalFilePath())
    throw EError(QStringLiteral("所选文件就是正在使用的数据文件, 没有恢复任何数据."));
  TSqliteBackup::CheckBackupFile(file, TBackup::RequiredTables());
  // The safety copy is named in the data file's own directory.
  RRestoreResult result{file, SafetyCopyName(QFileInfo(dataFile).absolutePath(), ".db")};
  KeepSafetyCopy([&] { TSqliteBackup::Snapshot(dataFile, result.SafetyCopy); });
  database.SetConnected(false);
  try {
    TSqliteBackup::CopyInto(file, dataFile, progress);
  } catch (const EError& error) {
    // The connection is restored before the error is raised again, so the program stays usable
    // with the old data.
    database.SetConnected(true);
    throw EError(QStringLiteral("恢复失败, 数据仍是恢复之前的数据.\r\n%1").arg(error.Message()));
  }
  database.SetConnected(true);
  return result;
}

RRestoreResult RestorePostgres(const QString& file, TDatabase& database,
                               const TBackupProgress& progress) {
  TBackup::CheckBackup(file, database);
  // A restore waits without end for the tables another session holds (the archive switches
  // the lock timeout off), so it runs only while no one else uses the database.
  if (const int others = TPgTools::OtherSessions(database); others > 0)
    throw EError(QStringLiteral("还有 %1 个其他连接 (其他电脑上的本程序等) 正在使用这个数据库, "
                                "没有恢复任何数据.\r\n请先关闭它们, 再进行恢复.")
                     .arg(others));
  // The PostgreSQL safety dump goes to the backup directory, which is made first if missing.
  const QString directory = TBackupSettings::EffectiveDirectory(TBackupSettings::Read(database));
  EnsureDirectory(directory);
  RRestoreResult result{file, SafetyCopyName(directory, ".dump")};
  KeepSafetyCopy([&] { TPgTools::Dump(database, result.SafetyCopy, progress); });
  // The program's own session holds no lock that the restore would wait for.
  database.SetConnected(false);
  try {
    TPgTools::Restore(database, file, progress);
  } catch (...) {
    database.SetConnected(true);
    throw;
  }
  database.SetConnected(true);
  return result;
}

RRestoreResult RestoreSqlServer(const QString& file, TDatabase& database) {
  const QString name = database.GetConnectionProperty("Initial Catalog");
  // The restore runs from master because the database being replaced cannot be the session's
  // current one. The session switches back on success and on failure alike.
  database.Execute(QStringLiteral("use master"));
  try {
    database.Execute(QString(kSqlServerRestore).arg(name, Quoted(file)));
  } catch (...) {
    database.Execute(QStringLiteral("use [%1]").arg(name));
    throw;
  }
  database.Execute(QStringLiteral("use [%1]").arg(name));
  // No safety copy is made for this kind, so SafetyCopy is empty.
  return {file, QString()};
}

}  // namespace

QStringList TBackup::RequiredTables() {
  return {"members", "cards",   "comcatas",  "commodity", "gifts",
          "charges", "consume", "consumedl", "presents",  "operator"};
}

QString TBackup::Extension(const TDatabase& database) {
  switch (database.Kind()) {
    case TDatabaseKind::Embedded:
      return QStringLiteral(".db");
    case TDatabaseKind::PostgreSQL:
      return QStringLiteral(".dump");
    // Every kind other than embedded and PostgreSQL takes .bak, the file the server-side backup
    // statement writes.
    default:
      return QStringLiteral(".bak");
  }
}

QString TBackup::FileName(const TDatabase& database, const QDateTime& moment) {
  return QStringLiteral("%1-%2%3").arg(ProgramName, moment.toString(kStamp), Extension(database));
}

QString TBackup::AutoFileName(const TDatabase& database, const QDateTime& moment) {
  // The prefix sets automatic backups apart from FileName's manual ones, so pruning never touches
  // a manual backup.
  return AutoPrefix() + moment.toString(kStamp) + Extension(database);
}

void TBackup::BackupTo(const QString& file, TDatabase& database, const TBackupProgress& progress) {
  switch (database.Kind()) {
    case TDatabaseKind::Embedded:
      TSqliteBackup::Snapshot(database.GetDataSource(), file, progress);
      return;
    case TDatabaseKind::PostgreSQL:
      TPgTools::Dump(database, file, progress);
      return;
    default:
      // The file path is on the server's machine, and the server writes the file itself.
      database.Execute(QString(kSqlServerBackup)
                           .arg(database.GetConnectionProperty("Initial Catalog"), Quoted(file)));
  }
}

void TBackup::CheckBackup(const QString& file, TDatabase& database) {
  if (!QFileInfo(file).isFile())
    throw EError(QStringLiteral("找不到备份文件 %1, 没有恢复任何数据.").arg(file));
  switch (database.Kind()) {
    case TDatabaseKind::Embedded:
      TSqliteBackup::CheckBackupFile(file, RequiredTables());
      return;
    case TDatabaseKind::PostgreSQL: {
      const QStringList present = TPgTools::ArchiveTables(file);
      QStringList missing;
      for (const QString& table : RequiredTables())
        if (!present.contains(table)) missing << table;
      if (!missing.isEmpty())
        throw EError(
            QStringLiteral("所选文件不是本程序的数据备份 (缺少表 %1), 没有恢复任何数据.\r\n%2")
                .arg(missing.join(QStringLiteral(", ")), file));
      return;
    }
    default:
      // The server checks its own backup files.
      return;
  }
}

RRestoreResult TBackup::RestoreFrom(const QString& file, TDatabase& database,
                                    const TBackupProgress& progress) {
  // A restore is refused while a transaction is open, before any file is checked or copied.
  if (database.InTransaction())
    throw EError(QStringLiteral("还有未完成的数据操作, 现在不能恢复数据."));
  switch (database.Kind()) {
    case TDatabaseKind::Embedded:
      return RestoreEmbedded(file, database, progress);
    case TDatabaseKind::PostgreSQL:
      return RestorePostgres(file, database, progress);
    default:
      return RestoreSqlServer(file, database);
  }
}

QString TBackup::RunAutoBackup(TDatabase& database, const TBackupProgress& progress) {
  const RBackupSettings settings = TBackupSettings::Read(database);
  // When the plan does not apply today, no backup is made and the empty name tells the caller so.
  if (!TBackupSettings::PlanApplies(settings.TypeId, TClock::Today())) return {};
  const QString directory = TBackupSettings::EffectiveDirectory(settings);
  // The name is appended to the directory text as it stands, so EffectiveDirectory is expected to
  // end with a separator.
  const QString file = directory + AutoFileName(database, TClock::Now());
  if (database.Kind() == TDatabaseKind::SqlServer) {
    // The directory is on the server's machine.
    BackupTo(file, database, progress);
    return file;
  }
  EnsureDirectory(directory);
  BackupTo(file, database, progress);
  PruneAutoBackups(directory, Extension(database), TBackupSettings::KeptAutoBackups(database));
  return file;
}

QStringList TBackup::PruneAutoBackups(const QString& directory, const QString& extension,
                                      int kept) {
  QDir folder(directory);
  // The moment in the name sorts the files from the oldest to the newest.
  QStringList files = folder.entryList({AutoPrefix() + u'*' + extension}, QDir::Files, QDir::Name);
  QStringList removed;
  // At least one file is always kept, even when kept is 0 or less. For example, kept 3 with five
  // automatic files removes the two oldest. A file that cannot be removed still leaves the list,
  // so the loop ends, but only files actually removed are returned.
  while (files.size() > std::max(kept, 1)) {
    const QString oldest = folder.filePath(files.takeFirst());
    if (QFile::remove(oldest)) removed << oldest;
  }
  return removed;
}
