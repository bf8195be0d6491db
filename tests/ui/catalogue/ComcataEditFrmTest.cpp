/*
 * Exercises the category windows that TComcataEditFrm builds: the list window with add, edit,
 * delete and move, the item window those commands open, the adjust window behind move, and the
 * pick window, plus the category edit and the main window's way into the list. Trees are compared
 * as text through Shape, nodes are found by name in display order, and the stored table is read
 * back in position order as name, SlfId, PrtId and Code. Scripted steps answer the modal windows,
 * and the TMessageScript member answers the message boxes, so each command finishes inside the
 * test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "DomainFixture.h"
#include "FormKeys.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "core/domain/Commodity.h"
#include "ui/catalogue/CategoryEdit.h"
#include "ui/catalogue/CategoryPicker.h"
#include "ui/catalogue/CategoryTreeView.h"
#include "ui/catalogue/ComcataEditFrm.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdMemo.h"
#include "ui/counter/MainFrm.h"

namespace {

using TStep = TModalScript::TStep;

// The tree as text: "A(B,C(E)),D".
QString Shape(const TCategoryNode* node) {
  // Recurses per child: a child with children adds its subtree in parentheses, a leaf adds only
  // its name, so drinks holding coffee(latte) and tea gives "饮料(咖啡(拿铁),茶)"; a node without
  // children gives an empty string.
  QStringList children;
  for (int row = 0; row < node->ChildCount(); ++row) {
    const TCategoryNode* child = node->Child(row);
    children << child->Category.Name +
                    (child->ChildCount() ? u'(' + Shape(child) + u')' : QString());
  }
  return children.join(u',');
}

// The text of the whole tree below the model's root, which does not appear in the text itself.
QString Shape(const TTreeView* tree) {
  return Shape(tree->Model()->Tree().Root());
}

// Takes the first node with the name in display order, so with duplicate names the earlier one
// wins; a missing name records a non-fatal failure and returns null.
TCategoryNode* Node(const TTreeView* tree, const QString& name) {
  for (TCategoryNode* node : tree->Model()->Tree().DisplayOrder())
    if (node->Category.Name == name) return node;
  ADD_FAILURE() << "no node " << name.toStdString();
  return nullptr;
}

// A missing name hands null to SelectNode, the same call the settings test uses to clear the
// selection.
void Select(TTreeView* tree, const QString& name) {
  tree->SelectNode(Node(tree, name));
}

// The item window: types the name and remark and presses "确定".
TStep EnterItem(const QString& name, const QString& note = QString()) {
  // Name and note are captured by value because the step runs later, once the item window opens.
  return [name, note](QDialog& dialog) {
    auto& item = Form<TComcataEditFrm>(dialog);
    item.edtName1->setText(name);
    item.edtMemo1->SetText(note);
    item.Button4->click();
  };
}

TStep Cancel() {
  // Closes the window as a cancel would, without touching its entries.
  return [](QDialog& dialog) { dialog.reject(); };
}

class ComcataEditFrmTest : public DomainTest {
 protected:
  // PrtId takes the parent's SlfId, not its Id; 0 means top level, and a number that no category
  // has leaves an orphan, as 99 does in the first test.
  RComcata AddCategory(const QString& name, int parentSlfId) {
    RComcata category;
    category.Name = name;
    category.PrtId = parentSlfId;
    EXPECT_TRUE(TComcataSet::Insert(category));
    return category;
  }
  // Drinks(Coffee(Latte), Tea), Snacks.
  void AddDrinksAndSnacks() {
    // The insertion order fixes the SlfId values (drinks 1, coffee 2, latte 3, tea 4, snacks 5),
    // which the expected stored rows in the tests depend on.
    drinks = AddCategory("饮料", 0);
    coffee = AddCategory("咖啡", drinks.SlfId);
    latte = AddCategory("拿铁", coffee.SlfId);
    tea = AddCategory("茶", drinks.SlfId);
    snacks = AddCategory("零食", 0);
  }
  // The stored tree in position order: "name:SlfId:PrtId:Code".
  QStringList Stored() {
    // A fresh set opened on its own, so it reports what is stored rather than any window's copy.
    TComcataSet set;
    set.Open();
    QStringList rows;
    for (set.DataSet()->First(); !set.DataSet()->Eof(); set.DataSet()->Next()) {
      const RComcata c = set.GetAsData();
      rows << QString("%1:%2:%3:%4").arg(c.Name).arg(c.SlfId).arg(c.PrtId).arg(c.Code);
    }
    return rows;
  }
  // Runs the list window's command while the steps play the windows it opens.
  void RunWithSteps(QAction* command, QList<TStep> steps) {
    TModalScript operatorAtScreen(std::move(steps));
    command->trigger();
    EXPECT_TRUE(operatorAtScreen.Done());
  }

  TMessageScript messages;
  RComcata drinks, coffee, latte, tea, snacks;
};

// The orphan with PrtId 99 is shown at top level after the others, and the status counts all six
// categories in two levels of children.
TEST_P(ComcataEditFrmTest, ListShowsTheStoredTreeAndItsStatus) {
  AddDrinksAndSnacks();
  AddCategory("孤儿", 99);
  const auto list = TComcataEditFrm::NewList();
  EXPECT_EQ(list->windowTitle(), "商品分类设置");
  EXPECT_EQ(list->size(), QSize(630, 509));
  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁),茶),零食,孤儿");
  // The first node is open one level.
  EXPECT_TRUE(list->TreeView2->isExpanded(
      list->TreeView2->Model()->IndexOf(Node(list->TreeView2, "饮料"))));
  EXPECT_FALSE(list->TreeView2->isExpanded(
      list->TreeView2->Model()->IndexOf(Node(list->TreeView2, "咖啡"))));
  EXPECT_EQ(list->lblListStatus1->text(), "总共 6 个类别, 分 2 层子类");
  EXPECT_FALSE(list->Changed());
  QStringList captions;
  for (QAction* action : {list->AddAction1, list->EditAction1, list->DeleteAction1,
                          list->MoveAction1, list->ExitAction1})
    captions << action->text();
  EXPECT_EQ(captions, (QStringList{"添加", "修改", "删除", "移动", "  退出  "}));
}

// Nothing selected adds a top-level category; a selected one gets a child and opens.
TEST_P(ComcataEditFrmTest, AddBuildsThreeLevels) {
  // SlfId and Code follow insertion: a child's Code is its parent's Code plus its own SlfId and a
  // dot, so latte becomes 1.2.3. and snacks, the fourth, 4.
  const auto list = TComcataEditFrm::NewList();
  EXPECT_EQ(list->lblListStatus1->text(), "总共 0 个类别, 分 0 层子类");
  RunWithSteps(list->AddAction1, {[](QDialog& dialog) {
                 EXPECT_EQ(dialog.windowTitle(), "添加分类");
                 EnterItem("饮料", "各种饮品")(dialog);
               }});
  Select(list->TreeView2, "饮料");
  RunWithSteps(list->AddAction1, {EnterItem("咖啡")});
  Select(list->TreeView2, "咖啡");
  RunWithSteps(list->AddAction1, {EnterItem("拿铁")});
  // A click on empty space clears the selection: the next one is a top-level category.
  list->show();
  QWidget* space = list->TreeView2->viewport();
  // Clicks four pixels above the bottom of the viewport, below the rows, where no node is.
  QTest::mouseClick(space, Qt::LeftButton, {}, QPoint(space->width() / 2, space->height() - 4));
  EXPECT_EQ(list->TreeView2->SelectedNode(), nullptr);
  RunWithSteps(list->AddAction1, {EnterItem("零食")});

  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁)),零食");
  // Adding a child opens its parent, so coffee is expanded after latte was added under it.
  EXPECT_TRUE(list->TreeView2->isExpanded(
      list->TreeView2->Model()->IndexOf(Node(list->TreeView2, "咖啡"))));
  EXPECT_EQ(Stored(),
            (QStringList{"饮料:1:0:1.", "咖啡:2:1:1.2.", "拿铁:3:2:1.2.3.", "零食:4:0:4."}));
  EXPECT_EQ(Node(list->TreeView2, "拿铁")->Category.Code, "1.2.3.");
  EXPECT_EQ(Scalar("select Note from comcatas where Name='饮料'").toString(), "各种饮品");
  EXPECT_EQ(list->lblListStatus1->text(), "总共 4 个类别, 分 2 层子类");
  EXPECT_TRUE(list->Changed());
  EXPECT_TRUE(messages->Boxes.isEmpty()) << messages->LastText().toStdString();
}

TEST_P(ComcataEditFrmTest, EditChangesTheSelectedCategory) {
  AddDrinksAndSnacks();
  const auto list = TComcataEditFrm::NewList();
  // With nothing selected, edit only shows a message; no window opens, so no script is needed.
  list->EditAction1->trigger();  // nothing selected
  EXPECT_EQ(messages->LastText(), "\r\n请选择一个类别再修改\t");

  Select(list->TreeView2, "茶");
  RunWithSteps(list->EditAction1, {[](QDialog& dialog) {
                 auto& item = Form<TComcataEditFrm>(dialog);
                 EXPECT_EQ(dialog.windowTitle(), "修改分类");
                 EXPECT_EQ(item.edtName1->text(), "茶");
                 EnterItem("茶叶", "散装")(dialog);
               }});
  EXPECT_EQ(Node(list->TreeView2, "茶叶")->Category.Note, "散装");
  EXPECT_EQ(list->TreeView2->SelectedCategory().Name, "茶叶");
  // Index 3 is the fourth stored row: tea, renamed but still SlfId 4 under parent 1 with code 1.4.
  EXPECT_EQ(Stored()[3], "茶叶:4:1:1.4.");
  EXPECT_TRUE(list->Changed());
}

// A blank name or an over-long remark keeps the item window open with the reason; so does a save
// that fails, and nothing is stored.
TEST_P(ComcataEditFrmTest, ItemWindowKeepsWhatCannotBeSaved) {
  AddDrinksAndSnacks();
  const auto list = TComcataEditFrm::NewList();
  // Three steps answer the same add window: a blank name is refused, then a remark of 51
  // characters over the 50 limit, then the window is cancelled.
  RunWithSteps(list->AddAction1, {EnterItem("   "),
                                  [this](QDialog& dialog) {
                                    EXPECT_EQ(messages->LastText(),
                                              "\r\n分类名称不能是空白,必须填写.\t");
                                    EnterItem("饮品", QString(51, u'长'))(dialog);
                                  },
                                  [this](QDialog& dialog) {
                                    EXPECT_TRUE(messages->LastText().contains("备注最多 50 个字"))
                                        << messages->LastText().toStdString();
                                    dialog.reject();
                                  }});
  EXPECT_EQ(Stored().size(), 5);

  Select(list->TreeView2, "零食");
  // The selected row is deleted behind the window, so the edit's save fails; the list keeps its
  // old tree and Changed stays false.
  Db().Execute("delete from comcatas where Name='零食'");
  RunWithSteps(list->EditAction1,
               {EnterItem("小吃"), [this](QDialog& dialog) {
                  EXPECT_TRUE(messages->LastText().startsWith("\r\n保存失败,没有保存任何数据."))
                      << messages->LastText().toStdString();
                  EXPECT_EQ(dialog.windowTitle(), "修改分类");
                  dialog.reject();
                }});
  // Four rows are left: the one deleted from outside is gone and the failed edit wrote nothing.
  EXPECT_EQ(Stored().size(), 4);
  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁),茶),零食");
  EXPECT_FALSE(list->Changed());
}

TEST_P(ComcataEditFrmTest, ItemWindowFollowsTheEnterAndEscRule) {
  // An item window made directly with an empty record and a handler that accepts; Enter in the
  // name moves to the memo, and Esc there rejects.
  const auto item = TComcataEditFrm::NewItem({}, [](RComcata&) { return true; });
  OpenActive(*item);
  EXPECT_EQ(item->windowTitle(), "添加分类");
  ASSERT_TRUE(item->edtName1->hasFocus());
  QTest::keyClick(item->edtName1, Qt::Key_Return);
  EXPECT_TRUE(item->edtMemo1->hasFocus());
  QTest::keyClick(item->edtMemo1, Qt::Key_Escape);
  EXPECT_EQ(item->result(), QDialog::Rejected);
  EXPECT_FALSE(item->isVisible());
}

TEST_P(ComcataEditFrmTest, DeleteAsksAndRemovesTheLeafOrTheWholeSubtree) {
  AddDrinksAndSnacks();
  const auto list = TComcataEditFrm::NewList();
  Select(list->TreeView2, "零食");
  // The first delete is cancelled; the second trigger has no answer queued and still deletes.
  messages->Answers = {TMsgResult::Cancel};
  list->DeleteAction1->trigger();
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除 零食 吗?\t");
  EXPECT_EQ(Stored().size(), 5);

  list->DeleteAction1->trigger();
  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁),茶)");

  Select(list->TreeView2, "饮料");
  list->DeleteAction1->trigger();
  // A node with children gets the wider question, and its whole subtree is removed.
  EXPECT_EQ(messages->LastText(), "\r\n确定要删除 饮料 及其以下所有子项吗?\t");
  EXPECT_EQ(Shape(list->TreeView2), "");
  EXPECT_TRUE(Stored().isEmpty());
  EXPECT_EQ(list->lblListStatus1->text(), "总共 0 个类别, 分 0 层子类");
  EXPECT_TRUE(list->Changed());
}

TEST_P(ComcataEditFrmTest, CategoryWithCommoditiesOrMembersIsNotDeleted) {
  AddDrinksAndSnacks();
  RCommodity commodity;
  commodity.Name = "热拿铁";
  commodity.CataId = latte.Id;
  ASSERT_TRUE(TCommoditySet::Save(commodity));
  const RMember member = AddMember("张三");
  // The member is tied to tea by a direct update; deleting drinks then reports both the commodity
  // under latte and the member under tea, so counts cover the whole subtree.
  Db().Execute("update members set CataId=:C where Id=:Id",
               {MakeParam("C", tea.Id), MakeParam("Id", member.MemberId)});

  const auto list = TComcataEditFrm::NewList();
  Select(list->TreeView2, "饮料");
  list->DeleteAction1->trigger();
  ASSERT_EQ(messages->Boxes.size(), 1);  // no question first
  EXPECT_EQ(messages->LastText(), "\r\n类别 饮料 下还有 1 个商品, 1 个会员, 不能删除.\t");
  Select(list->TreeView2, "拿铁");
  list->DeleteAction1->trigger();
  // Only the kinds that are present are named: latte has no member.
  EXPECT_EQ(messages->LastText(), "\r\n类别 拿铁 下还有 1 个商品, 不能删除.\t");
  EXPECT_EQ(Stored().size(), 5);
  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁),茶),零食");
  EXPECT_FALSE(list->Changed());
}

// The adjust window: drops follow the rules; "确定" stores the renumbered tree and the list
// shows it again.
TEST_P(ComcataEditFrmTest, MovedCategoriesAreStoredWithNewCodes) {
  AddDrinksAndSnacks();
  const auto list = TComcataEditFrm::NewList();
  RunWithSteps(list->MoveAction1, {[](QDialog& dialog) {
                 auto& adjust = Form<TComcataEditFrm>(dialog);
                 EXPECT_EQ(dialog.windowTitle(), "商品分类调整");
                 EXPECT_EQ(dialog.size(), QSize(530, 449));
                 TTreeView* tree = adjust.TreeView1;
                 TCategoryModel* model = tree->Model();
                 // Tries a drop the way a drag would: the node's MIME data onto the target's
                 // index, or onto the root when the target is empty; it counts only if
                 // canDropMimeData allows it and dropMimeData succeeds.
                 const auto drop = [&](const QString& node, const QString& target) {
                   const std::unique_ptr<QMimeData> data(
                       model->mimeData({model->IndexOf(Node(tree, node))}));
                   const QModelIndex on =
                       target.isEmpty() ? QModelIndex() : model->IndexOf(Node(tree, target));
                   // Row -1 and column 0 drop onto the target item itself rather than between its
                   // rows.
                   return model->canDropMimeData(data.get(), Qt::MoveAction, -1, 0, on) &&
                          model->dropMimeData(data.get(), Qt::MoveAction, -1, 0, on);
                 };
                 EXPECT_FALSE(drop("饮料", "拿铁"));  // its own grandchild
                 EXPECT_FALSE(drop("饮料", "咖啡"));  // its own child
                 EXPECT_FALSE(drop("茶", "饮料"));    // its parent
                 EXPECT_FALSE(drop("零食", ""));      // top level already
                 // Refused drops leave the window unchanged.
                 EXPECT_FALSE(adjust.Dirty());
                 EXPECT_TRUE(drop("饮料", "零食"));
                 EXPECT_TRUE(drop("拿铁", ""));
                 EXPECT_TRUE(adjust.Dirty());
                 EXPECT_EQ(Shape(tree), "零食(饮料(咖啡,茶)),拿铁");
                 // The last moved node becomes the selection.
                 EXPECT_EQ(tree->SelectedCategory().Name, "拿铁");
                 adjust.Button2->click();
               }});
  // The store follows the new display order: SlfId counts 1 to 5, PrtId points at the new parent
  // and the codes are rebuilt, so tea under drinks under snacks becomes 1.2.4.
  EXPECT_EQ(Stored(), (QStringList{"零食:1:0:1.", "饮料:2:1:1.2.", "咖啡:3:2:1.2.3.",
                                   "茶:4:2:1.2.4.", "拿铁:5:0:5."}));
  EXPECT_EQ(Shape(list->TreeView2), "零食(饮料(咖啡,茶)),拿铁");
  EXPECT_EQ(list->lblListStatus1->text(), "总共 5 个类别, 分 2 层子类");
  EXPECT_TRUE(list->Changed());
}

// "确定" without a move stores nothing (the stored numbers keep their gaps); the list is
// loaded again all the same.
TEST_P(ComcataEditFrmTest, AdjustWithoutMovesStoresNothing) {
  AddDrinksAndSnacks();
  // Deleting coffee and latte leaves gaps in SlfId (1, 4, 5) that an adjust without moves must
  // keep.
  ASSERT_TRUE(TComcataSet::Delete({coffee, latte}));
  const QStringList before = Stored();
  const auto list = TComcataEditFrm::NewList();
  RunWithSteps(list->MoveAction1,
               {[](QDialog& dialog) { Form<TComcataEditFrm>(dialog).Button2->click(); }});
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(Shape(list->TreeView2), "饮料(茶),零食");
  // Changed is true because the list reloads after the adjust window's OK even when nothing moved.
  EXPECT_TRUE(list->Changed());
}

// A blank name or a store that fails keeps the adjust window open and the stored tree as it was;
// the operator is told why.
TEST_P(ComcataEditFrmTest, AdjustKeepsTheStoredTreeWhenItCannotStore) {
  AddDrinksAndSnacks();
  // Tea's name becomes a single space, which the adjust store refuses as blank.
  Db().Execute("update comcatas set Name=' ' where Name='茶'");
  const QStringList before = Stored();
  const auto list = TComcataEditFrm::NewList();
  RunWithSteps(list->MoveAction1,
               {[](QDialog& dialog) {
                  auto& adjust = Form<TComcataEditFrm>(dialog);
                  // Move is called on the model directly instead of through a drop, only to make
                  // the window dirty so that OK tries to store.
                  ASSERT_TRUE(adjust.TreeView1->Model()->Move(Node(adjust.TreeView1, "零食"),
                                                              Node(adjust.TreeView1, "咖啡")));
                  adjust.Button2->click();
                },
                [this](QDialog& dialog) {
                  auto& adjust = Form<TComcataEditFrm>(dialog);
                  EXPECT_EQ(messages->LastText(), "\r\n分类名称不能是空白,必须填写.\t");
                  // The blank category is selected when the store is refused, pointing the
                  // operator at it.
                  EXPECT_EQ(adjust.TreeView1->SelectedCategory().Id, tea.Id);
                  // Named again, but another program has deleted a category meanwhile.
                  Node(adjust.TreeView1, " ")->Category.Name = "茶";
                  // Latte deleted behind the window makes the second store fail as a whole.
                  Db().Execute("delete from comcatas where Name='拿铁'");
                  adjust.Button2->click();
                },
                [this](QDialog& dialog) {
                  EXPECT_TRUE(messages->LastText().startsWith("\r\n保存失败,没有保存任何数据."))
                      << messages->LastText().toStdString();
                  dialog.reject();
                }});
  QStringList expected = before;
  // Only the row deleted from outside is gone: in position order, index 2 is latte.
  expected.removeAt(2);  // 拿铁
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(Shape(list->TreeView2), "饮料(咖啡(拿铁), ),零食");  // not reloaded
  EXPECT_FALSE(list->Changed());
}

TEST_P(ComcataEditFrmTest, PickHandsTheSelectedCategoryToTheHandler) {
  AddDrinksAndSnacks();
  QList<RComcata> offered;
  bool accept = false;
  // The handler decides: false keeps the pick window open and true accepts it; every attempt is
  // recorded in offered.
  const auto pick = TComcataEditFrm::NewPick([&](const RComcata& category) {
    offered << category;
    return accept;
  });
  EXPECT_EQ(pick->windowTitle(), "选择");
  EXPECT_EQ(pick->lblPick1->text(), "请选择商品类别");
  EXPECT_EQ(Shape(pick->TreeView3), "饮料(咖啡(拿铁),茶),零食");
  OpenActive(*pick);

  pick->Button1->click();  // nothing selected yet
  EXPECT_EQ(messages->LastText(), "\r\n请选择一个类别\t");
  // Enter picks the node with the keyboard focus.
  pick->TreeView3->setCurrentIndex(pick->TreeView3->Model()->IndexOf(Node(pick->TreeView3, "茶")));
  // Clearing the selection leaves only the current index, so Enter must pick the focused node
  // rather than the selected one.
  pick->TreeView3->selectionModel()->clearSelection();
  QTest::keyClick(pick->TreeView3, Qt::Key_Return);
  ASSERT_EQ(offered.size(), 1);
  EXPECT_EQ(offered.last().Name, "茶");
  Select(pick->TreeView3, "拿铁");
  pick->Button1->click();  // refused by the handler: stays open
  EXPECT_TRUE(pick->isVisible());
  EXPECT_EQ(offered.size(), 2);
  accept = true;
  // Enter with latte selected is now accepted; the category handed over carries Id, name and code.
  QTest::keyClick(pick->TreeView3, Qt::Key_Return);
  EXPECT_EQ(pick->result(), QDialog::Accepted);
  ASSERT_EQ(offered.size(), 3);
  EXPECT_EQ(offered.last().Id, latte.Id);
  EXPECT_EQ(offered.last().Name, "拿铁");
  EXPECT_EQ(offered.last().Code, "1.2.3.");

  const auto cancelled = TComcataEditFrm::NewPick([&](const RComcata&) { return true; });
  OpenActive(*cancelled);
  Select(cancelled->TreeView3, "茶");
  // Esc rejects without calling the handler, so offered stays at three.
  QTest::keyClick(cancelled->TreeView3, Qt::Key_Escape);
  EXPECT_EQ(cancelled->result(), QDialog::Rejected);
  EXPECT_FALSE(cancelled->isVisible());
  EXPECT_EQ(offered.size(), 3);
}

// "设置" opens the list; after a change the pick tree shows "全部" over all categories and
// "未分类" last, with the selection kept.
TEST_P(ComcataEditFrmTest, SettingsReloadThePickTreeWithAllAndUncategorised) {
  AddDrinksAndSnacks();
  RComcata picked;
  const auto pick = TComcataEditFrm::NewPick([&](const RComcata& category) {
    picked = category;
    return true;
  });
  Select(pick->TreeView3, "茶");
  {
    TModalScript operatorAtScreen({Cancel()});
    pick->Button7->click();
    EXPECT_TRUE(operatorAtScreen.Done());
  }
  EXPECT_EQ(Shape(pick->TreeView3), "饮料(咖啡(拿铁),茶),零食");  // nothing changed

  {
    TModalScript operatorAtScreen({[](QDialog& dialog) {
                                     auto& list = Form<TComcataEditFrm>(dialog);
                                     EXPECT_EQ(dialog.windowTitle(), "商品分类设置");
                                     // Clears the selection so that the queued add makes a
                                     // top-level category.
                                     list.TreeView2->SelectNode(nullptr);
                                     // After this step: its timer is not run again inside it.
                                     QTimer::singleShot(0, list.AddAction1, &QAction::trigger);
                                   },
                                   EnterItem("日用品"), Cancel()});
    pick->Button7->click();
    EXPECT_TRUE(operatorAtScreen.Done());
  }
  TTreeView* tree = pick->TreeView3;
  // After a change the pick tree gains a "全部" root over all categories, with "未分类" last, and the
  // earlier selection is found again.
  EXPECT_EQ(Shape(tree), "全部(饮料(咖啡(拿铁),茶),零食,日用品,未分类)");
  EXPECT_EQ(tree->SelectedCategory().Name, "茶");
  // The tree's own nodes stay open.
  const QModelIndex all = tree->Model()->IndexOf(Node(tree, "全部"));
  // Collapsing the root is undone at once: these added nodes stay open.
  tree->collapse(all);
  EXPECT_TRUE(tree->isExpanded(all));

  // Both added nodes are handed over with Id -1 and their own names, unlike stored categories.
  for (const char* name : {"全部", "未分类"}) {
    Select(tree, name);
    pick->Button1->click();
    EXPECT_EQ(picked.Id, -1);
    EXPECT_EQ(picked.Name, QString::fromUtf8(name));
  }
}

TEST_P(ComcataEditFrmTest, CategoryEditHoldsThePickedCategory) {
  AddDrinksAndSnacks();
  // The edit is read-only; PickCategory opens the pick window and holds whatever is chosen there.
  TCategoryEdit edit;
  EXPECT_TRUE(edit.isReadOnly());
  EXPECT_TRUE(edit.HeldId().isNull());
  TModalScript operatorAtScreen({[](QDialog& dialog) {
    auto& pick = Form<TComcataEditFrm>(dialog);
    Select(pick.TreeView3, "咖啡");
    pick.Button1->click();
  }});
  EXPECT_TRUE(edit.PickCategory());
  EXPECT_TRUE(operatorAtScreen.Done());
  EXPECT_EQ(edit.text(), "咖啡");
  EXPECT_EQ(edit.HeldId(), QVariant(coffee.Id));

  // An empty category holds 0 and Clear returns to null, as in RecordEditTest.
  edit.SetCategory(QVariant(), "");
  EXPECT_EQ(edit.HeldId(), QVariant(0));
  edit.Clear();
  EXPECT_TRUE(edit.HeldId().isNull());
  EXPECT_EQ(edit.text(), "");
}

TEST_P(ComcataEditFrmTest, MainWindowOpensTheCategoryEditor) {
  AddDrinksAndSnacks();
  // The main window's action opens the list as a modal window showing the stored tree; exit closes
  // it so that the trigger returns.
  TmainFrm window;
  QAction* action = window.Action("ComcataEditAction1");
  ASSERT_TRUE(action->isEnabled());
  TModalScript operatorAtScreen({[](QDialog& dialog) {
    auto& list = Form<TComcataEditFrm>(dialog);
    EXPECT_EQ(list.windowTitle(), "商品分类设置");
    EXPECT_EQ(Shape(list.TreeView2), "饮料(咖啡(拿铁),茶),零食");
    list.ExitAction1->trigger();
  }});
  action->trigger();
  EXPECT_TRUE(operatorAtScreen.Done());
}

// Runs every fixture test once for each database the macro sets up.
INSTANTIATE_ON_BOTH_DATABASES(ComcataEditFrmTest);

}  // namespace
