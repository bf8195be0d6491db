/*
 * Tests TOperatorSet, the cached list of operators that must stay in step with the operator table.
 * Adding, updating and deleting must reach both the table and the cache. A failed or refused
 * change must leave both as they were. The super user and the logged-in operator are guarded
 * against changes. Rows compares the cache with a freshly loaded set, and Checks loads an operator
 * by login id to test a password against what is stored.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/PasswordHash.h"
#include "core/db/RecordSet.h"
#include "core/operators/Operator.h"
#include "core/operators/OperatorSet.h"

namespace {

class OperatorSetTest : public DatabaseTest {
 protected:
  // Login id, name, stored password and rights of every cached row, sorted.
  static QString Rows(TOperatorSet& set) {
    QStringList rows;
    TDataSet* data = set.DataSet();
    for (data->First(); !data->Eof(); data->Next())
      rows << set.UserIdField()->AsString() + "|" + set.NameField()->AsString() + "|" +
                  set.PasswdField()->AsString() + "|" + set.RightsField()->AsString();
    // Sorted so that a cache whose row order differs from a fresh load still compares equal.
    rows.sort();
    return rows.join("\n");
  }
  bool Checks(const QString& loginId, const QString& password) {
    TOperator op;
    op.LoadByLoginId(loginId);
    return op.CheckPassword(password);
  }
};

TEST_P(OperatorSetTest, ListsEveryOperatorButTheSuperUser) {
  // The uppercase "SA" row is listed while the lowercase super user already in the test database
  // is not, so the exclusion matches the login id exactly; the labels pin the column order.
  Db().Execute("insert into operator(LoginId, Name) values ('SA', '大写')");
  TOperatorSet set;
  QStringList labels;
  for (int i = 0; i < set.DataSet()->FieldCount(); ++i)
    labels << set.DataSet()->Field(i)->DisplayLabel();
  EXPECT_EQ(labels.join(","), "登陆名,密码,姓名,联系方式,备注,权限");
  EXPECT_EQ(set.JoinValues(set.UserIdField(), ","), "SA");
}

TEST_P(OperatorSetTest, ChangesReachTableAndCacheAlike) {
  TOperatorSet set;
  set.AddOperator("clerk", "pw1", "张三", "138", "早班", ",100,");
  set.AddOperator("cashier", "", "李四", "", "", "");
  EXPECT_TRUE(Checks("clerk", "pw1"));
  EXPECT_TRUE(Checks("cashier", ""));
  // Moves the cursor to clerk so the password field read next is clerk's stored digest.
  set.DataSet()->Locate("LoginId", {"clerk"});
  const QString stored = set.PasswdField()->AsString();
  EXPECT_TRUE(TPasswordHash::IsHash(stored));

  // Without a new password the stored one stays as it is.
  EXPECT_TRUE(set.UpdateOperator("clerk", std::nullopt, "张三丰", "139", "晚班", ",100,,10004,"));
  EXPECT_TRUE(Checks("clerk", "pw1"));
  EXPECT_TRUE(set.UpdateOperator("cashier", "pw2", "李四", "", "", ",10000,"));
  EXPECT_TRUE(Checks("cashier", "pw2"));

  TOperatorSet reread;
  EXPECT_EQ(Rows(set), Rows(reread));
  // The updated row keeps the very digest read before, together with the new name and rights.
  EXPECT_TRUE(Rows(set).contains("clerk|张三丰|" + stored + "|,100,,10004,"));

  // After the delete the cache and a fresh load must still match.
  EXPECT_TRUE(set.DeleteOperator("clerk"));
  EXPECT_EQ(set.JoinValues(set.UserIdField(), ","), "cashier");
  TOperatorSet afterDelete;
  EXPECT_EQ(Rows(set), Rows(afterDelete));
}

TEST_P(OperatorSetTest, FailedStatementLeavesTheCacheAlone) {
  TOperatorSet set;
  set.AddOperator("clerk", "pw1", "张三", "", "", "");
  // A duplicate login id fails in the database as EDatabaseError, while adding "sa" is refused as
  // EError. Either way the cache still holds only clerk with its first name and password, and the
  // table holds clerk plus the super user, a count of 2.
  EXPECT_THROW(set.AddOperator("clerk", "pw2", "重复", "", "", ""), EDatabaseError);
  EXPECT_THROW(set.AddOperator("sa", "pw2", "超级", "", "", ""), EError);
  EXPECT_EQ(set.JoinValues(set.UserIdField(), ","), "clerk");
  EXPECT_EQ(set.NameField()->AsString(), "张三");
  EXPECT_TRUE(Checks("clerk", "pw1"));
  EXPECT_EQ(Scalar("select count(*) from operator").toInt(), 2);
}

TEST_P(OperatorSetTest, ATypedPasswordIsNeverTakenForAStoredDigest) {
  TOperatorSet set;
  set.AddOperator("clerk", "pw1", "张三", "", "", "");
  // A new password that happens to look like a digest is a password like any other.
  const QString digestLike = TPasswordHash::ForStorage("other");
  EXPECT_TRUE(set.UpdateOperator("clerk", digestLike, "张三", "", "", ""));
  EXPECT_TRUE(Checks("clerk", digestLike));
  EXPECT_FALSE(Checks("clerk", "other"));
  // The column holds a digest of the typed string, not the string itself.
  EXPECT_NE(Scalar("select Password from operator where LoginId='clerk'").toString(), digestLike);
  // An existing operator gone meanwhile: nothing written, and the caller hears of it.
  Db().Execute("delete from operator where LoginId='clerk'");
  EXPECT_FALSE(set.UpdateOperator("clerk", std::nullopt, "张三", "", "", ""));
  EXPECT_FALSE(set.DeleteOperator("clerk"));
}

TEST_P(OperatorSetTest, SuperUserAndTheLoggedInOperatorAreProtected) {
  TOperatorSet set;
  set.AddOperator("boss", "pw", "店长", "", "", ",10000,,100001,");
  set.AddOperator("clerk", "pw", "张三", "", "", "");
  TOperator* previous = gOperator;
  TOperator boss;
  boss.LoadByLoginId("boss");
  // Makes boss the logged-in operator, so the checks that guard the current operator apply to
  // boss.
  gOperator = &boss;
  // Snapshot of the operator count, boss's rights and sa's stored password, the three things a
  // refused change could alter.
  const auto table = [this] {
    return Scalar("select count(*) from operator").toString() + "|" +
           Scalar("select Rights from operator where LoginId='boss'").toString() + "|" +
           Scalar("select Password from operator where LoginId='sa'").toString();
  };
  const QString before = table();
  const struct {
    const char* what;
    std::function<void()> change;
    const char* message;
  } refused[] = {
      {"add sa", [&] { set.AddOperator("sa", "x", "", "", "", ""); }, "超级用户"},
      {"change sa", [&] { set.UpdateOperator("sa", QString("x"), "", "", "", ",100001,"); },
       "超级用户"},
      {"delete sa", [&] { set.DeleteOperator("sa"); }, "超级用户"},
      {"delete oneself", [&] { set.DeleteOperator("boss"); }, "不能删除当前登陆的操作员"},
      {"drop own right",
       [&] { set.UpdateOperator("boss", std::nullopt, "店长", "", "", ",10000,"); },
       "不能取消自己的\"操作员及权限管理\"权限"},
  };
  // Each refused change must throw EError carrying its message, must not reach the database as
  // EDatabaseError, and must leave the snapshot unchanged.
  for (const auto& c : refused) {
    try {
      c.change();
      ADD_FAILURE() << c.what << " was allowed";
    } catch (const EDatabaseError& error) {
      ADD_FAILURE() << c.what << " reached the database: " << error.what();
    } catch (const EError& error) {
      EXPECT_TRUE(error.Message().contains(QString::fromUtf8(c.message))) << c.what;
    }
    EXPECT_EQ(table(), before) << c.what;
  }
  // The same changes on another operator go through, and the logged-in one may change the rest.
  EXPECT_TRUE(set.UpdateOperator("clerk", std::nullopt, "张三", "", "", ""));
  // Boss may change its own password and rights as long as 100001 stays; that is the right the
  // refused case tried to drop.
  EXPECT_TRUE(set.UpdateOperator("boss", QString("new"), "店长", "", "", ",100001,"));
  EXPECT_TRUE(set.DeleteOperator("clerk"));
  EXPECT_EQ(set.JoinValues(set.UserIdField(), ","), "boss");
  // Restores the global operator that the test replaced with boss.
  gOperator = previous;
}

INSTANTIATE_ON_BOTH_DATABASES(OperatorSetTest);

}  // namespace
