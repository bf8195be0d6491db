/*
 * A four-page import wizard over a TImporter. The pages pick a template and source workbook, show
 * the chosen sheet, pair each target field with a source column, and preview the importer's data
 * set for correction before storing. Each Next drives the importer in order: Fill, then Check,
 * then questions that change its options and Check again, then Store. Going back from the preview
 * clears it. Long steps run through RunWithProgress, which disables the pages and lets
 * ReportProgress pump events so a stop request is seen. File choosers come from a replaceable
 * holder.
 */
#include "ui/transfer/DataImportFrm.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/Variants.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/Shell.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/QdDBGrid.h"

namespace {

// How many problem rows the question lists; the rest are counted (all show in the preview).
constexpr int kListedProblems = 20;
// The missing categories a question names before it says "…".
constexpr int kListedNames = 10;
// Width given to every preview column, the two bookkeeping columns included.
constexpr int kPreviewColumnWidth = 100;

// The standard chooser dialogs, used until others are installed and again when a null replacement
// is installed.
class TDesktopImportFileDialogs : public IImportFileDialogs {
 public:
  QString ChooseSourceFile(QWidget* parent, const QString& current) override {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("选择将要导入的文件"), current,
                                        SheetFileFilter());
  }
  QString ChooseTemplatePlace(QWidget* parent, const QString& fileName) override {
    // The template is offered under its own file name in the user's documents folder.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存模板"),
                                        QDir(folder).filePath(fileName),
                                        QStringLiteral("Excel 工作簿(*.xlsx)"));
  }
};

// A single holder created on first use; InstallImportFileDialogs swaps its contents.
std::unique_ptr<IImportFileDialogs>& FileDialogs() {
  static std::unique_ptr<IImportFileDialogs> dialogs =
      std::make_unique<TDesktopImportFileDialogs>();
  return dialogs;
}

QLabel* Label(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// Doubles keep 15 significant digits, so 0.1 + 0.2 shows as 0.3 rather than 0.30000000000000004.
// Date-times at exact midnight show only the date, and booleans show as TRUE or FALSE.
QString CellText(const QVariant& value) {
  if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
  if (value.typeId() == QMetaType::QDateTime) {
    const QDateTime dateTime = value.toDateTime();
    return dateTime.time() == QTime(0, 0)
               ? dateTime.toString(QStringLiteral("yyyy-MM-dd"))
               : dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  if (value.typeId() == QMetaType::Bool)
    return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return value.toString();
}

}  // namespace

// Returns the dialogs in use, so a caller can put them back.
std::unique_ptr<IImportFileDialogs> InstallImportFileDialogs(
    std::unique_ptr<IImportFileDialogs> dialogs) {
  std::unique_ptr<IImportFileDialogs> previous = std::move(FileDialogs());
  FileDialogs() = dialogs ? std::move(dialogs) : std::make_unique<TDesktopImportFileDialogs>();
  return previous;
}

// Makes this dialog the importer's wizard, parented to the current owner window.
void InstallScreenImportWizard() {
  InstallImportWizard(
      [](TImporter& importer) { return TDataImportFrm::Execute(importer, OwnerWindow()); });
}

TDataImportFrm::TDataImportFrm(TImporter& importer, QWidget* parent)
    : TaFrm(parent), importer_(importer) {
  setObjectName(QStringLiteral("DataImportFrm"));
  setWindowTitle(QStringLiteral("导入"));
  resize(720, 520);
  auto* layout = new QVBoxLayout(this);
  // The pages are added in TPage order, because Page() and ShowPage() treat the stack index as the
  // page.
  Pages = new QStackedWidget(this);
  Pages->addWidget(CreateStartPage());
  Pages->addWidget(CreateSheetPage());
  Pages->addWidget(CreateMappingPage());
  Pages->addWidget(CreatePreviewPage());
  layout->addWidget(Pages, 1);
  auto* progress = new QWidget(this);
  auto* progressLayout = new QHBoxLayout(progress);
  progressLayout->setContentsMargins(0, 0, 0, 0);
  ProgressBar1 = new QProgressBar(progress);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  btnStop1 = new QPushButton(QStringLiteral("停止"), progress);
  btnStop1->setObjectName(QStringLiteral("btnStop1"));
  // The stop button only raises a flag; the running step sees it the next time ReportProgress
  // returns false.
  connect(btnStop1, &QPushButton::clicked, this, [this] { stopRequested_ = true; });
  progressLayout->addWidget(ProgressBar1, 1);
  progressLayout->addWidget(btnStop1);
  layout->addWidget(progress);
  ProgressBar1->hide();
  btnStop1->hide();
  // Can only be set here, after CreateStartPage has made the edit.
  edtTemplate1->setText(TemplatePath());
  edtFile1->clear();
  ShowPage(StartPage);
}

TDataImportFrm::~TDataImportFrm() = default;

// Modal; true only when btnOk1Click accepted after a successful store.
bool TDataImportFrm::Execute(TImporter& importer, QWidget* parent) {
  TDataImportFrm form(importer, parent);
  return form.exec() == QDialog::Accepted;
}

// autoDefault is off, so Enter in an edit or grid presses no button. The command runs through
// RunCommand.
QPushButton* TDataImportFrm::NewButton(const QString& caption, const char* name,
                                       std::function<void()> command) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  connect(button, &QPushButton::clicked, this, [command] { RunCommand(command); });
  return button;
}

