/*
 * Tests TSortRows, the list of fields a sort can use. LoadFields takes the sortable fields of a
 * data set. SetSortString parses sort text and moves the named fields to the top in priority
 * order. Cycle steps one row through ascending, descending and unsorted, and Move reorders rows.
 * SortString and SortLabels are rebuilt from the rows' order and directions, and Label gives one
 * row's direction caption.
 */
#include <gtest/gtest.h>

#include "core/db/DataSet.h"
#include "core/grid/SortRows.h"

namespace {

// Members with a hidden key, a memo, a blob and a calculated field.
class SortRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    set.AddField(TFieldType::Integer, "Id", "编号", false);
    set.AddField(TFieldType::WideString, "CardNo", "卡号");
    set.AddField(TFieldType::WideString, "Name", "会员姓名");
    set.AddField(TFieldType::Memo, "Notes", "备注");
    set.AddField(TFieldType::Blob, "Photo", "照片");
    set.AddField(TFieldType::Currency, "Balance", "余额");
    set.AddCalculatedField(TFieldType::WideString, "Title", "称呼");
    rows.LoadFields(set, true);
  }
  QStringList Names() const {
    QStringList names;
    for (int i = 0; i < rows.Count(); ++i) names << rows.Row(i).FieldName;
    return names;
  }

  TDataSet set;
  TSortRows rows;
};

TEST_F(SortRowsTest, LoadsDataFieldsThatCanBeSorted) {
  // Memo, blob and calculated fields are never offered. Loading with false also drops Id, the
  // field added with false, leaving three fields that start at CardNo.
  EXPECT_EQ(Names(), QStringList({"Id", "CardNo", "Name", "Balance"}));
  EXPECT_EQ(rows.Row(2).Caption, "会员姓名");
  EXPECT_EQ(rows.SortString(), "");
  TSortRows shown;
  shown.LoadFields(set, false);
  EXPECT_EQ(shown.Count(), 3);
  EXPECT_EQ(shown.Row(0).FieldName, "CardNo");
}

// The card type's key hides behind its shown name: the caption is offered once, for the name.
TEST_F(SortRowsTest, AHiddenFieldOfAShownFieldsCaptionIsNotOfferedTwice) {
  TDataSet cards;
  cards.AddField(TFieldType::Integer, "TypeId", "会卡类型", false);
  cards.AddField(TFieldType::WideString, "TypeName", "会卡类型");
  cards.AddField(TFieldType::Integer, "MemberId", "会员编号", false);
  TSortRows offered;
  offered.LoadFields(cards, true);
  ASSERT_EQ(offered.Count(), 2);
  EXPECT_EQ(offered.Row(0).FieldName, "TypeName");
  EXPECT_EQ(offered.Row(1).FieldName, "MemberId");
}

TEST_F(SortRowsTest, SortTextPutsTheSortedRowsOnTopInTheirPriority) {
  struct Case {
    const char* text;
    const char* sortString;
    const char* labels;
    QStringList order;
  };
  // Field names match without regard to case and take the field's own spelling. Blanks and quotes
  // around a word are dropped, and a field without a direction sorts ascending. Unknown fields,
  // memo fields and repeated fields are skipped, so the first mention of Name, with DESC, wins.
  // Sorted fields come first in priority order, and unsorted ones keep their load order.
  const Case cases[] = {
      {"Name ASC,CardNo DESC",
       "Name ASC,CardNo DESC",
       "会员姓名 升序,卡号 降序",
       {"Name", "CardNo", "Id", "Balance"}},
      {"  balance desc , Id",
       "Balance DESC,Id ASC",
       "余额 降序,编号 升序",
       {"Balance", "Id", "CardNo", "Name"}},
      // As the preview grid's titles write it: a field without a direction sorts ascending.
      {"Name DESC , CardNo",
       "Name DESC,CardNo ASC",
       "会员姓名 降序,卡号 升序",
       {"Name", "CardNo", "Id", "Balance"}},
      {"Gone DESC,\"Name\" DESC,Notes ASC,Name ASC",
       "Name DESC",
       "会员姓名 降序",
       {"Name", "Id", "CardNo", "Balance"}},
      {"", "", "", {"Id", "CardNo", "Name", "Balance"}},
  };
  for (const Case& c : cases) {
    TSortRows sorted;
    sorted.LoadFields(set, true);
    sorted.SetSortString(c.text);
    EXPECT_EQ(sorted.SortString(), c.sortString) << c.text;
    EXPECT_EQ(sorted.SortLabels(), c.labels) << c.text;
    QStringList order;
    for (int i = 0; i < sorted.Count(); ++i) order << sorted.Row(i).FieldName;
    EXPECT_EQ(order, c.order) << c.text;
  }
  // Words splits on commas and runs of blanks and keeps a quoted phrase as one word; this input
  // gives exactly one empty word.
  EXPECT_EQ(TSortRows::Words("a,b  \"c d\",,\"\" e"), QStringList({"a", "b", "c d", "", "e"}));
}

// Parsing new text clears every direction set by the earlier text, so the row at index 1 has no
// label afterwards.
TEST_F(SortRowsTest, WritingAgainReplacesTheEarlierSort) {
  rows.SetSortString("Name ASC,CardNo DESC");
  rows.SetSortString("Balance DESC");
  EXPECT_EQ(rows.SortString(), "Balance DESC");
  EXPECT_EQ(rows.Label(1), "");
}

TEST_F(SortRowsTest, CyclingAndMovingChangeTheSortString) {
  // Cycling leaves the row where it is; only the order of the rows decides the priority in
  // SortString. That is why CardNo comes first until Move(2, 1) swaps it with Name. An index
  // beyond the rows, such as Move(3, 4) or Cycle(-1), changes nothing.
  rows.Cycle(1);
  EXPECT_EQ(rows.Label(1), "升序");
  rows.Cycle(1);
  EXPECT_EQ(rows.SortString(), "CardNo DESC");
  rows.Cycle(1);
  EXPECT_EQ(rows.SortString(), "");  // three times: unsorted again
  rows.Cycle(2);
  rows.Cycle(1);
  rows.Cycle(1);
  EXPECT_EQ(rows.SortString(), "CardNo DESC,Name ASC");
  rows.Move(2, 1);
  EXPECT_EQ(rows.SortString(), "Name ASC,CardNo DESC");
  EXPECT_EQ(rows.SortLabels(), "会员姓名 升序,卡号 降序");
  EXPECT_FALSE(rows.CanMoveUp(0));
  EXPECT_TRUE(rows.CanMoveDown(0));
  EXPECT_FALSE(rows.CanMoveDown(3));
  rows.Move(3, 4);  // beyond the last row: nothing moves
  rows.Cycle(-1);
  EXPECT_EQ(Names(), QStringList({"Id", "Name", "CardNo", "Balance"}));
}

}  // namespace
