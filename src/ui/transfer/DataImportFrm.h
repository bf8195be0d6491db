#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "core/transfer/Importers.h"
#include "core/transfer/SheetReader.h"
#include "ui/forms/BaseForm.h"

class QComboBox;
class QLabel;
class QModelIndex;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class TqdDBGrid;

// The file dialogs of the import: choosing the file to import and the place a template is saved
// to. The windows use the desktop's dialogs; tests install scripted answers. An empty answer
// means the operator cancelled.
class IImportFileDialogs {
 public:
  virtual ~IImportFileDialogs() = default;
  virtual QString ChooseSourceFile(QWidget* parent, const QString& current) = 0;
  virtual QString ChooseTemplatePlace(QWidget* parent, const QString& fileName) = 0;
};
// Installs the dialogs; none restores the desktop's. Returns the previous ones.
std::unique_ptr<IImportFileDialogs> InstallImportFileDialogs(
    std::unique_ptr<IImportFileDialogs> dialogs);

// Makes the lists' imports run this wizard.
void InstallScreenImportWizard();

// The import wizard ("导入"): the file (with the template to start from), the sheet, which
// column feeds which field, and a preview of the new rows that the operator may correct or
// thin out before they are stored, all in one transaction. It knows nothing of the record kind:
// the importer supplies fields, values and storing.
class TDataImportFrm : public TaFrm {
  Q_OBJECT
 public:
  TDataImportFrm(TImporter& importer, QWidget* parent = nullptr);
  ~TDataImportFrm() override;

  // Shows the wizard modally; true when rows were stored.
  static bool Execute(TImporter& importer, QWidget* parent = nullptr);
  // While rows are filled or stored, closing the wizard stops that step instead.
  void reject() override;

  enum TPage { StartPage, SheetPage, MappingPage, PreviewPage };
  TPage Page() const;

  // The steps the buttons run.
  void btnOpenTemplate1Click();
  void btnSaveTemplate1Click();
  void btnBrowse1Click();
  void btnStartNext1Click();
  void cmbSheet1Change();
  void btnSheetNext1Click();
  void btnMappingNext1Click();
  void btnPreviewBack1Click();
  // After the operator typed into a preview cell.
  void PreviewCellEdited(const QModelIndex& index);
  void btnDelete1Click();
  void btnOk1Click();

  // The column chosen for each target field on the mapping page.
  TImportMapping Mapping() const;
  void SetMappedColumn(int field, const QString& column);
  // Where the start page's "打开" writes the template.
  QString TemplatePath() const;

  // Runs after every progress report of a long step; tests press the stop button from it.
  std::function<void(int done)> AfterProgress;

  QStackedWidget* Pages;
  QLineEdit* edtTemplate1;
  QPushButton* btnOpenTemplate1;
  QPushButton* btnSaveTemplate1;
  QLineEdit* edtFile1;
  QPushButton* btnBrowse1;
  QPushButton* btnStartNext1;
  QComboBox* cmbSheet1;
  QTableView* sheetGrid1;
  QPushButton* btnSheetBack1;
  QPushButton* btnSheetNext1;
  QTableWidget* mapGrid1;
  QPushButton* btnMappingBack1;
  QPushButton* btnMappingNext1;
  TqdDBGrid* previewGrid1;
  QPushButton* btnDelete1;
  QPushButton* btnPreviewBack1;
  QPushButton* btnOk1;
  QLabel* lblSummary1;
  QProgressBar* ProgressBar1;
  QPushButton* btnStop1;

 private:
  QWidget* CreateStartPage();
  QWidget* CreateSheetPage();
  QWidget* CreateMappingPage();
  QWidget* CreatePreviewPage();
  QWidget* CreateButtons(QList<QPushButton*> buttons);
  QPushButton* NewButton(const QString& caption, const char* name, std::function<void()> command);
  void ShowPage(TPage page);
  void ShowSheet();
  void BuildMapping();
  void ArrangePreviewColumns();
  // Shows the progress bar with its stop button while the step runs.
  bool RunWithProgress(const std::function<bool(const TImportProgress&)>& step);
  bool ReportProgress(int done, int total);
  // Asks what to do with rows that have problems; false when nothing is to be stored.
  bool ConfirmProblems(const QList<TImportProblem>& problems, bool& skipRowsWithProblems);
  // When the preview opens: offers to create the categories the rows name that are missing, and
  // asks whether rows whose record is stored already update it or are skipped.
  void OfferMissingCategories();
  void OfferExistingRows();
  // The rows waiting and their sums, under the preview.
  void ShowSummary();

  TImporter& importer_;
  std::unique_ptr<ISheetReader> reader_;
  TSheet sheet_;
  QStandardItemModel* sheetModel_;
  bool stopRequested_ = false;
  bool busy_ = false;
  qint64 lastRepaint_ = 0;
};
