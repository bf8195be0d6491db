/*
 * A QTreeView over a TCategoryModel, filled from the stored categories read in set order. LoadTree
 * puts them under a synthetic root "全部", with a synthetic "未分类" last; Reload rebuilds that tree
 * and selects the previous category again by its code. Selection, Enter and clicks on empty space
 * are handled here, while drag moves are switched on the model and in Qt's internal-move mode
 * together. Renumbering is refused while any node has a blank name.
 */
#include "ui/catalogue/CategoryTreeView.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/base/MessageBox.h"
#include "ui/forms/BaseForm.h"
#include "ui/forms/PubFrm.h"

namespace {

// Gives the model each node's icon. Without the shared form there is no image list, and nodes show
// no picture. Only the synthetic node with the all-categories code gets the root picture; every
// other node gets a two-state icon, whose Selected pixmap is drawn for the selected row.
QVariant PictureOf(const TCategoryNode& node) {
  if (!gPubFrm) return {};
  const TImageList& images = gPubFrm->ImageList1;
  if (node.IsSynthetic() && node.Category.Code == QLatin1String(kAllCategoriesCode))
    return images.Icon(TPubFrm::kRoot);
  QIcon icon;
  icon.addPixmap(images.Pixmap(TPubFrm::kCategory), QIcon::Normal);
  icon.addPixmap(images.Pixmap(TPubFrm::kCategorySelected), QIcon::Selected);
  return icon;
}

// Builds a category that exists only in the tree: id and SlfId of -1, the name also used as its
// path, and the caller's code, by which PictureOf and SelectByCode find it.
RComcata SyntheticCategory(const QString& name, const char* code) {
  RComcata category;
  category.Id = -1;
  category.Name = name;
  category.Path = name;
  category.Code = QLatin1String(code);
  category.SlfId = -1;
  return category;
}

}  // namespace

TTreeView::TTreeView(QWidget* parent) : QTreeView(parent), model_(new TCategoryModel(this)) {
  model_->Decoration = PictureOf;
  setModel(model_);
  header()->hide();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setIconSize(QSize(16, 16));
  setUniformRowHeights(true);
  // "全部" and "未分类" stay open.
  connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    // A synthetic node is opened again at once whenever it is collapsed.
    const TCategoryNode* node = model_->NodeOf(index);
    if (node && node->IsSynthetic()) expand(index);
  });
}

void TTreeView::LoadCategories(TCategoryNode* parent) {
  TComcataSet categories;
  categories.Open();
  RComcatas rows;
  TDataSet* stored = categories.DataSet();
  // Reads each row of the opened set through GetAsData, in the set's own order.
  for (stored->First(); !stored->Eof(); stored->Next()) rows << categories.GetAsData();
  model_->Load(rows, parent);
  // The expand arrows at top level are shown only when the categories themselves are the top-level
  // nodes.
  setRootIsDecorated(!parent);
  // Opens the first top-level node, or the parent's first child. Nothing is opened when no
  // category was loaded.
  const TCategoryNode* first = parent ? parent->Child(0) : model_->Tree().Root()->Child(0);
  if (first) expand(model_->IndexOf(first));
}

TCategoryNode* TTreeView::AddCategory(const RComcata& category) {
  return model_->Add(category);
}

void TTreeView::LoadTree() {
  ClearNodes();
  TCategoryNode* all =
      model_->AddUnder(nullptr, SyntheticCategory(QStringLiteral("全部"), kAllCategoriesCode));
  // Selected before the categories are added, so a rebuilt tree starts with "全部" selected.
  SelectNode(all);
  LoadCategories(all);
  // Added after the stored categories, so that it is the last child of "全部".
  model_->AddUnder(all, SyntheticCategory(QStringLiteral("未分类"), kUncategorisedCode));
  expand(model_->IndexOf(all));
}

void TTreeView::Reload() {
  const TCategoryNode* selected = SelectedNode();
  // The code is copied out before LoadTree replaces the nodes. An empty code skips the reselection
  // and leaves "全部" selected.
  const QString code = selected ? selected->Category.Code : QString();
  LoadTree();
  if (!code.isEmpty()) SelectByCode(code);
}

bool TTreeView::SelectByCode(const QString& code) {
  TCategoryNode* node = model_->Tree().FindByCode(code);
  if (!node) return false;
  SelectNode(node);
  return true;
}

RComcata TTreeView::SelectedCategory() const {
  if (const TCategoryNode* node = SelectedNode()) return node->Category;
  RComcata none;
  // Id -1 tells the caller that nothing is selected; the other fields keep their defaults.
  none.Id = -1;
  return none;
}

TCategoryNode* TTreeView::SelectedNode() const {
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  // In SingleSelection mode at most one row is selected, and its first index names the node.
  return selected.isEmpty() ? nullptr : model_->NodeOf(selected.first());
}

void TTreeView::SelectNode(TCategoryNode* node) {
  const QModelIndex index = model_->IndexOf(node);
  // A null node, or one that is not in the model, gives an invalid index and leaves nothing
  // selected.
  if (!index.isValid()) {
    selectionModel()->clearSelection();
    return;
  }
  // Moves the current index and the selection together, so keyboard focus and selection agree.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

bool TTreeView::RenumberNodes(RComcatas& placement) {
  // The blank-name check comes first: the blank node is selected so the operator sees it, and
  // placement is left untouched.
  if (TCategoryNode* blank = model_->Tree().FirstBlankName()) {
    SelectNode(blank);
    MessageBox().Show(TMsgKind::Warning, QString::fromUtf8(TCategoryTree::kBlankNameText),
                      TMsgButtons::Ok);
    return false;
  }
  placement = model_->Renumber();
  return true;
}

void TTreeView::ClearNodes() {
  model_->Clear();
}

void TTreeView::SetDragMoves(bool on) {
  model_->SetMovable(on);
  setDragEnabled(on);
  setAcceptDrops(on);
  setDropIndicatorShown(on);
  // The node under the mouse is the target; between two nodes counts as onto the one there.
  setDragDropOverwriteMode(on);
  // InternalMove lets nodes move only within this tree.
  setDragDropMode(on ? QAbstractItemView::InternalMove : QAbstractItemView::NoDragDrop);
  setDefaultDropAction(Qt::MoveAction);
}

void TTreeView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter works on the node with the keyboard focus, even before it was selected.
    if (!SelectedNode() && currentIndex().isValid())
      selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
    // Clicks the enclosing TaFrm's default button only when it is enabled. Outside such a form
    // Enter does nothing, but it is still accepted so that QTreeView does not handle it too.
    auto* form = qobject_cast<TaFrm*>(window());
    QAbstractButton* button = form ? form->DefaultButton() : nullptr;
    if (button && button->isEnabled()) button->click();
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void TTreeView::mousePressEvent(QMouseEvent* event) {
  // A press on no row clears both the selection and the current index. The base class does not see
  // that press.
  if (!indexAt(event->position().toPoint()).isValid()) {
    selectionModel()->clear();
    event->accept();
    return;
  }
  QTreeView::mousePressEvent(event);
}