// The given buttons are right-aligned, with a Cancel button last that rejects the dialog.
QWidget* TDataImportFrm::CreateButtons(QList<QPushButton*> buttons) {
  auto* band = new QWidget(this);
  auto* layout = new QHBoxLayout(band);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addStretch();
  for (QPushButton* button : buttons) layout->addWidget(button);
  auto* cancel = new QPushButton(QStringLiteral("取消"), band);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(cancel);
  return band;
}

QWidget* TDataImportFrm::CreateStartPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label(QStringLiteral("欢迎使用数据导入向导。"), page));
  layout->addSpacing(12);
  layout->addWidget(Label(QStringLiteral("您可以参照此 Excel 模版来制作源文件"), page));
  auto* templateRow = new QHBoxLayout;
  edtTemplate1 = new QLineEdit(page);
  edtTemplate1->setObjectName(QStringLiteral("edtTemplate1"));
  edtTemplate1->setReadOnly(true);
  btnOpenTemplate1 =
      NewButton(QStringLiteral("打开"), "btnOpenTemplate1", [this] { btnOpenTemplate1Click(); });
  btnSaveTemplate1 = NewButton(QStringLiteral("下载模板"), "btnSaveTemplate1",
                               [this] { btnSaveTemplate1Click(); });
  templateRow->addWidget(edtTemplate1, 1);
  templateRow->addWidget(btnOpenTemplate1);
  templateRow->addWidget(btnSaveTemplate1);
  layout->addLayout(templateRow);
  layout->addSpacing(12);
  layout->addWidget(Label(QStringLiteral("请选择将要导入的 Excel 文件"), page));
  auto* fileRow = new QHBoxLayout;
  edtFile1 = new QLineEdit(page);
  edtFile1->setObjectName(QStringLiteral("edtFile1"));
  btnBrowse1 = NewButton(QStringLiteral("..."), "btnBrowse1", [this] { btnBrowse1Click(); });
  fileRow->addWidget(edtFile1, 1);
  fileRow->addWidget(btnBrowse1);
  layout->addLayout(fileRow);
  layout->addStretch();
  btnStartNext1 =
      NewButton(QStringLiteral("下一步"), "btnStartNext1", [this] { btnStartNext1Click(); });
  layout->addWidget(CreateButtons({btnStartNext1}));
  return page;
}

