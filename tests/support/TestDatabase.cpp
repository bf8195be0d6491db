/*
 * This file builds the database for each parameterised test. A SQLite test gets a new file with
 * the schema. All PostgreSQL tests of one process share a database made from HARMOZ_TEST_PG and
 * named by the process id, and its public schema is rebuilt before each test. A global environment
 * drops that database after the run.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include "ScriptedMessageBox.h"
#include "core/base/FaultLog.h"
#include "core/base/Formats.h"
#include "core/base/Product.h"
#include "core/base/Variants.h"
#include "core/config/SecretStore.h"
#include "core/db/RecordSet.h"
#include "core/db/Schema.h"

std::string BackendName(const testing::TestParamInfo<TBackend>& info) {
  return info.param == TBackend::SQLite ? "SQLite" : "PostgreSQL";
}

QString PostgresTestConnectionString() {
  // This runs on the first call only. When the variable is unset the result stays empty, and
  // DatabaseTest then skips PostgreSQL.
  static const QString connectionString = [] {
    const QString server = qEnvironmentVariable("HARMOZ_TEST_PG");
    if (server.isEmpty()) return QString();
    const QString name = QStringLiteral("harmoz_t%1").arg(QCoreApplication::applicationPid());
    TDatabase maintenance;
    maintenance.OpenWith(server);
    maintenance.Execute(QStringLiteral("drop database if exists %1").arg(name));
    maintenance.Execute(QStringLiteral("create database %1").arg(name));
    // The server string must contain exactly Initial Catalog=postgres, or the replace leaves the
    // tests on the maintenance database.
    QString own = server;
    own.replace(QStringLiteral("Initial Catalog=postgres"),
                QStringLiteral("Initial Catalog=") + name);
    return own;
  }();
  return connectionString;
}

namespace {
class PostgresCleanup : public testing::Environment {
 public:
  void TearDown() override {
    const QString server = qEnvironmentVariable("HARMOZ_TEST_PG");
    if (server.isEmpty() || PostgresTestConnectionString().isEmpty()) return;
    TDatabase maintenance;
    maintenance.OpenWith(server);
    // The force option drops the database even while sessions to it are still open.
    maintenance.Execute(QStringLiteral("drop database if exists harmoz_t%1 with (force)")
                            .arg(QCoreApplication::applicationPid()));
  }
};
}  // namespace

testing::Environment* NewPostgresCleanup() {
  return new PostgresCleanup;
}

// Each test gets a new global gDatabase, and the destructor deletes it and sets it back to null.
TFreshDatabase::TFreshDatabase(TBackend backend) {
  gDatabase = new TDatabase();
  if (backend == TBackend::SQLite) {
    const QString file = dir_.filePath(QStringLiteral("harmoz.db"));
    TSchema::CreateEmbeddedFile(file);
    connectionString_ = QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file);
    gDatabase->OpenWith(connectionString_);
    return;
  }
  connectionString_ = PostgresTestConnectionString();
  gDatabase->OpenWith(connectionString_);
  // Dropping and recreating public removes every table an earlier test left, and then Install
  // rebuilds the schema.
  gDatabase->Execute(QStringLiteral("drop schema public cascade"));
  gDatabase->Execute(QStringLiteral("create schema public"));
  TSchema::Install(*gDatabase);
}

TFreshDatabase::~TFreshDatabase() {
  delete gDatabase;
  gDatabase = nullptr;
}

void DatabaseTest::SetUp() {
  if (GetParam() == TBackend::PostgreSQL && PostgresTestConnectionString().isEmpty())
    GTEST_SKIP() << "HARMOZ_TEST_PG is not set; ./test starts a PostgreSQL server";
  fresh_ = std::make_unique<TFreshDatabase>(GetParam());
}

void DatabaseTest::TearDown() {
  fresh_.reset();
}

QVariant DatabaseTest::Scalar(const QString& sql, const TDBParameters& params) {
  return gDatabase->Scalar(sql, params);
}

// The earlier value is kept so the destructor can restore it. An empty earlier value is restored
// as unset.
TScratchHome::TScratchHome() : previous_(qgetenv("HARMOZ_HOME")) {
  qputenv("HARMOZ_HOME", dir_.path().toLocal8Bit());
}

TScratchHome::~TScratchHome() {
  if (previous_.isEmpty())
    qunsetenv("HARMOZ_HOME");
  else
    qputenv("HARMOZ_HOME", previous_);
}

int RunAllTests(int argc, char** argv) {
  SetProductGlobals();
  InstallProcessFormats();
  InstallMessageBox(std::make_unique<TScriptedMessageBox>());
  // The faults the tests provoke are logged beside the run, not in the build folder.
  QTemporaryDir logDir;
  TFaultLog::SetFilePath(logDir.filePath(TFaultLog::FileName()));
  // No test touches the keyring of the desktop it runs on.
  static TNoSecretStore noSecretStore;
  InstallSecretStore(&noSecretStore);
  testing::InitGoogleTest(&argc, argv);
  // GoogleTest takes ownership of the environment and runs its TearDown after every test has
  // finished.
  testing::AddGlobalTestEnvironment(NewPostgresCleanup());
  return RUN_ALL_TESTS();
}
