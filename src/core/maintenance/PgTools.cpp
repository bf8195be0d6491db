/*
 * Runs the PostgreSQL client tools pg_dump and pg_restore as child processes for a TDatabase
 * connection, and counts the other sessions on its database. Every tool run goes through RunTool.
 * Find locates the program, ToolEnvironment supplies the password, connect time-out and
 * encryption, and ConnectionArguments supplies host, port, user and database name. RunTool blocks
 * until the child ends, calling the progress with -1 at each poll, then collects output, errors
 * and exit code. Failed tools write their raw message to the fault log and raise an EError in the
 * operator's words.
 */
#include "core/maintenance/PgTools.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <filesystem>

#include "core/base/DatabaseWords.h"
#include "core/base/Errors.h"
#include "core/base/FaultLog.h"
#include "core/base/FileRename.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/PgEncryption.h"

namespace {

// How often the progress is reported while a tool runs.
constexpr int kPollMilliseconds = 100;

// ExitCode stays -1 when the child did not exit normally, so only a normal exit with 0 counts as
// success for the callers.
struct TToolRun {
  int ExitCode = -1;
  QString Output;
  QString Errors;
};

QString MissingToolMessage(const QString& program) {
  return QStringLiteral(
             "找不到 PostgreSQL 的 %1 程序, 无法完成操作.\r\n请在本机安装 PostgreSQL "
             "客户端程序 (postgresql-client), 版本不低于数据库服务器.")
      .arg(program);
}

// --no-password keeps the tool from asking for a password on its own. Host, port and user are left
// out when empty so the tool's defaults apply, but the database name is always passed, even when
// empty.
QStringList ConnectionArguments(const TDatabase& database) {
  QStringList arguments{QStringLiteral("--no-password")};
  const QString host = database.GetDataSource();
  if (!host.isEmpty()) arguments << QStringLiteral("--host=%1").arg(host);
  const QString port = database.GetConnectionProperty("Port");
  if (!port.isEmpty()) arguments << QStringLiteral("--port=%1").arg(port);
  const QString user = database.GetConnectionProperty("User ID");
  if (!user.isEmpty()) arguments << QStringLiteral("--username=%1").arg(user);
  arguments << QStringLiteral("--dbname=%1").arg(database.GetConnectionProperty("Initial Catalog"));
  return arguments;
}

// What the tool connects with besides its arguments: the password and the encryption of the
// connection, both through the environment.
struct TToolConnection {
  QString Password;
  TPgEncryption Encryption;
};

// Password and encryption come from the same connection as the arguments. ArchiveTables passes an
// empty connection, so no password is set there.
TToolConnection ToolConnection(const TDatabase& database) {
  return {database.GetConnectionProperty("Password"),
          TPgEncryption::Of(database.ConnectionString())};
}

// Starts from this process's environment but always removes an inherited PGPASSWORD, so a tool
// never gets a password other than the connection's. An empty connection password sets none.
// PGCONNECT_TIMEOUT bounds the wait for the server.
QProcessEnvironment ToolEnvironment(const TToolConnection& connection) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("PGPASSWORD"));
  if (!connection.Password.isEmpty())
    environment.insert(QStringLiteral("PGPASSWORD"), connection.Password);
  environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(kConnectTimeoutSeconds));
  connection.Encryption.AddToEnvironment(environment);
  return environment;
}

// What the operator reads about a tool that failed: the words for its message; the message itself
// goes to the fault log.
QString ToolFailure(const QString& program, const QString& errors) {
  // The raw tool errors go only to the fault log; the returned text is the operator's wording of
  // them.
  TFaultLog::Write(program + QStringLiteral(" 失败"), errors);
  return DatabaseMessageForOperator(errors);
}

TToolRun RunTool(const QString& program, const QStringList& arguments,
                 const TToolConnection& connection, const TBackupProgress& progress) {
  // An empty path and a start that fails give the same missing-tool message.
  const QString path = TPgTools::Find(program);
  if (path.isEmpty()) throw EError(MissingToolMessage(program));
  QProcess process;
  process.setProcessEnvironment(ToolEnvironment(connection));
  process.start(path, arguments);
  if (!process.waitForStarted()) throw EError(MissingToolMessage(program));
  // Waiting in short polls rather than in one call lets progress(-1) run about every
  // kPollMilliseconds, so the screen can stay alive during a long dump or restore.
  while (!process.waitForFinished(kPollMilliseconds))
    if (progress) progress(-1);
  TToolRun run;
  // Both streams are decoded in the local 8-bit encoding. Standard output carries the --list text
  // that ArchiveTables parses, and only the error text is trimmed because it goes into messages.
  run.Output = QString::fromLocal8Bit(process.readAllStandardOutput());
  run.Errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
  run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return run;
}