QWidget* TDataImportFrm::CreateSheetPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(Label(QStringLiteral("请选择一个表名："), page));
  cmbSheet1 = new QComboBox(page);
  cmbSheet1->setObjectName(QStringLiteral("cmbSheet1"));
  cmbSheet1->setEditable(false);
  cmbSheet1->setMinimumWidth(200);
  // activated fires only on the operator's choice, not on setCurrentIndex, so btnStartNext1Click
  // reads the first sheet itself.
  connect(cmbSheet1, &QComboBox::activated, this,
          [this] { RunCommand([this] { cmbSheet1Change(); }); });
  top->addWidget(cmbSheet1);
  top->addStretch();
  layout->addLayout(top);
  sheetGrid1 = new QTableView(page);
  sheetGrid1->setObjectName(QStringLiteral("sheetGrid1"));
  sheetGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sheetModel_ = new QStandardItemModel(this);
  sheetGrid1->setModel(sheetModel_);
  layout->addWidget(sheetGrid1, 1);
  layout->addWidget(Label(QStringLiteral("提示：以上是将要导入的数据，请检查是否有误。"), page));
  btnSheetBack1 =
      NewButton(QStringLiteral("上一步(&P)"), "btnSheetBack1", [this] { ShowPage(StartPage); });
  btnSheetNext1 =
      NewButton(QStringLiteral("下一步(&N)"), "btnSheetNext1", [this] { btnSheetNext1Click(); });
  layout->addWidget(CreateButtons({btnSheetBack1, btnSheetNext1}));
  return page;
}

QWidget* TDataImportFrm::CreateMappingPage() {
  auto* page = new QWidget(this);
  auto* layout = new QHBoxLayout(page);
  auto* left = new QVBoxLayout;
  left->addWidget(Label(QStringLiteral("指定对应关系"), page));
  // One row per target field. Column 1 holds a combo box of source column titles, with an empty
  // first entry meaning unmapped.
  mapGrid1 = new QTableWidget(0, 2, page);
  mapGrid1->setObjectName(QStringLiteral("mapGrid1"));
  mapGrid1->setHorizontalHeaderLabels({QStringLiteral("目标字段"), QStringLiteral("源字段")});
  mapGrid1->horizontalHeader()->setStretchLastSection(true);
  mapGrid1->verticalHeader()->hide();
  mapGrid1->setColumnWidth(0, 140);
  left->addWidget(mapGrid1, 1);
  layout->addLayout(left, 3);
  auto* right = new QVBoxLayout;
  for (const char* text :
       {"目标字段", "是指本系统中该资料的项目名称(中文)", "源字段", "是指源文件中各列的标题名称",
        "请从源字段列表中选择相应的项目来匹配目标字段",
        "若没有对应的源字段,则将该源字段设为空白即可", "但是有些目标字段是必须的"})
    right->addWidget(Label(QString::fromUtf8(text), page));
  right->addStretch();
  btnMappingBack1 =
      NewButton(QStringLiteral("上一步"), "btnMappingBack1", [this] { ShowPage(SheetPage); });
  btnMappingNext1 =
      NewButton(QStringLiteral("下一步"), "btnMappingNext1", [this] { btnMappingNext1Click(); });
  right->addWidget(CreateButtons({btnMappingBack1, btnMappingNext1}));
  layout->addLayout(right, 2);
  return page;
}

QWidget* TDataImportFrm::CreatePreviewPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label(QStringLiteral("确认导入以下数据:"), page));
  previewGrid1 = new TqdDBGrid(page);
  previewGrid1->setObjectName(QStringLiteral("previewGrid1"));
  previewGrid1->SetDataSet(importer_.Preview());
  previewGrid1->DataSource()->SetEditing(true);
  previewGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
  previewGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A value typed into the preview replaces the one that did not fit; the problems are checked
  // again once the grid has written it.
  connect(
      previewGrid1->itemDelegate(), &QAbstractItemDelegate::commitData, this,
      [this] { RunCommand([this] { PreviewCellEdited(previewGrid1->currentIndex()); }); },
      Qt::QueuedConnection);
  TqdPopupMenu* menu = previewGrid1->PopupMenuQd();
  // A value set on many rows at once replaces the values that did not fit, like a typed one.
  auto* batch = new QAction(QStringLiteral("批量修改选中行的该栏值"), menu);
  // Drops the fill problems recorded for the field being batch-set, so the next Check judges the
  // new values.
  previewGrid1->Commands().BatchProc = [this] {
    importer_.ForgetFillProblems(previewGrid1->Commands().BatchFieldName());
  };
  connect(batch, &QAction::triggered, this, [this] {
    RunCommand([this] {
      previewGrid1->Commands().BatchUpdateClick();
      importer_.Check();
      ShowSummary();
    });
  });
  auto* remove = new QAction(QStringLiteral("删除"), menu);
  connect(remove, &QAction::triggered, this, [this] { RunCommand([this] { btnDelete1Click(); }); });
  menu->AddActionItem(batch);
  menu->AddActionItem(remove);
  layout->addWidget(previewGrid1, 1);
  lblSummary1 = Label(QString(), page);
  lblSummary1->setObjectName(QStringLiteral("lblSummary1"));
  layout->addWidget(lblSummary1);
  btnDelete1 = NewButton(QStringLiteral("删除"), "btnDelete1", [this] { btnDelete1Click(); });
  btnPreviewBack1 =
      NewButton(QStringLiteral("上一步"), "btnPreviewBack1", [this] { btnPreviewBack1Click(); });
  btnOk1 = NewButton(QStringLiteral("确定"), "btnOk1", [this] { btnOk1Click(); });
  layout->addWidget(CreateButtons({btnDelete1, btnPreviewBack1, btnOk1}));
  return page;
}

