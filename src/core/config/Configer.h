#pragma once

#include <QMap>
#include <QString>
#include <memory>
#include <optional>

#include "core/base/IniFile.h"

// The kinds of database that cfg.ini can name (the index of the connection dialog's list).
enum TProviderKind {
  kProviderSqlServer = 0,
  kProviderEmbedded = 1,
  kProviderDip = 2,
  kProviderPostgres = 3,
};

// cfg.ini in the home folder: which database the program opens and how, and the last login id.
// The fields are the connection dialog's working copy and reach the file only through Save.
// The database servers' passwords (mssqlPw, pgPw) are kept in the desktop's Secret Service
// (SecretStore()) where there is one, and cfg.ini then holds no password but a mark that says so
// ("pgPwInKeychain=1"); elsewhere they are kept scrambled in cfg.ini, as are the files of earlier
// versions, which read as they did.
class TConfiger {
 public:
  TConfiger();

  static std::unique_ptr<TIniFile> OpenConfigFile();
  static QString ReadLastLoginId();
  static void WriteLastLoginId(const QString& loginId);
  // The address the feedback form posts to: FeedbackUrl in the Maker section; empty while none
  // is set.
  static QString ReadFeedbackUrl();
  // The embedded data file used when defaultCon is on: harmoz.db in the home folder.
  static QString DefaultDataFile();
  static QString EmbeddedConnectionString(const QString& dataFile);

  void Save();
  // The chosen database's connection string. A server password kept in the keychain that could
  // not be read is left out of it ("Password=" is missing); PasswordProblem says why.
  QString GetConnectionString();
  // Why the chosen server's password, kept in the keychain, could not be read; empty when it was
  // read or is kept in cfg.ini.
  QString PasswordProblem() const;
  // What the last Save could not do in the keychain, so that a password went to cfg.ini after
  // all or an old one stayed in the keychain; empty when nothing went wrong.
  const QString& SaveWarning() const { return saveWarning_; }
  // Whether Save now keeps the server passwords in the keychain (else scrambled in cfg.ini).
  static bool KeepsPasswordsInKeychain();
  QString FetchDipConnection();
  static void RegisterServerAlias(const QString& server, const QString& port, bool remove);

  QString mssqlServer;
  int mssqlPort = 1433;
  QString mssqlDb;
  QString mssqlUser;
  QString mssqlPw;
  QString jetfile;
  QString jetUser;
  QString jetPw;
  QString dipUrl;
  QString dipUser;
  QString pgServer;
  int pgPort = 5432;
  QString pgDb;
  QString pgUser;
  QString pgPw;
  // The encryption of the PostgreSQL connection: empty (a file from before the setting: libpq's
  // default), "disable", "require" or "verify-full"; and the certificate authority's file that
  // verify-full checks the server against.
  QString pgSslMode;
  QString pgSslRootCert;
  int providerIdx = kProviderSqlServer;
  bool defaultCon = true;
  // Not stored: when set, saving removes the server's alias instead of pinning it to TCP/IP.
  bool SmartConnect = false;

 private:
  QString ReadScrambled(const QString& key) const;
  void WriteScrambled(const QString& key, const QString& value);
  // A server password: from the keychain when cfg.ini says it is kept there, else from cfg.ini.
  QString ReadPassword(const QString& key);
  void WritePassword(const QString& key, const QString& value, bool toKeychain);
  bool InKeychain(const QString& key) const;
  // The keychain's key of a password of this installation: cfg.ini's path and the value's name.
  QString SecretKey(const QString& key) const;
  // The password key of the chosen kind of database; empty for a kind without one.
  QString ChosenPasswordKey() const;
  // The connection string that cfg.ini keeps: without a password that the keychain keeps.
  QString BuildSavedConnectionString() const;
  // The chosen kind's connection string with its password, or without one when none is given.
  QString BuildConnectionString(const std::optional<QString>& password) const;

  std::unique_ptr<TIniFile> file_;
  QMap<QString, QString> passwordProblems_;
  QString saveWarning_;
};

// The connection string of the PostgreSQL fields, its encryption and password included.
QString PostgresConnectionString(const TConfiger& configer);
