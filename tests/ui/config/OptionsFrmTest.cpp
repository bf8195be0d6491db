/*
 * Runs the options dialog against each database the fixture is instantiated on, with message boxes
 * scripted. The dialog is filled from TCounterSettings::Read() through ShowRecord and confirmed
 * through OkBtn1. The result is checked by reading the settings back, by the receipt paper stored
 * beside them, and by a second dialog. A rate outside the allowed range must keep the dialog open
 * and store nothing, and out-of-range stored values must read as the defaults. The buttons for
 * reminder settings and the connection dialog are checked through a modal script that answers the
 * two dialogs in the order they are clicked.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/config/CounterSettings.h"
#include "core/config/KeyValue.h"
#include "core/config/ReceiptPaper.h"
#include "ui/config/DBConfigFrm.h"
#include "ui/config/OptionsFrm.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/reminders/ReminderSettingsFrm.h"

namespace {

class OptionsFrmTest : public DatabaseTest {
 protected:
  TMessageScript messages;
};

// A shop that set nothing gets the counter's defaults; what the dialog stores is read back as
// stored, by the next dialog too.
TEST_P(OptionsFrmTest, ShowsTheDefaultsAndStoresWhatIsChosen) {
  // With nothing stored, Read returns a default-constructed TCounterSettings.
  EXPECT_EQ(TCounterSettings::Read(), TCounterSettings());
  TOptionsFrm form;
  form.ShowRecord(TCounterSettings::Read());
  OpenActive(form);
  EXPECT_EQ(form.windowTitle(), "选项设置");
  EXPECT_EQ(form.edtPointsRate1->text(), "1");
  EXPECT_EQ(form.cbxDiscountCard1->currentText(), "全部付现金");
  EXPECT_EQ(form.cbxStoredValueCard1->currentText(), "卡内余额优先, 不足部分付现金");
  EXPECT_EQ(form.cbxCountCard1->currentText(), "全部付现金");
  EXPECT_EQ(form.cbxPrinting1->currentText(), "不打印");
  // -1 means that no item is selected.
  EXPECT_EQ(form.cbxPaper1->currentIndex(), -1);  // chosen at the first receipt
  // The rate field holds the focus when the dialog opens.
  EXPECT_TRUE(form.edtPointsRate1->hasFocus());

  // The field is cleared and then typed into, so 2.5 arrives through key presses rather than
  // setText.
  form.edtPointsRate1->clear();
  TypeText(form.edtPointsRate1, "2.5");
  form.cbxStoredValueCard1->setCurrentIndex(1);
  form.cbxPrinting1->setCurrentIndex(1);
  form.cbxPaper1->setCurrentIndex(1);
  form.OkBtn1->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();

  TCounterSettings expected;
  expected.PointsRate = 2.5;
  expected.StoredValueCard = TCashProposal::AllCash;
  expected.Printing = TReceiptPrinting::Ask;
  // Item 1 of the stored-value list is TCashProposal::AllCash and item 1 of printing is
  // TReceiptPrinting::Ask; the other fields keep their defaults.
  EXPECT_EQ(TCounterSettings::Read(), expected);
  // Paper is stored apart from TCounterSettings; item 1 reads back as Roll80.
  EXPECT_EQ(StoredReceiptPaper(), TReceiptPaper::Roll80);
  TOptionsFrm again;
  again.ShowRecord(TCounterSettings::Read());
  EXPECT_EQ(again.edtPointsRate1->text(), "2.5");
  EXPECT_EQ(again.cbxStoredValueCard1->currentIndex(), 1);
  EXPECT_EQ(again.cbxPaper1->currentIndex(), 1);
}

// A rate out of range keeps the dialog open with the reason and stores nothing; values stored
// out of range (another program, an older build) read as the defaults.
TEST_P(OptionsFrmTest, RateOutOfRangeIsRefusedAndStoredNonsenseReadsAsDefaults) {
  TOptionsFrm form;
  form.ShowRecord(TCounterSettings::Read());
  OpenActive(form);
  form.edtPointsRate1->setText("-1");
  form.OkBtn1->click();
  // The refusal keeps the dialog open and states the allowed range.
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(messages->LastText().contains("积分规则应在 0 到 1000000 元积1分之间."))
      << messages->LastText().toStdString();
  EXPECT_EQ(Scalar("select count(*) from keyvalue where KeyId between 11 and 15").toInt(), 0);
  form.reject();

  // Writes 9 and -5 under each of the three keys directly, without the dialog, so Read meets
  // stored values out of range.
  for (const int key : {TKeyValue2::PointsRateKey, TKeyValue2::StoredValueCardProposalKey,
                        TKeyValue2::ReceiptPrintingKey})
    ASSERT_TRUE(TKeyValue2::UpsertValues(Db(), key, QString(), 9, -5, false));
  EXPECT_EQ(TCounterSettings::Read(), TCounterSettings());
}

// "提醒设置..." and "数据库连接..." open their dialogs; the connection dialog opened here warns of
// no failure.
TEST_P(OptionsFrmTest, ReachesTheReminderSettingsAndTheConnectionDialog) {
  TOptionsFrm form;
  form.ShowRecord(TCounterSettings::Read());
  OpenActive(form);
  // Handlers answer dialogs in the order they open: reminder settings first, then the connection
  // dialog, matching the two clicks below.
  TModalScript operatorAtScreen({
      [](QDialog& dialog) { Form<TReminderSettingsFrm>(dialog).CancelBtn1->click(); },
      [](QDialog& dialog) {
        auto& connection = Form<TDBConfigFrm>(dialog);
        // Label10 stays hidden: opened from here, the dialog shows no connection failure.
        EXPECT_FALSE(connection.findChild<QLabel*>("Label10")->isVisibleTo(&connection));
        EXPECT_EQ(connection.findChild<QLabel*>("Label13")->text(),
                  "数据库连接参数 (保存后重新启动程序生效):");
        connection.Button2->click();
      },
  });
  form.btnReminders1->click();
  form.btnConnection1->click();
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
  form.reject();
}

// TEST_P cases run only once instantiated; this runs each of them on both databases.
INSTANTIATE_ON_BOTH_DATABASES(OptionsFrmTest);

}  // namespace
