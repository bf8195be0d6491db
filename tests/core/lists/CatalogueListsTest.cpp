/*
 * Tests the commodity and gift lists. A delete is refused while bills or redemptions name the
 * record, and the store repeats that check inside its own transaction. Keyword and bar-code search
 * decide which row becomes current. SaveToList and PickRecord keep the list and the pick handler
 * in step. Every case runs on both databases through DomainTest.
 */
#include <gtest/gtest.h>

#include "DomainFixture.h"
#include "ScriptedMessageBox.h"
#include "core/base/Command.h"
#include "core/lists/CatalogueLists.h"

namespace {

class CatalogueListsTest : public DomainTest {
 protected:
  RCommodity AddCommodity(const QString& name, const QString& barcode) {
    RCommodity commodity = NewCommodity();
    commodity.Name = name;
    commodity.Barcode = barcode;
    EXPECT_TRUE(TCommoditySet::Save(commodity));
    return commodity;
  }
  RGift AddGift(const QString& code, const QString& name, int points = 10) {
    RGift gift = NewGift();
    gift.Code = code;
    gift.Name = name;
    gift.Point = points;
    EXPECT_TRUE(TGiftSet::Save(gift));
    return gift;
  }
  // Saves one bill on the card with one line per listed id, each at 5.00 with no discount, so an
  // id listed twice gives two lines.
  void SellOn(int cardId, const QList<int>& commodityIds) {
    RConsume bill = Bill(cardId, 10, 10, 0);
    for (int id : commodityIds) {
      RConsumedl line;
      line.CommId = id;
      line.Price = TMoney::FromCents(500);
      line.Qty = 1;
      line.Discount = 1;
      line.Fund = line.Price;
      bill.Lines << line;
    }
    ASSERT_TRUE(TConsumeSet::Save(bill));
  }
  TMessageScript messages;
};

// A record that other rows still name is kept: the operator reads what refers to it instead of
// the delete question, and list and database stay as they were. Once nothing refers to it, the
// usual question and delete follow.
TEST_P(CatalogueListsTest, DeleteIsRefusedWhileBillsOrRedemptionsNameTheRecord) {
  const int card = AddMember("张三").CardId;
  const RCommodity coffee = AddCommodity("拿铁", "6901");
  AddCommodity("红茶", "6902");
  // The two bills hold three coffee lines between them, and the refusal counts both bills and
  // lines. A Warning box shows instead of the delete question. After Last() the current row is the
  // commodity no bill uses, so the usual question follows and the row leaves both list and table.
  SellOn(card, {coffee.Id, coffee.Id});
  SellOn(card, {coffee.Id});
  TCommodityList commodities;
  commodities.Search();
  commodities.DeleteRecord();
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->Boxes[0].Kind, TMsgKind::Warning);
  EXPECT_EQ(messages->LastText(),
            "\r\n商品\"拿铁\"不能删除: 还有 2 张消费单的 3 条商品明细 用到它.\t");
  EXPECT_EQ(commodities.DataSet()->RecordCount(), 2);
  EXPECT_EQ(Count("commodity"), 2);
  commodities.DataSet()->Last();
  commodities.DeleteRecord();
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(commodities.DataSet()->RecordCount(), 1);
  EXPECT_EQ(Count("commodity"), 1);

  RGift cup = AddGift("G1", "水杯");
  cup.Stock = 3;
  ASSERT_TRUE(TGiftSet::Save(cup));
  RConsume earning = Bill(card, 0, 0, 30);
  ASSERT_TRUE(TConsumeSet::Save(earning));
  RPresents redeemed = {Redemption(card, cup.Id, 1, 10), Redemption(card, cup.Id, 2, 20)};
  ASSERT_TRUE(TPresentSet::Save(redeemed));
  TGiftList gifts;
  gifts.Search();
  gifts.DeleteRecord();
  EXPECT_EQ(messages->LastText(), "\r\n礼品\"水杯\"不能删除: 还有 2 条礼品兑换记录 用到它.\t");
  EXPECT_EQ(gifts.DataSet()->RecordCount(), 1);
  // Once both redemptions are deleted nothing names the gift, so the usual question and delete
  // follow.
  ASSERT_TRUE(TPresentSet::Delete(redeemed[0].Id));
  ASSERT_TRUE(TPresentSet::Delete(redeemed[1].Id));
  gifts.DeleteRecord();
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(gifts.DataSet()->RecordCount(), 0);
  EXPECT_EQ(Count("gifts"), 0);
}

