/*
 * Tests TDatabase and its helpers: parsing connection-string keys, telling the embedded file from
 * server providers, how a failed connect is reported, closing the embedded file after a failed
 * first row, busy-file retries, and a fixture run on both databases for binding, row counts, error
 * reporting, reconnecting, nested transactions, date literals, refusing several statements and
 * cleaning text. Busy timeout, the TBusyRetry limit and the fault-log path are process-wide
 * settings, so each test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/FaultLog.h"
#include "core/base/Variants.h"
#include "core/db/BusyRetry.h"
#include "core/db/RecordSet.h"
#include "core/db/Transaction.h"

namespace {

TEST(ConnectionStringTest, PropertyIsTheTextUpToTheNextSemicolon) {
  const QString jet =
      "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\d\\a.mdb;Persist Security Info=True";
  // A value is the text from just after "key=" up to the next ";".
  EXPECT_EQ(ConnectionStringProperty(jet, "Data Source"), "C:\\d\\a.mdb");
  EXPECT_EQ(ConnectionStringProperty(jet, "Provider"), "Microsoft.Jet.OLEDB.4.0");
  // The last key without a trailing ";" reads empty; keys are case-sensitive; first occurrence
  // wins.
  EXPECT_EQ(ConnectionStringProperty("Provider=SQLite;Data Source=x.db", "Data Source"), "");
  EXPECT_EQ(ConnectionStringProperty(jet, "data source"), "");
  EXPECT_EQ(ConnectionStringProperty("Port=1;Port=2;", "Port"), "1");
  EXPECT_EQ(ConnectionStringProperty("", "Provider"), "");
}

TEST(ConnectionStringTest, EverythingButTheEmbeddedFileIsAServer) {
  struct Case {
    const char* connectionString;
    bool server;
    TDatabaseKind kind;
  };
  // Only the exact provider text "SQLite" counts as embedded; "sqlite" in lower case, an unknown
  // provider and an empty string are all Unsupported, and every kind but Embedded reports
  // IsSqlServer true.
  const Case cases[] = {
      {"Provider=SQLite;Data Source=a.db;", false, TDatabaseKind::Embedded},
      {"Provider=sqlite;Data Source=a.db;", true, TDatabaseKind::Unsupported},
      {"Provider=PostgreSQL;Data Source=h;Port=5432;", true, TDatabaseKind::PostgreSQL},
      {"Provider=SQLOLEDB.1;Data Source=s;", true, TDatabaseKind::SqlServer},
      {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb;", true, TDatabaseKind::Unsupported},
      {"", true, TDatabaseKind::Unsupported},
  };
  for (const Case& c : cases) {
    // The scripted message boxes take whatever Connect shows for a provider it cannot open; the
    // next test reads such a box from Boxes.
    TMessageScript messages;
    TDatabase database;
    database.Connect(c.connectionString);
    EXPECT_EQ(database.IsSqlServer(), c.server) << c.connectionString;
    EXPECT_EQ(database.Kind(), c.kind) << c.connectionString;
  }
}

TEST(ConnectionTest, FailureIsShownAndLeavesTheConnectionClosed) {
  TMessageScript messages;
  TDatabase database;
  // A connect that fails returns false instead of throwing, and shows exactly one box, whose text
  // opens with "\r\n" text, ends with a tab and names the path.
  EXPECT_FALSE(database.Connect("Provider=SQLite;Data Source=/nonexistent/dir/x.db;"));
  EXPECT_FALSE(database.Connected());
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().startsWith("\r\n连接时失败,提示如下:\r\n"));
  EXPECT_TRUE(messages->LastText().endsWith("\t"));
  EXPECT_TRUE(messages->LastText().contains("/nonexistent/dir/x.db"));
}

// How many times this process holds the file open (Linux lists its open files in /proc).
int OpenCount(const QString& path) {
  // canonicalFilePath resolves links, so the path compares equal to the targets that the
  // /proc/self/fd links point at.
  const std::filesystem::path wanted = QFileInfo(path).canonicalFilePath().toStdString();
  int count = 0;
  std::error_code error;
  // The error_code overloads keep an unreadable /proc from throwing; the count then stays 0.
  for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd", error))
    count += std::filesystem::read_symlink(link.path(), error) == wanted;
  return count;
}

// A query that fails while its first row is read (an overflow, a missing parameter value)
// releases its statement, so that the data file closes with the connection.
TEST(EmbeddedFileTest, AQueryFailingOnItsFirstRowLetsTheFileClose) {
  TFreshDatabase fresh(TBackend::SQLite);
  const QString file = ConnectionStringProperty(fresh.ConnectionString(), "Data Source");
  // The baseline counts any handles already open on the file, so the last check measures only the
  // connection opened below.
  const int before = OpenCount(file);
  {
    TDatabase database;
    database.OpenWith(fresh.ConnectionString());
    // Without a visible handle the final equality would pass whether or not the file was released.
    ASSERT_GT(OpenCount(file), before);
    // -9223372036854775807-1 is the smallest 64-bit integer, whose absolute value does not fit in
    // 64 bits, so the error comes while the first row is read.
    EXPECT_THROW(database.OpenRows("select abs(-9223372036854775807-1)"), EDatabaseError);
  }
  // The closing brace destroyed the connection; the count must be back to the baseline.
  EXPECT_EQ(OpenCount(file), before);
}

// A write that meets a file another counter keeps locked waits, then tells the operator and
// leaves nothing half-written; once the lock is gone the same write goes through.
TEST(BusyDatabaseTest, WriteGivesUpAfterTheLimitWithNothingWritten) {
  // A short per-attempt busy timeout and a 400 ms overall retry limit make the write give up
  // quickly; both are restored at the end.
  TDatabase::SetBusyTimeout(20);
  const auto limit = TBusyRetry::Limit();
  TBusyRetry::SetLimit(std::chrono::milliseconds(400));
  TFreshDatabase fresh(TBackend::SQLite);
  TDatabase other;
  other.OpenWith(fresh.ConnectionString());
  // The open transaction with an uncommitted insert keeps the file locked against writers on
  // gDatabase.
  other.BeginTrans();
  other.Execute("insert into gifts (Id, Name) values (1, 'held')");

  const int retriesBefore = TBusyRetry::Retries();
  // Two inserts in one transaction, so a give-up after the first would show as a half-written
  // result.
  auto write = [&] {
    return RunInTransaction(*gDatabase, [&] {
      gDatabase->Execute("insert into gifts (Id, Name) values (2, 'a')");
      return gDatabase->ExecuteCount("insert into gifts (Id, Name) values (3, 'b')") == 1;
    });
  };
  try {
    write();
    // ADD_FAILURE rather than FAIL keeps the test running, so the settings are still restored at
    // the end.
    ADD_FAILURE() << "the write went through a locked file";
  } catch (const EError& error) {
    EXPECT_EQ(error.Message(), "数据库忙，请稍后再试");
  }
  // A rise in the retry counter shows the write waited and retried before giving up.
  EXPECT_GT(TBusyRetry::Retries(), retriesBefore);
  // The transaction was rolled back, not left open.
  EXPECT_FALSE(gDatabase->InTransaction());

  other.RollbackTrans();
  EXPECT_TRUE(write());
  // The held row with Id 1 was rolled back, so only Ids 2 and 3 remain: a count of 2.
  EXPECT_EQ(VarToInt(gDatabase->Scalar("select count(*) from gifts")), 2);
  TBusyRetry::SetLimit(limit);
  TDatabase::SetBusyTimeout(5000);
}

class ConnectionOnDatabaseTest : public DatabaseTest {
 protected:
  void InsertGift(int id, const QString& name) {
    Db().Execute("insert into gifts (Id, Name) values (:Id, :Name)",
                 {MakeParam("Id", id), MakeParam("Name", name)});
  }
  int GiftCount() { return VarToInt(Scalar("select count(*) from gifts")); }
};

TEST_P(ConnectionOnDatabaseTest, BindsParametersByNameInAnyOrder) {
  // Parameters are given in a different order from the statement, and "name" in lower case still
  // binds to :Name.
  Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (:Id, :Name, :Point, :Stock)",
               {MakeParam("Stock", 2.5), MakeParam("name", "会员礼品's"), MakeParam("Point", 30),
                MakeParam("Id", 7)});
  TRecordSet gift;
  gift.OpenSql("select * from gifts where Id=:Id", {MakeParam("Id", 7)});
  EXPECT_EQ(gift.FieldByName("Name")->AsString(), "会员礼品's");
  EXPECT_EQ(gift.FieldByName("Point")->AsInteger(), 30);
  EXPECT_DOUBLE_EQ(gift.FieldByName("Stock")->AsFloat(), 2.5);
  // A null field reads as an empty string.
  EXPECT_TRUE(gift.FieldByName("Notex")->IsNull());
  EXPECT_EQ(gift.FieldByName("Notex")->AsString(), "");
}

TEST_P(ConnectionOnDatabaseTest, ParameterThatTheStatementLacksIsAnError) {
  // A parameter the statement lacks, and a statement parameter with no value, each throw
  // EParameterError before anything runs, so no row is removed.
  EXPECT_THROW(
      Db().Execute("delete from gifts where Id=:Id", {MakeParam("Id", 1), MakeParam("Code", "x")}),
      EParameterError);
  EXPECT_THROW(Db().ExecuteCount("delete from gifts where Id=:Id"), EParameterError);
  EXPECT_EQ(GiftCount(), 0);
}

TEST_P(ConnectionOnDatabaseTest, CountsAffectedRows) {
  InsertGift(1, "a");
  InsertGift(2, "b");
  EXPECT_EQ(Db().ExecuteCount("update gifts set Stock=:Stock", {MakeParam("Stock", 1)}), 2);
  // A statement that matches no row counts 0.
  EXPECT_EQ(Db().ExecuteCount("update gifts set Stock=1 where Id=:Id", {MakeParam("Id", 99)}), 0);
  EXPECT_EQ(Db().ExecuteCount("delete from gifts where Id=:Id", {MakeParam("Id", 1)}), 1);
}

TEST_P(ConnectionOnDatabaseTest, ErrorTellsTheOperatorInWordsAndLogsTheStatement) {
  QTemporaryDir logDir;
  const QString previousLog = TFaultLog::FilePath();
  // The log goes to a fresh temporary file so that its content comes only from this statement; the
  // previous path is restored afterwards.
  TFaultLog::SetFilePath(logDir.filePath("harmoz.log"));
  const QString sql = "update gifts set Nope=:Nope where Id=:Id";
  try {
    Db().Execute(sql, {MakeParam("Nope", 1), MakeParam("Id", 1)});
    FAIL() << "no error";
  } catch (const EDatabaseError& error) {
    EXPECT_FALSE(error.ProviderMessage().isEmpty());
    EXPECT_EQ(error.Sql(), sql);
    // The box says what is wrong in the program's words; the database's text and the statement
    // are in the log.
    EXPECT_EQ(error.Message(), "数据库缺少列. 详细信息已记入日志文件 harmoz.log.");
    QFile log(TFaultLog::FilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(sql)) << logged.toStdString();
    // Only the first line of the provider text is looked for, trimmed.
    EXPECT_TRUE(logged.contains(error.ProviderMessage().trimmed().section('\n', 0, 0)));
  }
  TFaultLog::SetFilePath(previousLog);
}

TEST_P(ConnectionOnDatabaseTest, ReopensAClosedConnection) {
  // Closing the connection is not final: the next statement reopens it.
  Db().SetConnected(false);
  EXPECT_FALSE(Db().Connected());
  InsertGift(1, "a");
  EXPECT_TRUE(Db().Connected());
  Db().SetConnected(false);
  EXPECT_EQ(GiftCount(), 1);
}

TEST_P(ConnectionOnDatabaseTest, NestedTransactionRollsBackOnlyItsLevel) {
  // BeginTrans returns the nesting depth it has reached.
  EXPECT_EQ(Db().BeginTrans(), 1);
  InsertGift(1, "outer");
  EXPECT_EQ(Db().BeginTrans(), 2);
  InsertGift(2, "inner");
  EXPECT_EQ(GiftCount(), 2);  // read through the same connection: uncommitted rows show
  // Rolling back the inner level drops row 2 only and leaves depth 1 open, so the next BeginTrans
  // returns 2 again.
  Db().RollbackTrans();
  EXPECT_TRUE(Db().InTransaction());
  EXPECT_EQ(Db().BeginTrans(), 2);
  InsertGift(3, "kept");
  Db().CommitTrans();
  Db().CommitTrans();
  EXPECT_FALSE(Db().InTransaction());
  EXPECT_EQ(Scalar("select count(*) from gifts where Id in (1, 3)").toInt(), 2);
  EXPECT_EQ(GiftCount(), 2);
}

TEST_P(ConnectionOnDatabaseTest, FailedStatementInsideInnerLevelLeavesOuterUsable) {
  Db().BeginTrans();
  InsertGift(1, "outer");
  Db().BeginTrans();
  // The duplicate key fails inside the inner level; after that level is rolled back the outer
  // level must still accept writes and commit.
  EXPECT_THROW(InsertGift(1, "duplicate key"), EDatabaseError);
  Db().RollbackTrans();
  InsertGift(2, "after");
  Db().CommitTrans();
  EXPECT_EQ(GiftCount(), 2);
}

TEST_P(ConnectionOnDatabaseTest, OuterRollbackDropsEverything) {
  Db().BeginTrans();
  InsertGift(1, "a");
  Db().BeginTrans();
  InsertGift(2, "b");
  Db().CommitTrans();
  // Rolling back the outer level also discards row 2, which the inner level had committed;
  // afterwards no level is open, so a further commit throws.
  Db().RollbackTrans();
  EXPECT_EQ(GiftCount(), 0);
  EXPECT_THROW(Db().CommitTrans(), EError);
}

TEST_P(ConnectionOnDatabaseTest, DateLiteralComparesAsMidnightOfTheDay) {
  const QDateTime midnight(QDate(2013, 1, 15), QTime(0, 0));
  const QDateTime morning(QDate(2013, 1, 15), QTime(10, 0));
  // DateToSql keeps only the day: 14:30 on 2013-01-15 gives a date literal on PostgreSQL and the
  // same day at 00:00:00 elsewhere.
  EXPECT_EQ(Db().DateToSql(QDateTime(QDate(2013, 1, 15), QTime(14, 30))),
            OnPostgres() ? "'2013-01-15'" : "'2013-01-15 00:00:00'");
  Db().Execute("insert into consume (Id, Biztime) values (1, :Biztime)",
               {MakeParam("Biztime", morning)});
  Db().Execute("insert into consume (Id, Biztime) values (2, :Biztime)",
               {MakeParam("Biztime", midnight)});
  // The wall-clock time comes back as stored, on every database.
  EXPECT_EQ(VarToDateTime(Scalar("select Biztime from consume where Id=1")), morning);
  const QString day = Db().DateToSql(morning);
  // Midnight of the day itself is inside both limits.
  EXPECT_EQ(Scalar("select count(*) from consume where Biztime<=" + day).toInt(), 1);
  EXPECT_EQ(Scalar("select count(*) from consume where Biztime>=" + day).toInt(), 2);
  EXPECT_EQ(Scalar("select count(*) from consume where Biztime=" + day).toInt(), 1);
  // A bound date-time keeps its time of day, so ">= 10:00" matches only the morning row.
  EXPECT_EQ(
      Scalar("select count(*) from consume where Biztime>=:From", {MakeParam("From", morning)})
          .toInt(),
      1);
}

TEST_P(ConnectionOnDatabaseTest, SeveralStatementsInOneTextAreRefused) {
  InsertGift(1, "a");
  // Each text has a second statement after a ";", one with only a comment between them.
  const char* const refused[] = {
      "update gifts set Name='b'; delete from gifts",
      "update gifts set Name='b' where Id=:Id;delete from gifts",
      "select * from gifts; /* */ delete from gifts",
  };
  for (const char* sql : refused) {
    // Id is bound only where the text names it, since an extra parameter would throw
    // EParameterError for a different reason.
    const TDBParameters params =
        QString(sql).contains(":Id") ? TDBParameters{MakeParam("Id", 1)} : TDBParameters{};
    EXPECT_THROW(Db().Execute(sql, params), EDatabaseError) << sql;
  }
  // No part of any refused text ran: still one row, still named "a".
  EXPECT_EQ(GiftCount(), 1);
  EXPECT_EQ(Scalar("select Name from gifts").toString(), "a");
  // A closing ";" with blanks after it, and ";" inside literals and comments, are one statement.
  EXPECT_EQ(Db().ExecuteCount("update gifts set Name='x;y' where Id=1 -- done;\n;"), 1);
  EXPECT_EQ(Db().ExecuteCount("update gifts set Name=:Name where Id=1 /* ; */ ;  ",
                              {MakeParam("Name", "c;d")}),
            1);
  EXPECT_EQ(Scalar("select Name from gifts").toString(), "c;d");
}

