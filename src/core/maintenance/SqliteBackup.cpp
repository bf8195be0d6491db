#include "core/maintenance/SqliteBackup.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/base/Errors.h"
#include "core/base/FileRename.h"

namespace {

// Pages copied per step: small enough that the progress moves, large enough to be quick.
constexpr int kPagesPerStep = 1024;
// After this many restarts caused by another connection's writes the rest is copied in one step,
// holding the read lock until it is done.
constexpr int kRestartsBeforeOneStep = 3;
// How long a step waits for a lock held by another connection.
constexpr int kLockWaitMilliseconds = 30000;

QString Message(sqlite3* connection) {
  return connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QStringLiteral("内存不足");
}

// One connection of SQLite's own, closed with the object.
class TConnection {
 public:
  TConnection(const QString& file, int flags) {
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &handle_, flags, nullptr);
    if (rc != SQLITE_OK) {
      const QString message = Message(handle_);
      sqlite3_close_v2(handle_);
      handle_ = nullptr;
      throw EError(message);
    }
    sqlite3_busy_timeout(handle_, kLockWaitMilliseconds);
  }
  ~TConnection() { sqlite3_close_v2(handle_); }
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  sqlite3* Handle() const { return handle_; }

  // The first column of every row of the statement.
  QStringList Column(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) != SQLITE_OK)
      throw EError(Message(handle_));
    QStringList values;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
      values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) throw EError(Message(handle_));
    return values;
  }

 private:
  sqlite3* handle_ = nullptr;
};

int Percent(sqlite3_backup* backup) {
  const int total = sqlite3_backup_pagecount(backup);
  if (total <= 0) return -1;
  return int(100LL * (total - sqlite3_backup_remaining(backup)) / total);
}

// Copies the main database of source into destination. Steps restart by themselves when another
// connection writes the source between two steps, so what arrives is always one snapshot.
void RunBackup(sqlite3* destination, sqlite3* source, const TBackupProgress& progress) {
  sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
  if (!backup) throw EError(Message(destination));
  int restarts = 0;
  int lastRemaining = -1;
  QDeadlineTimer lockWait(kLockWaitMilliseconds);
  int rc;
  for (;;) {
    rc = sqlite3_backup_step(backup, restarts >= kRestartsBeforeOneStep ? -1 : kPagesPerStep);
    if (rc == SQLITE_DONE) break;
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      if (lockWait.hasExpired()) break;
      sqlite3_sleep(20);
      continue;
    }
    if (rc != SQLITE_OK) break;
    lockWait.setRemainingTime(kLockWaitMilliseconds);
    const int remaining = sqlite3_backup_remaining(backup);
    if (lastRemaining >= 0 && remaining > lastRemaining) ++restarts;
    lastRemaining = remaining;
    if (progress) progress(Percent(backup));
  }
  const QString stepMessage = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errstr(rc));
  if (sqlite3_backup_finish(backup) != SQLITE_OK && stepMessage.isEmpty())
    throw EError(Message(destination));
  if (!stepMessage.isEmpty()) throw EError(stepMessage);
  if (progress) progress(100);
}

void RemoveFile(const QString& file) {
  std::error_code ignored;
  std::filesystem::remove(QFile::encodeName(file).toStdString(), ignored);
}

}  // namespace

void TSqliteBackup::Snapshot(const QString& source, const QString& target,
                             const TBackupProgress& progress) {
  const QString partial = target + QStringLiteral(".part");
  RemoveFile(partial);
  try {
    {
      TConnection from(source, SQLITE_OPEN_READONLY);
      TConnection to(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
      RunBackup(to.Handle(), from.Handle(), progress);
    }
    const QString integrity = IntegrityCheck(partial);
    if (integrity != QLatin1String("ok"))
      throw EError(QStringLiteral("备份文件检查未通过: %1").arg(integrity));
    // A backup holds what the data file holds (operators' password hashes among it): owner-only,
    // like the data file.
    QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString renameError = RenameOver(partial, target);
    if (!renameError.isEmpty())
      throw EError(QStringLiteral("无法写入备份文件 %1: %2").arg(target, renameError));
  } catch (const EError& error) {
    RemoveFile(partial);
    throw EError(
        QStringLiteral("备份失败, 没有写成备份文件 %1.\r\n%2").arg(target, error.Message()));
  }
}

QString TSqliteBackup::IntegrityCheck(const QString& file) {
  TConnection connection(file, SQLITE_OPEN_READONLY);
  return connection.Column("pragma integrity_check").join(u'\n');
}

void TSqliteBackup::CheckBackupFile(const QString& file, const QStringList& tables) {
  if (!QFileInfo(file).isFile())
    throw EError(QStringLiteral("找不到备份文件 %1, 没有恢复任何数据.").arg(file));
  QString integrity;
  QStringList present;
  try {
    TConnection connection(file, SQLITE_OPEN_READONLY);
    integrity = connection.Column("pragma integrity_check").join(u'\n');
    if (integrity == QLatin1String("ok"))
      present = connection.Column("select lower(name) from sqlite_master where type='table'");
  } catch (const EError& error) {
    if (!error.Message().contains(QLatin1String("malformed")))
      throw EError(QStringLiteral("所选文件不是有效的数据备份文件, 没有恢复任何数据.\r\n%1\r\n%2")
                       .arg(file, DatabaseMessageInWords(error.Message())));
    integrity = error.Message();
  }
  if (integrity != QLatin1String("ok"))
    throw EError(QStringLiteral("所选备份文件已损坏, 没有恢复任何数据.\r\n%1\r\n%2")
                     .arg(file, DatabaseMessageInWords(integrity.left(300))));
  // An empty file opens as an empty database.
  if (present.isEmpty())
    throw EError(
        QStringLiteral("所选文件不是有效的数据备份文件, 没有恢复任何数据.\r\n%1").arg(file));
  QStringList missing;
  for (const QString& table : tables)
    if (!present.contains(table.toLower())) missing << table;
  if (!missing.isEmpty())
    throw EError(QStringLiteral("所选文件不是本程序的数据备份 (缺少表 %1), 没有恢复任何数据.\r\n%2")
                     .arg(missing.join(QStringLiteral(", ")), file));
}

void TSqliteBackup::CopyInto(const QString& source, const QString& target,
                             const TBackupProgress& progress) {
  TConnection from(source, SQLITE_OPEN_READONLY);
  TConnection to(target, SQLITE_OPEN_READWRITE);
  RunBackup(to.Handle(), from.Handle(), progress);
}