// A bill written by another counter after the list was read still stops the delete: the store
// decides, inside its transaction, and the command shows the reason.
TEST_P(CatalogueListsTest, StoreRefusesADeleteThatTheListDidNotSeeComing) {
  const int card = AddMember("张三").CardId;
  const RCommodity coffee = AddCommodity("拿铁", "6901");
  TCommodityList commodities;
  commodities.Search();
  SellOn(card, {coffee.Id});
  // The Ok answer is taken by the delete question, because the list was read before the sale and
  // sees no reference. The refusal then comes from TCommoditySet::Delete. RunCommand returns false
  // and an Error box shows the store's text without the CRLF and tab around it. List and table
  // keep the row.
  messages->Answers = {TMsgResult::Ok};
  EXPECT_FALSE(RunCommand([&] {
    DeleteListRow(commodities, "Id", [](int key) { return TCommoditySet::Delete(key); });
  }));
  EXPECT_EQ(messages->Boxes.last().Kind, TMsgKind::Error);
  EXPECT_EQ(messages->LastText(), "这个商品不能删除: 还有 1 张消费单的 1 条商品明细 用到它.");
  EXPECT_EQ(commodities.DataSet()->RecordCount(), 1);
  EXPECT_EQ(Count("commodity"), 1);
}

TEST_P(CatalogueListsTest, KeywordListsMatchesAndFocusesTheWholeBarCodeOrCode) {
  AddCommodity("矿泉水", "690123");
  AddCommodity("苏打水", "6901");
  AddCommodity("可乐", "6901234");
  TCommodityList commodities;
  struct Case {
    QString keyword;
    int listed;
    QString current;
  };
  const Case cases[] = {{"6901", 3, "苏打水"},
                        {" 6901234 ", 1, "可乐"},  // a scanner's blanks around the code
                        {"水", 2, "矿泉水"},
                        {"", 3, "矿泉水"},
                        {"6901_", 0, ""}};
  for (const Case& c : cases) {
    // FindKeyword returns the number of matches and makes current the row whose bar code (or gift
    // code) equals the trimmed keyword, otherwise the first listed row. "6901" matches three rows
    // and focuses the exact code, "水" focuses the first of two, and "6901_" finds none because "_"
    // is literal.
    EXPECT_EQ(commodities.FindKeyword(c.keyword), c.listed) << c.keyword.toStdString();
    if (c.listed > 0) {
      EXPECT_EQ(commodities.FieldByName("Name")->AsString(), c.current) << c.keyword.toStdString();
    }
  }
  // A scan lists only the commodity whose bar code is the whole code.
  EXPECT_EQ(commodities.FindBarcode(" 6901 "), 1);
  EXPECT_EQ(commodities.FieldByName("Name")->AsString(), "苏打水");
  EXPECT_EQ(commodities.FindBarcode("690"), 0);
  EXPECT_EQ(commodities.FindBarcode(""), 0);

  AddGift("G10", "水杯");
  AddGift("G1", "雨伞");
  TGiftList gifts;
  // "G1" matches both G10 and G1, and the exact code G1 becomes current.
  EXPECT_EQ(gifts.FindKeyword("G1"), 2);
  EXPECT_EQ(gifts.FieldByName("Name")->AsString(), "雨伞");
  EXPECT_EQ(gifts.FindKeyword("杯"), 1);
  EXPECT_EQ(gifts.FieldByName("Code")->AsString(), "G10");
}

TEST_P(CatalogueListsTest, SavedRecordsShowInTheListAndPicksReachTheHandler) {
  TCommodityList commodities;
  commodities.Search();
  RCommodity tea = NewCommodity();
  tea.Name = "绿茶";
  tea.OutPrice = TMoney::FromCents(1250);
  ASSERT_TRUE(commodities.SaveToList(tea));
  tea.Name = "龙井";
  // Saving the same record again updates the single list row in place, and an unset category stays
  // unset.
  ASSERT_TRUE(commodities.SaveToList(tea));
  ASSERT_EQ(commodities.DataSet()->RecordCount(), 1);
  EXPECT_EQ(commodities.AsData().Name, "龙井");
  EXPECT_EQ(commodities.AsData().OutPrice, TMoney::FromCents(1250));
  EXPECT_FALSE(commodities.AsData().CataId.has_value());

  // PickRecord returns false with no handler set; otherwise it returns what the handler returns.
  EXPECT_FALSE(commodities.PickRecord());  // nobody asked
  QString picked;
  commodities.OnPick = [&](const RCommodity& c) {
    picked = c.Name;
    return true;
  };
  EXPECT_TRUE(commodities.PickRecord());
  EXPECT_EQ(picked, "龙井");

  TGiftList gifts;
  gifts.Search();
  RGift cup = NewGift();
  cup.Name = "水杯";
  cup.Point = 30;
  cup.Stock = 12;
  ASSERT_TRUE(gifts.SaveToList(cup));
  EXPECT_EQ(gifts.AsData().Stock, 12);
  gifts.OnPick = [](const RGift&) { return false; };
  EXPECT_FALSE(gifts.PickRecord());
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

// Runs every TEST_P of the fixture once per database.
INSTANTIATE_ON_BOTH_DATABASES(CatalogueListsTest);

}  // namespace
