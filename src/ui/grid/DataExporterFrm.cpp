/*
 * Runs a two-page export wizard over a data set: the first page moves fields between an available
 * list and an ordered chosen list, and the second picks one of the five formats, a text encoding
 * and a file path. Each list item carries its field's index in the data set, which ChosenColumns
 * passes to the writers together with the label. Next steps through the pages and, on the last
 * one, runs OkClick, which checks the choices, confirms overwriting, writes with a progress window
 * and offers to open the file. Only a successful OkClick accepts the dialog, so Execute's result
 * means a file was written.
 */
#include "ui/grid/DataExporterFrm.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/db/DataSet.h"
#include "core/transfer/ExportWriters.h"
#include "ui/forms/FormLayout.h"
#include "ui/grid/ExportDesktop.h"
#include "ui/grid/GridExport.h"

namespace {

struct TFormatInfo {
  const char16_t* Caption;
  const char16_t* Suffix;
  const char16_t* Filter;
};

// Rows follow the TFormat order (TabText 0 … Workbook 4): a row's index is both its radio button's
// id in grpFormat and the value Format returns. Caption labels the radio, Suffix is put on the
// file path and given to the save dialog, and Filter is the save dialog's filter.
const TFormatInfo kFormats[] = {
    {u"文本文件 (*.txt)", u"txt", u"文本文件(*.txt)"},
    {u"Microsoft Excel电子表格 (*.xls)", u"xls", u"Microsoft Excel 电子表格 (*.xls)"},
    {u"网页 (*.html)", u"html", u"网页文件(*.htm *.html)"},
    {u"CSV文件 (*.csv)", u"csv", u"CSV文件(*.csv)"},
    {u"Microsoft Excel工作簿 (*.xlsx)", u"xlsx", u"Microsoft Excel 工作簿(*.xlsx)"}};
// Bounds both the radio loop in NewOutputPage and the format check in SetFormat, so adding a row
// to the table adds a choice.
constexpr int kFormatCount = static_cast<int>(std::size(kFormats));

const QSize kClientSize(560, 420);

void ShowPlain(const QString& text) {
  MessageBox().Show(TMsgKind::Plain, text, TMsgButtons::Ok);
}

// With auto-default off, a focused button does not take over Enter, so Enter keeps going to the
// default button set in the constructor (btnNext).
QPushButton* NewButton(QWidget* parent, const QString& caption, const char* name) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// The path with its extension (after the last dot of the file name) replaced.
QString WithSuffix(const QString& path, const QString& suffix) {
  // The later of either separator, so both '/' and '\' paths work; -1 when the path has none.
  const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  const qsizetype dot = path.lastIndexOf(u'.');
  // A dot only counts when it lies after the last separator, so a dot in a folder name is kept.
  // For "C:\data.v2\report" with suffix csv, the dot (7) is before the slash (10), so the result
  // is "C:\data.v2\report.csv"; for "a/b.txt" it is "a/b.csv", and for "report" (dot and slash
  // both -1) it is "report.csv".
  const QString base = dot > slash ? path.left(dot) : path;
  return base + u'.' + suffix;
}

}  // namespace

