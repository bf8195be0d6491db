/*
 * Runs the gift redemption collector for one member. The constructor reloads the member, searches
 * the whole gift catalogue and opens an empty item list, then builds a gift panel (search field,
 * grid, quantity, add button) above an item panel. Typing narrows the gift grid; adding goes
 * through MayAdd, which refuses what the points cannot cover and asks about short stock, and then
 * appends one RPresent row to items_. Confirming hands a copy of all items to onSave_ under
 * RunSave and accepts only if that succeeds, or at once when there is no handler. An event filter
 * on the search field, gift grid and quantity entry turns Enter into these same steps.
 */
#include "ui/charges/PresentAddFrm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/lists/CardLists.h"
#include "core/lists/CatalogueLists.h"
#include "ui/controls/FieldBehaviour.h"
#include "ui/controls/QdEdit.h"
#include "ui/grid/DataSetModel.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Keys for the two grids, kept apart from each other and from the other forms' grids.
constexpr int kGiftGridKey = 1015;
constexpr int kItemGridKey = 1016;
const QStringList kGiftColumns = {"Code", "Name", "Point", "Stock"};
const QStringList kItemColumns = {"GiftName", "Qty", "Point", "GiveDate"};

// Each button runs its command through RunCommand. Auto-default is off so that Enter does not
// press a focused button, which leaves Enter to the event filter and the dialog's default button.
QPushButton* CommandButton(const QString& caption, const char* name, QWidget* parent,
                           std::function<void()> command) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [command] { RunCommand(command); });
  return button;
}

}  // namespace

TPresentAddFrm::TPresentAddFrm(const RMember& member, const TSaveHandler& onSave, QWidget* parent)
    : TaFrm(parent),
      member_(member),
      onSave_(onSave),
      gifts_(std::make_unique<TGiftList>()),
      items_(std::make_unique<TPresentList>()) {
  setObjectName(QStringLiteral("PresentAddFrm"));
  setWindowTitle(QStringLiteral("兑换礼品"));
  resize(600, 520);
  // The points left are those stored now.
  RMember stored;
  if (member.MemberId > 0 && TMemberSet::LoadById(member.MemberId, stored)) member_ = stored;
  // Every gift to choose from, and an empty list that receives the items.
  gifts_->Search();
  // Filtering on Id -1 is what gives the empty list: the search makes the item set active so that
  // rows can be appended to it.
  items_->Where().FieldByName("Id")->SetValue(-1);
  items_->Search();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateGiftPanel(), 3);
  layout->addWidget(CreateItemPanel(), 2);
  auto* buttons = new QHBoxLayout;
  Button6 = CommandButton(QStringLiteral("删除"), "Button6", this, [this] { Button6Click(); });
  btnPresentOk1 = CommandButton(QStringLiteral("确定"), "btnPresentOk1", this,
                                [this] { btnPresentOk1Click(); });
  Button8 = new QPushButton(QStringLiteral("取消"), this);
  Button8->setObjectName(QStringLiteral("Button8"));
  Button8->setAutoDefault(false);
  connect(Button8, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(Button6);
  buttons->addStretch(1);
  buttons->addWidget(btnPresentOk1);
  buttons->addWidget(Button8);
  layout->addLayout(buttons);
  // The default button is OK and the cancel button is 取消; InputState decides whether closing asks
  // first.
  SetDefaultButton(btnPresentOk1);
  SetCancelButton(Button8);
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);

  edtGiftKey1->clear();
  edtGiftKey1->setFocus();
}

TPresentAddFrm::~TPresentAddFrm() = default;

bool TPresentAddFrm::Execute(const RMember& member, const TSaveHandler& onSave, QWidget* parent) {
  TPresentAddFrm form(member, onSave, parent);
  return form.exec() == QDialog::Accepted;
}

