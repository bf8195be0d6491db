/*
 * One modal dialog class with four modes, each built by its own Build method behind a factory.
 * List shows the category tree with add, edit, delete and move actions. Adjust lets nodes be
 * dragged to new parents and stores the new placement. Item edits one category's name and note and
 * hands it to a save handler. Pick chooses a category and can open List. Only the widgets of the
 * built mode exist, so each handler uses only its own mode's members. List opens Item and Adjust
 * as child dialogs and patches or reloads its tree from their results; changed_ records whether
 * anything was stored.
 */
#include "ui/catalogue/ComcataEditFrm.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/lists/CategoryChanges.h"
#include "ui/catalogue/CategoryTreeView.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdMemo.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/PubFrm.h"

namespace {

// Each mode fixes its window size with setFixedSize.
const QSize kListSize(630, 509);
// The adjust window is the list window less 100 pixels wide and 60 high.
const QSize kAdjustSize(kListSize.width() - 100, kListSize.height() - 60);
const QSize kItemSize(430, 196);
const QSize kPickSize(300, 430);
const QSize kButtonSize(75, 25);
// The name length is enforced while typing through setMaxLength; the note length is checked only
// on confirming, after trimming.
constexpr int kNameLength = 30;
constexpr int kNoteLength = 50;
constexpr int kMemoHeight = 72;

// A row of buttons at the right, below the window's contents.
QHBoxLayout* ButtonRow(const QList<QPushButton*>& right, QPushButton* left = nullptr) {
  // An optional button at the left edge, then a stretch that pushes the remaining buttons to the
  // right in the given order. The caller adds the row to a layout, which then owns it.
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  if (left) row->addWidget(left);
  row->addStretch(1);
  for (QPushButton* button : right) row->addWidget(button);
  return row;
}

}  // namespace

// Only records the mode. Each factory then calls exactly one Build method, whose widgets that
// mode's handlers use.
TComcataEditFrm::TComcataEditFrm(TMode mode, QWidget* parent) : TaFrm(parent), mode_(mode) {
  setObjectName(QStringLiteral("ComcataEditFrm"));
  setModal(true);
}

// The caller owns the dialog through the unique_ptr; deleting it also takes it out of its parent's
// children.
std::unique_ptr<TComcataEditFrm> TComcataEditFrm::NewList(QWidget* parent) {
  std::unique_ptr<TComcataEditFrm> form(new TComcataEditFrm(TMode::List, parent));
  form->BuildList();
  return form;
}

std::unique_ptr<TComcataEditFrm> TComcataEditFrm::NewAdjust(QWidget* parent) {
  std::unique_ptr<TComcataEditFrm> form(new TComcataEditFrm(TMode::Adjust, parent));
  form->BuildAdjust();
  return form;
}

std::unique_ptr<TComcataEditFrm> TComcataEditFrm::NewItem(const RComcata& category,
                                                          TSaveHandler onSave, QWidget* parent) {
  std::unique_ptr<TComcataEditFrm> form(new TComcataEditFrm(TMode::Item, parent));
  form->onSave_ = std::move(onSave);
  form->BuildItem(category);
  return form;
}

std::unique_ptr<TComcataEditFrm> TComcataEditFrm::NewPick(TPickHandler onPick, QWidget* parent) {
  std::unique_ptr<TComcataEditFrm> form(new TComcataEditFrm(TMode::Pick, parent));
  form->onPick_ = std::move(onPick);
  form->BuildPick();
  return form;
}

// Changed() tells whether anything was stored while the list was open, whichever way it was
// closed.
bool TComcataEditFrm::EditCategories(QWidget* parent) {
  const auto form = NewList(parent);
  form->exec();
  return form->Changed();
}

bool TComcataEditFrm::PickCategory(TPickHandler onPick, QWidget* parent) {
  const auto form = NewPick(std::move(onPick), parent);
  // True only when the dialog was accepted, which Button1Click does only after onPick_ accepted
  // the category.
  return form->exec() == QDialog::Accepted;
}

QPushButton* TComcataEditFrm::NewButton(const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QLatin1String(name));
  button->setFixedSize(kButtonSize);
  // With autoDefault off, only the button set through SetDefaultButton answers Enter.
  button->setAutoDefault(false);
  return button;
}

