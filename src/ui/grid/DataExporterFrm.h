#pragma once

#include <QString>

#include "core/transfer/ExportColumns.h"
#include "ui/forms/BaseForm.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TDataSet;

// The export wizard "导出...": the operator chooses the columns and their order, then the format
// and the file; OK checks the choices, writes the file and offers to open it. Every field is
// offered, shown or hidden, except a secret one (a card's password).
class TDataExporterFrm : public TaFrm {
  Q_OBJECT
 public:
  // The formats in the order of their radio items.
  enum TFormat { TabText, TabTextXls, WebPage, Csv, Workbook };

  TDataExporterFrm(QWidget* parent, TDataSet& dataSet);

  // Shows the wizard for the data set; true when a file was written.
  static bool Execute(QWidget* parent, TDataSet& dataSet);

  // The labels of the chosen columns, one per line. Writing chooses, in order, the available
  // columns of exactly those labels; unknown labels are skipped.
  QString SelectedFields() const;
  void SetSelectedFields(const QString& labels);
  TExportColumns ChosenColumns() const;

  // Column choice.
  void AddClick();
  void RemoveClick();
  void MoveUpClick();
  void MoveDownClick();
  // Pages.
  void PriorClick();
  void NextClick();
  int PageIndex() const;
  // Format and file.
  void SetFormat(int format);
  int Format() const;
  void BrowseClick();
  // The checks, the writing and the offer to open; false keeps the wizard open.
  bool OkClick();

  QStackedWidget* Pages;
  QListWidget* lstAvailable;
  QListWidget* lstChosen;
  QPushButton* btnAdd;
  QPushButton* btnRemove;
  QPushButton* btnUp;
  QPushButton* btnDown;
  QButtonGroup* grpFormat;
  QComboBox* cmbEncoding;
  QLineEdit* edtFile;
  QPushButton* btnBrowse;
  QPushButton* btnPrior;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QPushButton* btnHelp;

 private:
  QWidget* NewColumnsPage();
  QWidget* NewOutputPage();
  void FillLists();
  void MoveItem(QListWidget* from, QListWidget* to);
  void MoveChosen(int step);
  void UpdateButtons();
  void ShowPage(int index);
  int Write(const QString& path);

  TDataSet& dataSet_;
};
