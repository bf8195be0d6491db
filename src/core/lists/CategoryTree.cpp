/*
 * Holds the editor's category tree in memory. Each node owns its children through unique_ptr and
 * points back at its parent; the root is an invisible node without a parent. Visit gives display
 * order, each node before its children, and every search, count and Renumber walks it. Nodes with
 * a negative Id, the tree's own nodes, are skipped by lookups, numbering and counts.
 */
#include "core/lists/CategoryTree.h"

#include <QHash>
#include <algorithm>
#include <functional>

TCategoryNode* TCategoryNode::Child(int row) const {
  if (row < 0 || row >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(row)].get();
}

// A linear search among the siblings; the root gives 0.
int TCategoryNode::Row() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const auto& sibling) { return sibling.get() == this; });
  return static_cast<int>(found - siblings.begin());
}

// Counts the ancestors below the root: 0 for a top-level node, 1 for its child.
int TCategoryNode::Level() const {
  int level = 0;
  for (const TCategoryNode* above = parent_; above && !above->IsRoot(); above = above->parent_)
    ++level;
  return level;
}

bool TCategoryNode::IsAncestorOf(const TCategoryNode* node) const {
  // Starts at the node's parent, so no node is its own ancestor; a null node gives false.
  for (const TCategoryNode* above = node ? node->parent_ : nullptr; above; above = above->parent_)
    if (above == this) return true;
  return false;
}

namespace {

// Visits descendants only, never the starting node itself, each before its own children.
void Visit(const TCategoryNode* node, const std::function<void(TCategoryNode*)>& visit) {
  for (int row = 0; row < node->ChildCount(); ++row) {
    TCategoryNode* child = node->Child(row);
    visit(child);
    Visit(child, visit);
  }
}

bool IsBlank(const QString& text) {
  return text.trimmed().isEmpty();
}

}  // namespace

TCategoryTree::TCategoryTree() : root_(std::make_unique<TCategoryNode>()) {}

void TCategoryTree::Clear() {
  root_->children_.clear();
  // Reset because the default parent was one of the destroyed nodes or null.
  defaultParent_ = nullptr;
}

TCategoryNode* TCategoryTree::ParentFor(const RComcata& category) const {
  TCategoryNode* parent = nullptr;
  Visit(root_.get(), [&](TCategoryNode* node) {
    // The first match in display order is kept; a category's parent number is matched against
    // other nodes' position numbers (SlfId).
    if (!parent && !node->IsSynthetic() && node->Category.SlfId == category.PrtId) parent = node;
  });
  if (parent) return parent;
  return defaultParent_ ? defaultParent_ : root_.get();
}

TCategoryNode* TCategoryTree::AddUnder(TCategoryNode* parent, const RComcata& category) {
  if (!parent) parent = root_.get();
  auto node = std::make_unique<TCategoryNode>();
  node->Category = category;
  node->parent_ = parent;
  parent->children_.push_back(std::move(node));
  return parent->children_.back().get();
}

void TCategoryTree::Load(const RComcatas& rows, TCategoryNode* defaultParent) {
  defaultParent_ = defaultParent;
  // Rows come parents first, so a parent met earlier is found by its number; the first node in
  // display order with a number wins, as when each row is added on its own.
  QHash<int, TCategoryNode*> byPosition;
  // Nodes already in the tree are indexed first so rows can hang under them; the tree's own nodes
  // are left out.
  for (TCategoryNode* node : DisplayOrder())
    if (!node->IsSynthetic() && !byPosition.contains(node->Category.SlfId))
      byPosition.insert(node->Category.SlfId, node);
  for (const RComcata& row : rows) {
    // A row with PrtId 0 finds no parent unless a node is numbered 0, and goes under the default
    // parent or the top level.
    TCategoryNode* parent = byPosition.value(row.PrtId);
    if (!parent) parent = defaultParent_ ? defaultParent_ : root_.get();
    TCategoryNode* node = AddUnder(parent, row);
    // An earlier entry is kept, matching ParentFor's first match.
    if (!byPosition.contains(row.SlfId)) byPosition.insert(row.SlfId, node);
  }
}

