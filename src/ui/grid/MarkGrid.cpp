/*
 * A two-column read-only table whose rows report keyboard and mouse actions as signals instead of
 * editing cells. Key presses map Space and Enter to RowKeyed and Ctrl+Up or Ctrl+Down to RowMoved.
 * A left press records pressedRow_. The release then emits RowClicked if it is on the same row, or
 * RowMoved if it is on another row and moving is on. A double click clears pressedRow_, so the
 * release that follows emits nothing.
 */
#include "ui/grid/MarkGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

TMarkGrid::TMarkGrid(QWidget* parent) : QTableWidget(0, 2, parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid instead of walking its cells.
  setTabKeyNavigation(false);
  setWordWrap(false);
}

void TMarkGrid::SetRows(const QStringList& captions, const QStringList& marks) {
  const int current = currentRow();
  setRowCount(static_cast<int>(captions.size()));
  const QBrush fixed = palette().button();
  for (int row = 0; row < rowCount(); ++row) {
    // Every row gets new items each time; setItem deletes the item it replaces.
    auto* caption = new QTableWidgetItem(captions[row]);
    caption->setBackground(fixed);
    setItem(row, 0, caption);
    // marks.value gives an empty mark where marks is shorter than captions.
    auto* mark = new QTableWidgetItem(marks.value(row));
    mark->setTextAlignment(Qt::AlignCenter);
    setItem(row, 1, mark);
  }
  // The old current row is kept where it still exists, otherwise the nearest end is used. With
  // current 7 and 4 rows it lands on row 3; with no current row (-1) it lands on row 0. The mark
  // column becomes current.
  if (rowCount() > 0) setCurrentCell(std::clamp(current, 0, rowCount() - 1), 1);
}

QString TMarkGrid::Mark(int row) const {
  const QTableWidgetItem* mark = item(row, 1);
  return mark ? mark->text() : QString();
}

void TMarkGrid::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    if (currentRow() >= 0) emit RowKeyed(currentRow());
    event->accept();
    return;
  }
  if ((key == Qt::Key_Up || key == Qt::Key_Down) && event->modifiers() == Qt::ControlModifier) {
    const int row = currentRow();
    const int to = row + (key == Qt::Key_Up ? -1 : 1);
    // Ctrl+Up on row 0, Ctrl+Down on the last row, or either while moving is off, emits nothing.
    // The event is still accepted, so the view does not move the current row.
    if (rowMoving_ && row >= 0 && to >= 0 && to < rowCount()) emit RowMoved(row, to);
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void TMarkGrid::mousePressEvent(QMouseEvent* event) {
  QTableWidget::mousePressEvent(event);
  // The base handler runs first, so the press also selects the row. A press with any other button
  // clears pressedRow_.
  pressedRow_ = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint().y()) : -1;
}

void TMarkGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableWidget::mouseReleaseEvent(event);
  const int from = pressedRow_;
  pressedRow_ = -1;
  if (from < 0 || event->button() != Qt::LeftButton) return;
  const int to = rowAt(event->position().toPoint().y());
  // A release outside any row gives -1, which neither matches the pressed row nor passes the to >=
  // 0 test, so nothing is reported.
  if (to == from)
    emit RowClicked(from);
  else if (rowMoving_ && to >= 0)
    emit RowMoved(from, to);
}

void TMarkGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  pressedRow_ = -1;  // the release that follows is no second click
  if (event->button() == Qt::LeftButton && currentRow() >= 0) emit RowDoubleClicked(currentRow());
}