TDataImportFrm::TPage TDataImportFrm::Page() const {
  return static_cast<TPage>(Pages->currentIndex());
}

void TDataImportFrm::ShowPage(TPage page) {
  Pages->setCurrentIndex(page);
}

QString TDataImportFrm::TemplatePath() const {
  return QDir(DocumentsFolder()).filePath(importer_.TemplateFileName());
}

// The template goes where the operator says, the documents folder offered first: a folder that
// other users share could hold a file of theirs under the same name.
void TDataImportFrm::btnOpenTemplate1Click() {
  const QString path = FileDialogs()->ChooseTemplatePlace(this, importer_.TemplateFileName());
  if (path.isEmpty()) return;
  // The workbook being imported is not held open while the template is looked at.
  reader_.reset();
  // Writes the template to the chosen path, shows that path, and opens the file with the desktop's
  // handler.
  WriteImportTemplate(importer_, path);
  edtTemplate1->setText(QDir::toNativeSeparators(path));
  TShell::OpenFile(path);
}

// Like opening the template, but only reports where it was saved and keeps the source workbook
// open.
void TDataImportFrm::btnSaveTemplate1Click() {
  const QString path = FileDialogs()->ChooseTemplatePlace(this, importer_.TemplateFileName());
  if (path.isEmpty()) return;
  WriteImportTemplate(importer_, path);
  ShowInfo(QStringLiteral("模板已保存到 %1 .").arg(QDir::toNativeSeparators(path)));
}

void TDataImportFrm::btnBrowse1Click() {
  const QString path = FileDialogs()->ChooseSourceFile(this, edtFile1->text());
  if (!path.isEmpty()) edtFile1->setText(path);
}

void TDataImportFrm::btnStartNext1Click() {
  const QString path = edtFile1->text().trimmed();
  // A blank path or one that is not an existing file warns, puts the cursor back in the field, and
  // stays on this page.
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n源文件%1不存在,请检查.").arg(path),
                      TMsgButtons::Ok);
    edtFile1->setFocus();
    return;
  }
  // The old workbook is released before the new one is opened. If opening throws, the page does
  // not change.
  reader_.reset();
  reader_ = OpenSheetReader(path);
  cmbSheet1->clear();
  cmbSheet1->addItems(reader_->SheetNames());
  cmbSheet1->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so the first sheet is read explicitly.
  cmbSheet1Change();
  ShowPage(SheetPage);
}

void TDataImportFrm::cmbSheet1Change() {
  // Nothing happens without an open workbook or with an empty sheet list.
  if (!reader_ || cmbSheet1->currentIndex() < 0) return;
  sheet_ = reader_->ReadSheet(cmbSheet1->currentText());
  ShowSheet();
}

void TDataImportFrm::ShowSheet() {
  sheetModel_->clear();
  // clear() also drops the old headers, so each sheet starts from its own titles.
  sheetModel_->setColumnCount(static_cast<int>(sheet_.Labels.size()));
  sheetModel_->setHorizontalHeaderLabels(sheet_.Labels);
  QStringList rowNumbers;
  for (const TSheetRow& row : sheet_.Rows) {
    QList<QStandardItem*> items;
    for (const QVariant& cell : row.Cells) items << new QStandardItem(CellText(cell));
    sheetModel_->appendRow(items);
    rowNumbers << QString::number(row.Number);
  }
  // Rows are labelled with their own sheet numbers (row.Number), not with their positions in the
  // list.
  sheetModel_->setVerticalHeaderLabels(rowNumbers);
  // Each column as wide as its title and values: the operator checks them before importing.
  sheetGrid1->resizeColumnsToContents();
}

