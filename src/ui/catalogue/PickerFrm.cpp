/*
 * Runs a modal picker over the rows of a data set. It is built from three parts: a search bar (a
 * text-field combo, a value edit and a settings button), the grid, and a button bar. Each change
 * of the value filters the data set on the chosen field. The 确定 button, a double-click in the grid
 * and Enter in the grid all go to btnOk1Click. That method hands the current row to the list's
 * PickRecord and accepts only when it returns true. The chooseNone_ flag is shared by ChooseNone,
 * edtValue1Change, HasChosenRow and eventFilter. While it is set, a row must be explicitly
 * selected before any of these paths can pick.
 */
#include "ui/catalogue/PickerFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "core/lists/ListSupport.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Only the starting size; resize leaves the dialog resizable.
const QSize kPickerSize(640, 420);

// Builds a button that runs command through RunCommand when clicked. The connection's context is
// the button itself, so the connection ends when the button is destroyed. With autoDefault off,
// the button does not become the dialog's default just by taking focus.
QPushButton* CommandButton(const QString& caption, const char* name, QWidget* parent,
                           std::function<void()> command) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [command] { RunCommand(command); });
  return button;
}

// True only for a key press of Return or keypad Enter. Every other event type, including key
// releases, gives false.
bool IsEnter(QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The order of construction matters. ExtendMenu needs Grid, and SetDefaultButton and
// SetCancelButton need the buttons from CreateButtonBar, so they run after both are built.
TPickerFrm::TPickerFrm(IViewList* list, TDataSet* dataSet, int layoutKey, QWidget* parent,
                       const QStringList& columns)
    : TaFrm(parent), list_(list), dataSet_(dataSet) {
  setObjectName(QStringLiteral("PickerFrm"));
  setWindowTitle(QStringLiteral("选择"));
  resize(kPickerSize);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateSearchBar());
  auto* gridPanel = new QWidget(this);
  layout->addWidget(gridPanel, 1);
  Grid = TqdGridcx::CreateWithLayout(this, layoutKey, dataSet, gridPanel);
  // An empty columns list leaves the grid's own column order untouched.
  if (!columns.isEmpty()) Grid->Columns().SetPreferredOrder(columns);
  Grid->SetCellSelect(false);
  // The rows came before the grid: the current one is marked as a whole row too.
  if (Grid->View()->currentIndex().isValid())
    Grid->View()->selectRow(Grid->View()->currentIndex().row());
  // A double-click takes the same path as 确定, so the list's PickRecord still decides whether the
  // dialog closes.
  Grid->OnDblClick = [this](QObject*) { btnOk1Click(); };
  // The grid view is filtered so that eventFilter sees its arrow keys and Enter before the view
  // does.
  Grid->View()->installEventFilter(this);
  layout->addWidget(CreateButtonBar());
  FillSearchFields();
  ExtendMenu();
  SetDefaultButton(btnOk1);
  SetCancelButton(Button2);
  // Focus starts in the value edit, so typing filters at once.
  edtValue1->setFocus();
}

// The form lives on the stack for the duration of exec. ChooseNone runs after the constructor has
// selected the current row, so it clears that selection. The filter is switched off whatever the
// dialog returns, but only for a non-null, active data set.
bool TPickerFrm::Execute(IViewList& list, TDataSet* dataSet, int layoutKey, QWidget* parent,
                         const QStringList& columns, bool chooseNone) {
  TPickerFrm form(&list, dataSet, layoutKey, parent, columns);
  if (chooseNone) form.ChooseNone();
  const bool picked = form.exec() == QDialog::Accepted;
  // The rows belong to the caller: they leave the picker unfiltered.
  if (dataSet && dataSet->Active()) dataSet->SetFiltered(false);
  return picked;
}

QWidget* TPickerFrm::CreateSearchBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  SrchCombo1 = new TqdComboBox(bar);
  SrchCombo1->setObjectName(QStringLiteral("SrchCombo1"));
  SrchCombo1->SetEditable(false);
  SrchCombo1->setMinimumWidth(120);
  edtValue1 = new TqdEdit(bar);
  edtValue1->setObjectName(QStringLiteral("edtValue1"));
  edtValue1->installEventFilter(this);
  // Opens the grid's command menu just below this button.
  btnMore1 = CommandButton(QStringLiteral("设置 ▼"), "btnMore1", bar,
                           [this] { Grid->Commands().PopupBelow(btnMore1); });
  auto* fieldCaption = new QLabel(QStringLiteral("搜索项"), bar);
  fieldCaption->setBuddy(SrchCombo1);
  auto* valueCaption = new QLabel(QStringLiteral("搜索值"), bar);
  valueCaption->setBuddy(edtValue1);
  row->addWidget(fieldCaption);
  row->addWidget(SrchCombo1);
  row->addSpacing(8);
  row->addWidget(valueCaption);
  row->addWidget(edtValue1, 1);
  row->addWidget(btnMore1);
  // Both signals reach their handlers through RunCommand. FillSearchFields blocks the combo's
  // signals while it fills it, so filling neither clears the value nor filters.
  connect(SrchCombo1, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { SrchCombo1Change(); }); });
  connect(edtValue1, &QLineEdit::textChanged, this,
          [this] { RunCommand([this] { edtValue1Change(); }); });
  return bar;
}