TEST_P(ConnectionOnDatabaseTest, TextReachesTheDatabaseCleaned) {
  // A lone surrogate becomes U+FFFD and NUL is dropped, in bound values and in statement texts.
  const QString lone = QString(QChar(0xD800));
  const QString nul = QString(QChar(0));
  InsertGift(1, "a" + lone + "'b" + nul + "c\U0001F600");
  // The lone surrogate is stored as U+FFFD and the NUL is gone, while the emoji, a complete
  // surrogate pair, is kept.
  EXPECT_EQ(Scalar("select Name from gifts").toString(), "a\uFFFD'bc\U0001F600");
  // The literal is cleaned the same way as the stored value, so it matches; "''" is the quote
  // doubled inside the literal.
  EXPECT_EQ(Scalar("select count(*) from gifts where Name='a" + lone + "''bc\U0001F600'").toInt(),
            1);
  EXPECT_EQ(Scalar("select count(*) from gifts where Name=:Name",
                   {MakeParam("Name", "a\uFFFD'b" + nul + "c\U0001F600")})
                .toInt(),
            1);
}

TEST_P(ConnectionOnDatabaseTest, BlobParameterIsStoredWhole) {
  Db().Execute(
      QString("create table scratch (Id integer, Data %1)").arg(OnPostgres() ? "bytea" : "blob"));
  // The explicit length of 9 keeps the leading zero byte and 0xff, which a plain C string would
  // cut at the first zero.
  QByteArray bytes("\x00\x01layout\xff", 9);
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);
  // The blob is bound from an open stream in its own parameter list, next to the ordinary
  // parameters.
  Db().Execute("insert into scratch (Id, Data) values (:Id, :Data)", {MakeParam("Id", 1)},
               {TxDBParameter{"Data", &stream}});
  EXPECT_EQ(Scalar("select Data from scratch").toByteArray(), bytes);
}

INSTANTIATE_ON_BOTH_DATABASES(ConnectionOnDatabaseTest);

}  // namespace
