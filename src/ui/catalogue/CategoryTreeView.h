#pragma once

#include <QTreeView>

#include "core/lists/CategoryModel.h"

// The category tree of the category editor's windows: every node carries its own copy of a
// category; the pictures come from the shared image list (categories 23, 24 when selected, the
// root "全部" 5). The selection stays visible without the focus, and names are not edited in
// place. Enter in the tree selects the node with the keyboard focus and presses the form's default
// button; a click on empty space clears the selection (so that "添加" adds a top-level category).
class TTreeView : public QTreeView {
  Q_OBJECT
 public:
  explicit TTreeView(QWidget* parent = nullptr);

  TCategoryModel* Model() const { return model_; }

  // Adds all stored categories (in position order) under the node, or as top-level nodes when
  // there is none; then opens the first node (or the node's first child) one level.
  void LoadCategories(TCategoryNode* parent = nullptr);
  // Adds a category under the node with its parent number (see TCategoryTree::ParentFor).
  TCategoryNode* AddCategory(const RComcata& category);
  // Rebuilds the tree under the root "全部", with "未分类" last, and selects the root.
  void LoadTree();
  // LoadTree, keeping the selected category by its code.
  void Reload();
  // Selects the first node in display order with the code; false when none has it.
  bool SelectByCode(const QString& code);
  // A copy of the selected node's category; a category with id -1 when nothing is selected.
  RComcata SelectedCategory() const;
  TCategoryNode* SelectedNode() const;
  void SelectNode(TCategoryNode* node);
  // Numbers the nodes in display order (the placement TComcataSet::Renumber stores). A category
  // without a name is selected and the operator warned; false then, and nothing is renumbered.
  bool RenumberNodes(RComcatas& placement);
  void ClearNodes();
  // Switches dragging nodes onto other nodes on.
  void SetDragMoves(bool on);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TCategoryModel* model_;
};
