#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/lists/CardLists.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/catalogue/PickerFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/charges/ChargeEditFrm.h"
#include "ui/charges/ChargeListFrm.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/forms/TitleFrame.h"
#include "ui/grid/QdGridcx.h"

namespace {

using TStep = TModalScript::TStep;

class ChargeEditFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    TClock::Fix(QDateTime(QDate(2026, 12, 1), QTime(10, 30)));
    RMember card = AddMember("张三", "A001");
    card.Appdate = QDateTime(QDate(2025, 3, 4), QTime(9, 10));
    ASSERT_TRUE(TMemberSet::Save(card));
    first = card.CardId;
    second = AddMember("李四", "B002").CardId;
    ASSERT_TRUE(TopUp(first, 50));
  }
  void TearDown() override {
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  // The card's figures as the editor shows them.
  static QStringList Figures(const TChargeEditFrm& form) {
    return {form.txtCardCode1->text(), form.txtCardtype1->text(), form.txtMemberName1->text(),
            form.txtBalance1->text(),  form.txtConsume1->text(),  form.txtAppdate1->text()};
  }
  const QStringList firstFigures = {"A001",  "储值卡", "张三",
                                    "50.00", "0.00",   "2025-03-04 09:10:00"};
  // Clicks the button once the current step has ended, so that the picker it opens gets the
  // next step.
  static void ClickLater(QPushButton* button) {
    QTimer::singleShot(0, button, &QPushButton::click);
  }
  // Goes to the card's row, chooses it and presses Enter.
  static TStep PickCard(const QString& cardNo) {
    return [cardNo](QDialog& dialog) {
      auto& picker = Form<TPickerFrm>(dialog);
      ASSERT_TRUE(picker.Grid->DataSet()->Locate("CardNo", {cardNo}));
      QTableView* grid = picker.Grid->View();
      grid->selectRow(grid->currentIndex().row());
      QTest::keyClick(grid, Qt::Key_Return);
    };
  }
  static TStep LeavePicker() {
    return [](QDialog& dialog) {
      auto& picker = Form<TPickerFrm>(dialog);
      QTest::keyClick(picker.Grid->View(), Qt::Key_Escape);
    };
  }

  TMessageScript messages;
  int first = 0;
  int second = 0;
};

// "会卡充值": no card yet, today's date; the card picked shows its stored figures, also after a
// picker left without a pick; paid plus bonus go onto the card.
TEST_P(ChargeEditFrmTest, NewTopUpOnAPickedCardRaisesItsBalanceByPaidAndBonus) {
  TModalScript operatorAtScreen({
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(form.windowTitle(), "会员充值");
        EXPECT_EQ(form.edtCardCode1->text(), "");
        EXPECT_EQ(form.edtCharfund1->text(), "");
        EXPECT_EQ(form.edtSongfund1->text(), "");
        EXPECT_EQ(form.edtChardate1->date(), QDate(2026, 12, 1));
        EXPECT_EQ(form.txtAppdate1->text(), "2026-12-01 10:30:00");
        form.OkBtn1->click();
        EXPECT_EQ(messages->LastText(), "\r\n必须选择会卡.\t\t");
        EXPECT_TRUE(form.isVisible());
        ClickLater(form.btnCard1);
      },
      PickCard("A001"),
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(form.edtCardCode1->text(), "A001");
        EXPECT_EQ(Figures(form), firstFigures);
        ClickLater(form.btnCard1);
      },
      LeavePicker(),
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(Figures(form), firstFigures);
        EXPECT_EQ(form.focusWidget(), form.edtCharfund1);
        TypeText(form.edtCharfund1, "100");
        QTest::keyClick(form.edtCharfund1, Qt::Key_Return);
        TypeText(form.edtSongfund1, "20.5");
        form.edtHandman1->setText("王经理");
        form.OkBtn1->click();
      },
  });
  EXPECT_TRUE(Tmall::ChargeCard());
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(messages->LastText(), "\r\n会卡充值成功!\t");
  EXPECT_TOTALS(first, 170.5, 0, 0);
  EXPECT_TOTALS(second, 0, 0, 0);
  EXPECT_EQ(Scalar("select Handman from charges where Id=2").toString(), "王经理");
}

