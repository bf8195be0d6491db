#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "../counter/CounterScript.h"
#include "DomainFixture.h"
#include "FormKeys.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/domain/PointAdjust.h"
#include "core/maintenance/CardCheck.h"
#include "core/operators/Operator.h"
#include "ui/charges/PointAdjustFrm.h"
#include "ui/charges/PointAdjustListFrm.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/MainFrm.h"

namespace {

// 张三 on card A001 has earned 40 points with a bill, 李四 on B002 has none.
class PointAdjustFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    TClock::Fix(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    clerk.LoginId = "clerk";
    clerk.Name = "收银员甲";
    previousOperator = std::exchange(gOperator, &clerk);
    zhang = AddMember("张三", "A001").CardId;
    li = AddMember("李四", "B002").CardId;
    RConsume bill = Bill(zhang, 40, 40, 40);
    ASSERT_TRUE(TConsumeSet::Save(bill));
  }
  void TearDown() override {
    gOperator = previousOperator;
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }

  void BackToTheCounter() {
    if (QApplication::activeWindow() == counter) return;
    counter->activateWindow();
    QApplication::setActiveWindow(counter);
    ASSERT_TRUE(QTest::qWaitForWindowActive(counter));
  }
  // F6 at the counter, the steps playing the operator at the adjustment window.
  void AdjustAtTheCounter(const std::function<void(TPointAdjustFrm&)>& step) {
    TCounterScript adjusting({{"TPointAdjustFrm", [step](QDialog& dialog) {
                                 step(static_cast<TPointAdjustFrm&>(dialog));
                               }}});
    BackToTheCounter();
    keyboard.Press(Qt::Key_F6);
    EXPECT_TRUE(adjusting.Done());
  }
  // Types each entry into its field and presses Enter after it.
  void Enter(const QStringList& entries) {
    for (const QString& entry : entries) {
      keyboard.Type(entry);
      keyboard.Press(Qt::Key_Return);
    }
  }
  // The card's points as its bills and adjustment rows say.
  qint64 PointsByRows(int cardId) {
    return Scalar("select sum(Point) from consume where CardId=:CardId",
                  {MakeParam("CardId", cardId)})
               .toLongLong() +
           Scalar("select sum(Points) from pointadjusts where CardId=:CardId",
                  {MakeParam("CardId", cardId)})
               .toLongLong();
  }

  TOperator clerk;
  TOperator* previousOperator = nullptr;
  QWidget* counter = nullptr;
  TKeyboard keyboard;
  int zhang = 0;
  int li = 0;
};

TEST_P(PointAdjustFrmTest, PointsGivenTakenAndMovedByKeysAtTheCounter) {
  TmainFrm window;
  window.show();
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  counter = &window;
  TMessageScript messages;

  // Nobody served: nothing opens.
  {
    TCounterScript nothingOpens({});
    keyboard.Press(Qt::Key_F6);
  }
  EXPECT_EQ(messages->LastText(), "\r\n请先查找会员\t");

  Enter({"A001"});
  ASSERT_EQ(window.txtCardScore1->text(), "40");

  // A gift of points; Enter through the empty window first is refused with the field to fill.
  AdjustAtTheCounter([&](TPointAdjustFrm& form) {
    EXPECT_EQ(
        QStringList({form.txtCardNo1->text(), form.txtMemberName1->text(), form.txtScore1->text()}),
        QStringList({"A001", "张三", "40"}));
    EXPECT_EQ(QApplication::focusWidget(), form.edtPoints1);
    for (int field = 0; field < 3; ++field) keyboard.Press(Qt::Key_Return);
    EXPECT_EQ(messages->LastText(), "\r\n请输入调整积分.\t\t");
    ASSERT_EQ(QApplication::focusWidget(), form.edtPoints1) << FocusName();
    Enter({"15", "", "生日赠送"});
  });
  EXPECT_EQ(window.txtCardScore1->text(), "55");

  // Taking more than the card holds asks first; cancelled, the window stays with the entries.
  messages->Answers = {TMsgResult::Cancel};
  AdjustAtTheCounter([&](TPointAdjustFrm& form) {
    Enter({"-70", "", "冲正"});
    EXPECT_EQ(messages->LastText(), "\r\n调整后会员积分将为 -15, 确定吗?\t");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Count("pointadjusts"), 1);
    ASSERT_EQ(QApplication::focusWidget(), form.edtPoints1) << FocusName();
    form.edtPoints1->selectAll();
    Enter({"-5", "", ""});
  });
  EXPECT_EQ(window.txtCardScore1->text(), "50");

  // Points moved to another card, asked about because they leave this one below zero; a card
  // number that no card has is refused first.
  messages->Answers = {TMsgResult::Ok};
  AdjustAtTheCounter([&](TPointAdjustFrm& form) {
    Enter({"60", "B009", "合并积分"});
    EXPECT_EQ(messages->LastText(), "\r\n没有找到卡号为 B009 的会员卡.\t\t");
    ASSERT_EQ(QApplication::focusWidget(), form.edtToCardNo1) << FocusName();
    EXPECT_EQ(form.txtScoreAfter1->text(), "-10");
    form.edtToCardNo1->selectAll();
    Enter({"B002", ""});
  });
  EXPECT_EQ(messages->LastText(), "\r\n调整后会员积分将为 -10, 确定吗?\t");
  EXPECT_EQ(window.txtCardScore1->text(), "-10");

  // Every card's points as its rows say.
  EXPECT_TOTALS(zhang, 0, 40, -10);
  EXPECT_TOTALS(li, 0, 0, 60);
  EXPECT_EQ(PointsByRows(zhang), -10);
  EXPECT_EQ(PointsByRows(li), 60);
  EXPECT_TRUE(TCardCheck::Differences(Db()).isEmpty());
  EXPECT_EQ(Scalar("select count(*) from pointadjusts where Handman='收银员甲'").toInt(), 4);

  // The journal lists them all, the moved points summing to nothing.
  window.Action("PointAdjustListAction1")->trigger();
  auto* journal = window.findChild<TPointAdjustListFrm*>();
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->List().DataSet()->RecordCount(), 4);
  journal->close();
}

INSTANTIATE_ON_BOTH_DATABASES(PointAdjustFrmTest);

}  // namespace
