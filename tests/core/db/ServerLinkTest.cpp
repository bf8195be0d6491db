#include <gtest/gtest.h>

#include <functional>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "ThrowawayServer.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/ServerWait.h"
#include "core/db/Transaction.h"

namespace {

// A wait that runs the test's step (start the server again, or not), then tries once.
class TScriptedServerWait : public IServerWait {
 public:
  explicit TScriptedServerWait(std::function<void()> step) : step_(std::move(step)) {}
  bool WaitForServer(const std::function<bool(QString& reason)>& tryAgain) override {
    ++Waits;
    if (step_) step_();
    QString reason;
    const bool reopened = tryAgain(reason);
    LastReason = reason;
    return reopened;
  }
  int Waits = 0;
  QString LastReason;

 private:
  std::function<void()> step_;
};

class TWaitInstalled {
 public:
  explicit TWaitInstalled(std::function<void()> step = nullptr) {
    auto wait = std::make_unique<TScriptedServerWait>(std::move(step));
    wait_ = wait.get();
    previous_ = InstallServerWait(std::move(wait));
  }
  ~TWaitInstalled() { InstallServerWait(std::move(previous_)); }
  TScriptedServerWait* operator->() { return wait_; }

 private:
  TScriptedServerWait* wait_;
  std::unique_ptr<IServerWait> previous_;
};

// A counter's connection to a server of the test's own, which the test stops and restarts.
class ServerLinkTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Failure().toStdString();
    database_.OpenWith(server_.ConnectionString());
    database_.Execute("create table visits(Id integer primary key, Note varchar(20))");
  }

  int Visits() { return VarToInt(database_.Scalar("select count(*) from visits")); }

  // Ends this connection's session from another one, as a restarting server or an administrator
  // does, while the connection is idle or inside a transaction.
  void EndSessionFromOutside() {
    const QVariant pid = database_.Scalar("select pg_backend_pid()");
    TDatabase administrator;
    administrator.OpenWith(server_.ConnectionString());
    administrator.Execute("select pg_terminate_backend(:Pid)", {MakeParam("Pid", pid)});
  }

  TThrowawayServer server_;
  TDatabase database_;
  TMessageScript messages_;
};

TEST_F(ServerLinkTest, ReadsAndWritesGoOnAfterARestartWithoutAWord) {
  TWaitInstalled wait;
  server_.Restart();
  EXPECT_EQ(Visits(), 0);
  RunInTransaction(database_, [&] {
    database_.Execute("insert into visits(Id, Note) values(1, :Note)", {MakeParam("Note", "早班")});
    return true;
  });
  server_.Restart();
  database_.Execute("insert into visits(Id, Note) values(2, :Note)", {MakeParam("Note", "晚班")});
  EXPECT_EQ(Visits(), 2);
  EXPECT_EQ(wait->Waits, 0);
  EXPECT_TRUE(messages_->Boxes.isEmpty());
}

TEST_F(ServerLinkTest, ATransactionWhoseSessionEndedIsDoneOnceMore) {
  int attempts = 0;
  RunInTransaction(database_, [&] {
    ++attempts;
    database_.Execute("insert into visits(Id, Note) values(1, '午班')");
    if (attempts == 1) EndSessionFromOutside();
    database_.Execute("insert into visits(Id, Note) values(2, '午班')");
    return true;
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Visits(), 2);

  // A second break in the same save is not repeated again: the operator is told.
  attempts = 0;
  EXPECT_THROW(RunInTransaction(database_,
                                [&] {
                                  ++attempts;
                                  database_.Execute("insert into visits(Id) values(3)");
                                  EndSessionFromOutside();
                                  database_.Execute("insert into visits(Id) values(4)");
                                  return true;
                                }),
               EConnectionLost);
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(Visits(), 2);
}

TEST_F(ServerLinkTest, WhileTheServerStaysAwayTheOperatorWaitsOrGivesUp) {
  server_.Stop();
  {
    // The server comes back while the operator waits: the read is done.
    TWaitInstalled wait([&] { server_.Start(); });
    EXPECT_EQ(Visits(), 0);
    EXPECT_EQ(wait->Waits, 1);
  }
  server_.Stop();
  TWaitInstalled wait;
  try {
    Visits();
    FAIL() << "no error";
  } catch (const EConnectionLost& lost) {
    // Plain words for the operator; the driver's text is in the log.
    EXPECT_TRUE(lost.Message().startsWith("与数据库服务器的连接中断"))
        << lost.Message().toStdString();
    EXPECT_FALSE(lost.Message().contains("select"));
  }
  EXPECT_EQ(wait->Waits, 1);
  EXPECT_FALSE(wait->LastReason.isEmpty());
  server_.Start();
  EXPECT_EQ(Visits(), 0);
}

TEST_F(ServerLinkTest, TheServerTellsWhetherALostCommitWentThrough) {
  qint64 committed = 0;
  RunInTransaction(database_, [&] {
    database_.Execute("insert into visits(Id) values(1)");
    committed = VarToInt64(database_.Scalar("select txid_current()"));
    return true;
  });
  qint64 rolledBack = 0;
  RunInTransaction(database_, [&] {
    database_.Execute("insert into visits(Id) values(2)");
    rolledBack = VarToInt64(database_.Scalar("select txid_current()"));
    return false;
  });
  EXPECT_EQ(database_.OutcomeOfLostCommit(committed), TCommitOutcome::Committed);
  EXPECT_EQ(database_.OutcomeOfLostCommit(rolledBack), TCommitOutcome::NotCommitted);
}

}  // namespace