void TDataImportFrm::btnSheetNext1Click() {
  BuildMapping();
  ShowPage(MappingPage);
}

// Rebuilt each time the sheet page moves on. Setting the row count to 0 first removes the old rows
// and their combo boxes. A proposal from AutoMapping that names no existing column, or is missing
// for a field, leaves the blank entry selected.
void TDataImportFrm::BuildMapping() {
  const QList<TImportField>& fields = importer_.Fields();
  const TImportMapping automatic = importer_.AutoMapping(sheet_);
  mapGrid1->setRowCount(0);
  mapGrid1->setRowCount(static_cast<int>(fields.size()));
  for (int row = 0; row < fields.size(); ++row) {
    auto* target = new QTableWidgetItem(fields[row].Label);
    target->setFlags(Qt::ItemIsEnabled);
    mapGrid1->setItem(row, 0, target);
    auto* source = new QComboBox(mapGrid1);
    source->addItem(QString());
    source->addItems(sheet_.Labels);
    source->setCurrentText(automatic.value(row));
    mapGrid1->setCellWidget(row, 1, source);
  }
}

// One entry per field in field order; an empty entry means no source column.
TImportMapping TDataImportFrm::Mapping() const {
  TImportMapping mapping;
  for (int row = 0; row < mapGrid1->rowCount(); ++row) {
    auto* source = qobject_cast<QComboBox*>(mapGrid1->cellWidget(row, 1));
    mapping << (source ? source->currentText() : QString());
  }
  return mapping;
}

void TDataImportFrm::SetMappedColumn(int field, const QString& column) {
  // A column not in the list gives index -1, so the field reads as unmapped.
  if (auto* source = qobject_cast<QComboBox*>(mapGrid1->cellWidget(field, 1)))
    source->setCurrentIndex(source->findText(column));
}

// A stopped or failed Fill stays on the mapping page. The options are reset before the first
// Check, so answers from an earlier pass do not carry over. The preview is shown before the
// questions, so they are asked over it, and every answer that changes an option is checked again.
void TDataImportFrm::btnMappingNext1Click() {
  importer_.ClearPreview();
  const TImportMapping mapping = Mapping();
  const bool filled = RunWithProgress(
      [&](const TImportProgress& progress) { return importer_.Fill(sheet_, mapping, progress); });
  if (!filled) return;
  importer_.SetCreateMissingCategories(false);
  importer_.SetExistingRows(TExistingRows::Refuse);
  importer_.Check();
  ArrangePreviewColumns();
  ShowPage(PreviewPage);
  OfferMissingCategories();
  OfferExistingRows();
  ShowSummary();
}

void TDataImportFrm::OfferMissingCategories() {
  const QStringList missing = importer_.MissingCategories();
  if (missing.isEmpty()) return;
  const QString word = importer_.CategoryWord();
  // With 12 missing names, the first 10 are listed followed by " …".
  QString names = missing.mid(0, kListedNames).join(QStringLiteral(", "));
  if (missing.size() > kListedNames) names += QStringLiteral(" …");
  if (MessageBox().Show(TMsgKind::Confirmation,
                        QStringLiteral("\r\n创建缺少的%1 %2?\t").arg(word, names),
                        TMsgButtons::YesNo) == TMsgResult::Yes) {
    // Rows that lacked a category are judged again, now that the categories will be created.
    importer_.SetCreateMissingCategories(true);
    importer_.Check();
    return;
  }
  // On No, the rows using those categories keep their problems.
  ShowInfo(QStringLiteral("没有建立%1, 用到它们的行不能导入.\r\n%1可以在\"资料 → 商品类别\"中建立.")
               .arg(word));
}

void TDataImportFrm::OfferExistingRows() {
  const int existing = importer_.ExistingCount();
  if (existing == 0) return;
  const TMsgResult answer = MessageBox().Show(
      TMsgKind::Confirmation,
      QStringLiteral(
          "\r\n有 %1 行的%2已经存在.\r\n选择\"是\"更新已有的 %1 条; 选择\"否\"跳过这些行.\t")
          .arg(existing)
          .arg(importer_.ExistingKeyWord()),
      TMsgButtons::YesNo);
  // Yes updates the existing rows and No skips them; either way Refuse is replaced, and the rows
  // are judged again.
  importer_.SetExistingRows(answer == TMsgResult::Yes ? TExistingRows::Update
                                                      : TExistingRows::Skip);
  importer_.Check();
}

