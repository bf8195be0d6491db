/*
 * Builds the catalogue window over one list object that supplies both the rows and their commands.
 * ShowCommodities and ShowGifts create it with a mode table, load every record with an empty
 * keyword and show it without blocking. The constructor lays out the search bar, grid and count
 * label, then inserts the toolbar at the top. Toolbar actions call into list_, the grid's command
 * set or the window itself, and run through RunCommand. The count label follows the dataset's
 * signals. Enter in the search field and the "查询" button both run btnSearch1Click.
 */
#include "ui/catalogue/InfoListFrm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/db/RecordSet.h"
#include "core/lists/CatalogueLists.h"
#include "ui/controls/QdEdit.h"
#include "ui/forms/PubFrm.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/QdGridcx.h"

namespace {

// LayoutKey keys the saved grid layout and also names the window's saved place, "InfoListFrm1004"
// here.
const TInfoListMode kCommodityMode{
    .Caption = QStringLiteral("商品资料"),
    .LayoutKey = 1004,
    .Columns = {"Name", "Barcode", "CataName", "Unitx", "OutPrice", "InPrice", "Mindis", "Notex"},
    .SearchCaption = QStringLiteral("商品名称或条形码"),
    .NegativeInRed = {}};
// Stock is listed in red when it is below zero.
const TInfoListMode kGiftMode{.Caption = QStringLiteral("礼品资料"),
                              .LayoutKey = 1007,
                              .Columns = {"Code", "Name", "Point", "Stock", "Notex"},
                              .SearchCaption = QStringLiteral("礼品名称或编码"),
                              .NegativeInRed = {"Stock"}};

// Shows the window, raises it and activates it, so the new window comes to the front with keyboard
// focus.
TInfoListFrm* ShowNew(TInfoListFrm* window) {
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace

// list and rows are one object seen through its two bases, as Create passes them. list_ does not
// own anything and stays valid only while rows_ holds that object.
TInfoListFrm::TInfoListFrm(IViewList* list, std::unique_ptr<TRecordSet> rows,
                           const TInfoListMode& mode, QWidget* parent)
    : TWinFrm(parent), rows_(std::move(rows)), list_(list) {
  setObjectName(QStringLiteral("InfoListFrm"));
  SetPlaceKey(QStringLiteral("InfoListFrm%1").arg(mode.LayoutKey));
  setWindowTitle(mode.Caption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(CreateSearchBar(mode.SearchCaption));
  auto* gridPanel = new QWidget(this);
  layout->addWidget(gridPanel, 1);
  // The grid reads the list's dataset directly and stores its layout under the mode's key.
  Grid = TqdGridcx::CreateWithLayout(this, mode.LayoutKey, rows_->DataSet(), gridPanel);
  Grid->Columns().SetPreferredOrder(mode.Columns);
  Grid->SetCellSelect(false);
  for (const QString& field : mode.NegativeInRed) Grid->DataSource()->SetNegativeInRed(field);
  // A double-click edits only when the list allows editing, as the disabled add and edit buttons
  // do.
  Grid->OnDblClick = [this](QObject*) {
    if (list_->CanEdit()) list_->EditRecord();
  };
  // The toolbar goes on top; it is made after the grid, whose commands it offers.
  layout->insertWidget(0, CreateToolBar());
  lblCount1 = new QLabel(this);
  lblCount1->setObjectName(QStringLiteral("lblCount1"));
  lblCount1->setContentsMargins(8, 3, 8, 3);
  layout->addWidget(lblCount1);

  TDataSet* listed = rows_->DataSet();
  // The count is refreshed on reset, state change, insert and remove, so the label follows
  // searches, refreshes and deletes.
  for (auto signal : {&TDataSet::Reset, &TDataSet::StateChanged})
    connect(listed, signal, this, [this] { ShowCount(); });
  connect(listed, &TDataSet::RowInserted, this, [this] { ShowCount(); });
  connect(listed, &TDataSet::RowRemoved, this, [this] { ShowCount(); });
  ShowCount();
  edtKeyword1->setFocus();
}

TInfoListFrm::~TInfoListFrm() = default;

TInfoListFrm* TInfoListFrm::ShowCommodities(QWidget* parent) {
  auto* window = Create(std::make_unique<TCommodityList>(), kCommodityMode, parent);
  // An empty keyword loads every record before the window first shows.
  window->List().FindKeyword(QString());
  return ShowNew(window);
}

TInfoListFrm* TInfoListFrm::ShowGifts(QWidget* parent) {
  auto* window = Create(std::make_unique<TGiftList>(), kGiftMode, parent);
  window->List().FindKeyword(QString());
  return ShowNew(window);
}

QAction* TInfoListFrm::NewAction(const char* name, const QString& caption, int picture,
                                 std::function<void()> command) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QLatin1String(name));
  // Without gPubFrm the action has no icon.
  if (gPubFrm) action->setIcon(gPubFrm->ImageList1.Icon(picture));
  // A null command leaves the action disabled. Print uses this, and so do add and edit on a list
  // that cannot be edited.
  if (command)
    connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
  else
    action->setEnabled(false);
  // actions_ lets Action() and AddShortcuts find an action by its object name.
  actions_ << action;
  return action;
}

QAction* TInfoListFrm::Action(const QString& name) const {
  // Returns nullptr when no action has that name.
  for (QAction* action : actions_)
    if (action->objectName() == name) return action;
  return nullptr;
}

QToolBar* TInfoListFrm::CreateToolBar() {
  auto* bar = new QToolBar(this);
  ToolBar1 = bar;
  bar->setObjectName(QStringLiteral("ToolBar1"));
  bar->setIconSize(QSize(16, 16));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // CanEdit is read once, when the window is built. When it is false, the editing wrapper returns
  // an empty function, so NewAction disables add and edit.
  const bool canEdit = list_->CanEdit();
  const auto editing = [canEdit](std::function<void()> command) {
    return canEdit ? std::move(command) : std::function<void()>();
  };
  bar->addAction(
      NewAction("AddAction1", "添加", TPubFrm::kAdd, editing([this] { list_->AddRecord(); })));
  bar->addAction(
      NewAction("EditAction1", "修改", TPubFrm::kEdit, editing([this] { list_->EditRecord(); })));
  bar->addAction(
      NewAction("DeleteAction1", "删除", TPubFrm::kDelete, [this] { list_->DeleteRecord(); }));
  bar->addSeparator();
  bar->addAction(
      NewAction("RefreshAction1", "刷新", TPubFrm::kRefresh, [this] { list_->RefreshList(); }));
  // The list reads its rows again after an import that stored rows; "导出" opens the grid's export
  // wizard. The printing of lists is not part of the program yet.
  bar->addAction(
      NewAction("ImportAction1", "导入", TPubFrm::kImport, [this] { list_->ImportRecords(); }));
  bar->addAction(NewAction("ExportAction1", "导出", TPubFrm::kExport,
                           [this] { Grid->Commands().ExportClick(); }));
  bar->addSeparator();
  bar->addAction(NewAction("PrintAction1", "打印", TPubFrm::kPrint, nullptr));
  QAction* sort =
      NewAction("SortAction1", "排序", TPubFrm::kSort, [this] { Grid->Commands().SortClick(); });
  // The sort button copies the enabled state that the grid's own sort action has at build time.
  sort->setEnabled(Grid->Commands().ActionSort()->isEnabled());
  bar->addAction(sort);
  // Settings is created without a command and connected here instead, because it needs the bar and
  // its own button to place the popup below; it is then enabled by hand.
  QAction* settings = NewAction("SettingsAction1", "设置", TPubFrm::kSettings, nullptr);
  connect(settings, &QAction::triggered, this, [this, bar, settings] {
    RunCommand([&] { Grid->Commands().PopupBelow(bar->widgetForAction(settings)); });
  });
  settings->setEnabled(true);
  bar->addAction(settings);
  bar->addSeparator();
  bar->addAction(NewAction("ExitAction1", " 退出 ", TPubFrm::kExit, [this] { close(); }));
  // This runs after every action exists, because AddShortcuts looks them up by name and uses the
  // result without a null check.
  AddShortcuts();
  return bar;
}

void TInfoListFrm::AddShortcuts() {
  // The keys of the counter's keyboard, shown in the buttons' tips.
  const std::pair<const char*, QKeySequence> keys[] = {
      {"AddAction1", QKeySequence(Qt::Key_Insert)},
      {"EditAction1", QKeySequence(Qt::Key_F2)},
      {"RefreshAction1", QKeySequence(Qt::Key_F5)}};
  for (const auto& [name, key] : keys) {
    QAction* action = Action(QLatin1String(name));
    // WindowShortcut fires from anywhere in this window, including the search field.
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    // For example, the edit tip reads "修改 (F2)", using the platform's name for the key.
    action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text().trimmed(),
                                                     key.toString(QKeySequence::NativeText)));
  }
  // Delete deletes in the grid only: in the search field it deletes text.
  auto* remove = new QShortcut(QKeySequence(Qt::Key_Delete), Grid);
  // WidgetWithChildrenShortcut fires only while the grid or one of its children has focus.
  remove->setContext(Qt::WidgetWithChildrenShortcut);
  QAction* deleteAction = Action(QStringLiteral("DeleteAction1"));
  connect(remove, &QShortcut::activated, deleteAction, &QAction::trigger);
  deleteAction->setToolTip(QStringLiteral("删除 (Del)"));
}

