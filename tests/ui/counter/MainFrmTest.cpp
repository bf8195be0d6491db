/*
 * Drives the counter's main window through member search, the pick panel, bill deletion, the list
 * windows, the member list's paging and closing, checking labels, record counts and the message
 * boxes each command produces. Each test starts with three members from SetUp and a freshly built
 * window that stays hidden unless the test shows it. TMessageScript records the boxes shown and
 * lets a test set their answers before a command runs. Search stands for the operator typing a key
 * and pressing the search button, and most tests start from it. INSTANTIATE_ON_BOTH_DATABASES
 * instantiates the tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "DomainFixture.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/domain/Gift.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/QdGridcx.h"

namespace {

class MainFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    // Card numbers A001, A002 and B003; the first two names share a first character, which the
    // pick-panel tests search for, and only the first member has a mobile number, whose last
    // digits another test searches.
    AddMember("张三", "A001", "13800001111");
    AddMember("张四", "A002");
    AddMember("李五", "B003");
    window = std::make_unique<TmainFrm>();
  }
  void TearDown() override {
    window.reset();
    DomainTest::TearDown();
  }
  void Search(const QString& keyword) {
    window->edtMemberPickKey1->setText(keyword);
    window->btnMemberSearch1Click();
  }
  std::unique_ptr<TmainFrm> window;
};

TEST_P(MainFrmTest, SearchShowsOneMemberAtOnceAndOffersThePickPanelForSeveral) {
  TMessageScript messages;
  // A key matching one member fills the summary at once and keeps the pick panel hidden.
  Search("李");
  EXPECT_EQ(window->txtMemberName1->text(), "李五");
  EXPECT_TRUE(window->pnlMemberPick1->isHidden());

  // A key matching two members opens the pick panel instead of choosing either.
  Search("张");
  EXPECT_FALSE(window->pnlMemberPick1->isHidden());
  EXPECT_EQ(window->txtMemberName1->text(), "李五");  // nothing picked yet
  // Moving to the last row and pressing pick serves that member; the expected name shows the last
  // row is the member added second.
  window->PickList()->DataSet()->Last();
  window->btnMemberPick1Click();
  EXPECT_EQ(window->txtMemberName1->text(), "张四");
  EXPECT_TRUE(window->pnlMemberPick1->isHidden());

  // A key matching nobody shows exactly one box, leaves the key selected for retyping and clears
  // the summary.
  Search("nobody");
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(messages->LastText(), "\r\n没有找到相关会员记录, 请重新输入关键字后查询!\t");
  EXPECT_EQ(window->edtMemberPickKey1->selectedText(), "nobody");
  EXPECT_EQ(window->txtMemberName1->text(), "");  // nobody found: nobody served
}

// A search that finds nobody leaves nobody to serve: no bill, top-up or redemption opens for the
// member shown before, and the summary is empty.
TEST_P(MainFrmTest, ASearchThatFindsNobodyLeavesNoMemberForTheCommands) {
  bool billOpened = false;
  // The stub records whether the bill editor was asked to open and returns false.
  InstallBillEditor([&](RConsume&, const std::function<bool(RConsume&)>&) {
    billOpened = true;
    return false;
  });
  // The window is rebuilt after the stub is installed, so the window under test is built with the
  // stub in place.
  window = std::make_unique<TmainFrm>();
  // Card 3 is the member found by the search below, who then has exactly this one bill.
  RConsume bill = Bill(3, 20, 0, 2);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  Search("李");
  ASSERT_EQ(window->txtMemberName1->text(), "李五");
  ASSERT_EQ(window->BillList()->DataSet()->RecordCount(), 1);

  // The script starts only now, so the not-found box is its first entry, and mid(1) below drops it
  // to leave the three refusals.
  TMessageScript messages;
  Search("nobody");
  EXPECT_EQ(window->CurrentMember().CardId, 0);
  for (TqdLabel* label : {window->txtCardNo1, window->txtMemberName1, window->txtCardScore1,
                          window->txtBalance1, window->txtConsume1, window->txtStatus1})
    EXPECT_EQ(label->text(), "");
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 0);
  // The redemption command has no action name used here, so it is found among all push buttons by
  // its caption.
  QPushButton* redeem = nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == "兑换礼品") redeem = button;
  ASSERT_NE(redeem, nullptr);
  {
    TModalScript noWindow({});  // any window that opens fails the test
    window->Action("ConsumeAddAction1")->trigger();
    window->Action("CardChargeAction1")->trigger();
    redeem->click();
  }
  EXPECT_FALSE(billOpened);
  const QString first = "\r\n请先查找会员\t";
  // Each of the three commands is refused with the same box, one per command.
  EXPECT_EQ(messages->Texts().mid(1), QStringList({first, first, first}));
  // An empty editor is installed before leaving, so the stub, which captures billOpened by
  // reference, is not left behind after this test's locals are gone.
  InstallBillEditor({});
}

TEST_P(MainFrmTest, EnterInTheKeyFieldSearches) {
  window->edtMemberPickKey1->setText("1111");
  // Return in the key field runs the same search as the button; 1111 matches the end of the first
  // member's mobile number.
  QTest::keyClick(window->edtMemberPickKey1, Qt::Key_Return);
  EXPECT_EQ(window->txtCardNo1->text(), "A001");
  EXPECT_EQ(window->txtMobile1->text(), "13800001111");
}

TEST_P(MainFrmTest, EscapeClosesThePickPanelAndLeavesTheWindowOpen) {
  window->show();
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->edtMemberPickKey1->setText("张");
  // Two members match, so the pick panel opens and focus moves to its grid.
  QTest::keyClick(window->edtMemberPickKey1, Qt::Key_Return);
  ASSERT_TRUE(window->pnlMemberPick1->isVisible());
  QWidget* grid = window->PickGrid()->View();
  EXPECT_TRUE(grid->hasFocus());
  // Esc in the grid closes only the panel, returns focus to the key field with the key selected,
  // and picks nobody.
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_FALSE(window->pnlMemberPick1->isVisible());
  EXPECT_TRUE(window->edtMemberPickKey1->hasFocus());
  EXPECT_EQ(window->edtMemberPickKey1->selectedText(), "张");
  EXPECT_EQ(window->txtCardNo1->text(), "");  // nothing picked

  // A second Esc, now in the key field, must not close the main window.
  QTest::keyClick(window->edtMemberPickKey1, Qt::Key_Escape);
  EXPECT_TRUE(window->isVisible());
}

TEST_P(MainFrmTest, DeletingABillShowsTheRecomputedCardAtOnce) {
  // Top-up 100 less bills of 30 and 20 gives 50.00; the figures after the delete show the 30 bill
  // went, leaving 80.00 balance, 20.00 consumed and 2 points.
  const int card = 1;  // 张三, A001
  ASSERT_TRUE(TopUp(card, 100));
  RConsume first = Bill(card, 30, 0, 3);
  RConsume second = Bill(card, 20, 0, 2);
  ASSERT_TRUE(TConsumeSet::Save(first));
  ASSERT_TRUE(TConsumeSet::Save(second));
  Search("A001");
  EXPECT_EQ(window->txtBalance1->text(), "50.00");
  ASSERT_EQ(window->BillList()->DataSet()->RecordCount(), 2);

  TMessageScript messages;
  window->Action("ConsumeDeleteAction1")->trigger();
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 1);
  EXPECT_EQ(window->txtBalance1->text(), "80.00");
  EXPECT_EQ(window->txtConsume1->text(), "20.00");
  EXPECT_EQ(window->txtCardScore1->text(), "2");
}

// A bill whose points were spent already: the delete names the card's points after it.
TEST_P(MainFrmTest, DeletingABillWhosePointsWereSpentShowsThePointsAfter) {
  // The bill's 30 points are spent at once by a 30-point gift redemption, leaving the card at 0,
  // so deleting the bill would take it to 0 - 30 = -30.
  RConsume bill = Bill(1, 30, 30, 30);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  RGift gift{0, "G01", "水杯", 30, 5, ""};
  ASSERT_TRUE(TGiftSet::Save(gift));
  RPresents spent = {Redemption(1, gift.Id, 1, 30)};
  ASSERT_TRUE(TPresentSet::Save(spent));
  Search("A001");
  EXPECT_EQ(window->txtCardScore1->text(), "0");

  TMessageScript messages;
  // The first delete is cancelled, so nothing changes; the second is answered Ok and goes through.
  messages->Answers = {TMsgResult::Cancel};
  window->Action("ConsumeDeleteAction1")->trigger();
  EXPECT_EQ(messages->LastText(), "\r\n删除后会员积分将为 -30, 确定吗?\t");
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 1);
  EXPECT_TOTALS(1, 0, 30, 0);
  messages->Answers = {TMsgResult::Ok};
  window->Action("ConsumeDeleteAction1")->trigger();
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 0);
  EXPECT_EQ(window->txtCardScore1->text(), "-30");
}

// The list windows close on Esc, as every other window does.
TEST_P(MainFrmTest, ListWindowsCloseOnEscape) {
  for (const char* action :
       {"CommodityListAction1", "GiftListAction1", "ReportAction1", "HintListAction1"}) {
    // The opened window is found as a visible top-level widget that was not there before the
    // trigger.
    const QWidgetList before = QApplication::topLevelWidgets();
    window->Action(action)->trigger();
    QPointer<QWidget> opened;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !before.contains(top)) opened = top;
    ASSERT_FALSE(opened.isNull()) << action;
    QWidget* focused = opened->focusWidget();
    // Esc goes to the focused widget when there is one, the path an operator's key press would
    // take.
    QTest::keyClick(focused ? focused : opened.data(), Qt::Key_Escape);
    // Deferred deletes are delivered now, so a window that deletes itself on close is destroyed
    // and the QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(opened.isNull() || !opened->isVisible()) << action;
  }
}

TEST_P(MainFrmTest, FailedBillDeleteShowsItsReasonAndKeepsTheRow) {
  RConsume bill = Bill(1, 30, 0, 3);
  ASSERT_TRUE(TConsumeSet::Save(bill));
  Search("A001");
  // Dropping the lines table makes the delete fail after the operator confirms it.
  Db().Execute("drop table consumedl");

  TMessageScript messages;
  window->Action("ConsumeDeleteAction1")->trigger();  // runs inside its slot: nothing escapes
  // Two boxes: the confirmation, then an error naming the missing table; the bill stays both in
  // the list and in the consume table.
  ASSERT_EQ(messages->Boxes.size(), 2);
  EXPECT_EQ(messages->Boxes[0].Text, "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(messages->Boxes[1].Kind, TMsgKind::Error);
  EXPECT_TRUE(messages->LastText().contains("数据库缺少表")) << messages->LastText().toStdString();
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 1);
  EXPECT_EQ(Count("consume"), 1);
}

// No member shows nothing: no state, no points, no zero amounts as if a member were there.
TEST_P(MainFrmTest, BlankMemberAfterStart) {
  EXPECT_EQ(window->txtCardNo1->text(), "");
  EXPECT_EQ(window->txtCardScore1->text(), "");
  EXPECT_EQ(window->txtBalance1->text(), "");
  EXPECT_EQ(window->txtConsume1->text(), "");
  EXPECT_EQ(window->txtStatus1->text(), "");
  EXPECT_EQ(window->txtBirthdate1->text(), "");
  // At start the bill list is open but empty, while the member list has not been queried.
  EXPECT_TRUE(window->BillList()->DataSet()->Active());
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 0);
  EXPECT_FALSE(window->MemberList()->DataSet()->Active());
}

TEST_P(MainFrmTest, TheBottomLineNamesTheOperatorAndTheDatabase) {
  TOperator clerk;
  clerk.LoginId = "clerk";
  clerk.Name = "王芳";
  TOperator* previous = gOperator;
  // The global operator is swapped only around ShowWhoWhere and restored at once, so later tests
  // see the previous one; the label keeps the text set during the call.
  gOperator = &clerk;
  window->ShowWhoWhere();
  gOperator = previous;
  const QString line = window->lblWhoWhere1->text();
  EXPECT_TRUE(line.startsWith("操作员: clerk (王芳)")) << line.toStdString();
  EXPECT_TRUE(line.contains(Db().DataLocation())) << line.toStdString();
  // The kind of database named depends on the backend this instance runs on.
  EXPECT_TRUE(line.contains(OnPostgres() ? "PostgreSQL 服务器" : "SQLite 数据文件"));
}

TEST_P(MainFrmTest, ShownMemberListsItsBillsAndTheirLines) {
  // Two at 1250 cents make a fund of 2500 cents, matching the bill's amount of 25.
  RConsume bill = Bill(1, 25, 0, 2);
  RConsumedl line;
  line.CommId = 1;
  line.CommName = "咖啡";
  line.Price = TMoney::FromCents(1250);
  line.Qty = 2;
  line.Discount = 1;
  line.Fund = TMoney::FromCents(2500);
  bill.Lines = {line};
  ASSERT_TRUE(TConsumeSet::Save(bill));
  Search("A001");
  EXPECT_EQ(window->txtConsume1->text(), "25.00");
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 1);
  window->ShowBillLines(true);
  EXPECT_EQ(window->BillLines()->DataSet()->RecordCount(), 1);
  TMessageScript messages;
  // Deleting the bill also empties the lines grid and returns the card's totals to zero.
  window->Action("ConsumeDeleteAction1")->trigger();
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(window->BillList()->DataSet()->RecordCount(), 0);
  EXPECT_EQ(window->BillLines()->DataSet()->RecordCount(), 0);
  EXPECT_TOTALS(1, 0, 0, 0);
}

TEST_P(MainFrmTest, MemberPanelQueriesOnceUntilSearched) {
  window->ShowMemberPanel();
  EXPECT_EQ(window->MemberList()->DataSet()->RecordCount(), 3);
  AddMember("王六");
  // Showing the panel again does not query again, so the member just added is missing until Find
  // reruns the query with a key that matches only that member.
  window->ShowMemberPanel();
  EXPECT_EQ(window->MemberList()->DataSet()->RecordCount(), 3);
  window->edtMemberKey2->setText("王");
  window->btnMemberFind1Click();
  EXPECT_EQ(window->MemberList()->DataSet()->RecordCount(), 1);
}

TEST_P(MainFrmTest, MemberListShowsAPageAndTheRestOnMore) {
  Db().BeginTrans();
  // kMemberPageSize members with ids from 10 are added in one transaction; with the three from
  // SetUp that makes one page plus three rows.
  for (int id = 10; id < 10 + kMemberPageSize; ++id)
    Db().Execute("insert into members (Id, Name) values (:Id, :Name)",
                 {MakeParam("Id", id), MakeParam("Name", QStringLiteral("会员%1").arg(id))});
  Db().CommitTrans();
  const int total = kMemberPageSize + 3;
  window->ShowMemberPanel();
  EXPECT_EQ(window->MemberList()->DataSet()->RecordCount(), kMemberPageSize);
  EXPECT_TRUE(window->btnMemberMore2->isEnabled());
  // The rows show before the count, which follows at once.
  EXPECT_EQ(window->lblMemberCount2->text(),
            QStringLiteral("已列出 %1 条, 正在计数...").arg(kMemberPageSize));
  // One round of event processing is enough for the count to arrive.
  QCoreApplication::processEvents();
  EXPECT_EQ(window->lblMemberCount2->text(),
            QStringLiteral("共 %1 条, 已列出 %2 条").arg(total).arg(kMemberPageSize));
  // More loads the remaining three rows and disables itself once every row is listed.
  window->btnMemberMore2->click();
  EXPECT_EQ(window->MemberList()->DataSet()->RecordCount(), total);
  EXPECT_FALSE(window->btnMemberMore2->isEnabled());
  EXPECT_EQ(window->lblMemberCount2->text(), QStringLiteral("共 %1 条").arg(total));
  window->edtMemberKey2->setText("会员1");
  // Find starts a new list, and More stays disabled since all its matches are listed at once.
  window->btnMemberFind1Click();
  EXPECT_FALSE(window->btnMemberMore2->isEnabled());
  EXPECT_EQ(window->lblMemberCount2->text(),
            "共 110 条");  // 会员10 ... 会员19, 会员100 ... 会员199
}

TEST_P(MainFrmTest, CommandsWithoutTheirWindowsAreDisabled) {
  EXPECT_TRUE(window->Action("HintListAction1")->isEnabled());
  EXPECT_TRUE(window->Action("CardChargeAction1")->isEnabled());
  // Adding a member or a bill is enabled exactly when the matching editor is installed; the other
  // commands are always enabled.
  EXPECT_EQ(window->Action("MemberAddAction1")->isEnabled(), HasMemberEditor());
  EXPECT_EQ(window->Action("ConsumeAddAction1")->isEnabled(), HasBillEditor());
  EXPECT_TRUE(window->Action("MemberDeleteAction1")->isEnabled());
  EXPECT_TRUE(window->Action("ConsumeDeleteAction1")->isEnabled());
}

TEST_P(MainFrmTest, CatalogueCommandsOpenANewListWindowEachTime) {
  const struct {
    const char* action;
    const char* caption;
  } commands[] = {{"CommodityListAction1", "商品资料"}, {"GiftListAction1", "礼品资料"}};
  for (const auto& command : commands) {
    // Each trigger must open a window of its own, so two triggers leave two with the same title.
    window->Action(command.action)->trigger();
    window->Action(command.action)->trigger();
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top->windowTitle() == QString::fromUtf8(command.caption)) ++open;
    EXPECT_EQ(open, 2) << command.action;
  }
  // They belong to the main window and go with it.
  window.reset();
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_NE(top->objectName(), "InfoListFrm");
}

TEST_P(MainFrmTest, ClosingRunsTheExitChoresAndClosesTheConnection) {
  window->show();
  // Closing the shown window must hide it and also leave the database disconnected.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(Db().Connected());
}

INSTANTIATE_ON_BOTH_DATABASES(MainFrmTest);

}  // namespace
