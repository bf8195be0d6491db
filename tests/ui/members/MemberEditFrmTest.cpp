/*
 * Drives the member editor through the counter's main window. TModalScript steps play the operator
 * at each modal dialog, and TMessageScript records every message box. The fixture adds a group and
 * one member, 张三, whose group and plain card password are written straight into the tables. It
 * then builds the window. Each test opens the editor through an action, a grid double-click or the
 * counter button, fills the form, and compares what the store and the list's current row hold,
 * both reduced to the same Entries list. Two plain tests at the end check Enter and Esc on the
 * form, and CheckDiscount's accepted range.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/PasswordHash.h"
#include "core/domain/Comcata.h"
#include "core/lists/Lists.h"
#include "core/lists/Rates.h"
#include "ui/catalogue/CategoryTreeView.h"
#include "ui/catalogue/ComcataEditFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/controls/QdMemo.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/QdGridcx.h"
#include "ui/members/MemberEditFrm.h"
#include "ui/members/ValueComboBox.h"

namespace {

class MemberEditorTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // A skipped database run returns here, so nothing is seeded and no window is built.
    if (IsSkipped()) return;
    // TearDown pairs this with InstallMemberEditor({}) after the window is gone.
    InstallScreenMemberEditor();
    vip.Name = "VIP";
    ASSERT_TRUE(TComcataSet::Insert(vip));
    // A member as an import leaves it: with a group and a stored-value card with a password.
    zhang = AddMember("张三", "A001", "13800001111");
    // Raw SQL instead of a save, so the card keeps the undigested 'p1' an import would leave; the
    // edit test then sees the first save turn it into a digest.
    Db().Execute("update members set CataId=:CataId where Id=:Id",
                 {MakeParam("CataId", vip.Id), MakeParam("Id", zhang.MemberId)});
    Db().Execute("update cards set PassWd='p1' where Id=:Id", {MakeParam("Id", zhang.CardId)});
    window = std::make_unique<TmainFrm>();
  }
  void TearDown() override {
    // The window goes first, while the editor hook and the database it was built on still exist.
    window.reset();
    InstallMemberEditor({});
    DomainTest::TearDown();
  }
  // Runs the command while the steps play the operator at the dialogs it opens.
  static void AtScreen(QList<TModalScript::TStep> steps, const std::function<void()>& command) {
    TModalScript script(std::move(steps));
    command();
    EXPECT_TRUE(script.Done());
  }
  void Trigger(const char* action) { window->Action(action)->trigger(); }
  int Rows() const { return window->MemberList()->DataSet()->RecordCount(); }
  // The password that a stored digest checks, among those the tests type; a text that is no
  // digest shows after "plain:".
  static QString PasswordOf(const QString& stored) {
    // Worked cases: an empty column gives "", the raw 'p1' from SetUp gives "plain:p1", and a
    // digest of "p1" gives "p1" because it is tried against each typed password in turn; a digest
    // of none of them gives "?".
    if (stored.isEmpty()) return {};
    if (!TPasswordHash::IsHash(stored)) return "plain:" + stored;
    for (const char* typed : {"abc", "p1", "9", "x", "n2"})
      if (CardPasswordMatches(stored, typed)) return typed;
    return "?";
  }
  // What a member's save decides: card, kind, password, amounts, points, rate, group, mobile.
  static QStringList Entries(const RMember& m) {
    // The order is fixed: index 3 is the password, which the tests read as Listed()[3]. Absent
    // amounts and groups show "-", and absent points count as 0, so a new member with no entries
    // lists "0.00"-style amounts only where the save filled them.
    return {m.CardNo,
            m.Name,
            QString::number(m.TypeId),
            PasswordOf(m.PassWd),
            m.InitFund ? m.InitFund->ToString() : QString("-"),
            m.TimeFund ? m.TimeFund->ToString() : QString("-"),
            QString::number(m.InitPoint.value_or(0)),
            QString::number(m.Discount),
            m.CataId ? QString::number(*m.CataId) : QString("-"),
            m.Mobile};
  }
  QStringList Stored(int memberId) {
    RMember member;
    // A member that cannot be loaded gives an empty list, so a comparison fails instead of reading
    // a stale record.
    return TMemberSet::LoadById(memberId, member) ? Entries(member) : QStringList();
  }
  // Reads whatever row the list's cursor is on, so every caller first leaves the cursor on the
  // member it means.
  QStringList Listed() const { return Entries(window->MemberList()->AsData()); }

  TMessageScript messages;
  RComcata vip;
  RMember zhang;
  std::unique_ptr<TmainFrm> window;
};

// One member is added, another changed, and the current one deleted. After each step, the stored
// record and the list row must agree.
TEST_P(MemberEditorTest, MemberIsAddedChangedAndDeletedWithTheListInStep) {
  window->ShowMemberPanel();
  ASSERT_EQ(Rows(), 1);

  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TMemberEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "新增会员");
             // A new member opens on the discount panel; choosing card kind 1 swaps in the deposit
             // panel with edtPasswd3/4 and the initial fund.
             EXPECT_EQ(form.pnlCardtype1->currentWidget(), form.pnlDiscount1);
             EXPECT_EQ(form.edtValidIf1->currentText(), "可用");
             EXPECT_TRUE(form.edtCardtype1->isEnabled());
             EXPECT_EQ(form.edtAppdate1->date(), TClock::Now().date());
             EXPECT_TRUE(form.edtInvalidate1->AsDate().isNull());
             EXPECT_TRUE(form.edtBirthdate1->AsDate().isNull());
             EXPECT_EQ(form.edtDiscount1->currentText(), "1.00");  // full price until changed
             // The surrounding spaces are dropped: the expected record stores "B002".
             form.edtCardNo1->setText(" B002 ");
             form.edtName1->setText("李四");
             form.edtCardtype1->SelectValue(1);
             EXPECT_EQ(form.pnlCardtype1->currentWidget(), form.pnlDeposit1);
             form.edtPasswd3->setText("abc");
             form.edtPasswd4->setText("abc");
             form.edtInitFund1->setText("100.5");
             form.edtInitPoint1->setText("20");
             form.edtDiscount1->setEditText("0.85");
             form.OkBtn1->click();
           }},
           [&] { Trigger("MemberAddAction1"); });
  ASSERT_EQ(Rows(), 2);
  // After the save, the list's cursor sits on the new row; the id is 2 because 张三 holds 1.
  const int added = window->MemberList()->MemberIdFld()->AsInteger();
  EXPECT_EQ(added, 2);
  // "100.5" is stored as 100.50, the unused time fund as 0.00, no group as "-", and the untouched
  // mobile as empty.
  const QStringList newMember = {"B002", "李四", "1",    "abc", "100.50",
                                 "0.00", "20",   "0.85", "-",   ""};
  EXPECT_EQ(Stored(added), newMember);
  EXPECT_EQ(Listed(), newMember);
  EXPECT_EQ(window->MemberList()->FieldByName("TypeName")->AsString(), "储值卡");

  // The imported member: its group shows, its password is said to be set but not shown, its
  // card kind is fixed.
  ASSERT_TRUE(window->MemberList()->DataSet()->Locate("MemberId", {zhang.MemberId}));
  auto* grid = window->pnlMemberList1->findChild<TqdGridcx*>();
  ASSERT_NE(grid, nullptr);
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TMemberEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "张三");
             EXPECT_EQ(form.pnlCardtype1->currentWidget(), form.pnlDeposit1);
             // An existing member's card kind is locked, so the panel stays on deposit.
             EXPECT_FALSE(form.edtCardtype1->isEnabled());
             for (TqdEdit* password :
                  {form.edtPasswd1, form.edtPasswd2, form.edtPasswd3, form.edtPasswd4}) {
               EXPECT_EQ(password->text(), "") << password->objectName().toStdString();
               EXPECT_EQ(password->placeholderText(), "已设置, 不修改请留空");
             }
             EXPECT_EQ(form.edtCata1->text(), "VIP");
             form.edtMobile1->setText("13900002222");
             form.OkBtn1->click();
           }},
           [&] { grid->OnDblClick(grid); });
  // The group stays; the password too, its older plain entry now a digest.
  const QStringList changed = {
      "A001", "张三", "1", "p1", "0.00", "0.00", "0", "1", QString::number(vip.Id), "13900002222"};
  EXPECT_EQ(Stored(zhang.MemberId), changed);
  EXPECT_EQ(Listed(), changed);
  EXPECT_EQ(window->MemberList()->FieldByName("CataName")->AsString(), "VIP");
  EXPECT_EQ(Rows(), 2);

  // The confirmation is answered OK. The delete removes the current row, 张三, so one member and one
  // card remain, and the cursor moves to the added one.
  messages->Answers = {TMsgResult::Ok};
  Trigger("MemberDeleteAction1");
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Count("members"), 1);
  EXPECT_EQ(Count("cards"), 1);
  EXPECT_EQ(Listed(), newMember);
}

// The counter's own add button registers a member and shows it in the counter fields; the group
// comes from a picker opened inside the editor.
TEST_P(MemberEditorTest, NewMemberAtTheCounterIsShownWithTheGroupPicked) {
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TMemberEditFrm>(dialog);
             form.edtCardNo1->setText("C100");
             form.edtName1->setText("王五");
             // Kind 2 shows edtPasswd1/2 and the time fund instead of the deposit entries, and is
             // listed as 计次卡.
             form.edtCardtype1->SelectValue(2);
             form.edtPasswd1->setText("9");
             form.edtPasswd2->setText("9");
             form.edtTimeFund1->setText("300");
             // This nested script plays the picker while the outer step still holds the editor, so
             // the group is set before OK.
             AtScreen({[&](QDialog& picker) {
                        auto& pick = Form<TComcataEditFrm>(picker);
                        ASSERT_TRUE(pick.TreeView3->SelectByCode(vip.Code));
                        pick.Button1->click();
                      }},
                      [&] { form.Button3->click(); });
             EXPECT_EQ(form.edtCata1->text(), "VIP");
             form.OkBtn1->click();
           }},
           [&] { window->findChild<QPushButton*>("btnAddMember1")->click(); });
  EXPECT_EQ(window->txtCardNo1->text(), "C100");
  EXPECT_EQ(window->txtMemberName1->text(), "王五");
  EXPECT_EQ(window->txtCardtype1->text(), "计次卡");
  EXPECT_EQ(window->CurrentMember().MemberId, 2);
  // Back at the key field, where Enter searches rather than registering another member.
  EXPECT_EQ(window->focusWidget(), window->edtMemberPickKey1);
  // The time fund "300" is stored as 300.00 and password "9" as a digest PasswordOf resolves to
  // "9".
  EXPECT_EQ(Stored(2), QStringList({"C100", "王五", "2", "9", "0.00", "300.00", "0", "1",
                                    QString::number(vip.Id), ""}));
}

// The password entries of a card with a password stay empty: left so they keep the stored
// digest as it is, and the editor closes without asking; typed twice they replace it.
TEST_P(MemberEditorTest, UntouchedPasswordEntriesKeepThePasswordAndTypedOnesReplaceIt) {
  // A save through TMemberSet turns 'p1' into a digest. The digest is kept so later edits can be
  // checked to leave it byte for byte.
  RMember withDigest = zhang;
  withDigest.PassWd = "p1";
  ASSERT_TRUE(TMemberSet::Save(withDigest));
  const QString digest = withDigest.PassWd;
  ASSERT_TRUE(TPasswordHash::IsHash(digest));
  const auto storedPassword = [&] {
    return Scalar("select PassWd from cards where Id=:Id", {MakeParam("Id", zhang.CardId)})
        .toString();
  };
  window->ShowMemberPanel();
  ASSERT_TRUE(window->MemberList()->DataSet()->Locate("MemberId", {zhang.MemberId}));
  const auto edit = [&](const std::function<void(TMemberEditFrm&)>& operatorAtTheForm) {
    AtScreen({[&](QDialog& dialog) { operatorAtTheForm(Form<TMemberEditFrm>(dialog)); }},
             [&] { Trigger("MemberEditAction1"); });
  };

  edit([&](TMemberEditFrm& form) {
    EXPECT_EQ(form.edtPasswd3->text(), "");
    EXPECT_EQ(form.edtPasswd3->placeholderText(), "已设置, 不修改请留空");
    // Blank password entries over a stored digest do not count as a change, so rejecting closes
    // without the unsaved-changes question; the empty Boxes below proves it.
    EXPECT_FALSE(form.HasUnsavedChanges());
    form.reject();
    EXPECT_FALSE(form.isVisible());
  });
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();

  edit([&](TMemberEditFrm& form) {
    form.edtMobile1->setText("13900002222");
    form.OkBtn1->click();
  });
  // Saving with the password entries blank keeps the exact stored digest; it is not rehashed.
  EXPECT_EQ(storedPassword(), digest);
  EXPECT_EQ(Listed()[3], "p1");

  edit([&](TMemberEditFrm& form) {
    form.edtPasswd3->setText("n2");
    // One typed entry already counts as an unsaved change; both typed alike replace the password.
    EXPECT_TRUE(form.HasUnsavedChanges());
    form.edtPasswd4->setText("n2");
    form.OkBtn1->click();
  });
  // A new digest, different from the old one and checking "n2".
  EXPECT_NE(storedPassword(), digest);
  EXPECT_EQ(PasswordOf(storedPassword()), "n2");
  EXPECT_EQ(Listed()[3], "n2");
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
}

// A birthday typed on the keyboard ticks its box and is stored; Space takes it back.
TEST_P(MemberEditorTest, BirthdayTypedOnTheKeyboardIsStored) {
  // Clicked into, which leaves a cursor rather than a selected part of the date.
  const auto typeBirthday = [](TMemberEditFrm& form, const QString& digits) {
    // Activating the form lets setFocus take; a mouse reason with the caret placed inside the text
    // stands for a click, so the typed digits fill the date rather than a selected section.
    form.activateWindow();
    QApplication::setActiveWindow(&form);
    form.edtBirthdate1->setFocus(Qt::MouseFocusReason);
    form.edtBirthdate1->findChild<QLineEdit*>()->setCursorPosition(2);
    EXPECT_TRUE(form.edtBirthdate1->hasFocus());
    TypeText(form.edtBirthdate1, digits);
  };
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TMemberEditFrm>(dialog);
             form.edtCardNo1->setText("C100");
             form.edtName1->setText("王五");
             EXPECT_FALSE(form.edtBirthdate1->Checked());
             typeBirthday(form, "19900520");
             EXPECT_TRUE(form.edtBirthdate1->Checked());
             form.OkBtn1->click();
           }},
           [&] { window->findChild<QPushButton*>("btnAddMember1")->click(); });
  RMember stored;
  ASSERT_TRUE(TMemberSet::LoadById(2, stored));
  ASSERT_TRUE(stored.Birthdate.has_value());
  EXPECT_EQ(stored.Birthdate->date(), QDate(1990, 5, 20));
  EXPECT_EQ(window->txtBirthdate1->text(), "1990-05-20");

  window->ShowMemberPanel();
  ASSERT_TRUE(window->MemberList()->DataSet()->Locate("MemberId", {2}));
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TMemberEditFrm>(dialog);
             EXPECT_TRUE(form.edtBirthdate1->Checked());
             // Empty digits only focus the field; Space then clears the tick, and an unticked date
             // is saved as no birthday.
             typeBirthday(form, "");
             QTest::keyClick(form.edtBirthdate1, Qt::Key_Space);
             EXPECT_FALSE(form.edtBirthdate1->Checked());
             form.OkBtn1->click();
           }},
           [&] { Trigger("MemberEditAction1"); });
  ASSERT_TRUE(TMemberSet::LoadById(2, stored));
  EXPECT_FALSE(stored.Birthdate.has_value());
}

// Whatever stops a save, the editor stays open with the entries and says why, and nothing is
// written; the first refusal in the form's order is the one shown.
TEST_P(MemberEditorTest, RefusedOrFailedSaveKeepsTheEditorOpenAndStoresNothing) {
  window->ShowMemberPanel();
  const auto ok = [](TMemberEditFrm& form) { form.OkBtn1->click(); };
  // Each step sees the box left by the previous OK and removes only that cause. The messages
  // therefore come in the form's check order: points must be whole, then the discount range, then
  // the password pair, then a free card number, then the database write.
  AtScreen({
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 form.edtCardNo1->setText("A001");  // 张三's
                 form.edtName1->setText("李四");
                 form.edtCardtype1->SelectValue(1);
                 form.edtPasswd3->setText("x");
                 form.edtPasswd4->setText("y");
                 // Both points and discount are wrong here; only the points message appears, as it
                 // is checked first.
                 form.edtInitPoint1->setText("1.5");
                 form.edtDiscount1->setEditText("1.5");
                 ok(form);
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 EXPECT_EQ(messages->LastText(), "\"1.5\" 不是有效的整数.");
                 form.edtInitPoint1->setText("");
                 ok(form);
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 EXPECT_EQ(messages->LastText(), "\r\n折率必须在0和1之间, 请重新选择或输入\t");
                 form.edtDiscount1->setEditText("0.9");
                 ok(form);
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 EXPECT_EQ(messages->LastText(), "\r\n两次输入的密码不一致!\t");
                 form.edtPasswd4->setText("x");
                 ok(form);
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 EXPECT_EQ(
                     messages->LastText(),
                     NothingSavedText("会员卡号 \"A001\" 已被会员 \"张三\" 使用, 请换一个卡号."));
                 form.edtCardNo1->setText("B002");
                 // Renaming the table lets every form check pass and makes the write itself fail.
                 Db().Execute("alter table cards rename to cards_away");
                 ok(form);
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 EXPECT_TRUE(messages->LastText().startsWith("\r\n保存失败,没有保存任何数据."));
                 EXPECT_TRUE(messages->LastText().contains("数据库缺少表"))
                     << messages->LastText().toStdString();
                 EXPECT_EQ(form.edtName1->text(), "李四");
                 EXPECT_EQ(Count("members"), 1);
                 // The failed insert gave the entries no keys: the next OK inserts again.
                 Db().Execute("alter table cards_away rename to cards");
                 ok(form);
               },
           },
           [&] { Trigger("MemberAddAction1"); });
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Stored(2).mid(0, 4), QStringList({"B002", "李四", "1", "x"}));
  EXPECT_EQ(Count("cards"), 2);
  // Five boxes: four refusals and one failure; the successful save shows none.
  EXPECT_EQ(messages->Boxes.size(), 5);

  // A member that another counter deleted meanwhile: the store finds no row to change.
  ASSERT_TRUE(window->MemberList()->DataSet()->Locate("MemberId", {zhang.MemberId}));
  AtScreen({
               [&](QDialog& dialog) {
                 auto& form = Form<TMemberEditFrm>(dialog);
                 // The record is deleted while the editor is open, so the save that follows finds
                 // no row to change.
                 ASSERT_TRUE(TMemberSet::Delete(zhang.MemberId));
                 ok(form);
               },
               [&](QDialog& dialog) {
                 EXPECT_EQ(messages->LastText(), NothingSavedText(RecordGoneReason()));
                 EXPECT_TRUE(dialog.isVisible());
                 dialog.reject();
               },
           },
           [&] { Trigger("MemberEditAction1"); });
  EXPECT_EQ(Count("members"), 1);
  EXPECT_EQ(Rows(), 2);  // the list shows what it read until it is searched again
}

INSTANTIATE_ON_BOTH_DATABASES(MemberEditorTest);

// Enter walks the entries the card kind shows, into the notes, where it starts a new line; Esc
// cancels.
TEST(MemberEditorKeysTest, EnterWalksTheShownEntries) {
  // No fixture here. The form gets a fresh record and is opened active, so focus starts in the
  // card number.
  TMemberEditFrm form;
  form.ShowRecord(NewMember());
  OpenActive(form);
  EXPECT_TRUE(form.edtCardNo1->hasFocus());
  form.edtCardtype1->setFocus();
  // Before a kind is chosen, Enter on the card kind goes straight to the application date, past
  // the hidden deposit entries.
  QTest::keyClick(form.edtCardtype1, Qt::Key_Return);
  EXPECT_TRUE(form.edtAppdate1->hasFocus()) << NameOf(QApplication::focusWidget());

  form.edtCardtype1->SelectValue(1);
  ExpectEnterWalks({form.edtCardNo1,     form.edtName1,      form.edtValidIf1,  form.edtCardtype1,
                    form.edtPasswd3,     form.edtPasswd4,    form.edtInitFund1, form.edtAppdate1,
                    form.edtInvalidate1, form.edtInitPoint1, form.edtGrade1,    form.edtDiscount1,
                    form.edtHandman1,    form.edtRemarks1,   form.edtCata1,     form.edtSex1,
                    form.edtMobile1,     form.edtBirthdate1, form.edtIdCode1,   form.edtFolk1,
                    form.edtTel1,        form.edtCompany1,   form.edtDuty1,     form.edtAddress1,
                    form.edtEmail1,      form.edtNotes1});
  QTest::keyClicks(form.edtNotes1, "a");
  // In the notes, Enter inserts a line break instead of moving on; Esc then rejects the form.
  QTest::keyClick(form.edtNotes1, Qt::Key_Return);
  QTest::keyClicks(form.edtNotes1, "b");
  EXPECT_EQ(form.edtNotes1->Text(), "a\nb");
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(form.edtNotes1, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(CheckDiscountTest, TakesRatesFromZeroToOne) {
  const struct {
    const char* text;
    double rate;  // -1: refused
    const char* message;
  } cases[] = {
      {"0", 0, ""},
      {"1", 1, ""},
      {"0.85", 0.85, ""},
      {" 0.9 ", 0.9, ""},
      {"1.2", -1, "\r\n折率必须在0和1之间, 请重新选择或输入\t"},
      {"-0.1", -1, "\r\n折率必须在0和1之间, 请重新选择或输入\t"},
      {"abc", -1, "\r\n折率不是有效的数字\t"},
      {"", -1, "\r\n折率不是有效的数字\t"},
      {"nan", -1, "\r\n折率不是有效的数字\t"},
  };
  for (const auto& c : cases) {
    TMessageScript messages;
    // rate starts at -1. A refused text stops the command before the assignment, so -1 stays and
    // RunCommand reports false. For example, " 0.9 " is trimmed to 0.9 and accepted, 1.2 is out of
    // range, and "nan" is refused as not a number.
    double rate = -1;
    const bool ran = RunCommand([&] { rate = CheckDiscount(QString::fromUtf8(c.text)); });
    EXPECT_EQ(ran, c.rate >= 0) << c.text;
    EXPECT_DOUBLE_EQ(rate, c.rate) << c.text;
    EXPECT_EQ(messages->LastText(), QString::fromUtf8(c.message)) << c.text;
    if (c.rate < 0) {
      // Every refusal shows an error box.
      EXPECT_EQ(messages->Boxes.value(0).Kind, TMsgKind::Error) << c.text;
    }
  }
}

}  // namespace