// A card handed in with only its number and holder (as a bill hands it over) shows the figures
// stored for it, before and after a picker left without a pick; an amount that is no number
// keeps the editor open.
TEST_P(ChargeEditFrmTest, CardHandedInShowsItsStoredFiguresAndBadAmountsAreRefused) {
  RMember handed;
  handed.MemberId = handed.CardId = first;
  handed.CardNo = "A001";
  handed.Name = "张三";
  TModalScript operatorAtScreen({
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(form.edtCardCode1->text(), "A001");
        EXPECT_EQ(Figures(form), firstFigures);
        ClickLater(form.btnCard1);
      },
      LeavePicker(),
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(Figures(form), firstFigures);
        form.edtCharfund1->setText("1.2.3");
        form.OkBtn1->click();
        EXPECT_EQ(messages->LastText(), "\"1.2.3\" 不是有效的数字.");
        EXPECT_TRUE(form.isVisible());
        form.edtCharfund1->setText("30");
        form.OkBtn1->click();
      },
  });
  EXPECT_TRUE(Tmall::ChargeMember(handed));
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_TOTALS(first, 80, 0, 0);
}

// A card removed while the editor was open: nothing is stored, the operator reads why, and the
// editor stays open with the entries.
TEST_P(ChargeEditFrmTest, RefusedSaveKeepsTheEditorOpen) {
  RMember card;
  ASSERT_TRUE(TMemberSet::LoadById(second, card));
  TChargeEditFrm form;
  form.OnSave = [](RCharge& charge) { return TChargeSet::Save(charge); };
  form.ShowRecord(NewCharge(card));
  OpenActive(form);
  form.edtCharfund1->setText("10");
  ASSERT_TRUE(TMemberSet::Delete(second));
  form.OkBtn1->click();
  EXPECT_EQ(messages->LastText(), NothingSavedText(RecordGoneReason()));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.edtCharfund1->text(), "10");
  EXPECT_EQ(Count("charges"), 1);
}

TEST_P(ChargeEditFrmTest, JournalListsEveryTopUpWithTheSumsOfPaidAndBonus) {
  ASSERT_TRUE(TopUp(second, 100, 20));
  ASSERT_TRUE(TopUp(first, 0.1));
  QPointer<TChargeListFrm> window = TChargeListFrm::ShowNew();
  EXPECT_EQ(window->Title1->LblTitle1->text(), "会卡充值流水账");
  EXPECT_EQ(window->Grid->Tag, 1013);
  EXPECT_EQ(window->Grid->RowCount(), 3);
  EXPECT_EQ(window->Grid->FooterSum(0).value<TMoney>().ToString(), "150.10");
  EXPECT_EQ(window->Grid->FooterSum(1).value<TMoney>().ToString(), "20.00");
  window->List().DataSet()->Locate("Id", {2});
  EXPECT_EQ(window->List().FieldByName("CardNo")->AsString(), "B002");
  EXPECT_EQ(window->List().FieldByName("MemberName")->AsString(), "李四");

  ASSERT_TRUE(TopUp(second, 5));
  window->Button1->click();
  EXPECT_EQ(window->Grid->RowCount(), 4);
  EXPECT_EQ(window->Grid->FooterSum(0).value<TMoney>().ToString(), "155.10");
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

// The card typed by its number: Enter finds that very card; a part of a number opens the picker
// on the cards it finds with none chosen, so that Enter, Enter tops up nobody; typing over a
// chosen card drops it. The top-up is handled by the operator logged in.
TEST_P(ChargeEditFrmTest, CardTypedByNumberIsThatCardAndNeverAStranger) {
  const int third = AddMember("王五", "C0301").CardId;
  AddMember("赵六", "C0302");
  TOperator clerk;
  clerk.Name = "收银员乙";
  TOperator* previous = std::exchange(gOperator, &clerk);
  RMember shown;
  ASSERT_TRUE(TMemberSet::LoadById(first, shown));
  const auto typeCard = [](TChargeEditFrm& form, const QString& text) {
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    QTest::mouseClick(form.edtCardCode1, Qt::LeftButton);
    EXPECT_TRUE(form.edtCardCode1->hasFocus());  // the box takes the focus when clicked
    form.edtCardCode1->selectAll();
    TypeText(form.edtCardCode1, text);
  };
  TModalScript operatorAtScreen({
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(Figures(form), firstFigures);  // the member handed in
        EXPECT_EQ(form.edtHandman1->text(), "收银员乙");
        typeCard(form, "B002");
        EXPECT_EQ(form.txtMemberName1->text(), "");  // typed over: no card until found
        QTest::keyClick(form.edtCardCode1, Qt::Key_Return);
        EXPECT_EQ(form.txtMemberName1->text(), "李四");
        EXPECT_EQ(form.focusWidget(), form.edtCharfund1) << NameOf(form.focusWidget());
        typeCard(form, "C030");
        QTimer::singleShot(0, form.edtCardCode1,
                           [&form] { QTest::keyClick(form.edtCardCode1, Qt::Key_Return); });
      },
      [&](QDialog& dialog) {
        auto& picker = Form<TPickerFrm>(dialog);
        EXPECT_EQ(picker.Grid->RowCount(), 2);
        EXPECT_EQ(picker.Grid->SelectedCount(), 0);
        QTest::keyClick(picker.edtValue1, Qt::Key_Return);
        QTest::keyClick(picker.Grid->View(), Qt::Key_Return);
        EXPECT_TRUE(picker.isVisible());  // Enter, Enter picks nobody
        QTest::keyClick(picker.Grid->View(), Qt::Key_Escape);
      },
      [&](QDialog& dialog) {
        auto& form = Form<TChargeEditFrm>(dialog);
        EXPECT_EQ(form.txtMemberName1->text(), "");
        EXPECT_EQ(form.focusWidget(), form.edtCardCode1) << NameOf(form.focusWidget());
        form.OkBtn1->click();
        EXPECT_EQ(messages->LastText(), "\r\n必须选择会卡.\t\t");
        typeCard(form, "999");
        QTest::keyClick(form.edtCardCode1, Qt::Key_Return);
        EXPECT_EQ(messages->LastText(), "\r\n没有找到与 \"999\" 相关的会员记录.\t");
        typeCard(form, "C0301");
        QTest::keyClick(form.edtCardCode1, Qt::Key_Return);
        EXPECT_EQ(form.txtMemberName1->text(), "王五");
        TypeText(form.edtCharfund1, "60");
        form.OkBtn1->click();
      },
  });
  EXPECT_TRUE(Tmall::ChargeMember(shown));
  EXPECT_TRUE(operatorAtScreen.Done());
  gOperator = previous;
  EXPECT_TOTALS(third, 60, 0, 0);
  EXPECT_TOTALS(first, 50, 0, 0);
  EXPECT_EQ(Scalar("select Handman from charges where CardId=:Id", {MakeParam("Id", third)}),
            QVariant("收银员乙"));
}

