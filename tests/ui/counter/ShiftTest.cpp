#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <iostream>

#include "CounterScript.h"
#include "DomainFixture.h"
#include "FormKeys.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/lists/Lists.h"
#include "core/maintenance/CardCheck.h"
#include "core/operators/Operator.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/charges/ChargeEditFrm.h"
#include "ui/charges/PresentAddFrm.h"
#include "ui/charges/PresentEditFrm.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ConsumeEditFrm.h"
#include "ui/counter/ConsumePayFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/QdGridcx.h"

namespace {

// A cashier's shift at the counter, by keys alone, with a stored-value, a discount and a count
// card; afterwards every card's stored totals must be what its rows say.
class ShiftTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    TClock::Fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    clerk.LoginId = "clerk";
    clerk.Name = "收银员甲";
    previousOperator = std::exchange(gOperator, &clerk);
    InstallScreenBillEditor();
    zhang = AddMember("张三", "A001").CardId;  // a stored-value card
    ASSERT_TRUE(TopUp(zhang, 200));
    li = Card("李四", "B002", 0, 0.9);  // a discount card
    wang = Card("王五", "C003", 2, 1);  // a count card
    Commodity("咖啡", "6901001", 12.5);
    Commodity("红茶", "6901002", 8);
    RGift pen{0, "P01", "钢笔", 10, 0, ""};  // a shop that keeps no gift stock
    ASSERT_TRUE(TGiftSet::Save(pen));
  }
  void TearDown() override {
    InstallBillEditor({});
    gOperator = previousOperator;
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  int Card(const QString& name, const QString& cardNo, int type, double discount) {
    RMember card = AddMember(name, cardNo);
    card.TypeId = type;
    card.Discount = discount;
    EXPECT_TRUE(TMemberSet::Save(card));
    return card.CardId;
  }
  static void Commodity(const QString& name, const QString& barcode, double price) {
    RCommodity commodity;
    commodity.Name = name;
    commodity.Barcode = barcode;
    commodity.OutPrice = TMoney::FromDouble(price);
    EXPECT_TRUE(TCommoditySet::Save(commodity));
  }

  // The window system gives the main window back its activation (and with it the focus it had)
  // when a dialog over it closes; the offscreen platform leaves that to the test.
  void BackToTheCounter() {
    if (QApplication::activeWindow() == counter) return;
    counter->activateWindow();
    QApplication::setActiveWindow(counter);
    ASSERT_TRUE(QTest::qWaitForWindowActive(counter));
  }
  void Press(Qt::Key key) {
    BackToTheCounter();
    keyboard.Press(key);
  }
  // The member by card number and Enter, as a scanner types it.
  void Find(const QString& keyword) {
    BackToTheCounter();
    keyboard.Type(keyword);
    keyboard.Press(Qt::Key_Return);
  }
  // Scans the bar codes into the bill window, settles with Enter and accepts the settlement's
  // proposal with Enter; expects the cash proposed.
  void Sell(const QStringList& barcodes, const QString& cashProposed) {
    TCounterScript selling({{"TConsumeEditFrm",
                             [this, barcodes](QDialog&) {
                               for (const QString& barcode : barcodes) {
                                 keyboard.Type(barcode);
                                 keyboard.Press(Qt::Key_Return);
                               }
                               keyboard.Press(Qt::Key_Return);
                             }},
                            {"TConsumePayFrm", [this, cashProposed](QDialog& dialog) {
                               auto& pay = static_cast<TConsumePayFrm&>(dialog);
                               EXPECT_EQ(pay.edtPayCash1->text(), cashProposed);
                               keyboard.Press(Qt::Key_Return);
                             }}});
    Press(Qt::Key_F2);
    EXPECT_TRUE(selling.Done());
  }
  // Tabs on until the focus is on the widget.
  void TabTo(QWidget* target) {
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != target; ++tabs)
      keyboard.Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target) << FocusName();
  }

  TOperator clerk;
  TOperator* previousOperator = nullptr;
  QWidget* counter = nullptr;
  TKeyboard keyboard;
  int zhang = 0;
  int li = 0;
  int wang = 0;
};