QAction* TComcataEditFrm::NewToolAction(const char* name, const QString& caption, int picture,
                                        std::function<void()> command) {
  QAction* action = ToolBar1->addAction(caption);
  action->setObjectName(QLatin1String(name));
  if (gPubFrm) action->setIcon(gPubFrm->ImageList1.Icon(picture));
  // Each toolbar command runs through RunCommand; the lambda holds its own copy of the command.
  connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
  // The buttons take the focus by Tab, so that the list works from the keyboard too.
  if (QWidget* button = ToolBar1->widgetForAction(action)) button->setFocusPolicy(Qt::TabFocus);
  return action;
}

// ---- list mode --------------------------------------------------------------------------------

void TComcataEditFrm::BuildList() {
  setWindowTitle(QStringLiteral("商品分类设置"));
  setFixedSize(kListSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 4, 8, 8);
  layout->setSpacing(6);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  AddAction1 = NewToolAction("AddAction1", QStringLiteral("添加"), TPubFrm::kAdd,
                             [this] { AddAction1Click(); });
  EditAction1 = NewToolAction("EditAction1", QStringLiteral("修改"), TPubFrm::kEdit,
                              [this] { EditAction1Click(); });
  DeleteAction1 = NewToolAction("DeleteAction1", QStringLiteral("删除"), TPubFrm::kDelete,
                                [this] { DeleteAction1Click(); });
  ToolBar1->addSeparator();
  MoveAction1 = NewToolAction("MoveAction1", QStringLiteral("移动"), TPubFrm::kRefresh,
                              [this] { MoveAction1Click(); });
  ToolBar1->addSeparator();
  ExitAction1 = NewToolAction("ExitAction1", QStringLiteral("  退出  "), TPubFrm::kExit,
                              [this] { reject(); });
  layout->addWidget(ToolBar1);

  TreeView2 = new TTreeView(this);
  TreeView2->setObjectName(QStringLiteral("TreeView2"));
  layout->addWidget(TreeView2, 1);
  lblListStatus1 = new QLabel(this);
  lblListStatus1->setObjectName(QStringLiteral("lblListStatus1"));
  layout->addWidget(lblListStatus1);

  // Only the stored categories are loaded, as top-level nodes without the synthetic ones.
  // ShowStatus(false) starts the dialog as unchanged.
  TreeView2->LoadCategories();
  ShowStatus(false);
  TreeView2->setFocus();
}

void TComcataEditFrm::AddAction1Click() {
  const TCategoryNode* selected = TreeView2->SelectedNode();
  RComcata category;
  // The new category's parent is the selected node's SlfId. With nothing selected, for example
  // after a click on empty space, PrtId 0 makes it a top-level category.
  category.PrtId = selected ? selected->Category.SlfId : 0;
  // The item dialog stores through SaveCategory, which also updates this tree. The temporary
  // unique_ptr deletes the dialog once exec returns.
  NewItem(
      category, [this](RComcata& c) { return SaveCategory(c); }, this)
      ->exec();
}

void TComcataEditFrm::EditAction1Click() {
  if (!TreeView2->SelectedNode()) {
    ShowInfo(QStringLiteral("请选择一个类别再修改"));
    return;
  }
  NewItem(
      TreeView2->SelectedCategory(), [this](RComcata& c) { return SaveCategory(c); }, this)
      ->exec();
}

void TComcataEditFrm::DeleteAction1Click() {
  TCategoryNode* node = TreeView2->SelectedNode();
  if (!node) {
    ShowInfo(QStringLiteral("请选择一个类别再删除"));
    return;
  }
  // The subtree is gathered first, so that both the usage check and the delete cover the node and
  // all its descendants.
  const RComcatas subtree = TreeView2->Model()->Tree().Subtree(node);
  const QString name = node->Category.Name;
  // A category that still has commodities or members is not offered for deleting at all.
  const TCategoryUsage usage = CategoryUsage(subtree);
  if (usage.InUse()) {
    MessageBox().Show(TMsgKind::Information, CategoryInUseText(name, usage), TMsgButtons::Ok);
    return;
  }
  // The question also names the children when the node has any.
  const QString question = node->ChildCount() > 0
                               ? QStringLiteral("\r\n确定要删除 %1 及其以下所有子项吗?\t")
                               : QStringLiteral("\r\n确定要删除 %1 吗?\t");
  if (MessageBox().Show(TMsgKind::Confirmation, question.arg(name), TMsgButtons::OkCancel) !=
      TMsgResult::Ok)
    return;
  // When the delete fails, the tree is left as it is and the reason is shown.
  if (!DeleteCategoryTree(subtree)) {
    ShowInfo(QStringLiteral("删除失败, 没有删除任何数据.\r\n原因: %1").arg(RecordGoneReason()));
    return;
  }
  // The node leaves the model only after the store succeeded, so the tree and the stored rows stay
  // in step.
  TreeView2->Model()->Remove(node);
  ShowStatus(true);
}