QWidget* TPresentAddFrm::CreateGiftPanel() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* search = new QHBoxLayout;
  edtGiftKey1 = new TqdEdit(panel);
  edtGiftKey1->setObjectName(QStringLiteral("edtGiftKey1"));
  // Enter must not move focus here, because eventFilter gives it its own meaning in this field.
  edtGiftKey1->SetTabOnEnter(false);
  edtGiftKey1->installEventFilter(this);
  auto* keyCaption = new QLabel(QStringLiteral("输入礼品编码或名称"), panel);
  keyCaption->setBuddy(edtGiftKey1);
  search->addWidget(keyCaption);
  search->addWidget(edtGiftKey1, 1);
  layout->addLayout(search);
  // Each keystroke refilters the gift grid inside RunCommand.
  connect(edtGiftKey1, &QLineEdit::textChanged, this,
          [this] { RunCommand([this] { edtGiftKey1Change(); }); });

  auto* gridPanel = new QWidget(panel);
  gridPanel->setObjectName(QStringLiteral("pnlGiftGrid1"));
  layout->addWidget(gridPanel, 1);
  GiftGrid = TqdGridcx::CreateWithLayout(this, kGiftGridKey, gifts_->DataSet(), gridPanel);
  GiftGrid->Columns().SetPreferredOrder(kGiftColumns);
  GiftGrid->SetCellSelect(false);
  // Gifts with negative stock show that number in red.
  GiftGrid->DataSource()->SetNegativeInRed(QStringLiteral("Stock"));
  // Double-clicking a gift adds it, like the 添加 button.
  GiftGrid->OnDblClick = [this](QObject*) { btnGiftPick1Click(); };
  // The filter also watches the grid view, so Enter there adds the focused gift.
  GiftGrid->View()->installEventFilter(this);

  auto* pick = new QHBoxLayout;
  edtGiftQty1 = new TqdEdit(panel);
  edtGiftQty1->setObjectName(QStringLiteral("edtGiftQty1"));
  edtGiftQty1->SetEditType(etInteger);
  edtGiftQty1->SetTabOnEnter(false);
  edtGiftQty1->setFixedWidth(80);
  edtGiftQty1->installEventFilter(this);
  // The quantity starts at 1 and is not reset after an add, so repeated adds reuse the last
  // quantity.
  edtGiftQty1->SetAsInteger(1);
  auto* qtyCaption = new QLabel(QStringLiteral("兑换数量"), panel);
  qtyCaption->setBuddy(edtGiftQty1);
  btnGiftPick1 =
      CommandButton(QStringLiteral("添加"), "btnGiftPick1", panel, [this] { btnGiftPick1Click(); });
  pick->addWidget(qtyCaption);
  pick->addWidget(edtGiftQty1);
  pick->addWidget(btnGiftPick1);
  pick->addStretch(1);
  layout->addLayout(pick);
  return panel;
}

QWidget* TPresentAddFrm::CreateItemPanel() {
  auto* panel = new QWidget(this);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(QStringLiteral("已选礼品"), panel));
  auto* gridPanel = new QWidget(panel);
  gridPanel->setObjectName(QStringLiteral("pnlPresentGrid1"));
  layout->addWidget(gridPanel, 1);
  ItemGrid = TqdGridcx::CreateWithLayout(this, kItemGridKey, items_->DataSet(), gridPanel);
  ItemGrid->Columns().SetPreferredOrder(kItemColumns);
  ItemGrid->SetCellSelect(false);
  // The footer totals the points of the items collected so far.
  ItemGrid->AddFooterSum(items_->FieldByName("Point"));
  return panel;
}

void TPresentAddFrm::edtGiftKey1Change() {
  GiftGrid->QuickFilter(edtGiftKey1->text());
}

