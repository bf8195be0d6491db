#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/domain/CardLoss.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ConsumeEditFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/members/CardLossFrm.h"

namespace {

// 张三 on card A001 with 100.00 on it, 李四 on B002.
class CardLossFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    TClock::Fix(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    previousOperator_ = gOperator;
    cashier_.LoginId = "xw";
    cashier_.Name = "小王";
    gOperator = &cashier_;
    zhang = AddMember("张三", "A001");
    li = AddMember("李四", "B002");
    ASSERT_TRUE(TopUp(zhang.CardId, 100));
  }
  void TearDown() override {
    gOperator = previousOperator_;
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  // Runs the command while the steps play the operator at the dialogs it opens.
  static void AtScreen(QList<TModalScript::TStep> steps, const std::function<void()>& command) {
    TModalScript script(std::move(steps));
    command();
    EXPECT_TRUE(script.Done());
  }
  QString StoredCardNo(int cardId) {
    return Scalar("select CardNo from cards where Id=:Id", {MakeParam("Id", cardId)}).toString();
  }

  TMessageScript messages;
  RMember zhang;
  RMember li;

 private:
  TOperator cashier_;
  TOperator* previousOperator_ = nullptr;
};

// "补卡" shows the card with its member, balance, points and report, asks for the new number,
// keeps the dialog open on an empty or taken number, and gives the card the new number.
TEST_P(CardLossFrmTest, ReplacementDialogAsksForAFreeNewNumber) {
  ASSERT_TRUE(TCardLoss::ReportLost(zhang.CardId, "王店长", ""));
  TModalScript operatorAtScreen({[&](QDialog& dialog) {
    auto& form = Form<TCardLossFrm>(dialog);
    EXPECT_EQ(form.windowTitle(), "会员补卡");
    EXPECT_EQ(
        QStringList({form.txtCardNo1->text(), form.txtMemberName1->text(), form.txtBalance1->text(),
                     form.txtScore1->text(), form.txtLossState1->text()}),
        QStringList({"A001", "张三", "100.00", "0", "已挂失(2026-12-01 10:30, 王店长)"}));
    EXPECT_EQ(form.edtRemarks1, nullptr);
    form.OkBtn1->click();
    EXPECT_EQ(messages->LastText(), "\r\n请输入新卡号.\t\t");
    EXPECT_TRUE(form.isVisible());
    TypeText(form.edtNewCardNo1, "B002");
    form.OkBtn1->click();
    EXPECT_EQ(messages->LastText(),
              NothingSavedText("会员卡号 \"B002\" 已被会员 \"李四\" 使用, 请换一个卡号."));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(StoredCardNo(zhang.CardId), "A001");
    form.edtNewCardNo1->clear();
    TypeText(form.edtNewCardNo1, "C777");
    // Enter in the last field presses "确定".
    QTest::keyClick(form.edtNewCardNo1, Qt::Key_Return);
  }});
  EXPECT_TRUE(Tmall::ChangeCardLoss(TCardLossAction::Replace, zhang));
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(messages->LastText(), "\r\n补卡成功, 新卡号 C777.\t");
  EXPECT_EQ(StoredCardNo(zhang.CardId), "C777");
  EXPECT_TOTALS(zhang.CardId, 100, 0, 0);
}

// A command that does not fit the card says why before any dialog opens.
TEST_P(CardLossFrmTest, CommandThatDoesNotFitTheCardOpensNothing) {
  ASSERT_TRUE(TCardLoss::ReportLost(zhang.CardId, "王店长", ""));
  const struct {
    TCardLossAction Action;
    RMember Card;
    QString Refusal;
  } cases[] = {
      {TCardLossAction::Replace, li, "卡号 B002 没有挂失, 不能补卡. 请先挂失."},
      {TCardLossAction::Cancel, li, "卡号 B002 没有挂失, 不需要解除挂失."},
      {TCardLossAction::Report, zhang,
       "卡号 A001 已于 2026-12-01 10:30 由 王店长 挂失, 不能再次挂失."},
      {TCardLossAction::Report, RMember(), "请先查询并选择会员."},
  };
  for (const auto& refused : cases) {
    TModalScript nothingOpens({});
    EXPECT_FALSE(Tmall::ChangeCardLoss(refused.Action, refused.Card));
    EXPECT_TRUE(nothingOpens.Done());
    EXPECT_EQ(messages->LastText(), "\r\n" + refused.Refusal + "\t");
  }
}

// At the counter: "挂失" from the member panel marks the row, the summary shows the card red as
// "已挂失", and a bill or a top-up on it is refused at once with the report's time and operator;
// "解除挂失" lets it serve again.
TEST_P(CardLossFrmTest, LostCardAtTheCounter) {
  InstallScreenBillEditor();
  TmainFrm window;
  window.ShowMemberPanel();
  ASSERT_TRUE(window.MemberList()->DataSet()->Locate("CardNo", {"A001"}));
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCardLossFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "会员卡挂失");
             EXPECT_EQ(form.txtCardNo1->text(), "A001");
             TypeText(form.edtRemarks1, "顾客来电");
             form.OkBtn1->click();
           }},
           [&] { window.Action("CardLossAction1")->trigger(); });
  EXPECT_EQ(messages->LastText(), "\r\n卡号 A001 已挂失, 这张卡暂停使用.\t");
  ASSERT_TRUE(window.MemberList()->DataSet()->Locate("CardNo", {"A001"}));
  EXPECT_EQ(window.MemberList()->FieldByName("LossNote")->AsString(),
            "已挂失(2026-12-01 10:30, 小王)");
  EXPECT_EQ(TCardLoss::History(zhang.CardId).value(0).Remarks, "顾客来电");

  window.ShowConsumePanel();
  window.ShowMember(zhang);
  EXPECT_EQ(window.txtStatus1->text(), "已挂失");
  EXPECT_TRUE(window.txtStatus1->styleSheet().contains("red"));
  const QString refusal = "\r\n卡号 A001 已挂失(2026-12-01 10:30, 小王),不能使用.\t";
  for (const char* use : {"ConsumeAddAction1", "CardChargeAction1"}) {
    SCOPED_TRACE(use);
    messages->Boxes.clear();
    TModalScript nothingOpens({});
    if (QString(use) == "CardChargeAction1")
      EXPECT_FALSE(Tmall::ChargeMember(zhang));
    else
      window.Action(use)->trigger();
    EXPECT_TRUE(nothingOpens.Done());
    EXPECT_EQ(messages->LastText(), refusal);
  }
  EXPECT_EQ(Count("consume"), 0);
  EXPECT_EQ(Count("charges"), 1);

  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCardLossFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "解除挂失");
             EXPECT_EQ(form.txtLossState1->text(), "已挂失(2026-12-01 10:30, 小王)");
             form.OkBtn1->click();
           }},
           [&] { window.Action("CardLossCancelAction1")->trigger(); });
  EXPECT_EQ(window.txtStatus1->text(), "可用");
  EXPECT_EQ(TCardLoss::UseRefusal(zhang.CardId), "");
  InstallBillEditor({});
}