void TCategoryTree::Remove(TCategoryNode* node) {
  if (!node || node->IsRoot()) return;
  // Cleared when the default parent goes with the removed subtree, so it is never left pointing at
  // a destroyed node.
  if (node == defaultParent_ || node->IsAncestorOf(defaultParent_)) defaultParent_ = nullptr;
  auto& siblings = node->parent_->children_;
  // Erasing the owning pointer destroys the node and its subtree; the node pointer must not be
  // used afterwards.
  siblings.erase(siblings.begin() + node->Row());
}

bool TCategoryTree::CanDrop(const TCategoryNode* node, const TCategoryNode* target) const {
  if (!target) target = root_.get();
  if (!node || node->IsRoot() || node->IsSynthetic() || target->IsSynthetic()) return false;
  // A drop on the current parent would only send the node to the end, so it is refused.
  if (target == node || target == node->Parent()) return false;
  return !node->IsAncestorOf(target);
}

// Performs no checks; callers run CanDrop first.
void TCategoryTree::Move(TCategoryNode* node, TCategoryNode* target) {
  if (!target) target = root_.get();
  auto& siblings = node->parent_->children_;
  const auto place = siblings.begin() + node->Row();
  // Ownership is taken out before the erase so the node and its subtree survive the move.
  std::unique_ptr<TCategoryNode> moved = std::move(*place);
  siblings.erase(place);
  moved->parent_ = target;
  target->children_.push_back(std::move(moved));
}

RComcatas TCategoryTree::Subtree(const TCategoryNode* node) const {
  RComcatas categories;
  if (!node || node->IsRoot()) return categories;
  categories << node->Category;
  // The node comes first and its descendants follow in display order, the order DeleteCategoryTree
  // expects.
  Visit(node, [&](TCategoryNode* below) { categories << below->Category; });
  return categories;
}

std::vector<TCategoryNode*> TCategoryTree::DisplayOrder() const {
  std::vector<TCategoryNode*> nodes;
  Visit(root_.get(), [&](TCategoryNode* node) { nodes.push_back(node); });
  return nodes;
}

TCategoryNode* TCategoryTree::FindByCode(const QString& code) const {
  for (TCategoryNode* node : DisplayOrder())
    if (node->Category.Code == code) return node;
  return nullptr;
}

TCategoryNode* TCategoryTree::FindById(int id) const {
  for (TCategoryNode* node : DisplayOrder())
    if (!node->IsSynthetic() && node->Category.Id == id) return node;
  return nullptr;
}

TCategoryNode* TCategoryTree::FirstBlankName() const {
  for (TCategoryNode* node : DisplayOrder())
    if (!node->IsSynthetic() && IsBlank(node->Category.Name)) return node;
  return nullptr;
}

RComcatas TCategoryTree::Renumber() {
  RComcatas placement;
  int position = 0;
  Visit(root_.get(), [&](TCategoryNode* node) {
    if (node->IsSynthetic()) return;
    RComcata& category = node->Category;
    // Positions count real categories only. Parents come before children, so a parent's new number
    // and code are set before its children are reached: top-level A gets 1, its child B gets SlfId
    // 2, PrtId 1 and a code built from A's code.
    category.SlfId = ++position;
    const TCategoryNode* parent = node->Parent();
    // Under one of the tree's own nodes a category counts as top level: PrtId 0 and a code without
    // a prefix.
    const bool topLevel = parent->IsRoot() || parent->IsSynthetic();
    category.PrtId = topLevel ? 0 : parent->Category.SlfId;
    category.Code = TComcataSet::MakeCode(topLevel ? QString() : parent->Category.Code, position);
    placement << category;
  });
  return placement;
}

int TCategoryTree::Count() const {
  int count = 0;
  Visit(root_.get(), [&](TCategoryNode* node) { count += node->IsSynthetic() ? 0 : 1; });
  return count;
}

int TCategoryTree::MaxLevel() const {
  int level = 0;
  Visit(root_.get(), [&](TCategoryNode* node) {
    // Level counts every ancestor below the root, the tree's own nodes included.
    if (!node->IsSynthetic()) level = std::max(level, node->Level());
  });
  return level;
}

QString CategoryStatusText(const TCategoryTree& tree) {
  // Count and MaxLevel each walk the whole tree.
  return QStringLiteral("总共 %1 个类别, 分 %2 层子类").arg(tree.Count()).arg(tree.MaxLevel());
}