void TPresentAddFrm::btnGiftPick1Click() {
  TDataSet* gifts = gifts_->DataSet();
  // Returns without a message when there is no gift row to take, for example before the catalogue
  // is loaded or when it is empty.
  if (!gifts->Active() || gifts->IsEmpty()) return;
  // The gift taken is whatever row the grid currently has focused.
  const RGift gift = gifts_->AsData();
  const int qty = edtGiftQty1->AsInteger();
  if (!MayAdd(gift, qty)) {
    // On a refusal or a declined question, the quantity is selected so that typing replaces it.
    edtGiftQty1->selectAll();
    edtGiftQty1->setFocus();
    return;
  }
  TDataSet* items = items_->DataSet();
  // Append, fill through SetAsData, then Post: the new row must be in insert state before its
  // fields are written, and Post commits it into items_.
  items->Append();
  items_->SetAsData(NewPresent(member_, gift, qty));
  items->Post();
  // On to the next gift; Enter in the empty field confirms.
  edtGiftKey1->clear();
  edtGiftKey1->setFocus();
}

// What closing without saving would lose: the items collected.
QStringList TPresentAddFrm::InputState() const {
  QStringList state;
  // Each item becomes "giftId qty", a missing Qty counting as 0; an empty list means nothing would
  // be lost.
  for (const RPresent& item : items_->GetItems())
    state << QStringLiteral("%1 %2").arg(item.GiftId).arg(item.Qty.value_or(0));
  return state;
}

bool TPresentAddFrm::MayAdd(const RGift& gift, int qty) {
  // The items already collected go along so that the check counts them together with the new
  // quantity.
  const RPresents collected = items_->GetItems();
  const QString refusal = RedemptionRefusal(member_, gift, qty, collected);
  if (!refusal.isEmpty()) {
    MessageBox().Show(TMsgKind::Warning, QStringLiteral("\r\n%1\t").arg(refusal), TMsgButtons::Ok);
    return false;
  }
  const QString question = StockShortQuestion(gift, qty, collected);
  // Adding goes ahead when there is no question or when the operator answers Ok.
  return question.isEmpty() || MessageBox().Show(TMsgKind::Confirmation, question,
                                                 TMsgButtons::OkCancel) == TMsgResult::Ok;
}

void TPresentAddFrm::Button6Click() {
  TDataSet* items = items_->DataSet();
  // The guard skips Delete on an inactive or empty list; otherwise the focused row is removed.
  if (items->Active() && !items->IsEmpty()) items->Delete();
}

void TPresentAddFrm::btnPresentOk1Click() {
  RPresents presents = items_->GetItems();
  // presents is a copy taken from items_, so the handler may change it without touching the grid;
  // a failed save returns and keeps the window open.
  if (onSave_ && !RunSave([&] { return onSave_(presents); })) return;
  accept();
}

bool TPresentAddFrm::eventFilter(QObject* watched, QEvent* event) {
  // Any event other than an Enter key press goes to the base filter unchanged.
  if (event->type() != QEvent::KeyPress || !IsEnterKey(static_cast<QKeyEvent*>(event)))
    return TaFrm::eventFilter(watched, event);
  if (watched == edtGiftKey1) {
    // The gifts are narrowed while typing: Enter takes the operator to them, or, in the empty
    // field once gifts are collected, confirms them.
    RunCommand([this] {
      TDataSet* items = items_->DataSet();
      // An empty search field with items collected means the operator is done, so Enter confirms.
      if (edtGiftKey1->text().isEmpty() && items->Active() && !items->IsEmpty()) {
        btnPresentOk1Click();
        return;
      }
      // The grid is refiltered with the current text before focus moves to it, so Enter lands on a
      // narrowed list.
      edtGiftKey1Change();
      GiftGrid->View()->setFocus();
    });
    // Returning true consumes Enter so that the default button does not fire as well.
    return true;
  }
  // Enter in the grid or the quantity entry adds the focused gift.
  if (watched == GiftGrid->View() || watched == edtGiftQty1) {
    RunCommand([this] { btnGiftPick1Click(); });
    return true;
  }
  return TaFrm::eventFilter(watched, event);
}