// Removal errors are ignored: an absent file is the wanted state, and the callers raise their own
// messages.
void RemoveFile(const QString& file) {
  std::error_code ignored;
  std::filesystem::remove(QFile::encodeName(file).toStdString(), ignored);
}

}  // namespace

// When HARMOZ_PG_BIN is set, that folder is the only place searched. A program missing there
// yields an empty path instead of falling back to the search path.
QString TPgTools::Find(const QString& program) {
  const QString chosenFolder = qEnvironmentVariable(kProgramFolderVariable);
  if (!chosenFolder.isEmpty()) {
    const QString candidate = QDir(chosenFolder).filePath(program);
    return QFileInfo(candidate).isExecutable() ? candidate : QString();
  }
  const QString onPath = QStandardPaths::findExecutable(program);
  if (!onPath.isEmpty()) return onPath;
  // Version folders are sorted numerically, so "9" sorts before "16" and the reverse loop tries 16
  // first. A plain text sort would try 9 first.
  QStringList versions =
      QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  QCollator collator;
  collator.setNumericMode(true);
  std::sort(versions.begin(), versions.end(), collator);
  for (auto version = versions.crbegin(); version != versions.crend(); ++version) {
    const QString candidate =
        QStringLiteral("/usr/lib/postgresql/%1/bin/%2").arg(*version, program);
    if (QFileInfo(candidate).isExecutable()) return candidate;
  }
  return {};
}

void TPgTools::Dump(const TDatabase& database, const QString& file,
                    const TBackupProgress& progress) {
  // The dump is written to file.part after any leftover from an earlier run is removed. File
  // itself therefore holds either its old content or a complete new dump.
  const QString partial = file + QStringLiteral(".part");
  RemoveFile(partial);
  QStringList arguments{QStringLiteral("--format=custom"),
                        QStringLiteral("--file=%1").arg(partial)};
  arguments << ConnectionArguments(database);
  const TToolRun run =
      RunTool(QStringLiteral("pg_dump"), arguments, ToolConnection(database), progress);
  if (run.ExitCode != 0) {
    // A failed dump leaves no partial archive behind.
    RemoveFile(partial);
    throw EError(QStringLiteral("备份失败, 没有写成备份文件 %1.\r\n%2")
                     .arg(file, ToolFailure(QStringLiteral("pg_dump"), run.Errors)));
  }
  // A dump holds what the database holds (operators' password hashes among it): owner-only.
  QFile::setPermissions(partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString renameError = RenameOver(partial, file);
  if (!renameError.isEmpty()) {
    RemoveFile(partial);
    throw EError(QStringLiteral("无法写入备份文件 %1: %2").arg(file, renameError));
  }
}

QStringList TPgTools::ArchiveTables(const QString& file) {
  // --list only reads the archive's table of contents, so no server connection or password is
  // needed.
  const TToolRun run =
      RunTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}, {}, {});
  if (run.ExitCode != 0) {
    TFaultLog::Write(QStringLiteral("pg_restore 读不出备份文件 %1").arg(file), run.Errors);
    throw EError(
        QStringLiteral("所选文件不是有效的数据备份文件, 没有恢复任何数据.\r\n%1").arg(file));
  }
  // Lines of the table of contents: "215; 1259 16385 TABLE public members postgres".
  static const QRegularExpression tableLine(
      QStringLiteral(R"(^\d+;\s+\d+\s+\d+\s+TABLE\s+\S+\s+(\S+)\s)"),
      QRegularExpression::MultilineOption);
  QStringList tables;
  // Names are lowered for case-free comparison; the example line yields "members" (the word after
  // the schema).
  for (auto match = tableLine.globalMatch(run.Output); match.hasNext();)
    tables << match.next().captured(1).toLower();
  return tables;
}

void TPgTools::Restore(const TDatabase& database, const QString& file,
                       const TBackupProgress& progress) {
  // --single-transaction with --exit-on-error makes the first failing statement roll back the
  // whole restore. --clean --if-exists drops existing objects first without failing on absent
  // ones, and --no-owner skips setting the archive's owners.
  QStringList arguments{QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                        QStringLiteral("--single-transaction"), QStringLiteral("--no-owner"),
                        QStringLiteral("--exit-on-error")};
  arguments << ConnectionArguments(database) << file;
  const TToolRun run =
      RunTool(QStringLiteral("pg_restore"), arguments, ToolConnection(database), progress);
  if (run.ExitCode != 0)
    throw EError(QStringLiteral("恢复失败, 数据库仍是恢复之前的数据.\r\n%1")
                     .arg(ToolFailure(QStringLiteral("pg_restore"), run.Errors)));
}

// Counts only client backends on the current database other than this connection, so background
// processes and this session itself are left out.
int TPgTools::OtherSessions(TDatabase& database) {
  return VarToInt(
      database.Scalar("select count(*) from pg_stat_activity where datname=current_database() and "
                      "pid<>pg_backend_pid() and backend_type='client backend'"));
}
