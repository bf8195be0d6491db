#pragma once

#include <QString>
#include <QStringList>

#include "core/maintenance/SqliteBackup.h"

class TDatabase;

inline constexpr char kProgramFolderVariable[] = "HARMOZ_PG_BIN";

// pg_dump and pg_restore for the PostgreSQL connection, run as child processes on this machine
// with the connection's host, port, user and database. The password reaches them only through
// the child's environment (PGPASSWORD), never on a command line that other users can read; the
// connection's encryption reaches them there too (PGSSLMODE, PGSSLROOTCERT).
class TPgTools {
 public:
  // The program's full path: in the folder that HARMOZ_PG_BIN names when it is set (a client
  // of the server's version, say); else on the search path, else in the newest
  // /usr/lib/postgresql/*/bin. Empty when it is nowhere.
  static QString Find(const QString& program);
  // Writes the database into the file in the custom format (-Fc), under a temporary name that is
  // renamed when the dump is complete.
  static void Dump(const TDatabase& database, const QString& file,
                   const TBackupProgress& progress = {});
  // The tables an archive of pg_dump holds (lower case); raises an error when the file is no
  // such archive.
  static QStringList ArchiveTables(const QString& file);
  // Replaces the database's objects with those of the archive in one transaction (--clean
  // --if-exists --single-transaction): on failure the database keeps its data.
  static void Restore(const TDatabase& database, const QString& file,
                      const TBackupProgress& progress = {});
  // How many other client sessions use the connection's database now.
  static int OtherSessions(TDatabase& database);
};