QWidget* TInfoListFrm::CreateSearchBar(const QString& caption) {
  auto* bar = new QWidget(this);
  bar->setObjectName(QStringLiteral("pnlSearch1"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 6, 8, 6);
  edtKeyword1 = new TqdEdit(bar);
  edtKeyword1->setObjectName(QStringLiteral("edtKeyword1"));
  edtKeyword1->setMaxLength(50);
  edtKeyword1->setMinimumWidth(200);
  // The filter lets eventFilter take Enter before the edit handles it.
  edtKeyword1->installEventFilter(this);
  auto* label = new QLabel(caption, bar);
  label->setBuddy(edtKeyword1);
  btnSearch1 = new QPushButton(QStringLiteral("查询"), bar);
  btnSearch1->setObjectName(QStringLiteral("btnSearch1"));
  // With autoDefault off, the "查询" button does not become the default button when it has focus.
  btnSearch1->setAutoDefault(false);
  connect(btnSearch1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnSearch1Click(); }); });
  row->addWidget(label);
  row->addWidget(edtKeyword1);
  row->addWidget(btnSearch1);
  row->addStretch(1);
  return bar;
}

void TInfoListFrm::btnSearch1Click() {
  const QString keyword = edtKeyword1->text();
  const int found = list_->FindKeyword(keyword);
  // The text stays selected, so that the next bar code typed or scanned replaces it.
  edtKeyword1->selectAll();
  // Only a search text that finds nothing gets a message; an empty keyword that lists no rows
  // stays silent.
  if (found == 0 && !keyword.trimmed().isEmpty())
    ShowInfo(QStringLiteral("没有找到相关记录, 请重新输入关键字后查询!"));
}

void TInfoListFrm::RefreshData() {
  TDataSet* rows = rows_->DataSet();
  // Returns without reading anything when the rows are not open.
  if (!CheckDataSetOpen(rows)) return;
  // Controls are re-enabled on both paths. A failed refresh is rethrown after that, so the grid
  // never stays frozen.
  rows->DisableControls();
  try {
    rows_->Refresh();
  } catch (...) {
    rows->EnableControls();
    throw;
  }
  rows->EnableControls();
}

void TInfoListFrm::ShowCount() {
  const TDataSet* rows = rows_->DataSet();
  // An inactive dataset clears the label; for example, 25 rows read "共 25 条记录".
  lblCount1->setText(rows->Active() ? QStringLiteral("共 %1 条记录").arg(rows->RecordCount())
                                    : QString());
}

bool TInfoListFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edtKeyword1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter searches and goes no further, so a scanner's Enter never leaves the field.
      RunCommand([this] { btnSearch1Click(); });
      // Returning true consumes the key, so the edit and the window never see this Enter.
      return true;
    }
  }
  // Every other event and watched object goes to the base filter.
  return TWinFrm::eventFilter(watched, event);
}
