/*
 * Tests login against the operator table on both databases. ShouldOfferSuperUserPassword is
 * checked on hand-built operators. LogIn is driven through LogInTest, which points the global
 * gOperator at its own loggedIn_ for each test and restores the previous pointer in TearDown. Rows
 * are inserted directly with SQL so that older stored password forms can be planted.
 * StoredPassword reads the column back to show whether a login rewrote it.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "PasswordEntries.h"
#include "TestDatabase.h"
#include "core/base/PasswordHash.h"
#include "core/operators/Login.h"
#include "core/operators/Operator.h"

namespace {

// Only the exact lowercase "sa" with an empty stored password is expected to be offered one; a
// hash, plain text, uppercase "SA", another operator or an empty login id are not.
TEST(SuperUserPasswordOfferTest, OnlyTheSuperUserWithoutPasswordIsOfferedOne) {
  const struct {
    const char* loginId;
    QString stored;
    bool offered;
  } cases[] = {
      {"sa", "", true},       {"sa", TPasswordHash::ForStorage("pw"), false},
      {"sa", "plain", false}, {"SA", "", false},
      {"clerk", "", false},   {"", "", false},
  };
  for (const auto& c : cases) {
    TOperator loggedIn;
    loggedIn.LoginId = c.loginId;
    loggedIn.Password = c.stored;
    EXPECT_EQ(ShouldOfferSuperUserPassword(loggedIn), c.offered)
        << c.loginId << " " << c.stored.toStdString();
  }
}

class LogInTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Saved so TearDown can put the global back; the tests read the logged-in operator through
    // gOperator after each Try.
    previous_ = gOperator;
    gOperator = &loggedIn_;
  }
  void TearDown() override {
    gOperator = previous_;
    DatabaseTest::TearDown();
  }
  void AddRow(const QString& loginId, const QString& stored) {
    Db().Execute(
        "insert into operator(LoginId,[Password],Name,Rights) values "
        "(:LoginId,:Password,:LoginId,'')",
        {MakeParam("LoginId", loginId), MakeParam("Password", stored)});
  }
  QString StoredPassword(const QString& loginId) {
    return Scalar("select [Password] from operator where LoginId=:LoginId",
                  {MakeParam("LoginId", loginId)})
        .toString();
  }
  bool Try(const QString& loginId, const QString& password) {
    // A fresh candidate each call, so one attempt's loaded row cannot carry into the next.
    TOperator candidate;
    return LogIn(candidate, loginId, password);
  }

  TOperator loggedIn_;
  TOperator* previous_ = nullptr;
};

TEST_P(LogInTest, OlderStoredFormsCheckAndAreWrittenAgainOnceAsArgon2id) {
  const struct {
    const char* loginId;
    QString stored;
  } older[] = {
      {"plain", kEntryPassword},
      {"pbkdf2", kPbkdf2Entry},
      {"threepasses", kArgonThreePassesEntry},
  };
  for (const auto& c : older) AddRow(c.loginId, c.stored);
  for (const auto& c : older) {
    // A wrong password must fail and leave the stored form as planted.
    EXPECT_FALSE(Try(c.loginId, "geheim密码")) << c.loginId;
    EXPECT_EQ(StoredPassword(c.loginId), c.stored) << c.loginId;

    // The right password logs in and rewrites the row to the current Argon2id form, the same value
    // gOperator now holds; a second right login finds it current and leaves it unchanged.
    ASSERT_TRUE(Try(c.loginId, kEntryPassword)) << c.loginId;
    const QString rewritten = StoredPassword(c.loginId);
    EXPECT_TRUE(rewritten.startsWith(kCurrentArgonPrefix)) << rewritten.toStdString();
    EXPECT_EQ(gOperator->Password, rewritten);

    ASSERT_TRUE(Try(c.loginId, kEntryPassword)) << c.loginId;
    EXPECT_EQ(StoredPassword(c.loginId), rewritten) << c.loginId;
  }
}

TEST_P(LogInTest, EntryAskingForTooMuchWorkIsRefusedQuicklyAndKept) {
  // The forged entry raises the pass count from 2 to 100000. It must be refused within a second,
  // whether the true password or the entry itself is typed, and the row must stay as stored.
  const QString forged = QString(kArgonEntry).replace("t=2,", "t=100000,");
  AddRow("forged", forged);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(Try("forged", kEntryPassword));
  EXPECT_FALSE(Try("forged", forged));
  EXPECT_LT(clock.elapsed(), 1000);  // verified, it would take hours
  EXPECT_EQ(StoredPassword("forged"), forged);
  // Neither refused attempt sets the logged-in operator.
  EXPECT_EQ(gOperator->LoginId, "");
}

TEST_P(LogInTest, SuperUserWithoutPasswordIsOfferedOneUntilItIsSet) {
  // The test database's "sa" starts with an empty password. Once SetPassword stores "Neu1", the
  // empty password no longer logs in and the offer is gone.
  ASSERT_TRUE(Try("sa", ""));
  EXPECT_TRUE(ShouldOfferSuperUserPassword(*gOperator));
  gOperator->SetPassword("Neu1");
  EXPECT_FALSE(ShouldOfferSuperUserPassword(*gOperator));
  EXPECT_FALSE(Try("sa", ""));
  ASSERT_TRUE(Try("sa", "Neu1"));
  EXPECT_FALSE(ShouldOfferSuperUserPassword(*gOperator));
}

INSTANTIATE_ON_BOTH_DATABASES(LogInTest);

}  // namespace