TDataExporterFrm::TDataExporterFrm(QWidget* parent, TDataSet& dataSet)
    : TaFrm(parent), dataSet_(dataSet) {
  setObjectName(QStringLiteral("DataExporterFrm"));
  setWindowTitle(QStringLiteral("导出..."));
  resize(kClientSize);

  // The columns page is added first and the output page second; ShowPage and NextClick treat the
  // last index as the output page.
  Pages = new QStackedWidget(this);
  Pages->setObjectName(QStringLiteral("Pages"));
  Pages->addWidget(NewColumnsPage());
  Pages->addWidget(NewOutputPage());

  btnPrior = NewButton(this, QStringLiteral("上一步(&P)"), "btnPrior");
  btnNext = NewButton(this, QStringLiteral("下一步(&N)"), "btnNext");
  btnCancel = NewButton(this, QStringLiteral("取消"), "btnCancel");
  btnHelp = NewButton(this, QStringLiteral("帮助"), "btnHelp");
  auto* band = new QHBoxLayout;
  band->addStretch();
  for (QPushButton* button : {btnPrior, btnNext, btnCancel, btnHelp}) band->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Pages, 1);
  layout->addLayout(band);
  SetDefaultButton(btnNext);
  SetCancelButton(btnCancel);

  connect(btnPrior, &QPushButton::clicked, this, [this] { PriorClick(); });
  // Only Next, which can reach OkClick and write the file, is run through RunCommand; Prior just
  // switches pages.
  connect(btnNext, &QPushButton::clicked, this, [this] { RunCommand([this] { NextClick(); }); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(); });

  // The lists are filled once the buttons exist, because FillLists ends in UpdateButtons, which
  // enables and disables them.
  FillLists();
  ShowPage(0);
}

