/*
 * Drives the commodity and gift list windows and their editors as an operator would, and checks
 * both what the list shows and what is stored. Each test opens a list through TInfoListFrm and
 * triggers its actions, keys or grid. Scripted steps answer the modal editors that the commands
 * open, and the TMessageScript member answers message boxes and records their text. The fixture
 * installs the screen editors before each test and removes them afterwards, so each list sees them
 * only for that test. Two plain tests at the end cover the editor keys and TRecordEdit on their
 * own.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/base/Command.h"
#include "core/domain/Comcata.h"
#include "core/lists/CatalogueLists.h"
#include "ui/catalogue/CategoryTreeView.h"
#include "ui/catalogue/ComcataEditFrm.h"
#include "ui/catalogue/CommodityEditFrm.h"
#include "ui/catalogue/GiftEditFrm.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Parameterised fixture over the DomainTest base: it adds the installed editors, the list window
// under test, and readers that turn a commodity into comparable text.
class CatalogueWindowsTest : public DomainTest {
 protected:
  // The base set-up runs first so the editors are installed over a ready domain;
  // CommandsWithoutAnEditorAreDisabled relies on being able to remove one of these before it opens
  // a list.
  void SetUp() override {
    DomainTest::SetUp();
    InstallScreenCommodityEditor();
    InstallScreenGiftEditor();
  }
  void TearDown() override {
    // The window goes first, before the editors are removed and the base is torn down; through
    // QPointer this deletes nothing when no window was opened or the window already deleted
    // itself, as after the exit action.
    delete window.data();
    // Empty installs restore the no-editor state so an editor does not carry over into the next
    // test.
    InstallCommodityEditor({});
    InstallGiftEditor({});
    DomainTest::TearDown();
  }
  // Sets only name, bar code and selling price; cents go through TMoney::FromCents, so 800 is read
  // back from the list as "8.00".
  RCommodity AddCommodity(const QString& name, const QString& barcode, int cents = 0) {
    RCommodity commodity = NewCommodity();
    commodity.Name = name;
    commodity.Barcode = barcode;
    commodity.OutPrice = TMoney::FromCents(cents);
    EXPECT_TRUE(TCommoditySet::Save(commodity));
    return commodity;
  }
  // Category, name, unit, bar code, the prices and lowest discount, notes.
  static QStringList Entries(const RCommodity& c) {
    // A missing category and a missing lowest discount both read as "-", which keeps "not set"
    // apart from an id or a rate of 0 in the expected lists.
    return {c.CataId ? QString::number(*c.CataId) : QString("-"),
            c.Name,
            c.Unitx,
            c.Barcode,
            c.InPrice.ToString(),
            c.OutPrice.ToString(),
            c.Mindis ? QString::number(*c.Mindis) : QString("-"),
            c.Notex};
  }
  // Reads the row back from the database by Id, apart from the list's own rows; an empty list
  // means the search did not find exactly one row.
  QStringList StoredCommodity(int id) {
    TCommoditySet stored;
    stored.Where().FieldByName("Id")->SetValue(id);
    if (stored.Search() != 1) return {};
    return Entries(stored.AsData());
  }
  // Casts the list's rows to a commodity set, so it only fits a commodity list; it gives the
  // list's current row, which can differ from what is stored, as the failed-save test shows.
  QStringList ListedCommodity() const {
    return Entries(static_cast<TCommoditySet&>(window->Rows()).AsData());
  }
  // Runs the command while the steps play the operator at the dialogs it opens.
  static void AtScreen(QList<TModalScript::TStep> steps, const std::function<void()>& command) {
    // The script lives for the whole command, so the dialogs the command opens meet its steps;
    // afterwards Done() is expected to report that every step was played.
    TModalScript script(std::move(steps));
    command();
    EXPECT_TRUE(script.Done());
  }
  // Key tests need a shown, active window because QTest key clicks go to the focused widget; a
  // failed wait records a fatal failure and returns from this helper.
  void ShowActive() {
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Counts the records in the list's data set, not the rows drawn in the grid.
  int Rows() const { return window->Rows().DataSet()->RecordCount(); }
  QString Current(const char* field) const { return window->Rows().FieldByName(field)->AsString(); }

  // Tests set Answers before a command that asks a question, then read Boxes or LastText
  // afterwards.
  TMessageScript messages;
  // Held through QPointer so TearDown and the exit test can tell when the window has deleted
  // itself.
  QPointer<TInfoListFrm> window;
};

// Takes one commodity through add, edit, a cancelled edit and delete, comparing the listed row
// with the stored row after each step; the category picker's script runs nested inside the
// editor's step.
TEST_P(CatalogueWindowsTest, CommodityIsAddedChangedAndDeletedWithTheListInStep) {
  RComcata drinks;
  drinks.Name = "饮品";
  ASSERT_TRUE(TComcataSet::Insert(drinks));
  window = TInfoListFrm::ShowCommodities();
  EXPECT_EQ(window->windowTitle(), "商品资料");
  EXPECT_EQ(window->Grid->Tag, 1004);
  EXPECT_EQ(Rows(), 0);

  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCommodityEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "添加");
             for (QLineEdit* edit :
                  std::initializer_list<QLineEdit*>{form.edtCata1, form.edtName1, form.edtInPrice1,
                                                    form.edtOutPrice1, form.edtMindis1})
               EXPECT_EQ(edit->text(), "") << edit->objectName().toStdString();
             // A new record holds category id 0, not null, the same value SetCategory gives for an
             // empty choice in RecordEditTest.
             EXPECT_EQ(form.edtCata1->HeldId(), QVariant(0));
             form.edtName1->setText("拿铁咖啡");
             form.edtUnitx1->setEditText("杯");
             form.edtBarcode1->setText("6901234");
             form.edtInPrice1->setText("8.5");
             form.edtOutPrice1->setText("12.35");
             form.edtMindis1->setText("0.8");
             form.edtNotex1->setText("热饮");
             form.OkBtn1->click();
           }},
           [&] { window->Action("AddAction1")->trigger(); });
  ASSERT_EQ(Rows(), 1);
  // The id comes from the list's current row so that StoredCommodity can check the same record
  // after each later step.
  const int id = window->Rows().FieldByName("Id")->AsInteger();
  // Saved without a category: stored empty.
  const QStringList added = {"-", "拿铁咖啡", "杯", "6901234", "8.50", "12.35", "0.8", "热饮"};
  EXPECT_EQ(ListedCommodity(), added);
  // The list and the store must agree right after the save.
  EXPECT_EQ(StoredCommodity(id), added);

  // This editor is opened by a double click on the grid rather than by the edit action, and it
  // opens in change mode.
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCommodityEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "修改");
             // Amounts and rates show as such, whatever was typed.
             EXPECT_EQ(form.edtInPrice1->text(), "8.50");
             EXPECT_EQ(form.edtOutPrice1->text(), "12.35");
             EXPECT_EQ(form.edtMindis1->text(), "0.80");
             EXPECT_EQ(form.edtUnitx1->currentText(), "杯");
             form.edtName1->setText("冰拿铁");
             form.edtInPrice1->setText("");  // empty is 0
             form.edtMindis1->setText("");   // no lowest discount: stored empty, not 0
             // "..." opens the category picker over the editor.
             AtScreen({[&](QDialog& picker) {
                        auto& pick = Form<TComcataEditFrm>(picker);
                        ASSERT_TRUE(pick.TreeView3->SelectByCode(drinks.Code));
                        pick.Button1->click();
                      }},
                      [&] { form.Button3->click(); });
             EXPECT_EQ(form.edtCata1->text(), "饮品");
             EXPECT_EQ(form.edtCata1->HeldId(), QVariant(drinks.Id));
             form.OkBtn1->click();
           }},
           [&] { window->Grid->OnDblClick(window->Grid); });
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Current("CataName"), "饮品");
  // After the change the category is the picked id, the cleared buying price reads 0.00 and the
  // cleared discount reads "-".
  const QStringList changed = {
      QString::number(drinks.Id), "冰拿铁", "杯", "6901234", "0.00", "12.35", "-", "热饮"};
  EXPECT_EQ(ListedCommodity(), changed);
  EXPECT_EQ(StoredCommodity(id), changed);

  // Cancelling after choosing another category stores nothing.
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCommodityEditFrm>(dialog);
             EXPECT_EQ(form.edtCata1->text(), "饮品");
             // Clears the category inside the editor, then cancels; the stored category must still
             // be the drinks id.
             form.edtCata1->SetCategory(QVariant(), QString());
             form.CancelBtn1->click();
           }},
           [&] { window->Action("EditAction1")->trigger(); });
  // first() is the category entry of Entries.
  EXPECT_EQ(StoredCommodity(id).first(), QString::number(drinks.Id));

  // Answers is set before the trigger because delete asks for confirmation; Ok confirms it.
  messages->Answers = {TMsgResult::Ok};
  window->Action("DeleteAction1")->trigger();
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(Count("commodity"), 0);
}

// The list works from the keyboard: Insert adds (offering the units in use), F2 edits the current
// record, Delete in the grid deletes it; Delete in the search field stays with the text.
TEST_P(CatalogueWindowsTest, ListKeysAddEditAndDelete) {
  RCommodity tea = NewCommodity();
  tea.Name = "绿茶";
  tea.Unitx = "壶";
  ASSERT_TRUE(TCommoditySet::Save(tea));
  window = TInfoListFrm::ShowCommodities();
  QWidget* search = window->edtKeyword1;
  ShowActive();
  // Insert is sent to the search field, not the grid, so adding works from the field that has
  // focus.
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCommodityEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "添加");
             // Index 0 means the unit already used by a stored commodity is offered first for a
             // new record.
             EXPECT_EQ(form.edtUnitx1->findText("壶"), 0);
             form.CancelBtn1->click();
           }},
           [&] { QTest::keyClick(search, Qt::Key_Insert); });
  ShowActive();  // the closed editor handed the activation back
  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TCommodityEditFrm>(dialog);
             EXPECT_EQ(form.edtName1->text(), "绿茶");
             EXPECT_EQ(form.edtUnitx1->currentText(), "壶");
             form.CancelBtn1->click();
           }},
           [&] { QTest::keyClick(search, Qt::Key_F2); });
  ShowActive();
  // Delete in the search field must not ask the delete question: no box is recorded.
  QTest::keyClick(search, Qt::Key_Delete);
  EXPECT_TRUE(messages->Boxes.isEmpty());
  messages->Answers = {TMsgResult::Ok};
  // Focus moves to the grid's view so that the next Delete reaches the grid.
  window->Grid->View()->setFocus();
  QTest::keyClick(window->Grid->View(), Qt::Key_Delete);
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除记录吗?\t");
  EXPECT_EQ(Count("commodity"), 0);
}

// Whatever stops a save (a number that is not one, a row gone meanwhile, a database error), the
// editor stays open with the entries and the reason, and nothing is written.
TEST_P(CatalogueWindowsTest, FailedCommoditySaveKeepsTheEditorOpenWithTheReason) {
  // 800 cents, so the stored selling price reads 8.00.
  AddCommodity("绿茶", "6902", 800);
  window = TInfoListFrm::ShowCommodities();
  // The steps answer the editor again after each refused OK, because a failed save leaves it open:
  // a malformed number, an amount out of range, then a row deleted in the meantime.
  AtScreen({
               [&](QDialog& dialog) {
                 auto& form = Form<TCommodityEditFrm>(dialog);
                 form.edtOutPrice1->setText("1.2.3");
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TCommodityEditFrm>(dialog);
                 EXPECT_EQ(messages->Boxes.last().Kind, TMsgKind::Error);
                 EXPECT_EQ(messages->LastText(), "\"1.2.3\" 不是有效的数字.");
                 EXPECT_EQ(form.edtOutPrice1->text(), "1.2.3");
                 // Fourteen digits pass the number check but exceed the money range, the second
                 // kind of refusal.
                 form.edtOutPrice1->setText("99999999999999");
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TCommodityEditFrm>(dialog);
                 EXPECT_EQ(messages->LastText(), "\"99999999999999\" 超出金额的范围.");
                 form.edtOutPrice1->setText("9.9");
                 Db().Execute("delete from commodity");  // another counter removed it meanwhile
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TCommodityEditFrm>(dialog);
                 // NothingSavedText and RecordGoneReason build the expected text for a record that
                 // vanished before the save.
                 EXPECT_EQ(messages->LastText(), NothingSavedText(RecordGoneReason()));
                 EXPECT_EQ(form.edtName1->text(), "绿茶");
                 form.CancelBtn1->click();
               },
           },
           [&] { window->Action("EditAction1")->trigger(); });
  // The row deleted from outside stays deleted; nothing from the editor was written.
  EXPECT_EQ(Count("commodity"), 0);
  EXPECT_EQ(ListedCommodity()[5], "8.00");  // the list shows what was stored when it was read

  AtScreen({
               [&](QDialog& dialog) {
                 auto& form = Form<TCommodityEditFrm>(dialog);
                 // Dropping the table makes the insert fail in the database itself, the last kind
                 // of failure.
                 Db().Execute("drop table commodity");
                 form.edtName1->setText("红茶");
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 EXPECT_TRUE(messages->LastText().startsWith("\r\n保存失败,没有保存任何数据."));
                 EXPECT_TRUE(messages->LastText().contains("数据库缺少表"))
                     << messages->LastText().toStdString();
                 EXPECT_TRUE(dialog.isVisible());
                 // reject() closes the editor directly instead of through its buttons.
                 dialog.reject();
               },
           },
           [&] { window->Action("AddAction1")->trigger(); });
  // The list keeps the single row it had read before the failed add.
  EXPECT_EQ(Rows(), 1);
}

// Unlike commodities, a gift can only be deleted while no redemption refers to it.
TEST_P(CatalogueWindowsTest, GiftIsAddedChangedAndDeletedUnlessRedeemed) {
  window = TInfoListFrm::ShowGifts();
  EXPECT_EQ(window->windowTitle(), "礼品资料");
  EXPECT_EQ(window->Grid->Tag, 1007);
  // Points must be an integer and stock a whole number, so "3x" and then "12.5" are refused one
  // after the other, and no gift row exists until both are fixed.
  AtScreen({
               [&](QDialog& dialog) {
                 auto& form = Form<TGiftEditFrm>(dialog);
                 EXPECT_EQ(form.windowTitle(), "添加");
                 EXPECT_EQ(form.edtPoint1->text(), "");
                 form.edtName1->setText("保温杯");
                 form.edtCode1->setText("G-01");
                 form.edtPoint1->setText("3x");
                 form.edtStock1->setText("12.5");
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TGiftEditFrm>(dialog);
                 EXPECT_EQ(messages->LastText(), "\"3x\" 不是有效的整数.");
                 form.edtPoint1->setText("30");
                 form.OkBtn1->click();
               },
               [&](QDialog& dialog) {
                 auto& form = Form<TGiftEditFrm>(dialog);
                 EXPECT_TRUE(messages->LastText().contains("库存数量必须是整数."))
                     << messages->LastText().toStdString();
                 EXPECT_EQ(Count("gifts"), 0);
                 form.edtStock1->setText("12");
                 form.OkBtn1->click();
               },
           },
           [&] { window->Action("AddAction1")->trigger(); });
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Current("Name"), "保温杯");
  EXPECT_EQ(Scalar("select Point from gifts").toInt(), 30);
  // Stock is read back as a double but must hold the whole value 12.
  EXPECT_EQ(Scalar("select Stock from gifts").toDouble(), 12);

  AtScreen({[&](QDialog& dialog) {
             auto& form = Form<TGiftEditFrm>(dialog);
             EXPECT_EQ(form.windowTitle(), "修改");
             EXPECT_EQ(form.edtPoint1->text(), "30");
             EXPECT_EQ(form.edtStock1->text(), "12");
             form.edtNotes1->setText("限量");
             form.OkBtn1->click();
           }},
           [&] { window->Action("EditAction1")->trigger(); });
  EXPECT_EQ(Current("Notex"), "限量");
  EXPECT_EQ(Current("Point"), "30");
  EXPECT_EQ(Count("gifts"), 1);

  // A member, a bill and one redemption of the current gift are stored, so a redemption row refers
  // to the gift.
  const int card = AddMember("张三").CardId;
  RConsume earning = Bill(card, 0, 0, 30);
  ASSERT_TRUE(TConsumeSet::Save(earning));
  RPresents redeemed = {Redemption(card, window->Rows().FieldByName("Id")->AsInteger(), 1, 30)};
  ASSERT_TRUE(TPresentSet::Save(redeemed));
  // No Answers are queued: the delete is refused with a warning instead of a question, and both
  // the list and the table keep the gift.
  window->Action("DeleteAction1")->trigger();
  ASSERT_EQ(messages->Boxes.last().Kind, TMsgKind::Warning);
  EXPECT_EQ(messages->LastText(), "\r\n礼品\"保温杯\"不能删除: 还有 1 条礼品兑换记录 用到它.\t");
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Count("gifts"), 1);
}

// A bar code typed or scanned into the search field, with Enter, lists and focuses its commodity
// and stays ready for the next scan; search texts are matched as typed.
TEST_P(CatalogueWindowsTest, ScannedBarCodeFocusesItsCommodity) {
  // Three bar codes share the prefix 6901 and one name holds '%', so the searches below can show
  // partial matches, an exact match and wildcards read as plain text.
  AddCommodity("矿泉水", "690123");
  AddCommodity("苏打水", "6901");
  AddCommodity("可乐", "6901234");
  AddCommodity("100%橙汁", "A_1");
  window = TInfoListFrm::ShowCommodities();
  ShowActive();
  EXPECT_EQ(Rows(), 4);
  EXPECT_TRUE(window->edtKeyword1->hasFocus());
  EXPECT_EQ(window->lblCount1->text(), "共 4 条记录");

  // 6901 lists the three codes that contain it; the grid then lands on the exact code, the second
  // row, and leaves the text selected so the next scan replaces it.
  QTest::keyClicks(window->edtKeyword1, "6901");
  QTest::keyClick(window->edtKeyword1, Qt::Key_Return);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(Current("Name"), "苏打水");
  EXPECT_EQ(window->Grid->View()->currentIndex().row(), 1);
  EXPECT_TRUE(window->edtKeyword1->hasFocus());
  EXPECT_EQ(window->edtKeyword1->selectedText(), "6901");
  EXPECT_EQ(window->lblCount1->text(), "共 3 条记录");

  QTest::keyClicks(window->edtKeyword1, "6901234");  // replaces the selected text
  QTest::keyClick(window->edtKeyword1, Qt::Key_Return);
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(Current("Name"), "可乐");
  EXPECT_TRUE(messages->Boxes.isEmpty());

  struct Case {
    QString text;
    QStringList names;
  };
  // '%' and '_' find only the record that holds them; a quote finds nothing and raises no error;
  // "1_" would match "690123" if '_' were a wildcard, so the empty result shows it is taken
  // literally.
  const Case cases[] = {{"%", {"100%橙汁"}}, {"_", {"100%橙汁"}}, {"'", {}}, {"1_", {}}};
  for (const Case& c : cases) {
    window->edtKeyword1->setText(c.text);
    QTest::keyClick(window->edtKeyword1, Qt::Key_Return);
    QStringList names;
    window->Rows().DataSet()->ForEachRow([&] { names << Current("Name"); });
    EXPECT_EQ(names, c.names) << c.text.toStdString();
  }
  EXPECT_EQ(messages->Boxes.size(), 2);  // the two texts that found nothing
  EXPECT_EQ(messages->LastText(), "\r\n没有找到相关记录, 请重新输入关键字后查询!\t");

  window->edtKeyword1->clear();
  // An empty search brings back all four rows.
  window->btnSearch1->click();
  EXPECT_EQ(Rows(), 4);
}

TEST_P(CatalogueWindowsTest, ToolbarRefreshesAndClosingGivesANewWindowNextTime) {
  AddCommodity("矿泉水", "690123");
  window = TInfoListFrm::ShowCommodities();
  QStringList captions;
  // Separators are recorded as "|" so the toolbar's layout compares as a single list.
  for (QAction* action : window->ToolBar1->actions())
    captions << (action->isSeparator() ? "|" : action->text());
  EXPECT_EQ(captions, QStringList({"添加", "修改", "删除", "|", "刷新", "导入", "导出", "|", "打印",
                                   "排序", "设置", "|", " 退出 "}));
  for (const char* name : {"AddAction1", "EditAction1", "DeleteAction1", "RefreshAction1",
                           "SettingsAction1", "ExitAction1"})
    EXPECT_TRUE(window->Action(name)->isEnabled()) << name;

  AddCommodity("苏打水", "6901");
  // A row saved after the list was read does not show until Refresh.
  EXPECT_EQ(Rows(), 1);
  window->Action("RefreshAction1")->trigger();
  EXPECT_EQ(Rows(), 2);

  window->Action("ExitAction1")->trigger();
  // Exit defers the window's deletion; flushing DeferredDelete events lets the QPointer see it
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  // The next call builds a fresh window, which reads both rows.
  window = TInfoListFrm::ShowCommodities();
  EXPECT_EQ(Rows(), 2);
}

// Without the editors installed the list cannot add or change, and says so by its commands.
TEST_P(CatalogueWindowsTest, CommandsWithoutAnEditorAreDisabled) {
  // Removes the gift editor that SetUp installed before the list is opened; delete needs no editor
  // and stays enabled.
  InstallGiftEditor({});
  window = TInfoListFrm::ShowGifts();
  EXPECT_FALSE(window->Action("AddAction1")->isEnabled());
  EXPECT_FALSE(window->Action("EditAction1")->isEnabled());
  EXPECT_TRUE(window->Action("DeleteAction1")->isEnabled());
}

// Runs every fixture test once for each database the macro sets up.
INSTANTIATE_ON_BOTH_DATABASES(CatalogueWindowsTest);

// Enter walks the entries and Enter in the last entry saves, as in every form; Esc cancels.
TEST(CatalogueEditorKeysTest, EnterWalksTheEntriesAndTheLastOneSaves) {
  {
    // The form is used without a list: OnSave receives the edited record, and its true return lets
    // the dialog be accepted.
    TCommodityEditFrm form;
    RCommodity saved;
    form.OnSave = [&](RCommodity& commodity) {
      saved = commodity;
      return true;
    };
    form.ShowRecord(NewCommodity());
    OpenActive(form);
    EXPECT_TRUE(form.edtName1->hasFocus());
    // The entries are listed in the order Enter is expected to visit them, starting from the name,
    // which has focus when the form opens.
    ExpectEnterWalks({form.edtName1, form.edtUnitx1, form.edtBarcode1, form.edtInPrice1,
                      form.edtOutPrice1, form.edtMindis1, form.edtNotex1});
    form.edtNotex1->setText("末项");
    QTest::keyClick(form.edtNotex1, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(saved.Notex, "末项");
  }
  {
    TGiftEditFrm form;
    bool saved = false;
    form.OnSave = [&](RGift&) { return saved = true; };
    form.ShowRecord(NewGift());
    OpenActive(form);
    ExpectEnterWalks(
        {form.edtName1, form.edtCode1, form.edtPoint1, form.edtStock1, form.edtNotes1});
    QTest::keyClick(form.edtNotes1, Qt::Key_Return);  // empty, and still the last entry
    EXPECT_TRUE(saved);
    EXPECT_FALSE(form.isVisible());

    // A second form with no OnSave handler, only opened and cancelled with Esc.
    TGiftEditFrm cancelled;
    cancelled.ShowRecord(NewGift());
    OpenActive(cancelled);
    QTest::keyClick(cancelled.edtName1, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
  }
}

// Shows the null, zero and set states: a fresh edit holds null, an empty category holds 0 and
// Clear returns to null; setting a member replaces the held category.
TEST(RecordEditTest, HoldsOneRecordAtATime) {
  TRecordEdit edit;
  EXPECT_TRUE(edit.HeldId().isNull());
  edit.SetCategory(QVariant(), QString());
  EXPECT_EQ(edit.HeldId(), QVariant(0));
  edit.SetCategory(7, "饮品");
  EXPECT_EQ(edit.text(), "饮品");
  EXPECT_EQ(edit.HeldId(), QVariant(7));
  edit.SetMember(12, "A001", "张三");
  EXPECT_EQ(edit.text(), "A001");
  EXPECT_EQ(edit.HeldId(), QVariant(12));
  EXPECT_EQ(edit.GetMember().Name, "张三");
  EXPECT_EQ(edit.GetMember().MemberId, 12);
  edit.Clear();
  EXPECT_TRUE(edit.HeldId().isNull());
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(edit.GetMember().MemberId, 0);
  // After Clear the member is reset to id 0 and still reports ValidIf as true.
  EXPECT_TRUE(edit.GetMember().ValidIf);
}

}  // namespace
