/*
 * Checks TBatchUpdate on an in-memory data set of ten rows, with no database. It covers which
 * fields are offered for a batch change and how typed text becomes a field value. A value the
 * field cannot take raises before any row or callback is touched. The chosen rows are changed in
 * the order given, and the boolean argument decides whether the cursor goes back to where it was.
 * An exception from the per-row callback stops the walk, keeps the rows already changed, and still
 * restores the cursor and the controls.
 */
#include <gtest/gtest.h>

#include "core/base/Errors.h"
#include "core/base/Money.h"
#include "core/base/Variants.h"
#include "core/db/DataSet.h"
#include "core/grid/BatchUpdate.h"

namespace {

// Ten members with a number, an amount, a flag, a date and a short text.
class BatchUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "Grade", "等级", true, 4);
    set.AddField(TFieldType::Integer, "Point", "积分");
    set.AddField(TFieldType::Float, "Rate", "折扣率");
    set.AddField(TFieldType::Currency, "Balance", "余额");
    set.AddField(TFieldType::Boolean, "Valid", "有效");
    set.AddField(TFieldType::DateTime, "Expire", "有效期");
    set.AddCalculatedField(TFieldType::WideString, "Title", "称呼");
    QList<TDataSet::TRow> rows;
    // Row i has Point i*10, so the points read 10 to 100 before any change.
    for (int i = 1; i <= 10; ++i) rows.append({i, "普通", i * 10, 1.0, 5.0, true, QVariant(), ""});
    set.OpenWithRows(rows);
  }
  QList<int> Points() {
    QList<int> points;
    // Column 2 is Point.
    for (int row = 0; row < set.RecordCount(); ++row) points << set.ValueAt(row, 2).toInt();
    return points;
  }

  TDataSet set;
};

TEST_F(BatchUpdateTest, OffersVisibleFieldsTheOperatorMayChange) {
  set.FieldByName("Rate")->SetReadOnly(true);
  QStringList offered;
  for (int i = 0; i < set.FieldCount(); ++i)
    if (TBatchUpdate::Offers(*set.Field(i))) offered << set.Field(i)->FieldName();
  // The Id field added with false, the read-only Rate and the calculated Title are not offered.
  EXPECT_EQ(offered, QStringList({"Grade", "Point", "Balance", "Valid", "Expire"}));
}

TEST_F(BatchUpdateTest, TypedTextBecomesTheFieldsValue) {
  struct Case {
    const char* field;
    QString text;
    QVariant value;
  };
  // Integers are trimmed and read as 64-bit, so 9000000000 fits. Empty text clears a number to
  // null but gives a text field the empty string. 12.5 becomes 1250 cents, 否 and True read as
  // booleans, and a date without leading zeros gives midnight of that day.
  const Case cases[] = {
      {"Point", " -12 ", qint64(-12)},
      {"Point", "9000000000", qint64(9000000000)},
      {"Point", "", QVariant()},
      {"Rate", "0.85", 0.85},
      {"Balance", "12.5", QVariant::fromValue(TMoney::FromCents(1250))},
      {"Valid", "否", false},
      {"Valid", "True", true},
      {"Expire", "2027-3-1", QVariant(QDateTime(QDate(2027, 3, 1), QTime(0, 0)))},
      {"Grade", "", QString("")},
      {"Grade", "金卡会员", QString("金卡会员")},
  };
  for (const Case& c : cases) {
    const QVariant value = TBatchUpdate::ValueFor(*set.FieldByName(c.field), c.text);
    EXPECT_EQ(value, c.value) << c.field << " " << c.text.toStdString();
  }
}