void TComcataEditFrm::MoveAction1Click() {
  // The adjust dialog stores the placement itself. After an accept, the tree is rebuilt from the
  // store, because any node may have moved.
  if (NewAdjust(this)->exec() != QDialog::Accepted) return;
  TreeView2->ClearNodes();
  TreeView2->LoadCategories();
  ShowStatus(true);
}

// The path is set to the name. An id above 0 means an existing category: it is updated, and the
// node with that id gets the new copy. Any other id is inserted and added under its parent number,
// and the selected node is opened so that the new child is visible. A failed store returns false
// and leaves the tree unchanged.
bool TComcataEditFrm::SaveCategory(RComcata& category) {
  category.Path = category.Name;
  if (category.Id > 0) {
    if (!TComcataSet::Update(category)) return false;
    TreeView2->Model()->SetCategory(TreeView2->Model()->Tree().FindById(category.Id), category);
  } else {
    if (!TComcataSet::Insert(category)) return false;
    TreeView2->AddCategory(category);
    if (TCategoryNode* selected = TreeView2->SelectedNode())
      TreeView2->expand(TreeView2->Model()->IndexOf(selected));
  }
  ShowStatus(true);
  return true;
}

// The status text is computed from the whole tree on every call.
void TComcataEditFrm::ShowStatus(bool changed) {
  changed_ = changed;
  lblListStatus1->setText(CategoryStatusText(TreeView2->Model()->Tree()));
}

// ---- adjust mode ------------------------------------------------------------------------------

void TComcataEditFrm::BuildAdjust() {
  setWindowTitle(QStringLiteral("商品分类调整"));
  setFixedSize(kAdjustSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 10);
  layout->setSpacing(6);
  lblHint1 = new QLabel(QStringLiteral("  您可以拖动项目来调整分类的上下级关系"), this);
  lblHint1->setObjectName(QStringLiteral("lblHint1"));
  layout->addWidget(lblHint1);
  TreeView1 = new TTreeView(this);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  // Only this mode's tree allows dragging.
  TreeView1->SetDragMoves(true);
  layout->addWidget(TreeView1, 1);
  Button2 = NewButton("Button2", QStringLiteral("确定"));
  Button3 = NewButton("Button3", QStringLiteral("取消"));
  layout->addLayout(ButtonRow({Button2, Button3}));
  SetDefaultButton(Button2);
  SetCancelButton(Button3);
  connect(Button2, &QPushButton::clicked, this, [this] { RunCommand([this] { Button2Click(); }); });
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);

  TreeView1->LoadCategories();
  // Each drop marks the placement as dirty, opens the node's new parent and selects the moved
  // node, so it stays in view.
  connect(TreeView1->Model(), &TCategoryModel::Moved, this, [this](TCategoryNode* node) {
    dirty_ = true;
    TreeView1->expand(TreeView1->Model()->IndexOf(node->Parent()));
    TreeView1->SelectNode(node);
  });
  TreeView1->setFocus();
}

void TComcataEditFrm::Button2Click() {
  RComcatas placement;
  // Renumbering runs even without a move, so a blank name still keeps the dialog open. With no
  // move, the dialog closes without storing; otherwise it closes only when the store succeeded.
  if (!TreeView1->RenumberNodes(placement)) return;
  if (!dirty_ || RunSave([&] { return StoreCategoryPlacement(placement); })) accept();
}

// ---- item mode --------------------------------------------------------------------------------

