#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "core/base/Errors.h"
#include "core/domain/Commodity.h"
#include "core/lists/CategoryChanges.h"

namespace {

class CategoryChangesTest : public DomainTest {
 protected:
  RComcata AddCategory(const QString& name, int parentSlfId) {
    RComcata category;
    category.Name = name;
    category.PrtId = parentSlfId;
    EXPECT_TRUE(TComcataSet::Insert(category));
    return category;
  }
  void AddCommodity(const QString& name, int cataId) {
    RCommodity commodity;
    commodity.Name = name;
    commodity.CataId = cataId;
    ASSERT_TRUE(TCommoditySet::Save(commodity));
  }
  void FileMember(const QString& name, int cataId) {
    const RMember member = AddMember(name);
    Db().Execute("update members set CataId=:CataId where Id=:Id",
                 {MakeParam("CataId", cataId), MakeParam("Id", member.MemberId)});
  }
  QStringList Codes() {
    QStringList codes;
    TRecordSet rows;
    rows.OpenSql("select Name, Code from comcatas order by Id");
    for (rows.DataSet()->First(); !rows.DataSet()->Eof(); rows.DataSet()->Next())
      codes << rows.FieldByName("Name")->AsString() + u'=' + rows.FieldByName("Code")->AsString();
    return codes;
  }
};

TEST(CategoryInUseTextTest, NamesWhatStillRefersToTheCategory) {
  const struct {
    TCategoryUsage Usage;
    const char* Text;
  } cases[] = {
      {{3, 2}, "\r\n类别 饮料 下还有 3 个商品, 2 个会员, 不能删除.\t"},
      {{3, 0}, "\r\n类别 饮料 下还有 3 个商品, 不能删除.\t"},
      {{0, 1}, "\r\n类别 饮料 下还有 1 个会员, 不能删除.\t"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CategoryInUseText("饮料", c.Usage), QString::fromUtf8(c.Text));
}

// Commodities and members filed anywhere in the subtree keep the whole subtree; an empty subtree
// goes in one transaction.
TEST_P(CategoryChangesTest, SubtreeWithCommoditiesOrMembersIsNotDeleted) {
  const RComcata drinks = AddCategory("饮料", 0);
  const RComcata coffee = AddCategory("咖啡", drinks.SlfId);
  const RComcata latte = AddCategory("拿铁", coffee.SlfId);
  const RComcata snacks = AddCategory("零食", 0);
  AddCommodity("热拿铁", latte.Id);
  AddCommodity("冰拿铁", latte.Id);
  AddCommodity("薯片", snacks.Id);
  FileMember("张三", coffee.Id);

  const RComcatas subtree = {drinks, coffee, latte};
  const TCategoryUsage usage = CategoryUsage(subtree);
  EXPECT_EQ(usage.Commodities, 2);
  EXPECT_EQ(usage.Members, 1);
  try {
    DeleteCategoryTree(subtree);
    ADD_FAILURE() << "deleted a category in use";
  } catch (const EError& e) {
    EXPECT_EQ(e.Message(), "类别 饮料 下还有 2 个商品, 1 个会员, 不能删除.");
  }
  EXPECT_EQ(Count("comcatas"), 4);
  EXPECT_FALSE(Db().InTransaction());

  Db().Execute("update commodity set CataId=null");
  Db().Execute("update members set CataId=null");
  EXPECT_FALSE(CategoryUsage(subtree).InUse());
  EXPECT_TRUE(DeleteCategoryTree(subtree));
  EXPECT_EQ(Codes(), QStringList{"零食=4."});

  // A row already gone: nothing is deleted.
  const RComcata tea = AddCategory("茶", 0);
  const RComcata green = AddCategory("绿茶", tea.SlfId);
  EXPECT_FALSE(DeleteCategoryTree({tea, green, drinks}));
  EXPECT_EQ(Count("comcatas"), 3);
}

// Large subtrees are counted in several statements; none of them is missed.
TEST_P(CategoryChangesTest, UsageCountsEveryCategoryOfALargeSubtree) {
  RComcatas subtree;
  for (int i = 0; i < 205; ++i) subtree << AddCategory(QString("类%1").arg(i), 0);
  AddCommodity("首", subtree.first().Id);
  AddCommodity("界", subtree[100].Id);
  AddCommodity("尾", subtree.last().Id);
  FileMember("李四", subtree[199].Id);
  const TCategoryUsage usage = CategoryUsage(subtree);
  EXPECT_EQ(usage.Commodities, 3);
  EXPECT_EQ(usage.Members, 1);
}

// The placement is written whole or not at all; a table that changed meanwhile is left alone.
TEST_P(CategoryChangesTest, PlacementIsStoredWholeOrNotAtAll) {
  RComcata a = AddCategory("A", 0);
  RComcata b = AddCategory("B", 0);
  RComcata c = AddCategory("C", a.SlfId);
  const auto place = [](RComcata& category, int slfId, int prtId, const char* code) {
    category.SlfId = slfId;
    category.PrtId = prtId;
    category.Code = code;
  };
  // C moved under B.
  place(a, 1, 0, "1.");
  place(b, 2, 0, "2.");
  place(c, 3, 2, "2.3.");
  EXPECT_TRUE(StoreCategoryPlacement({a, b, c}));
  const QStringList moved = {"A=1.", "B=2.", "C=2.3."};
  EXPECT_EQ(Codes(), moved);

  // C back under A, but another category came in meanwhile: it would be left without a code.
  place(c, 2, 1, "1.2.");
  place(b, 3, 0, "3.");
  const RComcata late = AddCategory("D", 0);
  EXPECT_FALSE(StoreCategoryPlacement({a, c, b}));
  EXPECT_EQ(Codes(), moved + QStringList{"D=4."});

  // One of them is gone (and another took its place in the count).
  ASSERT_TRUE(TComcataSet::Delete({late}));
  ASSERT_TRUE(TComcataSet::Delete({b}));
  AddCategory("E", 0);
  EXPECT_FALSE(StoreCategoryPlacement({a, c, b}));
  EXPECT_EQ(Codes(), (QStringList{"A=1.", "C=2.3.", "E=4."}));
  EXPECT_FALSE(Db().InTransaction());
}

INSTANTIATE_ON_BOTH_DATABASES(CategoryChangesTest);

}  // namespace
