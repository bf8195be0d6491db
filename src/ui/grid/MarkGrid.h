#pragma once

#include <QTableWidget>

// The two-column grid of the column and sort dialogs: a fixed first column of captions and a
// second column of marks. Space or Enter on a row, a click and a double click each report the
// row; pressing on one row and letting go on another reports a drag, when dragging is allowed,
// and so do Ctrl+Up and Ctrl+Down, which move the current row one place.
class TMarkGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kColumnWidth = 120;
  static constexpr int kRowHeight = 22;

  explicit TMarkGrid(QWidget* parent = nullptr);

  // Fills the rows with captions and marks; the current row is kept where it can be.
  void SetRows(const QStringList& captions, const QStringList& marks);
  QString Mark(int row) const;
  // Whether drags and Ctrl+Up, Ctrl+Down report row moves.
  void SetRowMoving(bool on) { rowMoving_ = on; }

 signals:
  void RowKeyed(int row);
  void RowClicked(int row);
  void RowDoubleClicked(int row);
  void RowMoved(int from, int to);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  int pressedRow_ = -1;
  bool rowMoving_ = false;
};