QWidget* TPickerFrm::CreateButtonBar() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  btnNew1 = CommandButton(QStringLiteral("新添"), "btnNew1", bar, [this] { btnNew1Click(); });
  // Adding a record needs a list that can edit. Without a list the button stays disabled.
  btnNew1->setEnabled(list_ && list_->CanEdit());
  btnOk1 = CommandButton(QStringLiteral("确定"), "btnOk1", bar, [this] { btnOk1Click(); });
  Button2 = new QPushButton(QStringLiteral("取消"), bar);
  Button2->setObjectName(QStringLiteral("Button2"));
  Button2->setAutoDefault(false);
  // Cancel rejects directly, without going through RunCommand.
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  row->addWidget(btnNew1);
  row->addStretch(1);
  row->addWidget(btnOk1);
  row->addWidget(Button2);
  return bar;
}

// Lists only fields that are string or wide-string, not calculated and visible. Each item shows
// the display label and stores the field name as item data, which edtValue1Change reads back. For
// example, of a visible string field Mobile and a numeric field Balance, only Mobile is listed.
// With no data set the combo stays empty.
void TPickerFrm::FillSearchFields() {
  SrchCombo1->clear();
  if (!dataSet_) return;
  const QSignalBlocker quiet(SrchCombo1);
  for (int i = 0; i < dataSet_->FieldCount(); ++i) {
    const TField* field = dataSet_->Field(i);
    const bool text =
        field->DataType() == TFieldType::String || field->DataType() == TFieldType::WideString;
    if (text && !field->Calculated() && field->Visible())
      SrchCombo1->addItem(field->DisplayLabel(), field->FieldName());
  }
  // Typing searches at once: the first field is chosen until the operator takes another.
  SrchCombo1->setCurrentIndex(SrchCombo1->count() > 0 ? 0 : -1);
}

void TPickerFrm::ExtendMenu() {
  TqdPopupMenu* menu = Grid->PopupMenuQd();
  const bool canEdit = list_ && list_->CanEdit();
  // Turns a member-function pointer of IViewList into a menu handler. The handler calls that
  // function on list_ through RunCommand and does nothing while list_ is null.
  const auto command = [this](void (IViewList::*operation)()) {
    return [this, operation] {
      RunCommand([this, operation] {
        if (list_) (list_->*operation)();
      });
    };
  };
  menu->AddSeparator();
  menu->AddItem(QStringLiteral("删除"), false, command(&IViewList::DeleteRecord))
      ->setEnabled(list_ != nullptr);
  menu->AddSeparator(0);
  menu->AddItem(QStringLiteral("修改"), true, command(&IViewList::EditRecord))->setEnabled(canEdit);
  menu->AddItem(QStringLiteral("添加"), true, command(&IViewList::AddRecord))->setEnabled(canEdit);
}

// Clearing an edit that held text emits textChanged, so edtValue1Change then drops the filter.
// Focus moves only when the edit can take it.
void TPickerFrm::SrchCombo1Change() {
  edtValue1->clear();
  if (edtValue1->isEnabled() && edtValue1->isVisible()) edtValue1->setFocus();
}

// An empty field name covers two cases: no data set, or no listed text field. In either case
// nothing is filtered.
void TPickerFrm::edtValue1Change() {
  const QString fieldName = SrchCombo1->currentData().toString();
  if (!dataSet_ || !dataSet_->Active() || fieldName.isEmpty()) return;
  // The filter is switched off before the new one is set, so an emptied value leaves every row.
  // For example, field Mobile with value 138 sets FilterContains("Mobile", "138") and switches it
  // on.
  dataSet_->SetFiltered(false);
  const QString value = edtValue1->text();
  if (!value.isEmpty()) {
    dataSet_->SetFilter(FilterContains(fieldName, value));
    dataSet_->SetFiltered(true);
  }
  // The grid follows the rows to their first one: that is no choice of the operator's.
  if (chooseNone_) Grid->View()->clearSelection();
}

void TPickerFrm::ChooseNone() {
  chooseNone_ = true;
  // From now on, HasChosenRow needs an explicit selection.
  Grid->View()->clearSelection();
}

bool TPickerFrm::HasChosenRow() const {
  // Without chooseNone every state counts as chosen. With it, only a selection in the grid counts.
  return !chooseNone_ || Grid->View()->selectionModel()->hasSelection();
}

// With no row chosen, focus goes to the grid so the arrow rule in eventFilter can mark one. With
// no list the dialog accepts at once. Otherwise it accepts only when PickRecord returns true.
void TPickerFrm::btnOk1Click() {
  if (!HasChosenRow()) {
    Grid->View()->setFocus();
    return;
  }
  if (!list_ || list_->PickRecord()) accept();
}

void TPickerFrm::btnNew1Click() {
  // The picker stays open after adding, so the new record can be picked.
  if (list_) list_->AddRecord();
}

// The arrow rule is checked first and only while nothing is chosen. For example, with the grid
// standing on row 0 and no selection, Down selects row 0 and the key is consumed; the next Down
// moves as usual. After that, only Enter is handled here, and every other event goes to TaFrm.
bool TPickerFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Grid->View() && event->type() == QEvent::KeyPress && !HasChosenRow()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const QModelIndex current = Grid->View()->currentIndex();
    // The first arrow key chooses the row the grid stands on rather than passing over it.
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && current.isValid()) {
      Grid->View()->selectRow(current.row());
      return true;
    }
  }
  if (!IsEnter(event)) return TaFrm::eventFilter(watched, event);
  if (watched == edtValue1) {
    // The rows are narrowed while typing: Enter takes the operator to them.
    RunCommand([this] {
      // Filters once more in case the typed text has not yet reached the rows, then hands over to
      // the grid.
      edtValue1Change();
      Grid->View()->setFocus();
    });
    return true;
  }
  if (watched == Grid->View()) {
    // Consuming Enter keeps the view from moving its current row. The pick still has to pass
    // HasChosenRow and PickRecord.
    RunCommand([this] { btnOk1Click(); });
    return true;
  }
  return TaFrm::eventFilter(watched, event);
}