// The old number of a replaced card finds its member with the note, but the counter does not
// serve on it; the new number is served at once.
TEST_P(CardLossFrmTest, OldNumberOfAReplacedCardIsNotServedAtTheCounter) {
  ASSERT_TRUE(TCardLoss::ReportLost(zhang.CardId, "王店长", ""));
  ASSERT_TRUE(TCardLoss::ReplaceCard(zhang.CardId, "C777", "王店长"));
  TmainFrm window;
  window.edtMemberPickKey1->setText("A001");
  window.btnMemberSearch1Click();
  EXPECT_EQ(messages->LastText(),
            "\r\n卡号 A001 已于 2026-12-01 10:30 补卡为 C777, 旧卡不能再使用.\t");
  EXPECT_FALSE(window.pnlMemberPick1->isHidden());
  EXPECT_EQ(window.CurrentMember().CardId, 0);
  ASSERT_EQ(window.PickList()->DataSet()->RecordCount(), 1);
  EXPECT_EQ(window.PickList()->FieldByName("LossNote")->AsString(),
            "原卡号 A001 已于 2026-12-01 10:30 补卡为 C777");

  window.edtMemberPickKey1->setText("C777");
  window.btnMemberSearch1Click();
  EXPECT_EQ(window.CurrentMember().CardId, zhang.CardId);
  EXPECT_EQ(window.txtStatus1->text(), "可用");
}

INSTANTIATE_ON_BOTH_DATABASES(CardLossFrmTest);

}  // namespace