QWidget* TDataExporterFrm::NewColumnsPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ColumnsPage"));
  page->setWindowTitle(QStringLiteral("选择数据列"));
  lstAvailable = new QListWidget(page);
  lstAvailable->setObjectName(QStringLiteral("lstAvailable"));
  lstChosen = new QListWidget(page);
  lstChosen->setObjectName(QStringLiteral("lstChosen"));
  btnAdd = NewButton(page, QStringLiteral(" >"), "btnAdd");
  btnRemove = NewButton(page, QStringLiteral("< "), "btnRemove");
  btnUp = NewButton(page, QStringLiteral("上移"), "btnUp");
  btnDown = NewButton(page, QStringLiteral("下移"), "btnDown");
  auto* hint = new QLabel(QStringLiteral("请从左边列表框中双击或点击\">\"按纽选择您将要导出的列,"
                                         "上下移动按纽可以调整列的前后位置."),
                          page);
  hint->setWordWrap(true);

  auto* grid = new QGridLayout(page);
  auto* title = new QLabel(QStringLiteral("选择数据列"), page);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  grid->addWidget(title, 0, 0, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("可选项"), page), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("已选项"), page), 1, 2);
  grid->addWidget(lstAvailable, 2, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  middle->addWidget(btnAdd);
  middle->addWidget(btnRemove);
  middle->addStretch();
  grid->addLayout(middle, 2, 1);
  grid->addWidget(lstChosen, 2, 2);
  auto* right = new QVBoxLayout;
  right->addStretch();
  right->addWidget(btnUp);
  right->addWidget(btnDown);
  right->addStretch();
  grid->addLayout(right, 2, 3);
  grid->addWidget(hint, 3, 0, 1, 4);

  connect(lstAvailable, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(lstChosen, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  // A double-click moves the item at once, just as the arrow buttons do; MoveItem uses the
  // current, selected row.
  connect(lstAvailable, &QListWidget::itemDoubleClicked, this, [this] { AddClick(); });
  connect(lstChosen, &QListWidget::itemDoubleClicked, this, [this] { RemoveClick(); });
  // After the move, focus goes back to the list, so the keyboard can keep choosing items without
  // leaving it.
  connect(btnAdd, &QPushButton::clicked, this, [this] {
    AddClick();
    lstAvailable->setFocus();
  });
  connect(btnRemove, &QPushButton::clicked, this, [this] {
    RemoveClick();
    lstChosen->setFocus();
  });
  connect(btnUp, &QPushButton::clicked, this, [this] { MoveUpClick(); });
  connect(btnDown, &QPushButton::clicked, this, [this] { MoveDownClick(); });
  return page;
}

QWidget* TDataExporterFrm::NewOutputPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("OutputPage"));
  page->setWindowTitle(QStringLiteral("输出"));
  grpFormat = new QButtonGroup(page);
  grpFormat->setObjectName(QStringLiteral("grpFormat"));
  cmbEncoding = new QComboBox(page);
  cmbEncoding->setObjectName(QStringLiteral("cmbEncoding"));
  cmbEncoding->addItem(QStringLiteral("UTF-8 (推荐)"));
  cmbEncoding->addItem(QStringLiteral("GBK (供旧版软件读取)"));
  edtFile = new QLineEdit(page);
  edtFile->setObjectName(QStringLiteral("edtFile"));
  btnBrowse = NewButton(page, QStringLiteral("浏览..."), "btnBrowse");

  TFormLayout form(page);
  auto* title = new QLabel(QStringLiteral("输出"), page);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  form.Wide(title);
  TFormLayout formats = form.Section(QStringLiteral("输出格式"), "gbFormat");
  for (int format = 0; format < kFormatCount; ++format) {
    auto* radio = new QRadioButton(QString::fromUtf16(kFormats[format].Caption), page);
    // The radio's id is its table index, so checkedId and idClicked give TFormat values directly.
    grpFormat->addButton(radio, format);
    formats.Row(radio);
  }
  formats.Row(QStringLiteral("文字编码"), cmbEncoding);
  TFormLayout place = form.Section(QStringLiteral("输出位置"), "gbPlace");
  place.Row(QStringLiteral("文件"), edtFile).Then(btnBrowse);
  form.Stretch();

  // idClicked fires only on the operator's clicks, not on the setChecked inside SetFormat, so
  // SetFormat does not call itself again.
  connect(grpFormat, &QButtonGroup::idClicked, this, [this](int format) { SetFormat(format); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { BrowseClick(); });
  // -1 leaves no format checked and disables the encoding combo; the operator must choose a format
  // before OkClick will pass.
  SetFormat(-1);
  return page;
}

bool TDataExporterFrm::Execute(QWidget* parent, TDataSet& dataSet) {
  TDataExporterFrm form(parent, dataSet);
  // The form lives only for this call; accept is reached only after OkClick succeeds, so true
  // means a file was written.
  return form.exec() == QDialog::Accepted;
}

void TDataExporterFrm::FillLists() {
  // Both lists are cleared first, so calling this again drops every choice and offers all fields
  // again.
  lstChosen->clear();
  lstAvailable->clear();
  for (int index = 0; index < dataSet_.FieldCount(); ++index) {
    const TField& field = *dataSet_.Field(index);
    // Secret fields and shadowed fields are never offered; a field that is merely not visible is
    // still listed.
    if (field.Secret() || dataSet_.IsShadowed(field)) continue;
    auto* item = new QListWidgetItem(dataSet_.Field(index)->DisplayLabel(), lstAvailable);
    // The data set's field index travels with the item, through both lists, to ChosenColumns and
    // the writers.
    item->setData(Qt::UserRole, index);
  }
  UpdateButtons();
}

QString TDataExporterFrm::SelectedFields() const {
  QStringList labels;
  for (int row = 0; row < lstChosen->count(); ++row) labels << lstChosen->item(row)->text();
  return labels.join(u'\n');
}

void TDataExporterFrm::SetSelectedFields(const QString& labels) {
  // Empty lines are skipped and a trailing '\r' is dropped, so text with CRLF line ends matches
  // the labels too.
  for (const QString& label : labels.split(u'\n', Qt::SkipEmptyParts)) {
    const QString text = label.endsWith(u'\r') ? label.chopped(1) : label;
    for (int row = 0; row < lstAvailable->count(); ++row) {
      // A label matches only the exact text of an item still in the available list; a label
      // already chosen or unknown finds nothing and is skipped. Only the first match is moved per
      // label.
      if (lstAvailable->item(row)->text() != text) continue;
      lstAvailable->setCurrentRow(row);
      AddClick();
      break;
    }
  }
}

TExportColumns TDataExporterFrm::ChosenColumns() const {
  TExportColumns columns;
  for (int row = 0; row < lstChosen->count(); ++row) {
    const QListWidgetItem* item = lstChosen->item(row);
    // Column order in the export is the chosen list's order, each entry pairing a field index with
    // its label.
    columns.append({item->data(Qt::UserRole).toInt(), item->text()});
  }
  return columns;
}

void TDataExporterFrm::MoveItem(QListWidget* from, QListWidget* to) {
  const int row = from->currentRow();
  // Nothing moves unless the current row is also selected, so a list whose selection was cleared
  // ignores Add or Remove.
  if (row < 0 || !from->currentItem()->isSelected()) return;
  // The moved item goes to the end of the target list.
  to->addItem(from->takeItem(row));
  if (from->count() > 0) {
    // The current row stays at the same position, or the new last row when the last item left.
    // With 3 items and row 2 moved, the count drops to 2 and the current row becomes min(2, 1) =
    // 1.
    from->setCurrentRow(std::min(row, from->count() - 1));
  } else {
    from->setCurrentRow(-1);
  }
  UpdateButtons();
}

void TDataExporterFrm::AddClick() {
  MoveItem(lstAvailable, lstChosen);
}

void TDataExporterFrm::RemoveClick() {
  MoveItem(lstChosen, lstAvailable);
}

void TDataExporterFrm::MoveChosen(int step) {
  const int row = lstChosen->currentRow();
  // A step of -1 or 1 swaps the current item with its neighbour; moving row 0 up gives target -1
  // and does nothing.
  const int target = row + step;
  if (row < 0 || target < 0 || target >= lstChosen->count()) return;
  lstChosen->insertItem(target, lstChosen->takeItem(row));
  // Keeping the moved item current lets repeated clicks carry it further in the same direction.
  lstChosen->setCurrentRow(target);
}

void TDataExporterFrm::MoveUpClick() {
  MoveChosen(-1);
}

void TDataExporterFrm::MoveDownClick() {
  MoveChosen(1);
}

void TDataExporterFrm::UpdateButtons() {
  // The buttons follow each list's selection, not its current row, matching the check in MoveItem.
  btnAdd->setEnabled(!lstAvailable->selectedItems().isEmpty());
  const bool chosen = !lstChosen->selectedItems().isEmpty();
  btnRemove->setEnabled(chosen);
  btnUp->setEnabled(chosen);
  btnDown->setEnabled(chosen);
}

int TDataExporterFrm::PageIndex() const {
  return Pages->currentIndex();
}

void TDataExporterFrm::ShowPage(int index) {
  Pages->setCurrentIndex(index);
  // On the last page Next turns into the OK button but keeps its &N mnemonic, and Prior is
  // disabled only on the first page.
  const bool last = index == Pages->count() - 1;
  btnPrior->setEnabled(index > 0);
  btnNext->setText(last ? QStringLiteral("确定(&N)") : QStringLiteral("下一步(&N)"));
}

void TDataExporterFrm::PriorClick() {
  if (PageIndex() > 0) ShowPage(PageIndex() - 1);
}

void TDataExporterFrm::NextClick() {
  if (PageIndex() < Pages->count() - 1) {
    ShowPage(PageIndex() + 1);
    return;
  }
  // A failed check leaves the wizard open on the output page, so the operator can correct the
  // choice.
  if (OkClick()) accept();
}

int TDataExporterFrm::Format() const {
  return grpFormat->checkedId();
}

void TDataExporterFrm::SetFormat(int format) {
  if (format >= 0 && format < kFormatCount) {
    // The radio is checked here as well, because callers can set the format without a click.
    grpFormat->button(format)->setChecked(true);
    const QString file = edtFile->text();
    // A blank path is left blank; otherwise only its extension changes, so picking a format after
    // a file keeps the folder and name.
    if (!file.trimmed().isEmpty())
      edtFile->setText(WithSuffix(file, QString::fromUtf16(kFormats[format].Suffix)));
  }
  // Only the tab-text, xls-as-tab-text and CSV formats take an encoding choice; web page, workbook
  // and no format disable the combo.
  cmbEncoding->setEnabled(format == TabText || format == TabTextXls || format == Csv);
}

void TDataExporterFrm::BrowseClick() {
  const int format = Format();
  TSaveFileRequest request;
  request.Caption = QStringLiteral("导出到文件");
  request.StartAt = edtFile->text().trimmed();
  // The save dialog does not ask about overwriting, because OkClick asks that itself just before
  // writing.
  request.ConfirmOverwrite = false;
  if (request.StartAt.isEmpty()) request.StartAt = DocumentsFolder();
  // Without a chosen format the dialog gets no filter or default suffix.
  if (format >= 0) {
    request.Filter = QString::fromUtf16(kFormats[format].Filter);
    request.DefaultSuffix = QString::fromUtf16(kFormats[format].Suffix);
  }
  const QString path = ExportDesktop().SaveFileName(this, request);
  // An empty result (dialog cancelled) leaves the typed path as it was.
  if (!path.isEmpty()) edtFile->setText(path);
}

bool TDataExporterFrm::OkClick() {
  // The checks run in order (columns, format, path), and each stops at the first failure with its
  // own message.
  if (lstChosen->count() == 0) {
    ShowPlain(QStringLiteral("没有选择任何要导出的列,请返回上一步并选择."));
    return false;
  }
  if (Format() < 0) {
    ShowPlain(QStringLiteral("必须指定要导出的格式."));
    return false;
  }
  const QString path = edtFile->text().trimmed();
  if (path.isEmpty()) {
    ShowPlain(QStringLiteral("必须指定要导出的文件位置."));
    edtFile->setFocus();
    return false;
  }
  // An existing file is overwritten only after an explicit Yes; any other answer keeps the wizard
  // open without writing.
  if (QFileInfo::exists(path) &&
      MessageBox().Show(TMsgKind::Warning,
                        QStringLiteral("\r\n该文件已经存在,是否继续执行并覆盖文件?"),
                        TMsgButtons::YesNo) != TMsgResult::Yes)
    return false;
  // The count in the success message is whatever the chosen writer returns. If the writer throws,
  // neither the message nor accept is reached.
  const int written = Write(path);
  const TMsgResult answer = MessageBox().Show(
      TMsgKind::Confirmation,
      QStringLiteral("\r\n数据导出成功,共 %1条记录,是否现在就打开?    ").arg(written),
      TMsgButtons::OkCancel);
  // The dialog closes whether or not the operator chooses to open the file.
  if (answer == TMsgResult::Ok) OpenExportedFile(path);
  return true;
}

int TDataExporterFrm::Write(const QString& path) {
  const TExportColumns columns = ChosenColumns();
  // The progress window is sized from ExportRowCount and is fed through the callback placed in the
  // options.
  TExportProgressWindow progress(this, static_cast<int>(ExportRowCount(dataSet_)));
  const TExportOptions options{
      .Encoding = cmbEncoding->currentIndex() == 1 ? TTextEncoding::Gbk : TTextEncoding::Utf8,
      .Progress = progress.Callback(),
      // A web page is titled after the window whose rows it holds.
      .Title = parentWidget() ? parentWidget()->window()->windowTitle() : QString()};
  switch (Format()) {
    case TabText:
    // The xls choice writes the same tab-separated text as the txt choice; only the suffix
    // differs.
    case TabTextXls:
      return WriteDelimited(path, dataSet_, columns, TDelimitedKind::TabText, options);
    case Csv:
      return WriteDelimited(path, dataSet_, columns, TDelimitedKind::Csv, options);
    case WebPage:
      return WriteHtmlPage(path, dataSet_, columns, options);
    // Workbook falls here; OkClick has already ruled out a missing format.
    default:
      return WriteXlsxBook(path, dataSet_, columns, options);
  }
}