// A discount or count card holds no money: a top-up on one is asked about first, and Cancel
// stores nothing.
TEST_P(ChargeEditFrmTest, TopUpOnACardThatHoldsNoMoneyIsAskedFirst) {
  const struct {
    int type;
    const char* question;
  } cases[] = {{0, "\r\n这是折扣卡, 确定充值吗?\t"}, {2, "\r\n这是计次卡, 确定充值吗?\t"}};
  double balance = 0;
  for (const auto& c : cases) {
    RMember card;
    ASSERT_TRUE(TMemberSet::LoadById(second, card));
    card.TypeId = c.type;
    ASSERT_TRUE(TMemberSet::Save(card));
    TChargeEditFrm form;
    form.OnSave = [](RCharge& charge) { return TChargeSet::Save(charge); };
    form.ShowRecord(NewCharge(card));
    OpenActive(form);
    form.edtCharfund1->setText("10");
    messages->Answers = {TMsgResult::Cancel};
    form.OkBtn1->click();
    EXPECT_EQ(messages->LastText(), c.question);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TOTALS(second, balance, 0, 0);
    messages->Answers = {TMsgResult::Ok};
    form.OkBtn1->click();
    EXPECT_FALSE(form.isVisible());
    balance += 10;
  }
  EXPECT_TOTALS(second, 20, 0, 0);
  // A stored-value card is what a top-up is for: nothing to ask.
  const int boxes = messages->Boxes.size();
  ASSERT_TRUE(TopUp(first, 1));
  RMember stored;
  ASSERT_TRUE(TMemberSet::LoadById(first, stored));
  EXPECT_EQ(ChargeCardKindQuestion(stored), "");
  EXPECT_EQ(messages->Boxes.size(), boxes);
}

INSTANTIATE_ON_BOTH_DATABASES(ChargeEditFrmTest);

}  // namespace
