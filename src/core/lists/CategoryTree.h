#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/domain/Comcata.h"

// One node of the category tree as an editor arranges it: its own copy of the category and its
// place among the other nodes.
class TCategoryNode {
 public:
  RComcata Category;

  // The node above; the tree's invisible root for a top-level node, null for that root.
  TCategoryNode* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TCategoryNode* Child(int row) const;
  // The node's place among its parent's children.
  int Row() const;
  // 0 for a top-level node.
  int Level() const;
  bool IsRoot() const { return !parent_; }
  // "全部" and "未分类", which the trees add themselves and never store.
  bool IsSynthetic() const { return !IsRoot() && Category.Id < 0; }
  bool IsAncestorOf(const TCategoryNode* node) const;

 private:
  friend class TCategoryTree;
  TCategoryNode* parent_ = nullptr;
  std::vector<std::unique_ptr<TCategoryNode>> children_;
};

// The category tree of an editor, without a screen. Display order is every node before its
// children, siblings in their order.
class TCategoryTree {
 public:
  static constexpr char kBlankNameText[] = "\r\n分类名称不能是空白,必须填写.\t";

  TCategoryTree();

  // The invisible node above the top level.
  TCategoryNode* Root() const { return root_.get(); }
  void Clear();

  // Where a category goes: the first node in display order whose position number is the
  // category's parent number; the default parent when none is (the top level without one).
  TCategoryNode* ParentFor(const RComcata& category) const;
  // Adds the category as the last child of the parent (the top level for null).
  TCategoryNode* AddUnder(TCategoryNode* parent, const RComcata& category);
  TCategoryNode* Add(const RComcata& category) { return AddUnder(ParentFor(category), category); }
  // Adds the rows, read in position order, each under its parent (see ParentFor), with the
  // given node as default parent from now on.
  void Load(const RComcatas& rows, TCategoryNode* defaultParent = nullptr);
  TCategoryNode* DefaultParent() const { return defaultParent_; }
  // Removes the node with its subtree.
  void Remove(TCategoryNode* node);

  // Whether the node may be dropped on the target (null: empty space, the top level). Refused
  // on itself, on its own parent (so a top-level node not on empty space), into its own subtree,
  // and for the nodes the tree adds itself.
  bool CanDrop(const TCategoryNode* node, const TCategoryNode* target) const;
  // Makes the node, with its subtree, the last child of the target (top level for null).
  void Move(TCategoryNode* node, TCategoryNode* target);

  // The node and all its descendants in display order.
  RComcatas Subtree(const TCategoryNode* node) const;
  std::vector<TCategoryNode*> DisplayOrder() const;
  TCategoryNode* FindByCode(const QString& code) const;
  TCategoryNode* FindById(int id) const;
  // The first category in display order whose name is empty or blanks; null when none is.
  TCategoryNode* FirstBlankName() const;
  // Numbers every category from 1 in display order and builds the codes from the top, in the
  // nodes and in the result (the placement the store's Renumber takes). A category directly
  // under one of the tree's own nodes counts as top level.
  RComcatas Renumber();

  // The number of categories and the deepest level among them (0 when all are top level).
  int Count() const;
  int MaxLevel() const;

 private:
  std::unique_ptr<TCategoryNode> root_;
  TCategoryNode* defaultParent_ = nullptr;
};

// The status line of the category list: "总共 %d 个类别, 分 %d 层子类".
QString CategoryStatusText(const TCategoryTree& tree);
