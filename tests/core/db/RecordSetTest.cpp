/*
 * Runs TRecordSet against a seeded database on each backend. It covers how OpenSql fills either
 * the fields declared with AddField or, when none are declared, the columns of each result, and
 * how it reports failures. The fixture adds operators a, b and c to the installed rows, so queries
 * that leave out the sa operator see exactly three. Refresh and ClearRows act on the last query
 * opened, and Db().Scalar is checked alongside as the read of a single value.
 */
#include <gtest/gtest.h>

#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/RecordSet.h"

namespace {

class RecordSetTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    // Stops when the base setup skipped the test, so the inserts are never attempted on a skipped
    // run.
    if (IsSkipped()) return;
    for (const char* login : {"a", "b", "c"})
      Db().Execute("insert into [operator] (LoginId, Name) values (:LoginId, :Name)",
                   {MakeParam("LoginId", login), MakeParam("Name", QString("操作员") + login)});
  }
};

// Declares two of the operator columns, as the operator list does.
class OperatorNames : public TRecordSet {
 public:
  OperatorNames() {
    AddField(TFieldType::WideString, "LoginId", "登陆名", true, 30);
    AddField(TFieldType::WideString, "Name", "姓名", true, 30);
  }
};

TEST_P(RecordSetTest, OpensIntoDeclaredFieldsOnly) {
  OperatorNames names;
  // OpenSql returns the number of rows read. Select * yields more columns than the two declared,
  // yet the set keeps only LoginId and Name, and the first row in LoginId order is a.
  EXPECT_EQ(names.OpenSql("select * from [operator] where LoginId<>'sa' order by LoginId"), 3);
  EXPECT_EQ(names.DataSet()->FieldCount(), 2);
  EXPECT_EQ(names.FieldByName("Name")->AsString(), "操作员a");
  EXPECT_EQ(names.FieldByName("Name")->DisplayLabel(), "姓名");
  EXPECT_EQ(names.JoinValues(names.FieldByName("LoginId"), "\r\n"), "a\r\nb\r\nc");
  // A query that matches no row returns 0 but still leaves the set open, so JoinValues over it
  // gives an empty string rather than failing.
  EXPECT_EQ(names.OpenSql("select * from [operator] where LoginId=:Id", {MakeParam("Id", "none")}),
            0);
  EXPECT_TRUE(names.DataSet()->Active());
  EXPECT_EQ(names.JoinValues(names.FieldByName("LoginId"), ","), "");
}

