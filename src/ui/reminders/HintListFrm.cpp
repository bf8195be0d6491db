/*
 * Shows the reminder lists in a non-modal window: a button bar above a tab widget with one tab per
 * reminder kind. Each tab holds a grid bound to that kind's data set in lists_. The refresh reads
 * the stored settings, searches every list for today and rewrites each tab title with its count.
 * Both the settings button and a saved member edit end in that refresh. Double click on a grid
 * row, or Enter in a grid view caught by eventFilter, opens that row's member. Every user action
 * runs through RunCommand.
 */
#include "ui/reminders/HintListFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "ui/app/Mall.h"
#include "ui/grid/QdGridcx.h"
#include "ui/reminders/ReminderSettingsFrm.h"

namespace {

const QSize kWindowSize(860, 520);

// Fixed look of one tab: the saved-layout key, the grid's object name and the preferred column
// order.
struct TTabLook {
  int LayoutKey;
  const char* Name;
  QStringList Columns;
};

// The cashier's columns first, then the figures of the list.
TTabLook LookOf(TReminderKind kind) {
  const QStringList member = {"CardNo", "Name", "Mobile"};
  switch (kind) {
    case TReminderKind::Birthdays:
      return {1031, "grdBirthdays1",
              member + QStringList{"Birthday", "DaysLeft", "Birthdate", "Sex"}};
    case TReminderKind::Expiry:
      return {1032, "grdExpiry1",
              member + QStringList{"Invalidate", "State", "DaysLeft", "TypeName"}};
    case TReminderKind::LowBalance:
      return {1033, "grdLowBalance1", member + QStringList{"Balance", "Invalidate"}};
    case TReminderKind::Idle:
      // Idle leaves the switch and takes the return below, which also serves any value the cases
      // do not name. For example, Birthdays gets key 1031 and the columns CardNo, Name, Mobile,
      // Birthday, DaysLeft, Birthdate, Sex.
      break;
  }
  return {1034, "grdIdle1", member + QStringList{"IdleDays", "LastBill", "Appdate"}};
}

bool IsEnter(QEvent* event) {
  // The event type is checked before the cast to QKeyEvent. Both the main Return key and the
  // keypad Enter count.
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

THintListFrm::THintListFrm(QWidget* parent)
    : TWinFrm(parent), lists_(std::make_unique<TReminderLists>()) {
  setObjectName(QStringLiteral("HintListFrm"));
  setWindowTitle(QStringLiteral("提醒服务"));
  resize(kWindowSize);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(CreateButtons());
  pgcHints1 = new QTabWidget(this);
  pgcHints1->setObjectName(QStringLiteral("pgcHints1"));
  layout->addWidget(pgcHints1, 1);
  // lists_ already exists here, so each tab's grid binds to its kind's data set. Tabs are added in
  // kReminderKinds order; ShowCounts and grids_ rely on this order to index them by the kind's
  // value.
  for (TReminderKind kind : kReminderKinds) CreateTab(kind);
  ShowCounts();
}

THintListFrm::~THintListFrm() = default;

QWidget* THintListFrm::CreateButtons() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  const auto button = [this, bar, row](const QString& caption, const char* name,
                                       void (THintListFrm::*click)()) {
    auto* pushButton = new QPushButton(caption, bar);
    pushButton->setObjectName(QLatin1String(name));
    pushButton->setAutoDefault(false);
    // A click runs the given member function through RunCommand, e.g. btnRefresh1Click for the
    // refresh button.
    connect(pushButton, &QPushButton::clicked, this,
            [this, click] { RunCommand([this, click] { (this->*click)(); }); });
    row->addWidget(pushButton);
    return pushButton;
  };
  btnRefresh1 = button(QStringLiteral("刷新"), "btnRefresh1", &THintListFrm::btnRefresh1Click);
  btnSettings1 = button(QStringLiteral("设置"), "btnSettings1", &THintListFrm::btnSettings1Click);
  row->addStretch(1);
  return bar;
}

void THintListFrm::CreateTab(TReminderKind kind) {
  const TTabLook look = LookOf(kind);
  auto* page = new QWidget(pgcHints1);
  TqdGridcx* grid =
      TqdGridcx::CreateWithLayout(this, look.LayoutKey, lists_->List(kind).DataSet(), page);
  grid->setObjectName(QLatin1String(look.Name));
  grid->Columns().SetPreferredOrder(look.Columns);
  grid->SetCellSelect(false);
  grid->OnDblClick = [this, kind](QObject*) { OpenMember(kind); };
  // With this filter, eventFilter sees Enter pressed in this grid's view and opens the member.
  grid->View()->installEventFilter(this);
  // grids_ has four slots, so each kind's value must be 0 to 3.
  grids_[static_cast<size_t>(kind)] = grid;
  pgcHints1->addTab(page, ReminderTitle(kind));
}

THintListFrm* THintListFrm::ShowNew(QWidget* parent) {
  auto* window = new THintListFrm(parent);
  window->show();
  window->raise();
  window->activateWindow();
  // Shown first: lists that cannot be read leave the window open, empty, beside the error.
  RunCommand([window] { window->btnRefresh1Click(); });
  return window;
}

void THintListFrm::btnRefresh1Click() {
  const TReminderSettings settings = TReminderSettings::Read();
  try {
    lists_->Search(settings, TClock::Today());
  } catch (...) {
    ShowCounts();
    throw;
  }
  ShowCounts();
}

void THintListFrm::btnSettings1Click() {
  // The lists are read again only when the settings dialog returned true.
  if (TReminderSettingsFrm::Execute(this)) btnRefresh1Click();
}

void THintListFrm::OpenMember(TReminderKind kind) {
  const int memberId = lists_->List(kind).CurrentMemberId();
  // Member ids of zero or below are skipped without opening the editor.
  if (memberId <= 0) return;
  if (Tmall::EditMember(memberId, this)) btnRefresh1Click();
}

void THintListFrm::ShowCounts() {
  // Tab index and kind value are taken as equal, e.g. the kind with value 2 titles the third tab.
  for (TReminderKind kind : kReminderKinds)
    pgcHints1->setTabText(static_cast<int>(kind), ReminderTitle(kind, lists_->Count(kind)));
}

bool THintListFrm::eventFilter(QObject* watched, QEvent* event) {
  if (IsEnter(event)) {
    for (TReminderKind kind : kReminderKinds) {
      // In a grid view, Enter opens the member and is consumed. In any other watched object it
      // falls through to the base filter.
      if (watched != Grid(kind)->View()) continue;
      RunCommand([this, kind] { OpenMember(kind); });
      return true;
    }
  }
  return TWinFrm::eventFilter(watched, event);
}

void InstallScreenReminderWindow(QWidget* owner) {
  // The QPointer becomes null when the owner is destroyed, so a later call opens nothing instead
  // of using a dead parent.
  InstallReminderWindow([window = QPointer<QWidget>(owner)] {
    if (window) THintListFrm::ShowNew(window);
  });
}
