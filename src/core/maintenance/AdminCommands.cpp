/*
 * Runs the harmoz-admin commands. The arguments are parsed, and the connection string comes from
 * the command line or from cfg.ini. A missing server password is filled in from the password
 * sources, and the database is opened without a statement time limit before init, check or verify
 * runs. Copy resolves both passwords first, opens the source, creates a missing embedded target
 * file, opens the target, copies, and then verifies the target's cards. Errors raised below are
 * caught here, printed to err and turned into exit codes.
 */
#include "core/maintenance/AdminCommands.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/config/Configer.h"
#include "core/config/Startup.h"
#include "core/db/Database.h"
#include "core/db/Schema.h"
#include "core/db/SearchIndex.h"
#include "core/maintenance/CardCheck.h"
#include "core/maintenance/DataCopy.h"

namespace {

constexpr char kUsage[] =
    "用法: harmoz-admin init [连接字符串]\n"
    "      harmoz-admin check [连接字符串]\n"
    "      harmoz-admin verify [--repair] [连接字符串]\n"
    "      harmoz-admin copy 源连接字符串 目标连接字符串\n"
    "verify 按充值、消费、兑换和积分调整明细重算每张会员卡的余额、消费金额和积分, "
    "列出与记录不符的;\n"
    "加 --repair 时在一个事务中写入重算的数字.\n"
    "copy 把源数据库的全部数据在一个事务中复制到已建好表但还没有数据的目标数据库, 然后核对.\n"
    "不给连接字符串时使用 cfg.ini 中的连接. 服务器的密码不写在连接字符串里: 取环境变量\n"
    "HARMOZ_DB_PASSWORD, 没有时在终端上询问 (命令行上的密码其他本机用户看得到). 例如:\n"
    "  \"Provider=PostgreSQL;Data Source=127.0.0.1;Port=5432;Initial Catalog=harmoz;User "
    "ID=harmoz;\"\n"
    "  \"Provider=SQLite;Data Source=/srv/harmoz/harmoz.db;\"\n"
    "copy 的源服务器密码不同时放在 HARMOZ_SOURCE_DB_PASSWORD 中.\n";

int Init(TDatabase& database, QTextStream& out, QTextStream& err) {
  const QStringList existing = TSchema::ExistingTables(database);
  // Any existing table refuses the whole init, so a database already in use is never overwritten.
  if (!existing.isEmpty()) {
    err << "数据库中已有表 " << existing.join(QStringLiteral(", ")) << ",未做任何修改." << Qt::endl;
    return 1;
  }
  TSchema::Install(database);
  out << "已在 " << database.KindName() << " " << database.DataLocation() << " 建立 "
      << TSchema::Tables(database.Dialect()).size() << " 个表及初始数据." << Qt::endl;
  const QString warning = TSearchIndexes::CharacterTypeWarning(database);
  // The character-type warning goes to err but leaves the exit code at 0.
  if (!warning.isEmpty()) err << warning << Qt::endl;
  return 0;
}

int Check(TDatabase& database, QTextStream& out) {
  out << "数据库: " << database.KindName() << Qt::endl;
  out << "数据位置: " << database.DataLocation() << Qt::endl;
  const QStringList problems = TSchema::Check(database);
  for (const QString& problem : problems) out << problem << Qt::endl;
  const QString warning = TSearchIndexes::CharacterTypeWarning(database);
  if (!warning.isEmpty()) out << warning << Qt::endl;
  // Record counts are read only from a database whose schema checked out complete.
  if (problems.isEmpty()) {
    out << "表、列和查询索引齐全." << Qt::endl;
    const TDataSummary summary = ReadDataSummary(database);
    out << "会员: " << summary.Members << "  商品: " << summary.Commodities
        << "  商品类别: " << summary.Categories << "  礼品: " << summary.Gifts
        << "  操作员: " << summary.Operators << Qt::endl;
  }
  return problems.isEmpty() ? 0 : 1;
}

int Verify(TDatabase& database, bool repair, QTextStream& out) {
  const QList<RCardDifference> differences =
      repair ? TCardCheck::Repair(database) : TCardCheck::Differences(database);
  for (const RCardDifference& difference : differences)
    out << DescribeDifference(difference) << Qt::endl;
  const int cards = VarToInt(database.Scalar(QStringLiteral("select count(*) from cards")));
  if (differences.isEmpty()) {
    out << "全部 " << cards << " 张会员卡的余额、消费金额和积分与明细相符." << Qt::endl;
    return 0;
  }
  QSet<int> differing;
  // A card can differ in several totals, and the set counts it once. For example, a card whose
  // balance and points both differ prints two lines but counts as one card.
  for (const RCardDifference& difference : differences) differing.insert(difference.CardId);
  if (repair) {
    out << "已按明细改正 " << differing.size() << " 张会员卡的合计." << Qt::endl;
    // After a repair the differences no longer count against the run, so it ends with 0.
    return 0;
  }
  out << differing.size() << " 张会员卡的合计与明细不符 (共 " << cards
      << " 张). 用 verify --repair 按明细改正." << Qt::endl;
  return 1;
}

// The command, its --repair switch and the connection string, in any order after the command.
struct TAdminArguments {
  QString Command;
  bool Repair = false;
  QStringList Rest;
};

std::optional<TAdminArguments> ParseArguments(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  TAdminArguments parsed{arguments[0], false, {}};
  for (const QString& argument : arguments.mid(1)) {
    // --repair is recognised only after verify. After any other command it stays in Rest and is
    // read as the connection string, so "check --repair" tries to open a connection named
    // "--repair".
    if (argument == QLatin1String("--repair") && parsed.Command == QLatin1String("verify"))
      parsed.Repair = true;
    else
      parsed.Rest << argument;
  }
  const QStringList commands = {"init", "check", "verify", "copy"};
  if (!commands.contains(parsed.Command)) return std::nullopt;
  const qsizetype given = parsed.Rest.size();
  // copy needs exactly two connection strings; the other commands take none (cfg.ini) or one. Any
  // other count, like an unknown command, makes the caller print the usage and return 2.
  if (parsed.Command == QLatin1String("copy") ? given != 2 : given > 1) return std::nullopt;
  return parsed;
}

// The sources of one side of a copy: the source's own variable before the common one, and a
// prompt that names the side.
TPasswordSources SideSources(const TPasswordSources& passwords, bool source, QTextStream& err) {
  TPasswordSources side = passwords;
  if (source && passwords.SourceEnvironment) side.Environment = passwords.SourceEnvironment;
  // The wrapped prompt first writes which database it asks for. It flushes so that this text
  // appears before the original prompt runs, and it gives an empty password when there is no ask
  // function. err is captured by reference, so these sources must not outlive the stream.
  side.Ask = [&err, source, ask = passwords.Ask] {
    err << (source ? "源数据库的" : "目标数据库的");
    err.flush();
    return ask ? ask() : QString();
  };
  return side;
}

QString ForTerminal(QString text) {
  // Error texts carry "\r\n" line breaks; the terminal gets plain "\n".
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A target file that does not exist yet is made with the schema; removed again when the copy
// fails.
class TNewTargetFile {
 public:
  TNewTargetFile(const QString& connectionString, QTextStream& out) {
    if (TDatabase::KindOf(connectionString) != TDatabaseKind::Embedded) return;
    const QString file = ConnectionStringProperty(connectionString, "Data Source");
    // Only a missing embedded file is made here. An existing file or a server target is left to
    // the copy's own refusals.
    if (file.isEmpty() || QFileInfo::exists(file)) return;
    TSchema::CreateEmbeddedFile(file);
    out << "已建立数据文件 " << file << Qt::endl;
    file_ = file;
  }
  ~TNewTargetFile() {
    // Without Keep, the file made by the constructor is removed, so a refused or failed copy
    // leaves no half-made target behind. A file that already existed was never recorded here and
    // is never removed.
    if (!file_.isEmpty() && !kept_) QFile::remove(file_);
  }
  TNewTargetFile(const TNewTargetFile&) = delete;
  TNewTargetFile& operator=(const TNewTargetFile&) = delete;
  void Keep() { kept_ = true; }

 private:
  QString file_;
  bool kept_ = false;
};

// The administration program's commands run as long as they need: the server's limit on a
// statement's time, which keeps a counter from freezing, is lifted.
QString WithoutStatementLimit(const QString& connectionString) {
  return QStringLiteral("Statement Timeout=0;") + connectionString;
}

int Copy(const QStringList& connections, QTextStream& out, QTextStream& err,
         const TPasswordSources& passwords) {
  const QString from = WithServerPassword(connections[0], SideSources(passwords, true, err));
  const QString to = WithServerPassword(connections[1], SideSources(passwords, false, err));
  TDatabase source;
  source.OpenWith(WithoutStatementLimit(from));
  // The source is opened before the target file is made, so a source that cannot be opened leaves
  // no new file. target is declared after newFile, so it is closed before newFile's destructor may
  // remove the file.
  TNewTargetFile newFile(to, out);
  TDatabase target;
  target.OpenWith(WithoutStatementLimit(to));
  out << "源数据库: " << source.KindName() << " " << source.DataLocation() << Qt::endl;
  out << "目标数据库: " << target.KindName() << " " << target.DataLocation() << Qt::endl;
  TDataCopy copy(source, target);
  const QStringList refusals = copy.Refusals();
  if (!refusals.isEmpty()) {
    err << ForTerminal(DescribeRefusals(refusals)) << Qt::endl;
    return 1;
  }
  qint64 rows = 0;
  for (const RTableCount& count : copy.Run()) rows += count.Target;
  // Keep is called only after Run returned. A throw from Run unwinds through newFile and removes
  // any file made here.
  newFile.Keep();
  out << "已复制 " << rows << " 行数据." << Qt::endl;
  bool equal = true;
  const QList<RTableCount> counts = copy.Counts();
  // The copy counts as equal only when every table's source and target counts match.
  for (const RTableCount& count : counts) equal = equal && count.Source == count.Target;
  for (const QString& line : DescribeCounts(counts)) out << line << Qt::endl;
  if (!equal) out << "源数据库和目标数据库的行数不同." << Qt::endl;
  out << "核对目标数据库的会员卡:" << Qt::endl;
  const int verified = Verify(target, false, out);
  return equal && verified == 0 ? 0 : 1;
}

}  // namespace

int RunAdminCommand(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  return RunAdminCommand(arguments, out, err, ProcessPasswordSources());
}

int RunAdminCommand(const QStringList& arguments, QTextStream& out, QTextStream& err,
                    const TPasswordSources& passwords) {
  const std::optional<TAdminArguments> parsed = ParseArguments(arguments);
  if (!parsed) {
    err << kUsage;
    return 2;
  }
  const QString& command = parsed->Command;
  if (command == QLatin1String("copy")) {
    try {
      return Copy(parsed->Rest, out, err, passwords);
    } catch (const EError& error) {
      err << "失败: " << ForTerminal(error.Message()) << Qt::endl;
      return 2;
    }
  }
  QString given;
  if (parsed->Rest.isEmpty()) {
    TConfiger configer;
    given = configer.GetConnectionString();
    // The password is then asked for as for a connection string given without one.
    if (!configer.PasswordProblem().isEmpty()) err << configer.PasswordProblem() << Qt::endl;
  } else {
    given = parsed->Rest.first();
  }
  try {
    const QString connectionString = WithServerPassword(given, passwords);
    // A new embedded file is created with the schema; init on it is then done.
    if (TDatabase::KindOf(connectionString) == TDatabaseKind::Embedded) {
      const QString file = ConnectionStringProperty(connectionString, "Data Source");
      // For check and verify, a missing file is not created here; they go on to open the path as
      // given.
      if (!file.isEmpty() && !QFileInfo::exists(file) && command == QLatin1String("init")) {
        TSchema::CreateEmbeddedFile(file);
        out << "已建立数据文件 " << file << Qt::endl;
        return 0;
      }
    }
    TDatabase database;
    database.OpenWith(WithoutStatementLimit(connectionString));
    if (command == QLatin1String("init")) return Init(database, out, err);
    if (command == QLatin1String("check")) return Check(database, out);
    // Only verify remains, because the parser accepted the command and copy, init and check have
    // already returned.
    return Verify(database, parsed->Repair, out);
  } catch (const EDatabaseError& error) {
    // The administrator reads the database's own words too.
    err << "失败: " << error.Message() << Qt::endl << error.ProviderMessage() << Qt::endl;
    return 2;
  } catch (const EError& error) {
    err << "失败: " << ForTerminal(error.Message()) << Qt::endl;
    return 2;
  }
}