TEST_P(RecordSetTest, FailingQueryReachesTheCallerOnceInWords) {
  TMessageScript messages;
  OperatorNames names;
  const QString sql = "select * from nosuchtable";
  // No box of its own: the command that asked shows the one message, without the statement.
  try {
    names.OpenSql(sql);
    FAIL() << "no error";
  } catch (const EDatabaseError& error) {
    // The message starts with a fixed plain-language prefix and leaves out the SQL text, so the
    // caller can show it as it is.
    EXPECT_TRUE(error.Message().startsWith("数据库缺少表")) << error.Message().toStdString();
    EXPECT_FALSE(error.Message().contains(sql));
  }
  EXPECT_TRUE(messages->Boxes.isEmpty());
  // A failed open leaves the set closed rather than holding the previous result.
  EXPECT_FALSE(names.DataSet()->Active());

  // A declared field that the result lacks fails the same way.
  try {
    // Only LoginId is selected, so the declared Name field has no column to take, and the error
    // names it.
    names.OpenSql("select LoginId from [operator]");
    FAIL() << "no error";
  } catch (const EError& error) {
    EXPECT_TRUE(error.Message().contains("Name"));
  }
  // Binding a parameter that the statement does not use raises EParameterError.
  EXPECT_THROW(names.OpenSql("select * from [operator]", {MakeParam("Id", 1)}), EParameterError);

  // An error met while the rows are read (not when the statement starts) fails the same way.
  TRecordSet overflow;
  // -9223372036854775807-1 is the smallest 64-bit integer, and its absolute value
  // 9223372036854775808 does not fit in 64 bits.
  EXPECT_THROW(overflow.OpenSql("select abs(-9223372036854775807-1) from [operator]"), EError);
  EXPECT_FALSE(overflow.DataSet()->Active());
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST_P(RecordSetTest, ReadsValuesOfEveryKindAndBindsNullTextAsNull) {
  // QString() is a null string, so Name is stored as SQL NULL, not as empty text.
  Db().Execute("insert into gifts (Id, Name, [Point], Stock) values (1, :Name, 30, 2.5)",
               {MakeParam("Name", QString())});
  TRecordSet gifts;
  gifts.AddField(TFieldType::Integer, "Id");
  gifts.AddField(TFieldType::WideString, "Name");
  gifts.AddField(TFieldType::Float, "Stock");
  gifts.AddField(TFieldType::WideString, "Notex");
  // The same parameter appears twice. Coalesce turns the null Name into the bound text, so the row
  // matches and exactly one is read.
  ASSERT_EQ(gifts.OpenSql("select * from gifts where coalesce(Name, :None)=:None",
                          {MakeParam("None", "空")}),
            1);
  EXPECT_EQ(gifts.FieldByName("Id")->AsInteger(), 1);
  EXPECT_TRUE(gifts.FieldByName("Name")->IsNull());
  EXPECT_DOUBLE_EQ(gifts.FieldByName("Stock")->AsFloat(), 2.5);
  // Notex is declared but not inserted, so it reads as null too.
  EXPECT_TRUE(gifts.FieldByName("Notex")->IsNull());
  // A comparison with NULL is never true in SQL, so reading 0 rows confirms that null text binds
  // as NULL.
  EXPECT_EQ(gifts.OpenSql("select * from gifts where Name=:Name", {MakeParam("Name", QString())}),
            0);
  // Point is not declared on the set, so it is read through Scalar instead.
  EXPECT_EQ(VarToInt64(Scalar("select [Point] from gifts")), 30);
}

TEST_P(RecordSetTest, RefreshReadsAgainWithTheSameParameters) {
  OperatorNames names;
  names.OpenSql("select * from [operator] where LoginId<>:Sa", {MakeParam("Sa", "sa")});
  Db().Execute("insert into [operator] (LoginId, Name) values ('d', 'D')");
  // Refresh reruns the last statement with the Sa binding kept, so the row d inserted after
  // opening is counted: three plus one.
  names.Refresh();
  EXPECT_EQ(names.DataSet()->RecordCount(), 4);
}

TEST_P(RecordSetTest, ClearRowsEmptiesTheCacheNotTheTable) {
  TRecordSet all;
  all.OpenSql("select * from [operator]");
  // ClearRows drops only the rows held in memory. The count below is sa plus a, b and c, still
  // four.
  all.ClearRows();
  EXPECT_EQ(all.DataSet()->RecordCount(), 0);
  EXPECT_EQ(Scalar("select count(*) from [operator]").toInt(), 4);
}

TEST_P(RecordSetTest, SetWithoutDeclaredFieldsTakesEachResultsOwnColumns) {
  TRecordSet lookUp;
  // With nothing declared, the set takes the single unnamed column of this result.
  lookUp.OpenSql("select max(Id) from members");
  EXPECT_EQ(lookUp.DataSet()->FieldCount(), 1);
  EXPECT_EQ(lookUp.DataSet()->Field(0)->AsInteger(), 0);  // NULL maximum of an empty table
  // Reopening replaces the earlier column list with this result's two columns, and FieldByName
  // matches name whatever its case.
  lookUp.OpenSql("select LoginId, Name from [operator] where LoginId='a'");
  EXPECT_EQ(lookUp.DataSet()->FieldCount(), 2);
  EXPECT_EQ(lookUp.FieldByName("name")->AsString(), "操作员a");
}

TEST_P(RecordSetTest, ScalarReadsTheFirstValueOrNull) {
  EXPECT_EQ(VarToStr(Db().Scalar("select Name from [operator] where LoginId=:Id",
                                 {MakeParam("Id", "a")})),
            "操作员a");
  // No row and a null maximum both come back as a null variant.
  EXPECT_TRUE(Db().Scalar("select Name from [operator] where LoginId='nobody'").isNull());
  EXPECT_TRUE(VarIsNull(Db().Scalar("select max(Id) from members")));
  // For a missing table, Scalar raises the same database error type as OpenSql.
  EXPECT_THROW(Db().Scalar("select nothing from nowhere"), EDatabaseError);
}

TEST_P(RecordSetTest, IntegerSumsBeyondTheIntRangeAreKeptWhole) {
  for (int id : {1, 2})
    Db().Execute("insert into presents (Id, CardId, [Point]) values (:Id, 7, 2000000000)",
                 {MakeParam("Id", id)});
  TRecordSet sum;
  // 2 × 2000000000 = 4000000000, which exceeds the int maximum 2147483647, so the sum has to be
  // read as a 64-bit value.
  sum.OpenSql("select sum([Point]) as Total from presents where CardId=7");
  TField* total = sum.FieldByName("Total");
  EXPECT_EQ(total->AsLargeInt(), 4000000000LL);
  EXPECT_EQ(total->AsString(), "4000000000");
  // Read as an int the sum holds at the top of the range instead of turning negative.
  EXPECT_EQ(total->AsInteger(), 2147483647);

  TRecordSet declared;
  // Declaring Total as Integer does not narrow it: the 64-bit sum still reads back whole.
  declared.AddField(TFieldType::Integer, "Total");
  declared.OpenSql("select sum([Point]) as Total from presents");
  EXPECT_EQ(declared.FieldByName("Total")->AsLargeInt(), 4000000000LL);
}

INSTANTIATE_ON_BOTH_DATABASES(RecordSetTest);

}  // namespace
