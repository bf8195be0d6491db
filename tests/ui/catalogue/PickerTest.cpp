/*
 * Tests for the member picker dialog. Each test hands a TModalScript one step per dialog that
 * opens, acting as the operator there. It then calls the code that opens the picker modally and
 * checks that the script is done and what member came back. The checks cover the search field and
 * value filtering the grid, Enter and the arrow keys choosing a row, Escape and Button2 closing
 * without a pick, and an empty list keeping the picker open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "ui/app/Mall.h"
#include "ui/catalogue/PickerFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/grid/QdGridcx.h"

namespace {

class MemberPickerTest : public DomainTest {
 protected:
  // Reads the Name column of each row the grid's dataset now holds, in dataset order, so a
  // filter's result can be compared as a list.
  static QStringList Names(TPickerFrm& picker) {
    QStringList names;
    TDataSet* rows = picker.Grid->DataSet();
    for (int row = 0; row < rows->RecordCount(); ++row)
      names << rows->ValueAt(row, rows->FieldByName("Name")->Index()).toString();
    return names;
  }
  // The picker as the operator has it: active, keys going to its focused control.
  static void Activate(QDialog& dialog) {
    // Activating the window and waiting for it makes the simulated key clicks reach the picker's
    // focused control; the ASSERT only leaves this helper, not the calling step.
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  // Picks the search field by its visible caption; a caption the combo does not offer fails the
  // step and prints the caption.
  static void ChooseField(TPickerFrm& picker, const QString& caption) {
    const int index = picker.SrchCombo1->findText(caption);
    ASSERT_GE(index, 0) << caption.toStdString();
    picker.SrchCombo1->setCurrentIndex(index);
  }
  // Records each message box shown during the test, read back through Boxes and LastText.
  TMessageScript messages;
};

// The fourth member's name holds a quote, a percent sign and an underscore, so the filter can be
// shown to match them literally.
TEST_P(MemberPickerTest, SearchFieldAndValueNarrowTheRowsAndOkHandsTheMemberOver) {
  AddMember("王一", "A001");
  const RMember second = AddMember("王二", "A002");
  AddMember("张三", "B003");
  AddMember("O'Neil 100%_x", "C004");
  TRecordEdit cardEdit;
  // Runs once the picker opens inside cardEdit.PickMember, and ends by picking a row, which
  // returns control to the test.
  TModalScript operatorAtScreen({[&](QDialog& dialog) {
    auto& picker = Form<TPickerFrm>(dialog);
    Activate(dialog);
    EXPECT_EQ(picker.windowTitle(), "选择");
    EXPECT_EQ(picker.Grid->Tag, 1006);
    EXPECT_EQ(picker.Grid->SelectedCount(), 0);          // the card is chosen, not proposed
    EXPECT_EQ(picker.SrchCombo1->findText("密码"), -1);  // hidden fields are not offered
    ChooseField(picker, "会员姓名");
    EXPECT_TRUE(picker.edtValue1->hasFocus());
    // "王" keeps the two names that contain it and drops 张三 and the fourth member.
    TypeText(picker.edtValue1, "王");
    EXPECT_EQ(Names(picker), QStringList({"王一", "王二"}));
    picker.edtValue1->clear();
    EXPECT_EQ(Names(picker).size(), 4);
    // Quotes and wildcards are matched as typed.
    struct Case {
      QString value;
      QStringList names;
    };
    // "王%" finds nobody, so % is not a wildcard; "_" finds only the name that really holds an
    // underscore.
    const Case cases[] = {{"'", {"O'Neil 100%_x"}},
                          {"%_", {"O'Neil 100%_x"}},
                          {"_", {"O'Neil 100%_x"}},
                          {"王%", {}},
                          {"'N", {"O'Neil 100%_x"}}};
    for (const Case& c : cases) {
      picker.edtValue1->setText(c.value);
      EXPECT_EQ(Names(picker), c.names) << c.value.toStdString();
    }
    EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
    // Another field empties the value and starts from all rows.
    ChooseField(picker, "卡号");
    EXPECT_EQ(picker.edtValue1->text(), "");
    EXPECT_EQ(Names(picker).size(), 4);
    TypeText(picker.edtValue1, "A00");
    // "A00" matches cards A001 and A002 and no others.
    EXPECT_EQ(Names(picker), QStringList({"王一", "王二"}));
    // Enter alone picks nobody; the first arrow key chooses the row the grid stands on.
    QTest::keyClick(picker.edtValue1, Qt::Key_Return);
    QWidget* grid = picker.Grid->View();
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    // The first Down chooses 王一, the row the grid stands on, and the second moves to 王二, so Return
    // hands over card A002.
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Return);
  }});
  // PickMember returns true on a pick, and the edit then shows the card number, holds the card id
  // and yields the member.
  EXPECT_TRUE(cardEdit.PickMember());
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(cardEdit.text(), "A002");
  EXPECT_EQ(cardEdit.HeldId(), QVariant(second.CardId));
  EXPECT_EQ(cardEdit.GetMember().Name, "王二");
}

TEST_P(MemberPickerTest, EnterSearchesThenPicksAndEscapeClosesWithoutAPick) {
  AddMember("王一", "A001");
  AddMember("张三", "B003");
  RMember picked;
  {
    // Each script sits in its own block, ending before the next PickMember call.
    TModalScript picking({[&](QDialog& dialog) {
      auto& picker = Form<TPickerFrm>(dialog);
      Activate(dialog);
      ChooseField(picker, "会员姓名");
      TypeText(picker.edtValue1, "张");
      QTest::keyClick(picker.edtValue1, Qt::Key_Return);
      EXPECT_TRUE(picker.Grid->View()->hasFocus());
      QTest::keyClick(picker.Grid->View(), Qt::Key_Return);
    }});
    EXPECT_TRUE(Tmall::PickMember(picked));
    EXPECT_TRUE(picking.Done());
  }
  EXPECT_EQ(picked.Name, "张三");
  EXPECT_EQ(picked.CardNo, "B003");

  RMember untouched;
  {
    TModalScript leaving({[&](QDialog& dialog) {
      auto& picker = Form<TPickerFrm>(dialog);
      // Escape on the grid closes with no pick, so PickMember returns false and untouched keeps
      // MemberId 0.
      QTest::keyClick(picker.Grid->View(), Qt::Key_Escape);
    }});
    EXPECT_FALSE(Tmall::PickMember(untouched));
    EXPECT_TRUE(leaving.Done());
  }
  EXPECT_EQ(untouched.MemberId, 0);
}

TEST_P(MemberPickerTest, EmptyListKeepsThePickerOpen) {
  TRecordEdit cardEdit;
  cardEdit.SetMember(5, "K5", "旧会员");
  // Ok on the empty grid leaves the picker open, so the second step finds it visible; Button2 then
  // closes it, and the edit keeps K5 and id 5.
  TModalScript operatorAtScreen({
      [&](QDialog& dialog) {
        auto& picker = Form<TPickerFrm>(dialog);
        EXPECT_EQ(picker.Grid->RowCount(), 0);
        EXPECT_FALSE(picker.btnNew1->isEnabled());  // no member editor to register one
        picker.btnOk1->click();
      },
      [&](QDialog& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        Form<TPickerFrm>(dialog).Button2->click();
      },
  });
  EXPECT_FALSE(cardEdit.PickMember());
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(cardEdit.text(), "K5");
  EXPECT_EQ(cardEdit.HeldId(), QVariant(5));
}

// Runs every test of the fixture once for each database the macro covers.
INSTANTIATE_ON_BOTH_DATABASES(MemberPickerTest);

}  // namespace
