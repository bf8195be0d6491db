/*
 * Tests TQuickFilter. AnyFieldContains builds a "like '%keyword%'" test for each text field it
 * picks and joins them with "or"; FieldContains does the same for one field. Apply installs such a
 * filter on the data set and switches filtering on or off.
 */
#include <gtest/gtest.h>

#include "core/db/DataSet.h"
#include "core/grid/QuickFilter.h"

namespace {

TEST(QuickFilterTest, TextIsMatchedAsTyped) {
  TDataSet set;
  set.AddField(TFieldType::WideString, "Name", "会员姓名");
  set.AddField(TFieldType::String, "Mobile", "手机", false);
  set.AddField(TFieldType::Memo, "Notes", "备注");
  set.AddField(TFieldType::Integer, "Point", "积分");
  set.AddCalculatedField(TFieldType::WideString, "Title", "称呼");
  set.OpenWithRows({{"张三", "138", "", 1, ""},
                    {"O'Brien", "139", "", 2, ""},
                    {"100%_真", "137", "", 3, ""},
                    {"1000_真", "136", "", 4, ""}});
  // Only Name and Mobile are used: the memo, integer and calculated fields are left out. An empty
  // keyword gives no filter at all.
  EXPECT_EQ(TQuickFilter::AnyFieldContains(set, "张"), "Name like '%张%' or Mobile like '%张%'");
  EXPECT_EQ(TQuickFilter::AnyFieldContains(set, ""), "");
  EXPECT_EQ(TQuickFilter::TextFields(set, true).size(), 1);

  struct Case {
    const char* keyword;
    int rows;
  };
  // Quotes, "%", "_" and "[" match literally. "_" finds the two names that contain an underscore,
  // "[" finds none, and an empty keyword keeps all four rows while the filter stays switched on.
  const Case cases[] = {{"O'B", 1}, {"'", 1}, {"0%", 1}, {"0_", 1}, {"_", 2}, {"[", 0}, {"", 4}};
  for (const Case& c : cases) {
    TQuickFilter::Apply(set, TQuickFilter::FieldContains("Name", c.keyword), true);
    EXPECT_TRUE(set.Filtered());
    EXPECT_EQ(set.RecordCount(), c.rows) << c.keyword;
  }
  TQuickFilter::Apply(set, "", false);
  EXPECT_FALSE(set.Filtered());
}

}  // namespace
