/*
 * Tests for running a database read that can be cancelled, and for the server-side statement time
 * limit, on the embedded file and on PostgreSQL. TCancellableRead::Run opens its own connection
 * from the connection string, runs the read callback, and keeps calling the wait callback until
 * the read ends; Cancel from inside that callback must end the statement itself. The
 * statement-timeout test reads the limit from a "Statement Timeout" key in the connection string
 * and checks that TUnlimitedStatements lifts it only for its own scope.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/CancellableRead.h"

namespace {

class CancellableReadTest : public DatabaseTest {
 protected:
  // A statement that would run for half a minute.
  QString LongRead() const {
    // Both texts run far longer than the test: pg_sleep(30) on PostgreSQL, and elsewhere a
    // recursive count up to 2000000000 rows, so only a cancel can end them quickly.
    return OnPostgres() ? "select 1 from (select pg_sleep(30)) s"
                        : "with recursive n(i) as (select 1 union all select i + 1 from n "
                          "where i < 2000000000) select count(*) from n";
  }
};

TEST_P(CancellableReadTest, CancelEndsTheStatementInTheDatabase) {
  bool interrupted = false;
  int waits = 0;
  // Run reports a cancelled read as EAbort, not as the database error that the read callback
  // rethrew.
  EXPECT_THROW(TCancellableRead::Run(
                   Db().ConnectionString(),
                   [&](TDatabase& database) {
                     try {
                       database.Scalar(LongRead());
                     } catch (const EDatabaseError&) {
                       interrupted = true;
                       // Rethrowing lets Run see the read fail; the flag only records that the
                       // database broke off the statement.
                       throw;
                     }
                   },
                   [&](TCancellableRead& read) {
                     // The wait callback runs again and again while the read is busy; cancelling
                     // on its tenth call checks that Cancel works mid-statement.
                     if (++waits == 10) read.Cancel();
                   }),
               EAbort);
  // The statement itself was ended, not merely no longer waited for.
  EXPECT_TRUE(interrupted);
  // A cancel that did not reach the database would leave the statement running and the wait
  // callback spinning far beyond 1000 calls.
  EXPECT_LT(waits, 1000);
}

TEST_P(CancellableReadTest, AReadThatEndsGivesItsResultOrItsError) {
  QVariant count;
  TCancellableRead::Run(
      Db().ConnectionString(),
      [&](TDatabase& database) { count = database.Scalar("select count(*) from [operator]"); },
      nullptr);
  EXPECT_EQ(VarToInt(count), VarToInt(Scalar("select count(*) from [operator]")));
  EXPECT_THROW(
      TCancellableRead::Run(
          Db().ConnectionString(),
          [&](TDatabase& database) { database.Scalar("select * from nosuchtable"); }, nullptr),
      EDatabaseError);
}

INSTANTIATE_ON_BOTH_DATABASES(CancellableReadTest);

TEST(StatementTimeoutTest, TheServerEndsAStatementThatRunsTooLong) {
  const QString server = PostgresTestConnectionString();
  // Skips rather than fails where no PostgreSQL server is configured.
  if (server.isEmpty()) GTEST_SKIP() << "no PostgreSQL server";
  TDatabase database;
  // The "Statement Timeout=1;" prefix sets a one-second limit, so pg_sleep(3) runs past it.
  database.OpenWith("Statement Timeout=1;" + server);
  try {
    database.Scalar("select pg_sleep(3)");
    FAIL() << "no timeout";
  } catch (const EDatabaseError& error) {
    EXPECT_TRUE(error.Message().startsWith("查询超过了设定的时间"))
        << error.Message().toStdString();
  }
  // Maintenance lifts the limit for as long as it runs.
  {
    // The guard lifts the limit only until it is destroyed at the closing brace; after that the
    // limit of 1 is back and the same 1.5-second sleep fails.
    TUnlimitedStatements longWork(database);
    EXPECT_NO_THROW(database.Scalar("select pg_sleep(1.5)"));
  }
  EXPECT_EQ(database.StatementTimeoutSeconds(), 1);
  EXPECT_THROW(database.Scalar("select pg_sleep(1.5)"), EDatabaseError);
}

}  // namespace