void TDataImportFrm::ShowSummary() {
  lblSummary1->setText(importer_.PreviewSummary());
}

// The preview shows the sheet row, the problems and the target fields, in that order, each
// column once however often the operator goes back and forth.
void TDataImportFrm::ArrangePreviewColumns() {
  QList<TGridColumn> columns = {{QStringLiteral("ImportSheetRow"), true, kPreviewColumnWidth},
                                {QStringLiteral("ImportProblems"), true, kPreviewColumnWidth}};
  for (const TImportField& field : importer_.Fields())
    columns << TGridColumn{field.Name, true, kPreviewColumnWidth};
  // The whole column list is set again each time.
  previewGrid1->Columns().SetColumns(columns);
  TDataSetModel* model = previewGrid1->DataSource();
  for (int column = 0; column < model->columnCount(); ++column) {
    const QString name = model->FieldNameOf(column);
    if (name == QLatin1String("ImportSheetRow") || name == QLatin1String("ImportProblems"))
      model->SetColumnText(column, false);
  }
}

void TDataImportFrm::PreviewCellEdited(const QModelIndex& index) {
  TDataSet* preview = importer_.Preview();
  // An index past the last record is ignored. RecNo counts from 1, so row 0 is record 1.
  if (!index.isValid() || index.row() >= preview->RecordCount()) return;
  preview->SetRecNo(index.row() + 1);
  // The edited row is made current before the fill problems of its column are dropped.
  importer_.ForgetFillProblems(previewGrid1->DataSource()->FieldNameOf(index.column()));
  importer_.Check();
  ShowSummary();
}

void TDataImportFrm::btnPreviewBack1Click() {
  // The preview is emptied, so the next Next fills it again from the mapping.
  importer_.ClearPreview();
  ProgressBar1->setValue(0);
  ShowPage(MappingPage);
}

void TDataImportFrm::btnDelete1Click() {
  TDataSet* preview = importer_.Preview();
  if (!preview->Active() || preview->IsEmpty()) return;
  QList<int> rows;
  for (const QModelIndex& index : previewGrid1->selectionModel()->selectedRows())
    rows << index.row();
  // With nothing selected, the current record is deleted, converted from its 1-based RecNo.
  if (rows.isEmpty() && preview->RecNo() > 0) rows << preview->RecNo() - 1;
  if (rows.isEmpty()) return;
  if (MessageBox().Show(TMsgKind::Warning, QStringLiteral("确定要删除所选中的行吗?"),
                        TMsgButtons::OkCancel) != TMsgResult::Ok)
    return;
  // Deleting from the highest row down keeps the remaining row numbers valid. For rows 2 and 5,
  // deleting row 2 first would shift the old row 6 into position 5, and that row would be deleted
  // instead.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  // The grid is not redrawn after each delete.
  preview->DisableControls();
  for (int row : rows) {
    preview->SetRecNo(row + 1);
    preview->Delete();
  }
  preview->EnableControls();
  previewGrid1->clearSelection();
  ShowSummary();
}

