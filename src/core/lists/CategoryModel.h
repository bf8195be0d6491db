#pragma once

#include <QAbstractItemModel>
#include <functional>

#include "core/lists/CategoryTree.h"

// The category tree as an item model for the tree views: one column with the category names.
// Every change goes through the model so that the views follow it. With moves switched on, a
// node can be dragged onto another node (it becomes that node's last child) or onto empty space
// (it becomes a top-level node), as far as the tree's drop rules allow.
class TCategoryModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  static constexpr char kMimeType[] = "application/x-harmoz-category";

  explicit TCategoryModel(QObject* parent = nullptr);

  const TCategoryTree& Tree() const { return tree_; }
  // The node of an index; null for the invalid index (the tree's root).
  TCategoryNode* NodeOf(const QModelIndex& index) const;
  // The index of a node; invalid for null and for the root.
  QModelIndex IndexOf(const TCategoryNode* node) const;

  void Clear();
  // Adds the rows (in position order) with the given node as default parent; see TCategoryTree.
  void Load(const RComcatas& rows, TCategoryNode* defaultParent = nullptr);
  TCategoryNode* Add(const RComcata& category);
  TCategoryNode* AddUnder(TCategoryNode* parent, const RComcata& category);
  void SetCategory(TCategoryNode* node, const RComcata& category);
  void Remove(TCategoryNode* node);
  // Moves the node under the target (top level for null) when the drop rules allow; true when
  // it moved.
  bool Move(TCategoryNode* node, TCategoryNode* target);
  // Numbers the categories in display order (TCategoryTree::Renumber).
  RComcatas Renumber();

  // Whether nodes can be dragged and dropped.
  void SetMovable(bool movable) { movable_ = movable; }
  bool Movable() const { return movable_; }
  // The picture of a node (the decoration role); none when unset.
  std::function<QVariant(const TCategoryNode&)> Decoration;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& index) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  Qt::DropActions supportedDragActions() const override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                       const QModelIndex& parent) const override;
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 signals:
  // A node was moved to another place.
  void Moved(TCategoryNode* node);

 private:
  // The dragged node that the data names; null when it comes from elsewhere.
  TCategoryNode* DraggedNode(const QMimeData* data) const;

  TCategoryTree tree_;
  bool movable_ = false;
};
