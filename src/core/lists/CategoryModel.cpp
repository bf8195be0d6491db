/*
 * Exposes a TCategoryTree to Qt views as a one-column item model whose internal pointers are the
 * tree's nodes. Every change wraps the tree call in the matching begin/end notification so views
 * stay in step. A drag encodes this model's address and the node's row path; a drop decodes it,
 * walks the path back to a node and hands it to Move, which the tree's drop rules govern.
 */
#include "core/lists/CategoryModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// The rows from the top down to the node.
QList<int> PathOf(const TCategoryNode* node) {
  // Prepending while climbing makes the path read from the top down: the third child of the first
  // top-level node gives [0, 2].
  QList<int> path;
  for (; node && !node->IsRoot(); node = node->Parent()) path.prepend(node->Row());
  return path;
}

}  // namespace

TCategoryModel::TCategoryModel(QObject* parent) : QAbstractItemModel(parent) {}

TCategoryNode* TCategoryModel::NodeOf(const QModelIndex& index) const {
  // Indexes of other models are refused, since their internal pointer is not one of these nodes.
  if (!index.isValid() || index.model() != this) return nullptr;
  return static_cast<TCategoryNode*>(index.internalPointer());
}

QModelIndex TCategoryModel::IndexOf(const TCategoryNode* node) const {
  if (!node || node->IsRoot()) return {};
  // createIndex keeps a non-const pointer; the row must be the node's real place among its
  // siblings.
  return createIndex(node->Row(), 0, const_cast<TCategoryNode*>(node));
}

void TCategoryModel::Clear() {
  beginResetModel();
  tree_.Clear();
  endResetModel();
}

void TCategoryModel::Load(const RComcatas& rows, TCategoryNode* defaultParent) {
  beginResetModel();
  tree_.Load(rows, defaultParent);
  endResetModel();
}

TCategoryNode* TCategoryModel::Add(const RComcata& category) {
  return AddUnder(tree_.ParentFor(category), category);
}

TCategoryNode* TCategoryModel::AddUnder(TCategoryNode* parent, const RComcata& category) {
  if (!parent) parent = tree_.Root();
  // The new row is the child count because tree_.AddUnder appends the node last.
  beginInsertRows(IndexOf(parent), parent->ChildCount(), parent->ChildCount());
  TCategoryNode* node = tree_.AddUnder(parent, category);
  endInsertRows();
  return node;
}

void TCategoryModel::SetCategory(TCategoryNode* node, const RComcata& category) {
  if (!node || node->IsRoot()) return;
  node->Category = category;
  const QModelIndex index = IndexOf(node);
  emit dataChanged(index, index);
}

void TCategoryModel::Remove(TCategoryNode* node) {
  if (!node || node->IsRoot()) return;
  // The row and the parent index are taken while the node still hangs in the tree, before Remove
  // destroys it.
  const int row = node->Row();
  beginRemoveRows(IndexOf(node->Parent()), row, row);
  tree_.Remove(node);
  endRemoveRows();
}

bool TCategoryModel::Move(TCategoryNode* node, TCategoryNode* target) {
  if (!target) target = tree_.Root();
  if (!tree_.CanDrop(node, target)) return false;
  const int row = node->Row();
  // When Qt refuses the move the tree is left untouched; Moved is sent only after endMoveRows,
  // once views show the new place.
  if (!beginMoveRows(IndexOf(node->Parent()), row, row, IndexOf(target), target->ChildCount()))
    return false;
  tree_.Move(node, target);
  endMoveRows();
  emit Moved(node);
  return true;
}

RComcatas TCategoryModel::Renumber() {
  return tree_.Renumber();
}

QModelIndex TCategoryModel::index(int row, int column, const QModelIndex& parent) const {
  // Only column 0 exists, and a parent index from another model yields nothing.
  if (column != 0 || (parent.isValid() && parent.model() != this)) return {};
  const TCategoryNode* above = parent.isValid() ? NodeOf(parent) : tree_.Root();
  TCategoryNode* node = above->Child(row);
  return node ? createIndex(row, 0, node) : QModelIndex();
}

