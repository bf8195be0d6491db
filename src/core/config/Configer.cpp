/*
 * Reads and writes the connection settings in cfg.ini's "db" section and builds the connection
 * string for the chosen provider. The constructor reads every field once; Save writes them all
 * back, putting the SQL Server and PostgreSQL passwords in the system keychain when it is
 * available and otherwise scrambled in the file, then records a scrambled connection string.
 * GetConnectionString picks its source: the default embedded data file, a string fetched over HTTP
 * for the DIP provider, a string built around a keychain password, or the saved scrambled string.
 * Keychain read problems are kept per key in passwordProblems_, and Save's warnings in
 * saveWarning_, for the caller to show.
 */
#include "core/config/Configer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include "core/base/AppPaths.h"
#include "core/base/Gbk.h"
#include "core/base/MessageBox.h"
#include "core/base/Product.h"
#include "core/base/Scramble.h"
#include "core/base/ServerAliases.h"
#include "core/config/SecretStore.h"
#include "core/db/PgEncryption.h"

namespace {

constexpr char kDb[] = "db";
constexpr char kLogin[] = "Login";
constexpr char kMaker[] = "Maker";
constexpr int kDipTimeoutMilliseconds = 30000;
constexpr char kMssqlPassword[] = "mssqlPw";
constexpr char kPgPassword[] = "pgPw";
constexpr char kSslMode[] = "pgSslMode";
constexpr char kSslRootCert[] = "pgSslRootCert";
// The mark beside a password's key that says the keychain keeps it ("pgPwInKeychain=1").
constexpr char kInKeychainSuffix[] = "InKeychain";

// "Password=...;" for a given password, nothing without one.
QString PasswordKey(const std::optional<QString>& password) {
  // Without a password the key is left out entirely; an empty password still gives "Password=;".
  return password ? QStringLiteral("Password=%1;").arg(*password) : QString();
}

QString SqlServerConnectionString(const TConfiger& c, const std::optional<QString>& password) {
  // The arguments fill %1 to %5 in order: user, password key, catalog, server, and this machine's
  // host name.
  return QStringLiteral(
             "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=%1;%2Initial "
             "Catalog=%3;Data Source=%4;Use Procedure for Prepare=1;Auto Translate=True;Packet "
             "Size=4096;Workstation ID=%5;Use Encryption for Data=False;Tag with column collation "
             "when possible=False")
      .arg(c.mssqlUser, PasswordKey(password), c.mssqlDb, c.mssqlServer,
           QHostInfo::localHostName());
}

// The encryption keys stand before the user and password, so that a password's text is never
// taken for them.
QString PostgresConnectionString(const TConfiger& c, const std::optional<QString>& password) {
  const TPgEncryption encryption{c.pgSslMode, c.pgSslRootCert};
  return QStringLiteral(
             "Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;%4User "
             "ID=%5;%6")
      .arg(c.pgServer, QString::number(c.pgPort), c.pgDb, encryption.ConnectionKeys(), c.pgUser,
           PasswordKey(password));
}

// The reply's lines: CR LF, CR or LF end a line; a trailing break adds no empty line.
QStringList ReplyLines(const QString& body) {
  // "\r\n" is tried first in the alternation, so a CR LF pair counts as one break and not two.
  QStringList lines = body.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // Only one trailing empty line is dropped: "a\n\n" splits into "a", "", "" and yields "a", "".
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

std::unique_ptr<TIniFile> TConfiger::OpenConfigFile() {
  // Every call opens its own TIniFile on cfg.ini in the home folder; the static readers and
  // writers do not share the instance held in file_.
  return std::make_unique<TIniFile>(TAppPaths::HomeFile(QStringLiteral("cfg.ini")));
}

QString TConfiger::ReadLastLoginId() {
  return OpenConfigFile()->ReadString(kLogin, QStringLiteral("LastLoginId"), QString());
}

void TConfiger::WriteLastLoginId(const QString& loginId) {
  OpenConfigFile()->WriteString(kLogin, QStringLiteral("LastLoginId"), loginId);
}

QString TConfiger::ReadFeedbackUrl() {
  return OpenConfigFile()->ReadString(kMaker, QStringLiteral("FeedbackUrl"), QString());
}

QString TConfiger::DefaultDataFile() {
  // Without a program name the data file sits beside the executable and takes its name:
  // "/opt/x/app" gives "/opt/x/app.db".
  if (ProgramName.isEmpty()) {
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.path() + u'/' + exe.completeBaseName() + QStringLiteral(".db");
  }
  return TAppPaths::HomeFile(ProgramName + QStringLiteral(".db"));
}

QString PostgresConnectionString(const TConfiger& c) {
  // Uses pgPw as held in memory, whichever store it was read from.
  return PostgresConnectionString(c, c.pgPw);
}

QString TConfiger::EmbeddedConnectionString(const QString& dataFile) {
  return QStringLiteral("Provider=SQLite;Data Source=%1;").arg(dataFile);
}

TConfiger::TConfiger() : file_(OpenConfigFile()) {
  // A file without connection settings (only the last login id, say) is a new installation too.
  const bool fresh = !file_->HasSection(kDb);
  mssqlServer = file_->ReadString(kDb, "mssqlServer", QString());
  mssqlPort = file_->ReadInteger(kDb, "mssqlPort", 1433);
  mssqlDb = file_->ReadString(kDb, "mssqlDb", QString());
  mssqlUser = file_->ReadString(kDb, "mssqlUser", QString());
  mssqlPw = ReadPassword(kMssqlPassword);
  // The data file path and its password are only ever kept scrambled in the file, never in the
  // keychain.
  jetfile = ReadScrambled("jetfile");
  jetUser = file_->ReadString(kDb, "jetUser", QString());
  jetPw = ReadScrambled("jetPw");
  dipUrl = file_->ReadString(kDb, "dipUrl", QString());
  dipUser = file_->ReadString(kDb, "dipUser", QString());
  pgServer = file_->ReadString(kDb, "pgServer", QString());
  pgPort = file_->ReadInteger(kDb, "pgPort", 5432);
  pgDb = file_->ReadString(kDb, "pgDb", QString());
  pgUser = file_->ReadString(kDb, "pgUser", QString());
  pgPw = ReadPassword(kPgPassword);
  pgSslMode = file_->ReadString(kDb, kSslMode, QString());
  pgSslRootCert = file_->ReadString(kDb, kSslRootCert, QString());
  // A new installation starts on the embedded data file, so that it can work at once.
  providerIdx =
      file_->ReadInteger(kDb, "providerIdx", fresh ? kProviderEmbedded : kProviderSqlServer);
  defaultCon = file_->ReadBool(kDb, "defaultCon", true);
}

QString TConfiger::ReadScrambled(const QString& key) const {
  // The stored bytes are unscrambled and then decoded from GBK; WriteScrambled does the same steps
  // in reverse order.
  return FromGbk(ScrambleText(file_->ReadBytes(kDb, key)));
}

void TConfiger::WriteScrambled(const QString& key, const QString& value) {
  file_->WriteBytes(kDb, key, ScrambleText(ToGbk(value)));
}

bool TConfiger::InKeychain(const QString& key) const {
  return file_->ReadBool(kDb, key + QLatin1String(kInKeychainSuffix), false);
}

QString TConfiger::SecretKey(const QString& key) const {
  // The keychain entry is named after the ini file's path and the key, so two configuration files
  // keep separate passwords.
  return file_->FileName() + u':' + key;
}

QString TConfiger::ReadPassword(const QString& key) {
  if (!InKeychain(key)) return ReadScrambled(key);
  const TSecretResult read = SecretStore().Read(SecretKey(key));
  if (read.Status == TSecretStatus::Done) return read.Secret;
  // The problem is recorded for PasswordProblem, and the value falls back to whatever scrambled
  // copy the file still holds; a successful keychain write deleted that copy.
  passwordProblems_[key] =
      read.Status == TSecretStatus::NotFound
          ? QStringLiteral("数据库密码应保存在系统钥匙串中, 但钥匙串中没有这个密码.")
          : QStringLiteral("无法从系统钥匙串读取数据库密码: %1").arg(read.Error);
  return ReadScrambled(key);
}

void TConfiger::WritePassword(const QString& key, const QString& value, bool toKeychain) {
  const QString mark = key + QLatin1String(kInKeychainSuffix);
  // A password that the keychain keeps but did not give stays there until another is typed.
  if (value.isEmpty() && passwordProblems_.contains(key)) return;
  // An empty password is nothing to keep.
  if (toKeychain && !value.isEmpty()) {
    const TSecretResult written = SecretStore().Write(SecretKey(key), value);
    if (written.Status == TSecretStatus::Done) {
      // Only after the keychain write succeeds is the scrambled copy deleted and the mark set, so
      // the password is never held in neither place.
      file_->DeleteKey(kDb, key);
      file_->WriteBool(kDb, mark, true);
      passwordProblems_.remove(key);
      return;
    }
    // On failure the warning is appended and control falls through to the scrambled write, so the
    // password is still saved.
    saveWarning_ += QStringLiteral(
                        "无法把数据库密码保存到系统钥匙串中: %1\r\n密码改以混淆形式保存在配置文件 "
                        "cfg.ini 中.\r\n")
                        .arg(written.Error);
  }
  WriteScrambled(key, value);
  // No mark means nothing is held in the keychain for this key, so there is nothing to remove.
  if (!file_->HasKey(kDb, mark)) return;
  file_->DeleteKey(kDb, mark);
  passwordProblems_.remove(key);
  // The mark is already deleted, so a failed removal only warns: later reads use the file's copy
  // and ignore the stale keychain entry.
  const TSecretResult removed = SecretStore().Remove(SecretKey(key));
  if (removed.Status != TSecretStatus::Done)
    saveWarning_ +=
        QStringLiteral("旧的数据库密码仍留在系统钥匙串中, 无法删除: %1\r\n").arg(removed.Error);
}

bool TConfiger::KeepsPasswordsInKeychain() {
  return SecretStore().Available();
}

QString TConfiger::ChosenPasswordKey() const {
  // Only SQL Server and PostgreSQL passwords have a key; the embedded and DIP providers get none,
  // so they have no keychain lookup and no password problem.
  switch (providerIdx) {
    case kProviderSqlServer:
      return QLatin1String(kMssqlPassword);
    case kProviderPostgres:
      return QLatin1String(kPgPassword);
    default:
      return {};
  }
}

QString TConfiger::PasswordProblem() const {
  const QString key = ChosenPasswordKey();
  return key.isEmpty() ? QString() : passwordProblems_.value(key);
}

void TConfiger::Save() {
  saveWarning_.clear();
  // Asked once, so both passwords in one save go to the same store.
  const bool toKeychain = KeepsPasswordsInKeychain();
  file_->WriteString(kDb, "mssqlServer", mssqlServer);
  file_->WriteInteger(kDb, "mssqlPort", mssqlPort);
  file_->WriteString(kDb, "mssqlDb", mssqlDb);
  file_->WriteString(kDb, "mssqlUser", mssqlUser);
  WritePassword(kMssqlPassword, mssqlPw, toKeychain);
  WriteScrambled("jetfile", jetfile);
  file_->WriteString(kDb, "jetUser", jetUser);
  WriteScrambled("jetPw", jetPw);
  file_->WriteString(kDb, "dipUrl", dipUrl);
  file_->WriteString(kDb, "dipUser", dipUser);
  file_->WriteString(kDb, "pgServer", pgServer);
  file_->WriteInteger(kDb, "pgPort", pgPort);
  file_->WriteString(kDb, "pgDb", pgDb);
  file_->WriteString(kDb, "pgUser", pgUser);
  WritePassword(kPgPassword, pgPw, toKeychain);
  // A file from before the encryption setting keeps connecting as it did until one is chosen.
  if (pgSslMode.isEmpty()) {
    file_->DeleteKey(kDb, kSslMode);
    file_->DeleteKey(kDb, kSslRootCert);
  } else {
    file_->WriteString(kDb, kSslMode, pgSslMode);
    file_->WriteString(kDb, kSslRootCert, pgSslRootCert);
  }
  file_->WriteInteger(kDb, "providerIdx", providerIdx);
  file_->WriteBool(kDb, "defaultCon", defaultCon);
  // The server alias is registered again on every save, but only for SQL Server.
  if (providerIdx == kProviderSqlServer)
    RegisterServerAlias(mssqlServer, QString::number(mssqlPort), SmartConnect);
  // Built after the passwords were written, so InKeychain already reflects where this save put
  // them.
  WriteScrambled("ConnStr", BuildSavedConnectionString());
  // Drops the "\r\n" that ends the last warning.
  saveWarning_ = saveWarning_.trimmed();
}

QString TConfiger::BuildSavedConnectionString() const {
  // A password that the keychain keeps stays out of cfg.ini.
  const QString passwordKey = ChosenPasswordKey();
  // A password kept in the keychain gives nullopt, so the saved string has no Password key at all.
  const bool kept = !passwordKey.isEmpty() && InKeychain(passwordKey);
  // The embedded provider ignores the password; every provider other than PostgreSQL is handed
  // mssqlPw.
  return BuildConnectionString(
      kept ? std::nullopt
           : std::optional<QString>(providerIdx == kProviderPostgres ? pgPw : mssqlPw));
}

QString TConfiger::BuildConnectionString(const std::optional<QString>& password) const {
  switch (providerIdx) {
    case kProviderSqlServer:
      return SqlServerConnectionString(*this, password);
    case kProviderEmbedded:
      return EmbeddedConnectionString(jetfile);
    case kProviderPostgres:
      return PostgresConnectionString(*this, password);
    default:
      return {};
  }
}

QString TConfiger::GetConnectionString() {
  // With the default connection the embedded provider ignores jetfile and uses DefaultDataFile.
  if (providerIdx == kProviderEmbedded && defaultCon)
    return EmbeddedConnectionString(DefaultDataFile());
  if (providerIdx == kProviderDip) return FetchDipConnection();
  const QString passwordKey = ChosenPasswordKey();
  if (!passwordKey.isEmpty() && InKeychain(passwordKey)) {
    // The keychain was marked but did not give the password: the string is built without one, and
    // the caller can read the reason from PasswordProblem.
    if (!PasswordProblem().isEmpty()) return BuildConnectionString(std::nullopt);
    return BuildConnectionString(providerIdx == kProviderPostgres ? pgPw : mssqlPw);
  }
  // Otherwise the string saved by the last Save is used, so field changes made since then do not
  // appear until Save runs.
  return ReadScrambled("ConnStr");
}

QString TConfiger::FetchDipConnection() {
  QNetworkAccessManager manager;
  // The URL and user are joined as they stand, with no encoding of the user.
  QNetworkRequest request(QUrl(QStringLiteral("%1?user=%2").arg(dipUrl, dipUser)));
  // After 30 seconds without data the transfer is aborted, and the reply finishes with an error,
  // which ends the loop.
  request.setTransferTimeout(kDipTimeoutMilliseconds);
  // Declared after the manager, so the reply is deleted before the manager it came from.
  std::unique_ptr<QNetworkReply> reply(manager.get(request));
  QEventLoop loop;
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // The finished check keeps the loop from waiting on a signal that has already gone; user input
  // is not processed while waiting.
  if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (reply->error() != QNetworkReply::NoError) {
    ShowInfo(QStringLiteral("无法获得DIP连接信息,请检查网络是否畅通."));
    return {};
  }
  const QStringList lines = ReplyLines(QString::fromUtf8(reply->readAll()));
  // The reply must have exactly five lines: server, port, user, password and catalog; any other
  // count returns an empty string without a message.
  if (lines.size() != 5) return {};
  const QString& server = lines[0];
  // The alias is registered with the port the reply gave, with false passed as the removal flag.
  RegisterServerAlias(server, lines[1], false);
  return QStringLiteral(
             "Provider=SQLOLEDB.1;Data Source=%1;User ID=%2;Password=%3;Initial Catalog=%4;Persist "
             "Security Info=True")
      .arg(server, lines[2], lines[3], lines[4]);
}

void TConfiger::RegisterServerAlias(const QString& server, const QString& port, bool remove) {
  TServerAliases::Register(server, port, remove);
}
