#include "ui/app/FileDialogColumns.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>

namespace {

constexpr char kFollowed[] = "harmozColumnsFollowed";
// The size, type and date columns; the names keep the room Qt gives them.
constexpr int kValueColumns[] = {1, 2, 3};

}  // namespace

bool TFileDialogColumns::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) Follow(dialog);
  return QObject::eventFilter(watched, event);
}

void TFileDialogColumns::Follow(QFileDialog* dialog) {
  auto* view = dialog->findChild<QTreeView*>();
  auto* model = dialog->findChild<QFileSystemModel*>();
  if (!view || !model || dialog->property(kFollowed).toBool()) return;
  dialog->setProperty(kFollowed, true);
  const auto widen = [view] {
    for (const int column : kValueColumns) {
      // Asked through the base class, where the size hint is public.
      const int need = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column);
      if (view->columnWidth(column) < need) view->setColumnWidth(column, need);
    }
  };
  connect(model, &QFileSystemModel::directoryLoaded, view, widen);
  widen();
}
