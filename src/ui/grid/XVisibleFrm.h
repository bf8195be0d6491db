#pragma once

#include <QList>
#include <QString>

#include "ui/forms/DialogForms.h"

class TMarkGrid;

// One grid column as the column dialog shows it.
struct RColItem {
  int Index = 0;  // the column's index in the grid
  QString Caption;
  bool Visible = true;
};
using RColItems = QList<RColItem>;

// "列选择": which of a grid's columns are shown. One row per column in the grid's column order,
// marked "√" when shown; a click, Space or Enter changes the row's mark. OK writes the marks back
// into the items it was given.
class TxVisibleFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TxVisibleFrm(QWidget* parent = nullptr);

  // Shows the items; OK writes into them, so they must outlive the dialog's OK.
  void LoadColumns(RColItems& items);
  bool OkBtn1Click() override;
  void ToggleMark(int row);

  TMarkGrid* Grid1;

 private:
  RColItems* items_ = nullptr;
};
