#pragma once

#include "ui/forms/BaseForm.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TDataSet;

// "过滤": filters a data set on a keyword contained in one text field. The first page picks the
// field ("下一步", or a double click or Enter on the list), the second takes the keyword; Enter
// in the keyword confirms. The keyword is matched as typed; an empty keyword shows every row.
class TFltrDlgFrm : public TaFrm {
  Q_OBJECT
 public:
  explicit TFltrDlgFrm(QWidget* parent = nullptr);

  // Creates the dialog on the data set, shows it modally and releases it; true on OK.
  static bool ShowFilterDialog(TDataSet* dataSet, QWidget* parent = nullptr);

  // One list item per visible text field, by its display label.
  void LoadFields(TDataSet* dataSet);
  void NextClick();
  void OkClick();

  QStackedWidget* Pages1;
  QLabel* lblField1;
  QListWidget* lstField1;
  QLabel* lblQuick1;
  QPushButton* btnNext1;
  QPushButton* btnCancel1;
  QLabel* lblKeyword2;
  QLineEdit* edtKeyword2;
  QPushButton* btnOk2;
  QPushButton* btnCancel2;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TDataSet* dataSet_ = nullptr;
};
