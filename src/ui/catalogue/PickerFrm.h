#pragma once

#include <QStringList>

#include "ui/forms/BaseForm.h"

class IViewList;
class QPushButton;
class TDataSet;
class TqdComboBox;
class TqdEdit;
class TqdGridcx;

// The modal picker over a list: the operator narrows the rows by a text field and a value, and
// picks one with "确定", a double-click or Enter in the grid; the pick goes to the list's OnPick,
// and the picker closes only when that takes it. Esc closes it without a pick.
class TPickerFrm : public TaFrm {
  Q_OBJECT
 public:
  // columns: the fields (by name) shown first while no grid layout is stored.
  TPickerFrm(IViewList* list, TDataSet* dataSet, int layoutKey, QWidget* parent = nullptr,
             const QStringList& columns = {});

  // Shows the picker modally on the list's rows; true when the operator picked a record. With
  // chooseNone no row starts chosen, so that Enter alone never picks.
  static bool Execute(IViewList& list, TDataSet* dataSet, int layoutKey, QWidget* parent = nullptr,
                      const QStringList& columns = {}, bool chooseNone = false);

  // Leaves every row unchosen: the operator moves to the one wanted (the first arrow key in the
  // grid marks its current row) before a pick.
  void ChooseNone();

  // Another search field empties the value and starts again from all rows.
  void SrchCombo1Change();
  // Keeps the rows whose chosen field holds the value as typed (all rows for an empty value).
  void edtValue1Change();
  void btnOk1Click();
  void btnNew1Click();

  TqdComboBox* SrchCombo1;
  TqdEdit* edtValue1;
  QPushButton* btnMore1;
  TqdGridcx* Grid;
  QPushButton* btnOk1;
  QPushButton* Button2;
  QPushButton* btnNew1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateSearchBar();
  QWidget* CreateButtonBar();
  void FillSearchFields();
  void ExtendMenu();

  bool HasChosenRow() const;

  IViewList* list_;
  TDataSet* dataSet_;
  bool chooseNone_ = false;
};