QModelIndex TCategoryModel::parent(const QModelIndex& index) const {
  const TCategoryNode* node = NodeOf(index);
  return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TCategoryModel::rowCount(const QModelIndex& parent) const {
  // Children hang only under column 0.
  if (parent.column() > 0) return 0;
  const TCategoryNode* node = parent.isValid() ? NodeOf(parent) : tree_.Root();
  return node ? node->ChildCount() : 0;
}

int TCategoryModel::columnCount(const QModelIndex&) const {
  return 1;
}

QVariant TCategoryModel::data(const QModelIndex& index, int role) const {
  const TCategoryNode* node = NodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
      return node->Category.Name;
    case Qt::ToolTipRole:
      // An empty note gives no tooltip.
      return node->Category.Note.isEmpty() ? QVariant() : QVariant(node->Category.Note);
    case Qt::DecorationRole:
      return Decoration ? Decoration(*node) : QVariant();
    default:
      return {};
  }
}

Qt::ItemFlags TCategoryModel::flags(const QModelIndex& index) const {
  // Dropping is offered on items and on empty space, dragging only on items, and both only while
  // moves are switched on.
  const Qt::ItemFlags movable = movable_ ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
  if (!index.isValid()) return movable;  // empty space takes top-level nodes
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | movable |
         (movable_ ? Qt::ItemIsDragEnabled : Qt::NoItemFlags);
}

Qt::DropActions TCategoryModel::supportedDragActions() const {
  return movable_ ? Qt::MoveAction : Qt::IgnoreAction;
}

Qt::DropActions TCategoryModel::supportedDropActions() const {
  return movable_ ? Qt::MoveAction : Qt::IgnoreAction;
}

QStringList TCategoryModel::mimeTypes() const {
  return {QLatin1String(kMimeType)};
}

QMimeData* TCategoryModel::mimeData(const QModelIndexList& indexes) const {
  const TCategoryNode* node = indexes.isEmpty() ? nullptr : NodeOf(indexes.first());
  if (!node) return nullptr;
  QByteArray encoded;
  QDataStream stream(&encoded, QIODevice::WriteOnly);
  // The address and path are stored rather than the node pointer: a drop from another model is
  // recognised and ignored, and a node removed meanwhile is not found again. Only the first index
  // is dragged.
  stream << quintptr(this) << PathOf(node);
  // Ownership of the returned data passes to the caller, as Qt's drag machinery expects.
  auto* data = new QMimeData;
  data->setData(QLatin1String(kMimeType), encoded);
  return data;
}

TCategoryNode* TCategoryModel::DraggedNode(const QMimeData* data) const {
  if (!data || !data->hasFormat(QLatin1String(kMimeType))) return nullptr;
  QDataStream stream(data->data(QLatin1String(kMimeType)));
  quintptr model = 0;
  QList<int> path;
  stream >> model >> path;
  // A failed read, another model's data or an empty path, which would name the root, all give
  // null.
  if (stream.status() != QDataStream::Ok || model != quintptr(this) || path.isEmpty())
    return nullptr;
  TCategoryNode* node = tree_.Root();
  // A row that no longer exists along the path gives null rather than some other node.
  for (int row : path) {
    node = node->Child(row);
    if (!node) return nullptr;
  }
  return node;
}

bool TCategoryModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                     const QModelIndex& parent) const {
  if (!movable_ || action != Qt::MoveAction) return false;
  // An invalid parent is empty space, which the tree takes as the top level; a node that cannot be
  // found makes CanDrop refuse.
  return tree_.CanDrop(DraggedNode(data), parent.isValid() ? NodeOf(parent) : nullptr);
}

bool TCategoryModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent) {
  // Between two nodes counts as onto their parent: the node goes last under it.
  if (!canDropMimeData(data, action, row, column, parent)) return false;
  // The row and column of the drop are ignored; the node always becomes the target's last child.
  return Move(DraggedNode(data), parent.isValid() ? NodeOf(parent) : nullptr);
}
