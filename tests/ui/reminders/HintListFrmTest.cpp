/*
 * Tests the reminders window with the clock fixed at 2026-12-28 10:00 and five seeded members, so
 * each tab has a known count. The tests check the tab titles with their counts, the visible
 * columns in screen order, the export command in each grid's menu, and refreshing. They also check
 * opening a member by double-click or Enter, the settings dialog storing values and the lists
 * following them, the main window's command, and opening after login depending on the stored
 * switch. window is a QPointer, so TearDown deletes the window only if it still exists.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "DomainFixture.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Clock.h"
#include "core/config/Company.h"
#include "core/config/KeyValue.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/QdGridcx.h"
#include "ui/members/MemberEditFrm.h"
#include "ui/reminders/HintListFrm.h"
#include "ui/reminders/ReminderSettingsFrm.h"

namespace {

class HintListFrmTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    // Every count below depends on this date; TearDown fixes the clock back to an invalid
    // QDateTime.
    TClock::Fix(QDateTime(QDate(2026, 12, 28), QTime(10, 0)));
    const QDateTime recently(QDate(2026, 12, 1), QTime(9, 0));
    // Birthday on 12-30, two days after the fixed date: inside the default 7 days, but outside a
    // 1-day window.
    Member("张三", 0, recently, [](RMember& m) { m.Birthdate = QDate(1990, 12, 30).startOfDay(); });
    Member("李四", 0, recently,
           [](RMember& m) { m.Invalidate = QDate(2026, 12, 20).startOfDay(); });
    // 王五, the only type-1 member, holds 20 after the top-up: below the default 50.00 but not below
    // 20, so the low-balance tab goes from 1 to 0.
    ASSERT_TRUE(TopUp(Member("王五", 1, recently).CardId, 20));
    // Issued 726 days before the fixed date; 孙八 below is 602 days, so an idle limit of 650 keeps
    // only 赵六.
    Member("赵六", 0, QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
    Member("孙八", 0, QDateTime(QDate(2025, 5, 5), QTime(9, 0)));
  }
  void TearDown() override {
    // delete on a null QPointer does nothing, covering windows already destroyed with their owner.
    delete window.data();
    TClock::Fix(QDateTime());
    DomainTest::TearDown();
  }
  RMember Member(const QString& name, int type, const QDateTime& issued,
                 const std::function<void(RMember&)>& change = {}) {
    RMember member = AddMember(name, name + "卡");
    member.TypeId = type;
    member.Appdate = issued;
    if (change) change(member);
    // Saved after the change so the reminder queries see the adjusted fields.
    EXPECT_TRUE(TMemberSet::Save(member));
    return member;
  }
  QStringList TabTitles() const {
    QStringList titles;
    for (int i = 0; i < window->pgcHints1->count(); ++i) titles << window->pgcHints1->tabText(i);
    return titles;
  }
  QStringList HeaderCaptions(TReminderKind kind) const {
    QTableView* view = window->Grid(kind)->View();
    QStringList captions;
    // Walks screen positions, maps each to its model column and skips hidden ones, so captions
    // come out in the order the user sees.
    for (int place = 0; place < view->model()->columnCount(); ++place) {
      const int column = view->horizontalHeader()->logicalIndex(place);
      if (!view->isColumnHidden(column))
        captions << view->model()->headerData(column, Qt::Horizontal).toString();
    }
    return captions;
  }
  // Shows the tab, makes the member's row current and returns the row's place on the screen.
  QPoint ShowRow(TReminderKind kind, const QString& name) {
    // The tab index is the enum's value.
    window->pgcHints1->setCurrentIndex(static_cast<int>(kind));
    TqdGridcx* grid = window->Grid(kind);
    // The viewport must be exposed before visualRect gives a real place on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid->View()->viewport()));
    EXPECT_TRUE(grid->DataSet()->Locate("Name", {name}));
    QTableView* view = grid->View();
    // RecNo counts from 1, so the model row is RecNo - 1.
    const QModelIndex index = view->model()->index(grid->DataSet()->RecNo() - 1, 1);
    view->setCurrentIndex(index);
    view->setFocus();
    return view->visualRect(index).center();
  }
  static TModalScript::TStep EditorShows(const QString& name) {
    return [name](QDialog& dialog) {
      auto& editor = Form<TMemberEditFrm>(dialog);
      EXPECT_EQ(editor.edtName1->text(), name);
      // Rejected so the editor saves nothing.
      editor.reject();
    };
  }

  QPointer<THintListFrm> window;
};

TEST_P(HintListFrmTest, TabsCarryTheirCountsAndEveryListHasChineseColumns) {
  window = THintListFrm::ShowNew();
  EXPECT_EQ(window->windowTitle(), "提醒服务");
  EXPECT_EQ(TabTitles(),
            (QStringList{"生日提醒 (1)", "到期提醒 (1)", "余额不足 (1)", "久未消费 (2)"}));
  EXPECT_EQ(
      HeaderCaptions(TReminderKind::Birthdays),
      (QStringList{"会员卡号", "会员姓名", "手机号码", "生日", "剩余天数", "出生日期", "性别"}));
  EXPECT_EQ(HeaderCaptions(TReminderKind::Expiry),
            (QStringList{"会员卡号", "会员姓名", "手机号码", "有效期至", "状态", "剩余天数",
                         "会卡类型"}));
  EXPECT_EQ(HeaderCaptions(TReminderKind::LowBalance),
            (QStringList{"会员卡号", "会员姓名", "手机号码", "卡内余额", "有效期至"}));
  EXPECT_EQ(
      HeaderCaptions(TReminderKind::Idle),
      (QStringList{"会员卡号", "会员姓名", "手机号码", "未消费天数", "最后消费", "办卡日期"}));
  // Every grid offers the shared commands, export among them.
  for (TReminderKind kind : kReminderKinds) {
    QStringList items;
    for (const QAction* item : window->Grid(kind)->PopupMenuQd()->actions()) items << item->text();
    EXPECT_TRUE(items.contains("导出到Excel文档")) << items.join(", ").toStdString();
  }

  // A new member with a birthday tomorrow shows after "刷新".
  Member("周九", 0, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
         [](RMember& m) { m.Birthdate = QDate(2000, 12, 29).startOfDay(); });
  window->btnRefresh1->click();
  EXPECT_EQ(TabTitles().first(), "生日提醒 (2)");
}

TEST_P(HintListFrmTest, DoubleClickAndEnterOpenTheMember) {
  window = THintListFrm::ShowNew();
  QApplication::setActiveWindow(window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));

  const QPoint idle = ShowRow(TReminderKind::Idle, "孙八");
  QWidget* rows = window->Grid(TReminderKind::Idle)->View()->viewport();
  // A single click first makes the row current before the double click opens the editor.
  QTest::mouseClick(rows, Qt::LeftButton, {}, idle);
  {
    TModalScript clicked({EditorShows("孙八")});
    QTest::mouseDClick(rows, Qt::LeftButton, {}, idle);
    EXPECT_TRUE(clicked.Done());
  }

  ShowRow(TReminderKind::Expiry, "李四");
  TModalScript entered({EditorShows("李四")});
  QTest::keyClick(window->Grid(TReminderKind::Expiry)->View(), Qt::Key_Return);
  EXPECT_TRUE(entered.Done());
}

TEST_P(HintListFrmTest, SettingsDialogStoresTheValuesAndTheListsFollow) {
  TMessageScript messages;
  window = THintListFrm::ShowNew();
  TModalScript script({[](QDialog& dialog) {
                         auto& form = Form<TReminderSettingsFrm>(dialog);
                         EXPECT_EQ(form.windowTitle(), "提醒设置");
                         EXPECT_EQ(form.spnBirthdayDays1->value(), 7);
                         EXPECT_EQ(form.edtLowBalance1->text(), "50.00");
                         EXPECT_TRUE(form.chkOpenAfterLogin1->isChecked());
                         // Not a number: the dialog stays open with the reason.
                         form.edtLowBalance1->setText("1.2.3");
                         form.OkBtn1->click();
                       },
                       [](QDialog& dialog) {
                         auto& form = Form<TReminderSettingsFrm>(dialog);
                         form.spnBirthdayDays1->setValue(1);
                         form.edtLowBalance1->setText("20");
                         form.spnIdleDays1->setValue(650);
                         form.chkOpenAfterLogin1->setChecked(false);
                         form.OkBtn1->click();
                       }});
  window->btnSettings1->click();
  EXPECT_TRUE(script.Done());
  // Exactly one box, from the invalid "1.2.3"; the valid second attempt shows none.
  EXPECT_EQ(messages->Boxes.size(), 1);
  EXPECT_EQ(TabTitles(),
            (QStringList{"生日提醒 (0)", "到期提醒 (1)", "余额不足 (0)", "久未消费 (1)"}));
  const TReminderSettings stored = TReminderSettings::Read();
  EXPECT_EQ(stored.BirthdayDays, 1);
  // "20" is stored as 2000 cents.
  EXPECT_EQ(stored.LowBalance, TMoney::FromCents(2000));
  EXPECT_EQ(stored.IdleDays, 650);
  EXPECT_FALSE(stored.OpenAfterLogin);
}

TEST_P(HintListFrmTest, TheMainWindowsCommandOpensTheReminders) {
  auto main = std::make_unique<TmainFrm>();
  QAction* action = main->Action("HintListAction1");
  ASSERT_TRUE(action->isEnabled());
  EXPECT_EQ(action->text(), "提醒服务");
  action->trigger();
  // Found as a child of the main window, which owns it.
  window = main->findChild<THintListFrm*>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(TabTitles().last(), "久未消费 (2)");
}

// The shared objects the start-up chores read, for the life of the object: an operator without
// rights, a company with a name and the settings store.
class TLoggedIn {
 public:
  // The three globals are saved before they are swapped, and the destructor puts them back.
  TLoggedIn() : keyValue_(gKeyValue), company_(gCompany), operator_(gOperator) {
    gKeyValue = &settings_;
    shop_.CompanyName = "泰山会员店";
    gCompany = &shop_;
    gOperator = &clerk_;
  }
  ~TLoggedIn() {
    gKeyValue = keyValue_;
    gCompany = company_;
    gOperator = operator_;
  }

 private:
  TKeyValue2 settings_;
  TCompany shop_;
  TOperator clerk_;
  TKeyValue2* keyValue_;
  TCompany* company_;
  TOperator* operator_;
};

TEST_P(HintListFrmTest, AfterLoginTheRemindersOpenBesideTheMainWindowWhileSwitchedOn) {
  TLoggedIn loggedIn;
  QWidget main;
  // Reminder windows opened after login become children of main, which is where findChild looks.
  InstallScreenReminderWindow(&main);
  TReminderSettings settings;
  settings.OpenAfterLogin = false;
  settings.Write();
  Tmall().AfterLogin();
  // With the switch off, AfterLogin opens no window.
  EXPECT_FALSE(main.findChild<THintListFrm*>());

  settings.OpenAfterLogin = true;
  settings.Write();
  Tmall().AfterLogin();
  window = main.findChild<THintListFrm*>();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(TabTitles().first(), "生日提醒 (1)");
  // Resets the reminder owner, since main is destroyed at the end of this test; the window dies
  // with main and the QPointer goes null.
  InstallReminderWindow({});
}

INSTANTIATE_ON_BOTH_DATABASES(HintListFrmTest);

}  // namespace
