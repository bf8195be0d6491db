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
  static TStep PickCard(const QString& cardNo) {
    return [cardNo](QDialog& dialog) {
      auto& picker = Form<TPickerFrm>(dialog);
      ASSERT_TRUE(picker.Grid->DataSet()->Locate("CardNo", {cardNo}));
      QTest::keyClick(picker.Grid->View(), Qt::Key_Return);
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

INSTANTIATE_ON_BOTH_DATABASES(ChargeEditFrmTest);

}  // namespace
