#pragma once

#include "core/grid/SortRows.h"
#include "ui/forms/DialogForms.h"

class QLabel;
class TDataSet;
class TMarkGrid;

// "排序": the sort order of a grid's data set. One row per field with its direction ("升序",
// "降序" or none); a double click, Space or Enter changes the selected row's direction, and
// "上移(&U)", "下移(&D)" or dragging a row change the priority.
class TSortFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TSortFrm(QWidget* parent = nullptr);

  void LoadFields(const TDataSet& dataSet, bool includeHidden);
  QString SortString() const { return rows_.SortString(); }
  void SetSortString(const QString& text);
  QString SortLabels() const { return rows_.SortLabels(); }

  void CycleDirection(int row);
  void MoveRow(int from, int to);
  void MoveUpClick();
  void MoveDownClick();

  TMarkGrid* Grid1;
  QPushButton* btnUp1;
  QPushButton* btnDown1;
  QLabel* lblHint1;

 private:
  void ShowRows();
  void UpdateButtons();

  TSortRows rows_;
};
