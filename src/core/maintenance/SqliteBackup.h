#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Reports the progress of a long backup or restore: a percentage, or -1 while it is unknown.
// Called often, so that the screen can stay alive.
using TBackupProgress = std::function<void(int percent)>;

// SQLite data files copied with SQLite's online backup: a copy is one consistent snapshot even
// while another connection writes, and a restore replaces the data in one write transaction.
class TSqliteBackup {
 public:
  // Copies the database in source into target, replacing target: the copy is written under a
  // temporary name, checked, and only then renamed to target.
  static void Snapshot(const QString& source, const QString& target,
                       const TBackupProgress& progress = {});
  // Raises a Chinese message unless the file opens as an SQLite database, passes its integrity
  // check and has every one of the tables.
  static void CheckBackupFile(const QString& file, const QStringList& tables);
  // Replaces the data of the existing database target with the database in source. On failure
  // target keeps its data.
  static void CopyInto(const QString& source, const QString& target,
                       const TBackupProgress& progress = {});
  // The result of "pragma integrity_check": "ok" for a sound file.
  static QString IntegrityCheck(const QString& file);
};
