/*
 * Tests TOperator in four areas. Rights are read from a comma-delimited string, and the lowercase
 * super user holds every right. CheckRight reports a missing right through a message box.
 * LoadByLoginId loads a single row by exact login id. Passwords are stored as digests, and
 * plain-text rows from older databases are upgraded on a correct check. ChangePasswordTest
 * installs a scripted password dialog through InstallPasswordDialog so that ChangePassword can be
 * driven step by step, and puts the previous factory back in TearDown.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/PasswordHash.h"
#include "core/db/RecordSet.h"
#include "core/operators/Operator.h"
#include "core/operators/PasswordDialog.h"

namespace {

TEST(OperatorRightsTest, RightsAreWholeNumbersBetweenCommas) {
  const struct {
    const char* loginId;
    const char* rights;
    int right;
    bool held;
  } cases[] = {
      {"clerk", ",10000,", 10000, true},
      {"clerk", ",10000,", 100, false},
      {"clerk", ",10000,", 1000, false},
      {"clerk", ",10000,", 0, false},
      {"clerk", ",100,,10004,", 10004, true},
      {"clerk", ",100,,10004,", 1000, false},
      {"clerk", "", 100, false},
      {"sa", "", kRightManageOperators, true},
      {"sa", "", kRightClearData, true},
      {"SA", "", kRightManageOperators, false},
      {"sa ", "", kRightClearData, false},
  };
  for (const auto& c : cases) {
    TOperator op;
    op.LoginId = c.loginId;
    op.Rights = c.rights;
    EXPECT_EQ(op.HasRight(c.right), c.held) << c.loginId << " " << c.rights << " " << c.right;
  }
}

TEST(OperatorRightsTest, MissingRightIsShownThenAbortsOrAnswersFalse) {
  TMessageScript messages;
  TOperator op;
  op.LoginId = "clerk";
  op.Rights = ",10000,";
  // A held right passes without any message box.
  EXPECT_TRUE(op.CheckRight(kRightCompanyInfo));
  EXPECT_TRUE(messages->Boxes.isEmpty());

  // A missing right shows one box whose text ends with the right's number in parentheses, 100
  // here. With false the call answers false; with true it throws EAbort after the box, and the
  // number 100001 shows that is the code for kRightManageOperators.
  EXPECT_FALSE(op.CheckRight(kRightClearData, false));
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->LastText(), "\r\n对不起,您没有该功能的操作权限,请与管理员联系(100).\t");

  EXPECT_THROW(op.CheckRight(kRightManageOperators, true), EAbort);
  ASSERT_EQ(messages->Boxes.size(), 2);
  EXPECT_EQ(messages->LastText(), "\r\n对不起,您没有该功能的操作权限,请与管理员联系(100001).\t");
}

class OperatorTest : public DatabaseTest {
 protected:
  void AddRow(const QString& loginId, const QString& password, const QString& rights = {}) {
    Db().Execute(
        "insert into operator(LoginId,[Password],Name,Rights) values "
        "(:LoginId,:Password,:Name,:Rights)",
        {MakeParam("LoginId", loginId), MakeParam("Password", password),
         MakeParam("Name", "名" + loginId), MakeParam("Rights", rights)});
  }
  QString StoredPassword(const QString& loginId) {
    return Scalar("select [Password] from operator where LoginId=:LoginId",
                  {MakeParam("LoginId", loginId)})
        .toString();
  }
  TOperator Loaded(const QString& loginId) {
    TOperator op;
    op.LoadByLoginId(loginId);
    return op;
  }
};

TEST_P(OperatorTest, LoadsOnlyAnExactSingleRow) {
  // An uppercase "SA" row loads as its own operator without the super user's rights, while "sa"
  // keeps them.
  AddRow("SA", "", ",100,");
  TOperator op = Loaded("SA");
  EXPECT_EQ(op.LoginId, "SA");
  EXPECT_EQ(op.Name, "名SA");
  EXPECT_EQ(op.Rights, ",100,");
  EXPECT_FALSE(op.HasRight(kRightManageOperators));

  EXPECT_TRUE(Loaded("sa").HasRight(kRightManageOperators));

  // An unknown id clears the login id and rights, and not even an empty password checks.
  op.LoadByLoginId("nobody");
  EXPECT_EQ(op.LoginId, "");
  EXPECT_EQ(op.Rights, "");
  EXPECT_FALSE(op.CheckPassword(""));

  // A table without its key may hold one login id twice: that id is not found.
  Db().Execute("create table operator_copy as select * from operator");
  Db().Execute("drop table operator");
  Db().Execute("alter table operator_copy rename to operator");
  AddRow("sa", "", "");
  // With two rows for "sa" nothing loads, while "SA", still unique, loads.
  EXPECT_EQ(Loaded("sa").LoginId, "");
  EXPECT_EQ(Loaded("SA").LoginId, "SA");
}

TEST_P(OperatorTest, PasswordsAreStoredAsDigests) {
  AddRow("clerk", "");
  TOperator op = Loaded("clerk");
  // SetPassword writes a digest to the table and puts the same digest in op.Password.
  op.SetPassword("Secret1");
  const QString stored = StoredPassword("clerk");
  EXPECT_NE(stored, "Secret1");
  EXPECT_TRUE(TPasswordHash::IsHash(stored));
  EXPECT_EQ(op.Password, stored);

  op = Loaded("clerk");
  EXPECT_TRUE(op.CheckPassword("Secret1"));
  EXPECT_FALSE(op.CheckPassword("secret1"));
  EXPECT_FALSE(op.CheckPassword(""));
  // The row is already a digest, so there is nothing to upgrade and it stays unchanged.
  EXPECT_FALSE(op.UpgradeStoredPassword("Secret1"));
  EXPECT_EQ(StoredPassword("clerk"), stored);
}

TEST_P(OperatorTest, PlainTextFromAnOlderDatabaseChecksAndIsUpgraded) {
  // A plain-text row checks by exact, case-sensitive comparison. An upgrade attempt with the wrong
  // password returns false and keeps the plain text; only the right password replaces it with a
  // digest that still checks.
  AddRow("clerk", "Abc");
  TOperator op = Loaded("clerk");
  EXPECT_TRUE(op.CheckPassword("Abc"));
  EXPECT_FALSE(op.CheckPassword("abc"));
  EXPECT_FALSE(op.UpgradeStoredPassword("abc"));
  EXPECT_EQ(StoredPassword("clerk"), "Abc");

  EXPECT_TRUE(op.UpgradeStoredPassword("Abc"));
  EXPECT_TRUE(TPasswordHash::IsHash(StoredPassword("clerk")));
  EXPECT_TRUE(Loaded("clerk").CheckPassword("Abc"));
  EXPECT_FALSE(Loaded("clerk").CheckPassword("abc"));
}

TEST_P(OperatorTest, EmptyPasswordMatchesOnlyAnEmptyOne) {
  // The test database's "sa" has an empty password.
  TOperator sa = Loaded("sa");
  EXPECT_TRUE(sa.CheckPassword(""));
  EXPECT_FALSE(sa.CheckPassword(" "));
  EXPECT_FALSE(sa.UpgradeStoredPassword(""));
  sa.SetPassword("pw");
  // Clearing the password stores an empty string, not a digest of "", so the row reads "" again
  // and only "" checks.
  sa.SetPassword("");
  EXPECT_EQ(StoredPassword("sa"), "");
  EXPECT_TRUE(Loaded("sa").CheckPassword(""));
  EXPECT_FALSE(Loaded("sa").CheckPassword("pw"));
}

// Plays the password dialog: each show records its entries and runs the next step; with no step
// left the dialog is cancelled.
struct TPasswordScript {
  using TStep = std::function<bool(RPasswordChange&)>;
  // Run in order, one per show; each fills in the entries and returns whether the dialog was
  // accepted.
  QList<TStep> Steps;
  // The entries as they stood when each show began.
  QList<RPasswordChange> Shown;
  // Login ids passed to the dialog factory, one per dialog created.
  QStringList CreatedFor;
};

class TScriptedPasswordDialog : public IPasswordDialog {
 public:
  explicit TScriptedPasswordDialog(TPasswordScript& script) : script_(script) {}
  bool Execute(RPasswordChange& entries) override {
    // Recorded before the step fills the entries in, so Shown[n] holds what show n opened with;
    // when the steps are used up, Execute returns false, which is the cancel.
    script_.Shown << entries;
    return !script_.Steps.isEmpty() && script_.Steps.takeFirst()(entries);
  }

 private:
  TPasswordScript& script_;
};

class ChangePasswordTest : public OperatorTest {
 protected:
  void SetUp() override {
    OperatorTest::SetUp();
    // Installed before the skip check, so TearDown restores a factory that was actually saved even
    // when the test is skipped.
    previous_ = InstallPasswordDialog([this](const QString& userId) {
      script_.CreatedFor << userId;
      return std::make_unique<TScriptedPasswordDialog>(script_);
    });
    if (IsSkipped()) return;
    AddRow("clerk", "");
    clerk_.LoadByLoginId("clerk");
    // Clerk starts with the password "old", so each test can type a right or wrong current one.
    clerk_.SetPassword("old");
  }
  void TearDown() override {
    InstallPasswordDialog(previous_);
    OperatorTest::TearDown();
  }
  static TPasswordScript::TStep Type(const QString& current, const QString& next) {
    // A step that types the given current and new passwords and accepts.
    return [=](RPasswordChange& entries) {
      entries.PrePasswd = current;
      entries.NewPasswd = next;
      return true;
    };
  }

  TPasswordScript script_;
  TPasswordDialogFactory previous_;
  TOperator clerk_;
};

TEST_P(ChangePasswordTest, WrongCurrentPasswordIsRefusedAndStoresNothing) {
  TMessageScript messages;
  const QString before = StoredPassword("clerk");
  // The wrong current password differs only in case. The change is refused with a message and the
  // dialog is shown again holding what was typed. The second show has no step, so it cancels and
  // nothing is stored.
  script_.Steps << Type("Old", "new");
  clerk_.ChangePassword();

  EXPECT_EQ(messages->Texts(), QStringList{"\r\n当前密码验证失败,请确认并重新输入.\t"});
  ASSERT_EQ(script_.Shown.size(), 2);
  EXPECT_EQ(script_.Shown[1].PrePasswd, "Old");
  EXPECT_EQ(script_.Shown[1].NewPasswd, "new");
  EXPECT_EQ(StoredPassword("clerk"), before);
}

TEST_P(ChangePasswordTest, RightCurrentPasswordStoresTheNewOne) {
  TMessageScript messages;
  script_.Steps << Type("old", "new");
  clerk_.ChangePassword();

  EXPECT_EQ(script_.CreatedFor, QStringList{"clerk"});
  // One show is enough: the right current password stores the new one, both in memory and in the
  // table.
  EXPECT_EQ(script_.Shown.size(), 1);
  EXPECT_EQ(messages->Texts(), QStringList{"\r\n密码更改成功! 下次登陆时请使用新密码.\t"});
  EXPECT_TRUE(clerk_.CheckPassword("new"));
  EXPECT_TRUE(Loaded("clerk").CheckPassword("new"));
  EXPECT_FALSE(Loaded("clerk").CheckPassword("old"));
}

TEST_P(ChangePasswordTest, OperatorRemovedMeanwhileIsReportedNotConfirmed) {
  TMessageScript messages;
  // With the row deleted the update finds nothing. The test expects one message naming clerk with
  // no success text, the dialog shown again and cancelled, and the in-memory password still "old".
  Db().Execute("delete from operator where LoginId='clerk'");
  script_.Steps << Type("old", "new");
  clerk_.ChangePassword();

  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().contains("clerk"));
  EXPECT_FALSE(messages->LastText().contains("成功"));
  EXPECT_EQ(script_.Shown.size(), 2);
  EXPECT_TRUE(clerk_.CheckPassword("old"));
}

INSTANTIATE_ON_BOTH_DATABASES(OperatorTest);
INSTANTIATE_ON_BOTH_DATABASES(ChangePasswordTest);

}  // namespace