void TComcataEditFrm::BuildItem(const RComcata& category) {
  // Kept whole, so that the id, the parent and the other fields reach the save handler unchanged;
  // only the name and the note are replaced.
  category_ = category;
  // Id above 0 means an existing category, the same test SaveCategory uses.
  setWindowTitle(category.Id > 0 ? QStringLiteral("修改分类") : QStringLiteral("添加分类"));
  setFixedSize(kItemSize);
  edtName1 = new TqdEdit(this);
  edtName1->setObjectName(QStringLiteral("edtName1"));
  edtName1->setMaxLength(kNameLength);
  edtName1->setText(category.Name);
  edtMemo1 = new TqdMemo(this);
  edtMemo1->setObjectName(QStringLiteral("edtMemo1"));
  edtMemo1->setFixedHeight(kMemoHeight);
  edtMemo1->SetText(category.Note);
  Button4 = NewButton("Button4", QStringLiteral("确定"));
  Button5 = NewButton("Button5", QStringLiteral("取消"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 14);
  auto* fields = new QWidget(this);
  TFormLayout form(fields);
  form.Row(QStringLiteral("分类名称"), edtName1);
  form.Row(QStringLiteral("备注"), edtMemo1);
  form.Stretch();
  layout->addWidget(fields, 1);
  // The buttons end where the fields end.
  QHBoxLayout* buttons = ButtonRow({Button4, Button5});
  // The right margin equals the form's, so that the buttons end where the fields end.
  buttons->setContentsMargins(0, 0, TFormLayout::kFormMargins.right(), 0);
  layout->addLayout(buttons);
  SetDefaultButton(Button4);
  SetCancelButton(Button5);
  connect(Button4, &QPushButton::clicked, this, [this] { RunCommand([this] { Button4Click(); }); });
  connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(edtName1, edtMemo1);
  setTabOrder(edtMemo1, Button4);
  setTabOrder(Button4, Button5);
  edtName1->setFocus();
}

void TComcataEditFrm::Button4Click() {
  // Both texts are trimmed before the checks, so a name of only spaces counts as blank.
  const QString name = edtName1->text().trimmed();
  const QString note = edtMemo1->Text().trimmed();
  if (name.isEmpty()) {
    MessageBox().Show(TMsgKind::Warning, QString::fromUtf8(TCategoryTree::kBlankNameText),
                      TMsgButtons::Ok);
    edtName1->setFocus();
    return;
  }
  // QString::size counts UTF-16 units after the trim. A note of 51 such units is refused with a
  // message showing 50 and 51, and the memo gets the focus.
  if (note.size() > kNoteLength) {
    ShowInfo(QStringLiteral("备注最多 %1 个字, 现在有 %2 个字.").arg(kNoteLength).arg(note.size()));
    edtMemo1->setFocus();
    return;
  }
  RComcata category = category_;
  category.Name = name;
  category.Note = note;
  // The handler gets a copy it may change (SaveCategory sets the path). category_ takes it only
  // after RunSave reports success; otherwise the dialog stays open with the old category kept for
  // the next try.
  if (onSave_ && RunSave([&] { return onSave_(category); })) {
    category_ = category;
    accept();
  }
}

// ---- pick mode --------------------------------------------------------------------------------

void TComcataEditFrm::BuildPick() {
  setWindowTitle(QStringLiteral("选择"));
  setFixedSize(kPickSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(6);
  lblPick1 = new QLabel(QStringLiteral("请选择商品类别"), this);
  lblPick1->setObjectName(QStringLiteral("lblPick1"));
  layout->addWidget(lblPick1);
  TreeView3 = new TTreeView(this);
  TreeView3->setObjectName(QStringLiteral("TreeView3"));
  layout->addWidget(TreeView3, 1);
  Button1 = NewButton("Button1", QStringLiteral("确定"));
  Button6 = NewButton("Button6", QStringLiteral("取消"));
  Button7 = NewButton("Button7", QStringLiteral("设置"));
  // "设置" sits at the left edge, and confirm and cancel at the right.
  layout->addLayout(ButtonRow({Button1, Button6}, Button7));
  SetDefaultButton(Button1);
  SetCancelButton(Button6);
  connect(Button1, &QPushButton::clicked, this, [this] { RunCommand([this] { Button1Click(); }); });
  connect(Button6, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button7, &QPushButton::clicked, this, [this] { RunCommand([this] { Button7Click(); }); });
  setTabOrder(TreeView3, Button1);
  setTabOrder(Button1, Button6);
  setTabOrder(Button6, Button7);

  TreeView3->LoadCategories();
  TreeView3->setFocus();
}

void TComcataEditFrm::Button1Click() {
  // With nothing selected, the operator is told and the dialog stays open.
  if (!TreeView3->SelectedNode()) {
    ShowInfo(QStringLiteral("请选择一个类别"));
    return;
  }
  // Accepts only when the handler takes the category; the handler of TCategoryEdit always does.
  if (onPick_ && onPick_(TreeView3->SelectedCategory())) accept();
}

void TComcataEditFrm::Button7Click() {
  // The list opens over this dialog. When it stored anything, the tree is rebuilt and the previous
  // category selected again by its code.
  const auto list = NewList(this);
  list->exec();
  if (list->Changed()) TreeView3->Reload();
  TreeView3->setFocus();
}