TEST_F(BatchUpdateTest, AValueTheFieldCannotTakeChangesNoRow) {
  struct Case {
    const char* field;
    const char* text;
    const char* message;
  };
  // Each message quotes the text, names the field by its label and gives the reason. "1.5" is no
  // integer, a comma is no decimal point, a currency sign is no amount, and the flag takes only 是
  // or 否. A day past the month's end is refused, and six characters exceed Grade's 4.
  const Case cases[] = {
      {"Point", "12x", "\"12x\" 不能作为\"积分\"的值: 不是有效的整数, 没有修改任何记录."},
      {"Point", "1.5", "\"1.5\" 不能作为\"积分\"的值: 不是有效的整数, 没有修改任何记录."},
      {"Rate", "1,5", "\"1,5\" 不能作为\"折扣率\"的值: 不是有效的数字, 没有修改任何记录."},
      {"Balance", "¥5", "\"¥5\" 不能作为\"余额\"的值: 不是有效的金额, 没有修改任何记录."},
      {"Valid", "也许", "\"也许\" 不能作为\"有效\"的值: 只能是\"是\"或\"否\", 没有修改任何记录."},
      {"Expire", "2027-02-30",
       "\"2027-02-30\" 不能作为\"有效期\"的值: 不是有效的日期, 没有修改任何记录."},
      {"Grade", "至尊金卡会员",
       "\"至尊金卡会员\" 不能作为\"等级\"的值: 超过了 4 个字符, 没有修改任何记录."},
  };
  for (const Case& c : cases) {
    int calls = 0;
    try {
      // The value is checked before the walk starts, so a refused text must not reach any row.
      TBatchUpdate::Run(set, c.field, c.text, {0, 1, 2}, false, [&] { ++calls; });
      ADD_FAILURE() << c.text << " was taken";
    } catch (const EError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
    EXPECT_EQ(calls, 0);
    // No edit is left open on the data set.
    EXPECT_EQ(set.State(), TDataSetState::Browse);
  }
  // All ten points are still 10 to 100.
  EXPECT_EQ(Points(), QList<int>({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(BatchUpdateTest, ChangesTheChosenRowsInTheGivenOrder) {
  set.SetRecNo(5);
  QList<int> visited;
  // Row indexes start at 0, and RecNo starts at 1, so rows 8, 1 and 3 are visited as 9, 2 and 4,
  // in that order.
  TBatchUpdate::Run(set, "Point", "7", {8, 1, 3}, false, [&] { visited << set.RecNo(); });
  EXPECT_EQ(visited, QList<int>({9, 2, 4}));
  EXPECT_EQ(Points(), QList<int>({10, 7, 30, 7, 50, 60, 70, 80, 7, 100}));
  EXPECT_EQ(set.RecNo(), 4);  // left on the last changed row

  set.SetRecNo(5);
  // With true, the cursor returns to record 5, and index 99 beyond the ten rows is skipped without
  // an error.
  TBatchUpdate::Run(set, "Point", "", {0, 99}, true, {});  // a row beyond the end is passed
  EXPECT_EQ(set.RecNo(), 5);                               // kept
  // The empty text cleared row 0's Point to null.
  EXPECT_TRUE(VarIsNull(set.ValueAt(0, 2)));
}

TEST_F(BatchUpdateTest, AnErrorAfterARowStopsTheWalkWhereItIs) {
  set.SetRecNo(6);
  int calls = 0;
  EXPECT_THROW(TBatchUpdate::Run(set, "Point", "1", {0, 1, 2}, true,
                                 [&] {
                                   // The callback fails on the second row, after rows 0 and 1
                                   // already hold the new value.
                                   if (++calls == 2) throw EError("保存失败");
                                 }),
               EError);
  // Rows 0 and 1 hold 1, and row 2 keeps 30 because the walk stopped before it.
  EXPECT_EQ(Points().mid(0, 4), QList<int>({1, 1, 30, 40}));
  EXPECT_EQ(set.RecNo(), 6);
  // The cursor and the data set's controls are restored even though the walk ended with an
  // exception.
  EXPECT_FALSE(set.ControlsDisabled());
}

}  // namespace