// Returns whether to go on storing; skipRowsWithProblems is set only on Yes. Each problem is
// counted as one row. With 100 rows and 25 problems, 20 are listed, plus a line for 5 more, and 75
// are offered for import. When no row is left, the dialog only warns and stops.
bool TDataImportFrm::ConfirmProblems(const QList<TImportProblem>& problems,
                                     bool& skipRowsWithProblems) {
  skipRowsWithProblems = false;
  if (problems.isEmpty()) return true;
  const int total = importer_.Preview()->RecordCount();
  QStringList lines;
  for (const TImportProblem& problem : problems.mid(0, kListedProblems))
    lines << QStringLiteral("第 %1 行: %2").arg(problem.SheetRow).arg(problem.Reason);
  if (problems.size() > kListedProblems)
    lines << QStringLiteral("…… 另有 %1 行, 见预览中的\"问题\"一栏.")
                 .arg(problems.size() - kListedProblems);
  const QString list = lines.join(QStringLiteral("\r\n"));
  const int good = total - static_cast<int>(problems.size());
  if (good <= 0) {
    MessageBox().Show(
        TMsgKind::Warning,
        QStringLiteral(
            "\r\n以下各行有问题, 没有可以导入的行:\r\n%1\r\n\r\n请修改或删除这些行后再导入.\t")
            .arg(list),
        TMsgButtons::Ok);
    return false;
  }
  const TMsgResult answer = MessageBox().Show(
      TMsgKind::Warning,
      QStringLiteral(
          "\r\n以下 %1 行有问题, 不能导入:\r\n%2\r\n\r\n"
          "选择\"是\"只导入其余 %3 行; 选择\"否\"都不导入, 可以在预览中修改或删除这些行后再导入.\t")
          .arg(problems.size())
          .arg(list)
          .arg(good),
      TMsgButtons::YesNo);
  skipRowsWithProblems = answer == TMsgResult::Yes;
  return skipRowsWithProblems;
}

void TDataImportFrm::btnOk1Click() {
  TDataSet* preview = importer_.Preview();
  // A cell still being edited is posted first, so Check and Store see the typed value.
  if (preview->State() != TDataSetState::Browse) preview->Post();
  if (preview->IsEmpty()) {
    ShowInfo(QStringLiteral("没有可以导入的数据."));
    return;
  }
  bool skipRowsWithProblems = false;
  if (!ConfirmProblems(importer_.Check(), skipRowsWithProblems)) return;
  TImportOutcome outcome = TImportOutcome::NothingToStore;
  // The step reports finished only when the rows were stored.
  RunWithProgress([&](const TImportProgress& progress) {
    outcome = importer_.Store(skipRowsWithProblems, progress);
    return outcome == TImportOutcome::Stored;
  });
  if (outcome == TImportOutcome::Cancelled) {
    ShowInfo(QStringLiteral("导入已停止, 没有保存任何数据."));
    return;
  }
  // Any other outcome leaves the dialog open with nothing said.
  if (outcome != TImportOutcome::Stored) return;
  QString stored = QStringLiteral("共导入 %1 行").arg(importer_.StoredCount());
  if (importer_.UpdatedCount() > 0)
    stored += QStringLiteral(", 其中更新已有的 %1 行").arg(importer_.UpdatedCount());
  MessageBox().Show(TMsgKind::Information,
                    QStringLiteral("\r\n恭喜,数据导入成功. %1.\t\t").arg(stored), TMsgButtons::Ok);
  // The dialog closes only after a successful store.
  accept();
}

// While a step runs, Escape or closing the window asks it to stop instead of closing the dialog.
void TDataImportFrm::reject() {
  if (busy_) {
    stopRequested_ = true;
    return;
  }
  TaFrm::reject();
}

// The pages are disabled and the progress band is shown for the step. Both are restored whether
// the step returns or throws, and an exception is then rethrown. The result is the step's own.
bool TDataImportFrm::RunWithProgress(const std::function<bool(const TImportProgress&)>& step) {
  stopRequested_ = false;
  busy_ = true;
  lastRepaint_ = 0;
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  btnStop1->show();
  Pages->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = [this] {
    busy_ = false;
    QApplication::restoreOverrideCursor();
    Pages->setEnabled(true);
    ProgressBar1->hide();
    btnStop1->hide();
  };
  try {
    const bool finished = step([this](int done, int total) { return ReportProgress(done, total); });
    restore();
    return finished;
  } catch (...) {
    restore();
    throw;
  }
}

bool TDataImportFrm::ReportProgress(int done, int total) {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  // A maximum of at least 1 keeps a zero total from turning the bar into a busy indicator.
  ProgressBar1->setMaximum(qMax(1, total));
  ProgressBar1->setValue(done);
  // The stop button is looked at a few times a second; a repaint per row would cost more than
  // the row.
  if (clock.elapsed() - lastRepaint_ >= 100 || done == 0 || done == total) {
    lastRepaint_ = clock.elapsed();
    QApplication::processEvents();
  }
  // A hook that is called, when set, after every report.
  if (AfterProgress) AfterProgress(done);
  // Turns false once stop has been asked for; the step decides how to end.
  return !stopRequested_;
}