TEST_P(ShiftTest, EveryCardEndsTheShiftAsItsRowsSay) {
  TmainFrm window;
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  counter = &window;
  TMessageScript messages;

  // A stored-value card pays from its balance: the card number, F2, two scans, Enter, Enter.
  Find("A001");
  ASSERT_EQ(window.txtMemberName1->text(), "张三");
  Sell({"6901001", "6901002"}, "");
  const int cardSaleKeys = keyboard.Keys;
  EXPECT_TOTALS(zhang, 179.5, 20.5, 20);
  EXPECT_EQ(window.txtBalance1->text(), "179.50");

  // A discount card pays in cash, at its rate.
  Find("B002");
  ASSERT_EQ(window.txtMemberName1->text(), "李四");
  Sell({"6901001"}, "11.25");
  EXPECT_TOTALS(li, 0, 11.25, 11);

  // A slip of the finger: nobody is found, nobody is served.
  Find("B0O2");
  EXPECT_EQ(window.txtMemberName1->text(), "");
  {
    TCounterScript nothingOpens({});
    Press(Qt::Key_F2);
  }
  EXPECT_EQ(messages->LastText(), "\r\n请先查找会员\t");

  // A count card pays in cash too.
  Find("C003");
  ASSERT_EQ(window.txtMemberName1->text(), "王五");
  Sell({"6901002"}, "8.00");
  EXPECT_TOTALS(wang, 0, 8, 8);

  // The top-up opens on the count card shown, which is asked about; the cashier types the card
  // number that was meant instead.
  messages->Answers = {TMsgResult::Cancel};
  TCounterScript topUp({{"TChargeEditFrm", [&](QDialog& dialog) {
                           auto& form = static_cast<TChargeEditFrm&>(dialog);
                           EXPECT_EQ(form.edtCardCode1->text(), "C003");
                           keyboard.Type("100");
                           keyboard.Press(Qt::Key_Return);
                           keyboard.Type("10");
                           for (int field = 0; field < 4; ++field)
                             keyboard.Press(Qt::Key_Return);  // date, handler, note, OK
                           EXPECT_EQ(messages->LastText(), "\r\n这是计次卡, 确定充值吗?\t");
                           ASSERT_EQ(QApplication::focusWidget(), form.edtCardCode1);
                           keyboard.Type("A001");
                           keyboard.Press(Qt::Key_Return);
                           EXPECT_EQ(form.txtMemberName1->text(), "张三");
                           for (int field = 0; field < 5; ++field)
                             keyboard.Press(Qt::Key_Return);  // paid, bonus, date, handler, note
                         }}});
  Press(Qt::Key_F3);
  EXPECT_TRUE(topUp.Done());
  EXPECT_EQ(messages->LastText(), "\r\n会卡充值成功!\t");
  EXPECT_TOTALS(zhang, 289.5, 20.5, 20);
  EXPECT_TOTALS(wang, 0, 8, 8);

  // A gift the shop keeps no stock of: asked about, then redeemed.
  Find("A001");
  TCounterScript redemption(
      {{"TPresentEditFrm", [&](QDialog&) { keyboard.Press(Qt::Key_Return); }},  // 新增兑换
       {"TPresentAddFrm",
        [&](QDialog&) {
          keyboard.Type("钢笔");
          keyboard.Press(Qt::Key_Return);
          keyboard.Press(Qt::Key_Return);  // adds one
          EXPECT_EQ(messages->LastText(), "\r\n礼品 钢笔 库存不足(现有 0), 确定兑换吗?\t");
          keyboard.Press(Qt::Key_Return);  // confirms
        }},
       {"TPresentEditFrm", [&](QDialog&) { keyboard.Press(Qt::Key_Escape); }}});
  Press(Qt::Key_F4);
  EXPECT_TRUE(redemption.Done());
  EXPECT_TOTALS(zhang, 289.5, 20.5, 10);
  EXPECT_EQ(Scalar("select Stock from gifts").toDouble(), -1);

  // The first bill gets another tea: F5 opens the bill in the list, the card pays the rest.
  ASSERT_EQ(window.BillList()->DataSet()->RecordCount(), 1);
  TCounterScript editing({{"TConsumeEditFrm",
                           [&](QDialog& dialog) {
                             EXPECT_EQ(dialog.windowTitle(), "修改消费");
                             keyboard.Type("6901002");
                             keyboard.Press(Qt::Key_Return);
                             keyboard.Press(Qt::Key_Return);
                           }},
                          {"TConsumePayFrm", [&](QDialog&) { keyboard.Press(Qt::Key_Return); }}});
  Press(Qt::Key_F5);
  EXPECT_TRUE(editing.Done());
  EXPECT_TOTALS(zhang, 281.5, 28.5, 18);

  // The discount card's bill is deleted from the bill list with Delete.
  Find("B002");
  BackToTheCounter();
  TabTo(window.findChild<QWidget*>("pnlConsumeGrid1")->findChild<QTableView*>());
  keyboard.Press(Qt::Key_Delete);
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_TOTALS(li, 0, 0, 0);
  EXPECT_EQ(window.txtConsume1->text(), "0.00");

  // Every card as its rows say, by the rule harmoz-admin verify uses.
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  EXPECT_EQ(Count("consume"), 2);
  EXPECT_EQ(Scalar("select count(*) from consume where Accoman='收银员甲'").toInt(), 2);
  EXPECT_EQ(Scalar("select Handman from charges where Id=2").toString(), "收银员甲");
  std::cout << "[ counter ] keys of a card sale besides typed text: " << cardSaleKeys << std::endl;
  RecordProperty("CardSaleKeys", cardSaleKeys);
  EXPECT_EQ(cardSaleKeys, 6);  // Enter, F2, Enter per scan, Enter to settle, Enter to save
}

INSTANTIATE_ON_BOTH_DATABASES(ShiftTest);

}  // namespace
