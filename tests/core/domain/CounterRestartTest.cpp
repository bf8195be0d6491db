#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "ThrowawayServer.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Schema.h"
#include "core/db/ServerWait.h"
#include "core/db/Transaction.h"
#include "core/domain/Charge.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"

namespace {

// A counter on a server of the test's own, which the test restarts in the middle of the shift.
class CounterRestartTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!server_.Running()) GTEST_SKIP() << server_.Failure().toStdString();
    previous_ = gDatabase;
    gDatabase = &database_;
    database_.OpenWith(server_.ConnectionString());
    TSchema::Install(database_);
    // No operator waits in a test: a server that stays away is given up at once.
    previousWait_ = InstallServerWait(std::make_unique<TTimedServerWait>(0));
  }
  void TearDown() override {
    if (IsSkipped()) return;
    InstallServerWait(std::move(previousWait_));
    gDatabase = previous_;
  }

  QStringList Search(const QString& keyword) {
    TMemberSet members;
    members.Where().FieldByName("Keyword")->SetValue(keyword);
    members.Search();
    QStringList names;
    for (members.DataSet()->First(); !members.DataSet()->Eof(); members.DataSet()->Next())
      names << members.NameFld()->AsString();
    return names;
  }
  bool TopUp(int cardId, double paid) {
    RCharge charge;
    charge.CardId = cardId;
    charge.Charfund = TMoney::FromDouble(paid);
    charge.Chardate = QDateTime(QDate(2026, 12, 13), QTime(9, 0));
    return TChargeSet::Save(charge);
  }
  bool Sell(int cardId, double amount) {
    RConsume bill;
    bill.CardId = cardId;
    bill.Biztime = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    bill.Shldfund = TMoney::FromDouble(amount);
    bill.Payfund = TMoney();
    bill.Point = 0;
    bill.Accoman = "sa";
    return TConsumeSet::Save(bill);
  }
  double Balance(int cardId) {
    return VarToFloat(
        database_.Scalar("select Balance from cards where Id=:Id", {MakeParam("Id", cardId)}));
  }
  int Count(const QString& table) {
    return VarToInt(database_.Scalar("select count(*) from " + table));
  }

  TThrowawayServer server_;
  TDatabase database_;
  TDatabase* previous_ = nullptr;
  std::unique_ptr<IServerWait> previousWait_;
  TMessageScript messages_;
};

TEST_F(CounterRestartTest, SearchBillAndTopUpGoOnAcrossARestartWithoutAMessage) {
  const RMember member = SaveNewMember("王芳", "8001");
  ASSERT_TRUE(TopUp(member.CardId, 100));
  server_.Restart();
  EXPECT_EQ(Search("王芳"), QStringList{"王芳"});
  server_.Restart();
  EXPECT_TRUE(Sell(member.CardId, 21.30));
  server_.Restart();
  EXPECT_TRUE(TopUp(member.CardId, 50));
  EXPECT_DOUBLE_EQ(Balance(member.CardId), 128.70);
  EXPECT_EQ(Count("consume"), 1);
  EXPECT_EQ(Count("charges"), 2);
  EXPECT_TRUE(messages_->Boxes.isEmpty());
}

TEST_F(CounterRestartTest, AServerThatStaysDownGivesOnePlainMessage) {
  const RMember member = SaveNewMember("李雷", "8002");
  server_.Stop();
  try {
    Sell(member.CardId, 10);
    FAIL() << "no error";
  } catch (const EConnectionLost& lost) {
    EXPECT_TRUE(lost.Message().startsWith("与数据库服务器的连接中断"))
        << lost.Message().toStdString();
    EXPECT_FALSE(lost.Message().contains("insert"));
  }
  EXPECT_TRUE(messages_->Boxes.isEmpty());  // the command that asked shows the one message
  server_.Start();
  EXPECT_EQ(Count("consume"), 0);
  EXPECT_TRUE(Sell(member.CardId, 10));
}

// A break during the commit leaves the counter not knowing whether the bill is stored: the server
// is asked about the transaction, so that it is neither lost nor stored twice.
TEST_F(CounterRestartTest, ASaveWhoseCommitWasCutIsFoundSavedOrNotSavedNeverDoubled) {
  qint64 committedXid = 0;
  RunInTransaction(database_, [&] {
    database_.Execute("insert into keyvalue(KeyId, Vstr) values(901, 'stored')");
    committedXid = VarToInt64(database_.Scalar("select txid_current()"));
    return true;
  });
  struct Case {
    const char* what;
    bool commitWentThrough;
    int attempts;
    int rows;
  };
  const Case cases[] = {{"the commit went through", true, 1, 0}, {"it did not", false, 2, 1}};
  for (const Case& c : cases) {
    database_.Execute("delete from keyvalue where KeyId=902");
    int attempts = 0;
    const bool saved = RunInTransaction(database_, [&] {
      ++attempts;
      database_.Execute("insert into keyvalue(KeyId, Vstr) values(902, 'bill')");
      if (attempts == 1) {
        // What the commit's broken connection reports, for a transaction whose outcome the server
        // knows: committed (an earlier one) or rolled back (this one, whose number is fresh).
        const qint64 xid = c.commitWentThrough
                               ? committedXid
                               : VarToInt64(database_.Scalar("select txid_current()"));
        throw EConnectionLost("server closed the connection unexpectedly", "commit", xid);
      }
      return true;
    });
    EXPECT_TRUE(saved) << c.what;
    EXPECT_EQ(attempts, c.attempts) << c.what;
    EXPECT_EQ(Count("keyvalue where KeyId=902"), c.rows) << c.what;
  }
}

}  // namespace
