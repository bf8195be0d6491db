/*
 * Exercises the counter's bill editor, its settlement window and the main window that opens them,
 * driving the real forms through keys, clicks and scripted message boxes against a test database.
 * The fixture fixes the clock, creates a member card holding 200.00 and three commodities, and
 * gives helpers that build bill lines, open the editor on a new bill and open settlement on any
 * bill, with both forms saving through one shared bill list. Each test then checks what the
 * windows show and what the card's stored totals become, so the balance, spending and point
 * figures traced in the comments follow from those fixture values.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>

#include "CounterScript.h"
#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/config/CounterSettings.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/lists/CatalogueLists.h"
#include "core/lists/Lists.h"
#include "ui/charges/ChargeEditFrm.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ConsumeEditFrm.h"
#include "ui/counter/ConsumePayFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/counter/ReceiptPrinter.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Shorthand for building money amounts from yuan figures, so expectations read like the totals on
// screen.
TMoney Yuan(double value) {
  return TMoney::FromDouble(value);
}

// Fixture shared by every test; a test stops early when the base fixture reports it skipped,
// because SetUp then creates nothing.
class ConsumeEditTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // Without this early return the clock fix and the inserts below would run on a database the
    // base fixture declined to prepare.
    if (IsSkipped()) return;
    // A fixed clock makes the line and bill times, the expiry check against a past date and the
    // receipt timestamp all predictable.
    TClock::Fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    member = AddMember("张三", "A001", "13800001111");
    // The card's 200.00 is the balance every test starts from unless it tops up further.
    ASSERT_TRUE(TopUp(member.CardId, 200));
    coffee = Commodity("咖啡", "6901001", 12.5);
    tea = Commodity("红茶", "6901002", 8);
    // This third commodity is not kept in a field: it exists so that a search for the shared
    // character matches two commodities and opens the pick panel.
    Commodity("茶点", "6901020", 5);
    // Loads the bill list that both forms save into, so tests can count its rows after a save.
    bills.Search();
  }
  void TearDown() override {
    // Fixes the clock to a null QDateTime, undoing SetUp's fixed time for whatever runs next, and
    // installs an empty bill editor in place of any screen editor a test installed.
    TClock::Fix(QDateTime());
    InstallBillEditor({});
    DomainTest::TearDown();
  }
  // Saves a commodity sold by the cup at the given price; the save is only expected, not asserted,
  // so a failure is reported without stopping the caller.
  static RCommodity Commodity(const QString& name, const QString& barcode, double price) {
    RCommodity commodity;
    commodity.Name = name;
    commodity.Unitx = "杯";
    commodity.Barcode = barcode;
    commodity.OutPrice = Yuan(price);
    EXPECT_TRUE(TCommoditySet::Save(commodity));
    return commodity;
  }
  // Builds one bill line at full price (discount 1), its fund computed by LineAmount from price
  // and quantity, stamped with the fixed time.
  static RConsumedl Line(const RCommodity& commodity, int qty) {
    RConsumedl line;
    line.CommId = commodity.Id;
    line.CommName = commodity.Name;
    line.Price = commodity.OutPrice;
    line.Qty = qty;
    line.Discount = 1;
    line.Fund = LineAmount(commodity.OutPrice.ToDouble(), qty, 1);
    line.AddTime = TClock::Now();
    return line;
  }
  // Reads the card back from the store so checks see the persisted balance rather than the
  // fixture's copy.
  RMember Stored(int cardId) {
    RMember stored;
    EXPECT_TRUE(TMemberSet::LoadById(cardId, stored));
    return stored;
  }
  // The editor open on a new bill of the member, as the operator has it.
  void Open(TConsumeEditFrm& form, const RMember& on) {
    // Saving through the shared list means a successful save also shows up as a row of bills.
    form.OnSave = [this](RConsume& bill) { return bills.SaveToList(bill); };
    form.ShowRecord(TConsumeList::NewBill(on));
    // OpenActive shows the form as the active window, so focus checks and key clicks reach it as
    // they would at the counter.
    OpenActive(form);
  }
  // The settlement window on the bill, saving into the bill list.
  void Settle(TConsumePayFrm& pay, const RConsume& bill) {
    // Like Open, the settlement window saves into the shared bill list.
    pay.OnSave = [this](RConsume& b) { return bills.SaveToList(b); };
    const RMember card = Stored(*bill.CardId);
    RConsume stored;
    // For an edited bill the stored version is loaded so BalanceBefore can add back what it
    // already took from the card; a new bill (Id 0) passes an empty record.
    if (bill.Id > 0) TConsumeSet::LoadById(bill.Id, stored);
    pay.ShowRecord(bill, card, BalanceBefore(card, stored));
  }
  // A new bill for the fixture's member with the given lines and its due amount summed by
  // BillAmount; nothing is stored.
  RConsume NewBill(std::initializer_list<RConsumedl> lines) {
    RConsume bill = TConsumeList::NewBill(member);
    bill.Lines = lines;
    bill.Shldfund = BillAmount(bill.Lines);
    return bill;
  }

  RMember member;
  RCommodity coffee;
  RCommodity tea;
  TConsumeList bills;
};

// With the card at 0.9, each picked commodity enters at 90 percent of its price.
TEST_P(ConsumeEditTest, KeysPickCommoditiesIntoLinesAtTheCardsDiscount) {
  member.Discount = 0.9;
  // The discount must be stored before Open, since the editor reads it from the member it is
  // given.
  ASSERT_TRUE(TMemberSet::Save(member));
  TMessageScript messages;
  TConsumeEditFrm form;
  Open(form, member);
  EXPECT_EQ(form.windowTitle(), "消费");
  EXPECT_EQ(form.lblCardNo1->text(), "A001");
  EXPECT_EQ(form.lblBalance1->text(), "200.00");
  EXPECT_EQ(form.lblDiscount1->text(), "0.90");
  EXPECT_EQ(form.edtJifund1->currentText(), "1");  // the shop's rate: 1 point per yuan
  QWidget* key = form.edtCommodityKey1;
  // FocusName reports which widget holds the focus when the assertion fails.
  ASSERT_TRUE(key->hasFocus()) << FocusName();
  // The line data set is kept so record counts can be read after each key press.
  TDataSet* lines = form.Lines()->DataSet();

  // A scanned bar code adds its commodity at once, though other codes hold it too.
  TypeText(key, "6901002");
  QTest::keyClick(key, Qt::Key_Return);
  ASSERT_EQ(lines->RecordCount(), 1);
  EXPECT_EQ(form.Lines()->FieldByName("CommName")->AsString(), "红茶");
  EXPECT_EQ(form.Lines()->FieldByName("Fund")->DisplayText(), "7.20");  // 0.9 x 8
  // An exact bar-code match never shows the pick panel; the key field is cleared and keeps the
  // focus for the next scan.
  EXPECT_TRUE(form.pnlPick1->isHidden());
  EXPECT_EQ(form.edtCommodityKey1->text(), "");
  EXPECT_TRUE(key->hasFocus());

  // Several found: the pick panel, where Enter picks and the operator is back in the field.
  TypeText(key, "茶");
  QTest::keyClick(key, Qt::Key_Return);
  ASSERT_TRUE(form.pnlPick1->isVisible());
  ASSERT_TRUE(form.PickGrid->View()->hasFocus()) << FocusName();
  // Moves the pick grid's current record to its last commodity, which Enter then adds as the
  // second line.
  form.Commodities()->DataSet()->Last();
  QTest::keyClick(form.PickGrid->View(), Qt::Key_Return);
  EXPECT_FALSE(form.pnlPick1->isVisible());
  ASSERT_EQ(lines->RecordCount(), 2);
  EXPECT_EQ(form.Lines()->FieldByName("CommName")->AsString(), "茶点");
  EXPECT_TRUE(key->hasFocus());

  // Nothing found: the panel is empty and the next scan replaces the text.
  TypeText(key, "nothing");
  QTest::keyClick(key, Qt::Key_Return);
  EXPECT_TRUE(form.pnlPick1->isVisible());
  EXPECT_EQ(form.Commodities()->DataSet()->RecordCount(), 0);
  EXPECT_TRUE(key->hasFocus());
  EXPECT_EQ(form.edtCommodityKey1->selectedText(), "nothing");
  // Picking with an empty result list adds no line.
  form.btnPickComm1->click();
  EXPECT_EQ(lines->RecordCount(), 2);
  // Escape closes only the pick panel here; the bill window stays open.
  QTest::keyClick(key, Qt::Key_Escape);
  EXPECT_FALSE(form.pnlPick1->isVisible());
  EXPECT_TRUE(form.isVisible());
  form.edtCommodityKey1->clear();

  // + and - change the current line's quantity, never below 1.
  for (Qt::Key press : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus}) QTest::keyClick(key, press);
  EXPECT_EQ(form.Lines()->FieldByName("Qty")->AsInteger(), 2);
  EXPECT_EQ(form.Lines()->FieldByName("Fund")->DisplayText(), "9.00");
  // The same keys work on the line grid; three presses from 2 stop at 1.
  for (int i = 0; i < 3; ++i) QTest::keyClick(form.LineGrid->View(), Qt::Key_Minus);
  EXPECT_EQ(form.Lines()->FieldByName("Qty")->AsInteger(), 1);
  // Footer sum of the two lines: 7.20 for the tea plus 4.50 for one snack at 0.9 gives 11.70.
  EXPECT_EQ(form.LineGrid->FooterSum(0).value<TMoney>(), Yuan(11.70));
  QTest::keyClick(form.LineGrid->View(), Qt::Key_Delete);
  EXPECT_EQ(lines->RecordCount(), 1);
  // No message box may have appeared during the whole sequence; the stream prints the last text if
  // one did.
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
  form.reject();
}

// Settlement arithmetic on a card of 300.00 and a bill of 100.00 (8 coffees at 12.50).
TEST_P(ConsumeEditTest, SettlementShowsChangeAndBalanceAfterAndTheCardKeepsThem) {
  ASSERT_TRUE(TopUp(member.CardId, 100));            // 300 on the card
  const RConsume bill = NewBill({Line(coffee, 8)});  // 100.00 due
  TConsumePayFrm pay;
  Settle(pay, bill);
  EXPECT_EQ(pay.windowTitle(), "结算");
  EXPECT_EQ(pay.txtPayBalance1->text(), "300.00");
  EXPECT_EQ(pay.txtPayConsume1->text(), "100.00");
  EXPECT_EQ(pay.edtPayCash1->text(), "");  // the stored-value card pays
  EXPECT_EQ(pay.txtPayCard1->text(), "100.00");
  const struct {
    const char* cash;
    const char* change;
    const char* after;
  } cases[] = {{"", "0.00", "200.00"},     {"0", "0.00", "200.00"},   {"30", "0.00", "230.00"},
               {"150", "50.00", "300.00"}, {"100", "0.00", "300.00"}, {"99.99", "0.00", "299.99"}};
  for (const auto& c : cases) {
    pay.edtPayCash1->setText(c.cash);
    EXPECT_EQ(pay.txtPayChange1->text(), c.change) << c.cash;
    EXPECT_EQ(pay.txtPayBalance2->text(), c.after) << c.cash;
  }

  // Each save leaves the card as the window showed it.
  TMessageScript messages;
  pay.edtPayCash1->setText("30");
  // btnPayOk1Click returns whether the save succeeded, so the test can stop if it did not.
  ASSERT_TRUE(pay.btnPayOk1Click());
  EXPECT_EQ(pay.Saved().Payfund, Yuan(30));
  EXPECT_EQ(pay.Saved().Retfund, TMoney());
  // Figures read as balance, spending and points: 300 - 70 = 230 on the card, 100 spent, no points
  // since the bill carries none.
  EXPECT_TOTALS(member.CardId, 230, 100, 0);

  TConsumePayFrm second;
  // Tea at 8.00 times 5 is 40.00, paid from 50 cash with 10.00 back, so the balance stays 230 and
  // spending rises to 140.
  Settle(second, NewBill({Line(tea, 5)}));  // 40.00 due
  second.edtPayCash1->setText("50");
  EXPECT_EQ(second.txtPayChange1->text(), "10.00");
  ASSERT_TRUE(second.btnPayOk1Click());
  EXPECT_EQ(second.Saved().Retfund, Yuan(10));
  EXPECT_TOTALS(member.CardId, 230, 140, 0);
  // Both saves went through the shared list, whose current row is the latest bill.
  EXPECT_EQ(bills.DataSet()->RecordCount(), 2);
  EXPECT_EQ(bills.FieldByName("Retfund")->DisplayText(), "10.00");
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
}

// The points rate is read straight from the combo box text each time ReadRecord runs; the bill
// total never changes with it.
TEST_P(ConsumeEditTest, PointsRateReadsAsTypedAndARateRoundingToNothingEarnsNone) {
  TMessageScript messages;
  TConsumeEditFrm form;
  form.ShowRecord(NewBill({Line(coffee, 10), Line(coffee, 1)}));  // 137.50 due
  const struct {
    const char* rate;
    int points;
  } cases[] = {{"10", 13}, {"", 0}, {"0", 0}, {"-3", 0}, {"0.3", 0}, {"0.5", 0}, {"2.5", 69}};
  for (const auto& c : cases) {
    form.edtJifund1->setEditText(c.rate);
    const RConsume bill = form.ReadRecord();
    EXPECT_EQ(bill.Point, c.points) << c.rate;
    EXPECT_EQ(bill.Shldfund, Yuan(137.5));
  }
  EXPECT_TRUE(messages->Boxes.isEmpty());
  form.edtJifund1->setEditText("abc");
  // Text that is no number makes ReadRecord show an error box and then abort, so nothing further
  // happens.
  EXPECT_THROW(form.ReadRecord(), EAbort);
  EXPECT_EQ(messages->LastText(), "\r\n折率不是有效的数字\t");
  EXPECT_EQ(messages->Boxes.last().Kind, TMsgKind::Error);

  // A line that cannot be sold is named before anything is saved.
  form.edtJifund1->setEditText("10");
  // Sets the current line's discount outside 0..1 directly in the data set to reach the line
  // check.
  form.Lines()->DataSet()->Edit();
  form.Lines()->FieldByName("Discount")->SetAsFloat(1.5);
  form.Lines()->DataSet()->Post();
  try {
    form.ReadRecord();
    ADD_FAILURE() << "a discount rate of 1.5 was taken";
  } catch (const EError& refusal) {
    // The refusal names the line by its position, starting at 1.
    EXPECT_EQ(refusal.Message(), "第1行的折扣率必须在0和1之间.");
  }
}

TEST_P(ConsumeEditTest, EditingABillShowsItAsStoredAndSavesItUnderItsKey) {
  // Four coffees at 12.50 and one tea at 8.00 make 58.00; 8.00 cash means the card pays 50.00.
  RConsume stored = NewBill({Line(coffee, 4), Line(tea, 1)});  // 58.00
  stored.Jifund = Yuan(10);
  stored.Payfund = Yuan(8);
  stored.Accoman = "收银员甲";
  stored.Point = 5;
  ASSERT_TRUE(TConsumeSet::Save(stored));
  // 200 - 50 = 150 on the card, 58 spent and the 5 points stored on the bill.
  EXPECT_TOTALS(member.CardId, 150, 58, 5);  // the card paid 50 of it

  RConsume loaded;
  ASSERT_TRUE(TConsumeSet::LoadById(stored.Id, loaded));
  TConsumeEditFrm form;
  form.ShowRecord(loaded);
  // A stored bill opens under the edit title and shows its own rate and operator, not the shop's
  // defaults.
  EXPECT_EQ(form.windowTitle(), "修改消费");
  EXPECT_EQ(form.Lines()->DataSet()->RecordCount(), 2);
  EXPECT_EQ(form.edtJifund1->currentText(), "10");
  EXPECT_EQ(form.txtAccoman1->text(), "收银员甲");

  // Moving the clock shows that ReadRecord stamps the bill with the current time when it is read.
  TClock::Fix(QDateTime(QDate(2026, 12, 11), QTime(8, 0)));
  form.Lines()->DataSet()->First();
  form.Button3Click();  // the coffee goes: 8.00 left
  // The bill keeps its Id, so the later save replaces the stored bill instead of adding one.
  const RConsume bill = form.ReadRecord();
  EXPECT_EQ(bill.Id, stored.Id);
  EXPECT_EQ(bill.Accotime, TClock::Now());
  EXPECT_EQ(bill.Shldfund, Yuan(8));
  TConsumePayFrm pay;
  Settle(pay, bill);
  // The balance before this bill: the stored balance with what the bill took from it.
  EXPECT_EQ(pay.txtPayBalance1->text(), "200.00");
  // The stored cash is proposed again, here covering the whole 8.00.
  EXPECT_EQ(pay.edtPayCash1->text(), "8.00");  // the cash recorded with it
  TMessageScript messages;
  ASSERT_TRUE(pay.btnPayOk1Click());
  // One bill and one line remain in the store, so the edit replaced the old lines rather than
  // adding to them.
  EXPECT_EQ(Count("consume"), 1);
  EXPECT_EQ(Count("consumedl"), 1);
  // With 8.00 cash paying everything the card goes back to 200, spending falls to 8 and the points
  // to 0.
  EXPECT_TOTALS(member.CardId, 200, 8, 0);
}

TEST_P(ConsumeEditTest, StoredValueCardPayingBeyondItsBalanceIsAskedFirst) {
  TMessageScript messages;
  TConsumePayFrm pay;
  // 20 coffees at 12.50 make 250.00 against 200.00 on the card.
  Settle(pay, NewBill({Line(coffee, 20)}));  // 250.00 due, 200.00 on the card
  pay.edtPayCash1->setText("");
  // The scripted box answers Cancel, so the save is refused and no bill is stored.
  messages->Answers = {TMsgResult::Cancel};
  EXPECT_FALSE(pay.btnPayOk1Click());
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->LastText(), "\r\n卡内余额不足，确定继续吗?\t");
  EXPECT_EQ(Count("consume"), 0);

  // Card pays 200 and cash the other 50, so the balance is not exceeded and no new box appears.
  pay.edtPayCash1->setText("50");  // the card covers the rest: nothing to ask
  messages->Answers = {};
  ASSERT_TRUE(pay.btnPayOk1Click());
  EXPECT_EQ(messages->Boxes.size(), 1);
  EXPECT_TOTALS(member.CardId, 0, 250, 0);

  TConsumePayFrm beyond;
  Settle(beyond, NewBill({Line(tea, 1)}));
  beyond.edtPayCash1->setText("0");
  // With Ok the save goes through and the balance may go below zero: 0 - 8 = -8, spending 250 + 8
  // = 258.
  messages->Answers = {TMsgResult::Ok};
  ASSERT_TRUE(beyond.btnPayOk1Click());
  EXPECT_EQ(messages->Boxes.size(), 2);
  EXPECT_TOTALS(member.CardId, -8, 258, 0);
}

// "充值" tops the bill's card up, and the bill window then works with the new balance.
TEST_P(ConsumeEditTest, TopUpFromTheBillWindowShowsTheNewBalance) {
  TMessageScript messages;
  TConsumeEditFrm form;
  Open(form, member);
  EXPECT_EQ(form.lblBalance1->text(), "200.00");
  // The script fills in the top-up dialog once it opens modally: 50.00 paid in plus 5.00 given.
  TModalScript script({[](QDialog& dialog) {
    auto& charge = Form<TChargeEditFrm>(dialog);
    charge.edtCharfund1->setText("50");
    charge.edtSongfund1->setText("5");
    charge.OkBtn1->click();
  }});
  // The button opens the top-up dialog; script.Done confirms the scripted step actually ran.
  form.Button7->click();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(messages->LastText(), "\r\n会卡充值成功!\t");
  // The label shows 200 + 50 + 5 = 255.00 after the top-up, matching the stored card.
  EXPECT_EQ(form.lblBalance1->text(), "255.00");
  EXPECT_EQ(Stored(member.CardId).Balance, Yuan(255));
}

TEST_P(ConsumeEditTest, FailedSaveKeepsBothWindowsOpenAndSaysNothingWasSaved) {
  TMessageScript messages;
  TConsumeEditFrm form;
  Open(form, member);
  form.Lines()->AppendData(Line(coffee, 2));
  // The card is removed at another counter meanwhile: the store writes nothing.
  Db().Execute("delete from cards where Id=:Id", {MakeParam("Id", member.CardId)});
  // When the settlement window opens, Enter tries to save, the window must still be visible after
  // the failure, and Escape then closes it.
  TCounterScript script({{"TConsumePayFrm", [&](QDialog& pay) {
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                            EXPECT_TRUE(pay.isVisible());
                            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                          }}});
  form.Button4->click();
  EXPECT_TRUE(script.Done());
  // After the failed save the bill window stays open with its line, so the operator loses nothing
  // typed.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Lines()->DataSet()->RecordCount(), 1);
  ASSERT_EQ(messages->Boxes.size(), 1);
  // Exactly one box appears, built from the shared nothing-saved text and the record-gone reason.
  EXPECT_EQ(messages->LastText(), NothingSavedText(RecordGoneReason()));
  EXPECT_EQ(Count("consume"), 0);
  form.reject();

  // A failing statement: its reason reaches the operator and nothing is stored.
  const RMember other = AddMember("李四", "B002");
  ASSERT_TRUE(TopUp(other.CardId, 10));
  TConsumePayFrm pay;
  RConsume bill = TConsumeList::NewBill(other);
  bill.Lines = {Line(tea, 1)};
  bill.Shldfund = BillAmount(bill.Lines);
  Settle(pay, bill);
  // Dropping the lines table makes the save fail inside the database rather than on a missing
  // record.
  Db().Execute("drop table consumedl");
  EXPECT_FALSE(pay.btnPayOk1Click());
  EXPECT_TRUE(messages->LastText().startsWith("\r\n保存失败,没有保存任何数据."));
  EXPECT_TRUE(messages->LastText().contains("数据库缺少表")) << messages->LastText().toStdString();
  EXPECT_EQ(Count("consume"), 0);
  // A failed save leaves the window's saved record without an Id.
  EXPECT_EQ(pay.Saved().Id, 0);
}

TEST_P(ConsumeEditTest, UnusableCardsAreFlaggedInRedAndAskedAboutBeforeSelling) {
  RMember off = AddMember("李四", "B002");
  // One card is switched off and the other expires the day before the fixed clock.
  off.ValidIf = false;
  ASSERT_TRUE(TMemberSet::Save(off));
  RMember expired = AddMember("王五", "C003");
  expired.Invalidate = QDate(2026, 12, 9).startOfDay();
  ASSERT_TRUE(TMemberSet::Save(expired));
  // Makes the main window open the real editor on screen, which the empty script below would
  // catch.
  InstallScreenBillEditor();
  TmainFrm window;
  TMessageScript messages;
  const struct {
    const char* card;
    const char* status;
    const char* question;
  } cases[] = {{"B002", "不可用", "\r\n会员卡不可用，确定继续吗?\t"},
               {"C003", "已过期", "\r\n会员卡已过期，确定继续吗?\t"}};
  for (const auto& c : cases) {
    window.edtMemberPickKey1->setText(c.card);
    // Searching shows the card's status, in red for either unusable case.
    window.btnMemberSearch1Click();
    EXPECT_EQ(window.txtStatus1->text(), c.status);
    EXPECT_TRUE(window.txtStatus1->styleSheet().contains("red")) << c.card;
    // Cancel on the question stops the sale, so no editor may open.
    messages->Answers = {TMsgResult::Cancel};
    TCounterScript noEditor({});  // an editor opening fails the test
    window.Action("ConsumeAddAction1")->trigger();
    EXPECT_EQ(messages->LastText(), c.question);
  }
  // One question per unusable card and nothing else.
  EXPECT_EQ(messages->Boxes.size(), 2);

  window.edtMemberPickKey1->setText("A001");
  window.btnMemberSearch1Click();
  EXPECT_EQ(window.txtStatus1->text(), "可用");
  EXPECT_FALSE(window.txtStatus1->styleSheet().contains("red"));

  // No member shown: there is no card to sell on.
  window.btnNull1Click();
  TCounterScript noEditor({});
  window.Action("ConsumeAddAction1")->trigger();
  EXPECT_EQ(messages->LastText(), "\r\n请先查找会员\t");
  EXPECT_EQ(Count("consume"), 0);
}

// The whole counter by keys alone: the card number and Enter, F2 for a bill, two bar codes, Enter
// to settle and Enter to let the stored-value card pay: no key more than a cash sale.
TEST_P(ConsumeEditTest, CounterFlowRunsOnTheKeyboardAlone) {
  // The main window's bill editor runs as the screen editor, so F2 opens a real dialog for the
  // script.
  InstallScreenBillEditor();
  TmainFrm window;
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  // Waiting for the window to be active makes real focus and key events reach it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_EQ(QApplication::focusWidget(), window.edtMemberPickKey1) << FocusName();
  TMessageScript messages;
  // TKeyboard sends keys to whichever widget has focus and counts the keys pressed besides typed
  // text.
  TKeyboard keyboard;

  keyboard.Type("A001");
  keyboard.Press(Qt::Key_Return);
  EXPECT_EQ(window.txtMemberName1->text(), "张三");

  // Each handler runs when the named dialog opens: the bill gets two bar codes, then Enter
  // settles; the settlement takes Enter with no cash typed.
  TCounterScript counter({{"TConsumeEditFrm",
                           [&](QDialog& dialog) {
                             auto& bill = static_cast<TConsumeEditFrm&>(dialog);
                             ASSERT_EQ(QApplication::focusWidget(), bill.edtCommodityKey1)
                                 << FocusName();
                             keyboard.Type("6901001");
                             keyboard.Press(Qt::Key_Return);
                             keyboard.Type("6901002");
                             keyboard.Press(Qt::Key_Return);
                             EXPECT_EQ(bill.Lines()->DataSet()->RecordCount(), 2);
                             keyboard.Press(Qt::Key_Return);  // settles
                           }},
                          {"TConsumePayFrm", [&](QDialog& dialog) {
                             auto& pay = static_cast<TConsumePayFrm&>(dialog);
                             EXPECT_EQ(QApplication::focusWidget(), pay.edtPayCash1) << FocusName();
                             EXPECT_EQ(pay.edtPayCash1->text(), "");
                             // Coffee 12.50 plus tea 8.00 make 20.50, all proposed for the
                             // stored-value card.
                             EXPECT_EQ(pay.txtPayCard1->text(), "20.50");
                             keyboard.Press(Qt::Key_Return);
                           }}});
  keyboard.Press(Qt::Key_F2);
  EXPECT_TRUE(counter.Done());
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();

  EXPECT_EQ(Count("consume"), 1);
  EXPECT_EQ(Count("consumedl"), 2);
  RConsume saved;
  // The fresh database gives the first bill Id 1.
  ASSERT_TRUE(TConsumeSet::LoadById(1, saved));
  EXPECT_EQ(saved.Shldfund, Yuan(20.5));
  EXPECT_EQ(saved.Payfund, TMoney());
  EXPECT_EQ(saved.Retfund, TMoney());
  EXPECT_EQ(TConsumeSet::StoredPoints(1), 20);    // 1 point per yuan, 20.5 rounding to even
  // 200 - 20.50 = 179.50 on the card, 20.50 spent, 20 points.
  EXPECT_TOTALS(member.CardId, 179.5, 20.5, 20);  // paid from the card
  EXPECT_EQ(window.BillList()->DataSet()->RecordCount(), 1);
  // The new bill is listed with its member and its lines at once.
  EXPECT_EQ(window.BillList()->FieldByName("MemberName")->AsString(), member.Name);
  EXPECT_EQ(window.BillLines()->DataSet()->RecordCount(), 2);
  EXPECT_EQ(window.txtConsume1->text(), "20.50");
  // Prints the key count and records it as a test property, so the figure appears in the test
  // output as well as being bounded below.
  std::cout << "[ counter ] keys besides typed text: " << keyboard.Keys << std::endl;
  RecordProperty("CounterKeys", keyboard.Keys);
  EXPECT_LE(keyboard.Keys, 15);
}

// The settlement proposes what the card pays: a stored-value card pays from its balance and the
// cash only what the balance lacks; a discount or count card holds no money and the cash pays.
// The proposal is a setting. Enter, Enter on a card of 120.00 for a bill of 21.30 leaves 98.70.
TEST_P(ConsumeEditTest, SettlementProposalFollowsTheCardAndEnterEnterChargesIt) {
  const RCommodity cake = Commodity("蛋糕", "6901030", 21.3);
  // A bill of one cake at 21.30 for the given card, not stored.
  const auto cakeBill = [&](const RMember& card) {
    RConsume bill = TConsumeList::NewBill(card);
    bill.Lines = {Line(cake, 1)};
    bill.Shldfund = BillAmount(bill.Lines);
    return bill;
  };
  const struct {
    int type;
    double balance;
    const char* cash;
    const char* card;
    const char* after;
  } cases[] = {{1, 120, "", "21.30", "98.70"},
               {1, 10, "11.30", "10.00", "0.00"},
               {0, 0, "21.30", "0.00", "0.00"},
               {2, 50, "21.30", "0.00", "50.00"}};
  int number = 0;
  for (const auto& c : cases) {
    RMember card = AddMember("顾客", QStringLiteral("K%1").arg(++number));
    card.TypeId = c.type;
    ASSERT_TRUE(TMemberSet::Save(card));
    // TopUp is skipped for a zero balance, so the card with none is never topped up.
    if (c.balance > 0) {
      ASSERT_TRUE(TopUp(card.CardId, c.balance));
    }
    TConsumePayFrm pay;
    Settle(pay, cakeBill(card));
    EXPECT_EQ(pay.edtPayCash1->text(), c.cash) << number;
    EXPECT_EQ(pay.txtPayCard1->text(), c.card) << number;
    EXPECT_EQ(pay.txtPayBalance2->text(), c.after) << number;
  }
  // With the AllCash setting even a stored-value card with 200.00 is proposed full cash.
  TCounterSettings inCash;
  inCash.StoredValueCard = TCashProposal::AllCash;
  inCash.Write();
  {
    TConsumePayFrm pay;
    Settle(pay, cakeBill(member));
    EXPECT_EQ(pay.edtPayCash1->text(), "21.30");
  }
  // Writing default settings sets the proposal back before the Enter, Enter sale below.
  TCounterSettings().Write();

  const RMember card = AddMember("李四", "C120");
  ASSERT_TRUE(TopUp(card.CardId, 120));
  TMessageScript messages;
  TConsumeEditFrm form;
  Open(form, card);
  TKeyboard keyboard;
  keyboard.Type("6901030");
  keyboard.Press(Qt::Key_Return);
  TCounterScript settling({{"TConsumePayFrm", [&](QDialog&) { keyboard.Press(Qt::Key_Return); }}});
  // Enter in the key field with lines present opens settlement, whose scripted Enter saves and
  // closes both windows.
  keyboard.Press(Qt::Key_Return);
  EXPECT_TRUE(settling.Done());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
  // 120 - 21.30 = 98.70, 21.30 spent, 21 points at one per yuan.
  EXPECT_TOTALS(card.CardId, 98.70, 21.30, 21);
  EXPECT_EQ(form.Saved().Payfund, TMoney());
}

// A new bill starts at the shop's points rate; a rate typed for one bill stays with that bill.
TEST_P(ConsumeEditTest, NewBillStartsAtTheShopsPointsRate) {
  TCounterSettings settings;
  // The shop's rate is a setting read by each new bill.
  settings.PointsRate = 2;
  settings.Write();
  RConsume saved;
  {
    TConsumeEditFrm form;
    Open(form, member);
    EXPECT_EQ(form.edtJifund1->currentText(), "2");
    form.Lines()->AppendData(Line(coffee, 8));  // 100.00
    // Eight coffees make 100.00: at rate 2 that is 50 points, at rate 5 it is 20.
    EXPECT_EQ(form.ReadRecord().Point, 50);
    form.edtJifund1->setEditText("5");
    saved = form.ReadRecord();
    EXPECT_EQ(saved.Point, 20);
    ASSERT_TRUE(TConsumeSet::Save(saved));
  }
  TConsumeEditFrm next;
  Open(next, member);
  // A later new bill starts at the shop's 2 again, while the stored bill reopens with its own 5.
  EXPECT_EQ(next.edtJifund1->currentText(), "2");
  RConsume stored;
  ASSERT_TRUE(TConsumeSet::LoadById(saved.Id, stored));
  TConsumeEditFrm edited;
  edited.ShowRecord(stored);
  EXPECT_EQ(edited.edtJifund1->currentText(), "5");
}

// Points spent already: an edit that takes back more points than the card has left asks with
// the figure, and Cancel stores nothing.
TEST_P(ConsumeEditTest, EditingABillWhosePointsWereSpentAsksWithThePointsAfter) {
  RConsume stored = NewBill({Line(coffee, 4)});  // 50.00
  stored.Jifund = Yuan(1);
  // The bill stores 50 points, of which a gift redemption then spends 40, leaving 10 on the card.
  stored.Point = 50;
  ASSERT_TRUE(TConsumeSet::Save(stored));
  RGift gift{0, "G01", "水杯", 40, 5, ""};
  ASSERT_TRUE(TGiftSet::Save(gift));
  RPresents spent = {Redemption(member.CardId, gift.Id, 1, 40)};
  ASSERT_TRUE(TPresentSet::Save(spent));
  EXPECT_TOTALS(member.CardId, 150, 50, 10);

  RConsume loaded;
  ASSERT_TRUE(TConsumeSet::LoadById(stored.Id, loaded));
  TConsumeEditFrm form;
  form.ShowRecord(loaded);
  // At rate 10 the 50.00 bill earns 5 points, so the card would hold 10 - 50 + 5 = -35.
  form.edtJifund1->setEditText("10");  // 5 points instead of 50
  TMessageScript messages;
  TConsumePayFrm pay;
  Settle(pay, form.ReadRecord());
  messages->Answers = {TMsgResult::Cancel};
  EXPECT_FALSE(pay.btnPayOk1Click());
  EXPECT_EQ(messages->LastText(), "\r\n修改后会员积分将为 -35, 确定吗?\t");
  // Cancel leaves every stored figure as it was.
  EXPECT_TOTALS(member.CardId, 150, 50, 10);
  messages->Answers = {TMsgResult::Ok};
  ASSERT_TRUE(pay.btnPayOk1Click());
  EXPECT_TOTALS(member.CardId, 150, 50, -35);
}

// Esc in a bill with scanned lines asks before throwing them away; an untouched bill just goes.
TEST_P(ConsumeEditTest, EscapeAsksBeforeThrowingScannedLinesAway) {
  TMessageScript messages;
  {
    TConsumeEditFrm untouched;
    Open(untouched, member);
    // With no lines the window closes on Escape without asking.
    QTest::keyClick(untouched.edtCommodityKey1, Qt::Key_Escape);
    EXPECT_FALSE(untouched.isVisible());
    EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
  }
  TConsumeEditFrm form;
  Open(form, member);
  TypeText(form.edtCommodityKey1, "6901001");
  QTest::keyClick(form.edtCommodityKey1, Qt::Key_Return);
  ASSERT_EQ(form.Lines()->DataSet()->RecordCount(), 1);
  // Cancel on the question keeps the window and its scanned line.
  messages->Answers = {TMsgResult::Cancel};
  QTest::keyClick(form.edtCommodityKey1, Qt::Key_Escape);
  EXPECT_EQ(messages->LastText(), "\r\n所做的修改还没有保存, 确定要放弃吗?\t");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Lines()->DataSet()->RecordCount(), 1);
  messages->Answers = {TMsgResult::Ok};
  QTest::keyClick(form.edtCommodityKey1, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  // Two boxes in all, one per Escape with lines; nothing was stored either way.
  EXPECT_EQ(messages->Boxes.size(), 2);
  EXPECT_EQ(Count("consume"), 0);
}

// After the save the receipt follows the setting: asked (No prints nothing), or always, where a
// machine without a printer is told so. The bill is saved and the window closes either way.
TEST_P(ConsumeEditTest, ReceiptAfterTheSaveFollowsTheSetting) {
  // The paper is stored up front, so printing does not stop to ask for it.
  StoreReceiptPaper(TReceiptPaper::Roll58);
  TCounterSettings settings;
  settings.Printing = TReceiptPrinting::Ask;
  settings.Write();
  TMessageScript messages;
  {
    TConsumePayFrm pay;
    Settle(pay, NewBill({Line(tea, 1)}));
    messages->Answers = {TMsgResult::No};
    ASSERT_TRUE(pay.btnPayOk1Click());
    // Answering No shows only the question and prints nothing, while the bill is still saved.
    EXPECT_EQ(messages->Texts(), QStringList({"\r\n消费已保存, 打印小票吗?\t"}));
  }
  EXPECT_EQ(Count("consume"), 1);
  // The rest needs a machine without a default printer, so it is skipped where one exists.
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  settings.Printing = TReceiptPrinting::Always;
  settings.Write();
  TConsumePayFrm pay;
  Settle(pay, NewBill({Line(tea, 1)}));
  ASSERT_TRUE(pay.btnPayOk1Click());
  // With Always and no printer, the bill is saved and the operator is told the receipt was not
  // printed, with the reason.
  EXPECT_TRUE(
      messages->LastText().startsWith("\r\n消费已保存, 小票没有打印.\r\n原因: 没有找到打印机."))
      << messages->LastText().toStdString();
  EXPECT_EQ(Count("consume"), 2);
}

TEST_P(ConsumeEditTest, PrintAsksForThePaperOnceThenPreviews) {
  TMessageScript messages;
  TConsumeEditFrm form;
  Open(form, member);
  form.Lines()->AppendData(Line(coffee, 2));
  int previews = 0;
  // Counts each preview, checks its title and export action, then closes it unprinted.
  const auto preview = [&](QDialog& dialog) {
    ++previews;
    EXPECT_EQ(dialog.windowTitle(), "打印预览 - 消费小票");
    EXPECT_NE(dialog.findChild<QAction*>("ExportPdfAction"), nullptr);
    dialog.reject();
  };
  {
    // No paper is stored in this test, so the first print asks for one; the script picks the
    // second entry and confirms with Enter.
    TCounterScript printing({{"TReceiptPaperFrm",
                              [](QDialog& dialog) {
                                auto& paper = static_cast<TReceiptPaperFrm&>(dialog);
                                paper.cbxPaper1->setCurrentIndex(1);
                                QTest::keyClick(paper.cbxPaper1, Qt::Key_Return);
                              }},
                             {"QPrintPreviewDialog", preview}});
    form.Button6->click();
    EXPECT_TRUE(printing.Done());
  }
  // The chosen paper is stored, so the second print goes straight to the preview.
  EXPECT_EQ(StoredReceiptPaper(), TReceiptPaper::Roll80);
  {
    TCounterScript again({{"QPrintPreviewDialog", preview}});
    form.Button6->click();
    EXPECT_TRUE(again.Done());
  }
  EXPECT_EQ(previews, 2);
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
  form.reject();
}

TEST_P(ConsumeEditTest, ReceiptPdfHoldsTheBillAndItsSettlement) {
  // Two coffees at 12.50 and one tea at 8.00 make 33.00.
  RConsume bill = NewBill({Line(coffee, 2), Line(tea, 1)});  // 33.00
  bill.Point = 3;
  bill.Accoman = "收银员甲";
  // The receipt is built directly, without saving the bill; the expected texts include 200.00,
  // 33.00, 50.00 and the 17.00 that is 50 - 33.
  const RReceipt receipt =
      MakeReceipt(bill, Stored(member.CardId), {Yuan(200), Yuan(33), Yuan(50)}, "泰沃会员商店");
  QTemporaryDir dir;
  // Each paper size is rendered to its own PDF in a temporary directory removed with it.
  for (TReceiptPaper paper : {TReceiptPaper::Roll58, TReceiptPaper::Roll80, TReceiptPaper::A5}) {
    const QString path = dir.filePath(QStringLiteral("receipt%1.pdf").arg(int(paper)));
    TReceiptPrinter::SavePdf(receipt, paper, path);
    QProcess text;
    // pdftotext with -layout writes the PDF's text to standard output, so the test can search it
    // for each expected field.
    text.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    ASSERT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The timestamp is the fixed clock of SetUp, printed to the second.
    for (const char* expected : {"泰沃会员商店", "2026-12-10 09:30:00", "张三", "A001", "咖啡",
                                 "红茶", "33.00", "50.00", "17.00", "200.00", "收银员甲"})
      EXPECT_TRUE(printed.contains(QString::fromUtf8(expected)))
          << expected << " on " << ReceiptPaperName(paper).toStdString() << ":\n"
          << printed.toStdString();
    for (const char* caption : {"消费金额", "卡内支付", "现金支付", "找零", "卡内余额", "本次积分"})
      EXPECT_TRUE(printed.contains(QString::fromUtf8(caption))) << caption;
  }
}

// Each TEST_P above runs once for each database this macro instantiates the fixture with.
INSTANTIATE_ON_BOTH_DATABASES(ConsumeEditTest);

}  // namespace
