/*
 * A modal dialog for entering or changing a member's consumption bill: card figures on top, date,
 * time, points rate, notes, and a grid of lines whose Fund column is summed in its footer.
 * Commodities are looked up by bar code or keyword from the commodity field; a single hit is added
 * straight away, otherwise a floating pick panel lists the hits. Keys on the commodity field and
 * both grid views are handled in eventFilter. Confirming reads and checks the bill in ReadRecord,
 * passes it to TConsumePayFrm and accepts only when that dialog is accepted, keeping its saved
 * bill. Execute is the entry point.
 */
#include "ui/counter/ConsumeEditFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/Formats.h"
#include "core/base/MessageBox.h"
#include "core/config/Company.h"
#include "core/domain/CardLoss.h"
#include "core/grid/EditConversions.h"
#include "core/lists/BillSettlement.h"
#include "core/lists/CatalogueLists.h"
#include "core/lists/Lists.h"
#include "core/lists/Receipt.h"
#include "ui/app/Mall.h"
#include "ui/controls/FieldBehaviour.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdDateTimePicker.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ConsumePayFrm.h"
#include "ui/counter/ReceiptPrinter.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/grid/QdGridcx.h"

namespace {

const QSize kFormSize(688, 490);
const QSize kPickSize(560, 230);
constexpr int kLineGridKey = 1011;
constexpr int kPickGridKey = 1012;
// Names must match the line dataset's field names to place those columns.
const QStringList kLineColumns = {"CommNameCalc", "CommUnit", "Price",  "Qty",
                                  "Discount",     "Fund",     "dlNote", "AddTime"};
const QStringList kCommodityColumns = {"Name", "Barcode", "Unitx", "OutPrice", "CataName"};

// Like NewFigureLabel, but with a minimum width of 110 so the member figures line up in the form's
// columns.
TqdLabel* Value(QWidget* parent, const char* name, const char* colour) {
  auto* label = new TqdLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setMinimumWidth(110);
  if (colour) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  return label;
}

QPushButton* CommandButton(const QString& caption, const char* name, QWidget* parent,
                           std::function<void()> command) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // Not auto-default, so a focused button does not catch Enter, which the form handles itself.
  button->setAutoDefault(false);
  // The command runs through RunCommand, as the commands started from keys in eventFilter do.
  QObject::connect(button, &QPushButton::clicked, button, [command] { RunCommand(command); });
  return button;
}

// The points rate as typed: yuan per point; empty is 0. Text that is not a number stops the
// command after the error box.
double ReadRate(const TqdComboBox* box) {
  const QString text = box->currentText().trimmed();
  if (text.isEmpty()) return 0;
  bool ok = false;
  const double rate = text.toDouble(&ok);
  // Refused: text that does not parse, infinities, and magnitudes above 1e12 (for example "1e13");
  // "12.5" reads as 12.5.
  if (!ok || !std::isfinite(rate) || std::fabs(rate) > 1e12) {
    MessageBox().Show(TMsgKind::Error, QStringLiteral("\r\n折率不是有效的数字\t"), TMsgButtons::Ok);
    Abort();
  }
  return rate;
}

void WriteRate(TqdComboBox* box, double rate) {
  box->setEditText(TEditText::GeneralNumber(rate));
}

int KeyOf(QEvent* event) {
  // 0 stands for "not a key press", which eventFilter uses to pass the event on untouched.
  return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
}

bool IsEnter(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

TConsumeEditFrm::TConsumeEditFrm(QWidget* parent)
    : TaFrm(parent),
      lines_(std::make_unique<TConsumedlSet>()),
      commodities_(std::make_unique<TCommodityList>()) {
  setObjectName(QStringLiteral("ConsumeEditFrm"));
  setWindowTitle(QStringLiteral("消费"));
  resize(kFormSize);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(CreateMemberBox());
  outer->addWidget(CreateBillBox(), 1);
  outer->addWidget(CreateButtons());
  // Built after the layout; the panel is a child of the form but in no layout, so it floats over
  // the bill area.
  CreatePickPanel();
  SetDefaultButton(Button4);
  SetCancelButton(Button5);
  SetAskBeforeDiscarding(true);
  SetPlacement(TPlacement::Remembered);
  // The form opens with focus in an empty commodity field, ready for a scan.
  edtCommodityKey1->clear();
  edtCommodityKey1->setFocus();
}

TConsumeEditFrm::~TConsumeEditFrm() = default;

QWidget* TConsumeEditFrm::CreateMemberBox() {
  auto* box = new QGroupBox(QStringLiteral("会员信息"), this);
  box->setObjectName(QStringLiteral("grpMember1"));
  lblCardNo1 = Value(box, "lblCardNo1", "red");
  lblMemberName1 = Value(box, "lblMemberName1", "red");
  lblCardGrade1 = Value(box, "lblCardGrade1", nullptr);
  lblBalance1 = Value(box, "lblBalance1", "blue");
  lblDiscount1 = Value(box, "lblDiscount1", "blue");
  lblConsume1 = Value(box, "lblConsume1", "blue");
  // Two rows of three captioned figures each.
  TFormLayout form(box, TFormLayout::kSectionMargins);
  form.Row(QStringLiteral("会员卡号:"), lblCardNo1)
      .Then(QStringLiteral("会员姓名:"), lblMemberName1)
      .Then(QStringLiteral("会员级别:"), lblCardGrade1);
  form.Row(QStringLiteral("卡内余额:"), lblBalance1)
      .Then(QStringLiteral("会员折扣:"), lblDiscount1)
      .Then(QStringLiteral("累计消费:"), lblConsume1);
  return box;
}

QWidget* TConsumeEditFrm::CreateBillBox() {
  auto* box = new QGroupBox(QStringLiteral("消费情况"), this);
  box->setObjectName(QStringLiteral("grpBill1"));
  edtBizdate1 = new TqdDateTimePicker(box);
  edtBizdate1->setObjectName(QStringLiteral("edtBizdate1"));
  edtBiztime1 = new TqdDateTimePicker(box);
  edtBiztime1->setObjectName(QStringLiteral("edtBiztime1"));
  edtBiztime1->SetKind(TqdDateTimePicker::dtkTime);
  // The time picker takes its value by typing only.
  edtBiztime1->setCalendarPopup(false);
  edtJifund1 = new TqdComboBox(box);
  edtJifund1->setObjectName(QStringLiteral("edtJifund1"));
  edtJifund1->SetEditable(true);
  edtNotes1 = new TqdEdit(box);
  edtNotes1->setObjectName(QStringLiteral("edtNotes1"));
  // Enter in the notes is not turned into a move to the next field.
  edtNotes1->SetTabOnEnter(false);
  txtAccoman1 = Value(box, "txtAccoman1", nullptr);
  edtCommodityKey1 = new TqdEdit(box);
  edtCommodityKey1->setObjectName(QStringLiteral("edtCommodityKey1"));
  edtCommodityKey1->setPlaceholderText(QStringLiteral("扫描条码或输入名称后按回车"));
  // The form filters this edit's keys: Enter searches or settles, + and - change quantity, Down
  // enters the pick list.
  edtCommodityKey1->installEventFilter(this);
  Button1 = CommandButton(QStringLiteral("查找"), "Button1", box, [this] { Button1Click(); });
  Button2 = CommandButton(QStringLiteral("浏览"), "Button2", box, [this] { Button2Click(); });
  Button3 = CommandButton(QStringLiteral("删除"), "Button3", box, [this] { Button3Click(); });

  TFormLayout form(box, TFormLayout::kSectionMargins);
  form.Row(QStringLiteral("消费时间"), edtBizdate1)
      .Width(120)
      .Then(edtBiztime1)
      .Width(90)
      .Then(QStringLiteral("消费"), edtJifund1)
      .Width(70)
      .Then(new QLabel(QStringLiteral("元积1分"), box));
  form.Row(QStringLiteral("附注:"), edtNotes1).Then(QStringLiteral("记录人:"), txtAccoman1);
  form.Row(QStringLiteral("商品编码或名称"), edtCommodityKey1)
      .Then(Button1)
      .Then(Button2)
      .Then(Button3);
  auto* pnlGrid1 = new QWidget(box);
  pnlGrid1->setObjectName(QStringLiteral("pnlGrid1"));
  form.Wide(pnlGrid1);
  // The grid row takes all spare height.
  form.Grid()->setRowStretch(form.Grid()->rowCount() - 1, 1);

  // The grid is bound to the lines dataset; every column but the three below can be edited in
  // place.
  LineGrid = TqdGridcx::CreateWithLayout(this, kLineGridKey, lines_->DataSet(), pnlGrid1);
  LineGrid->Columns().SetPreferredOrder(kLineColumns);
  LineGrid->SetEditing(true);
  // Names, units and amounts come from the catalogue and the line's figures.
  for (const char* field : {"CommNameCalc", "CommUnit", "Fund"})
    LineGrid->SetColumnEditable(lines_->FieldByName(field), false);
  LineGrid->AddFooterSum(lines_->FieldByName("Fund"));
  LineGrid->View()->installEventFilter(this);
  return box;
}

QWidget* TConsumeEditFrm::CreateButtons() {
  auto* bar = new QWidget(this);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  Button6 = CommandButton(QStringLiteral("打印"), "Button6", bar, [this] { Button6Click(); });
  Button4 = CommandButton(QStringLiteral("确定"), "Button4", bar, [this] { Button4Click(); });
  Button5 = new QPushButton(QStringLiteral("取消"), bar);
  Button5->setObjectName(QStringLiteral("Button5"));
  Button5->setAutoDefault(false);
  // Cancel rejects directly, without RunCommand.
  connect(Button5, &QPushButton::clicked, this, &QDialog::reject);
  Button7 = CommandButton(QStringLiteral("充值"), "Button7", bar, [this] { Button7Click(); });
  // Top-up sits alone on the left; the other buttons are pushed to the right by the stretch.
  row->addWidget(Button7);
  row->addStretch();
  row->addWidget(Button6);
  row->addWidget(Button4);
  row->addWidget(Button5);
  return bar;
}

void TConsumeEditFrm::CreatePickPanel() {
  pnlPick1 = new QFrame(this);
  pnlPick1->setObjectName(QStringLiteral("pnlPick1"));
  pnlPick1->setFrameShape(QFrame::Box);
  pnlPick1->setAutoFillBackground(true);
  pnlPick1->setStyleSheet(QStringLiteral("QFrame#pnlPick1 { border: 2px solid navy; }"));
  pnlPick1->resize(kPickSize);
  auto* layout = new QVBoxLayout(pnlPick1);
  auto* gridPanel = new QWidget(pnlPick1);
  layout->addWidget(gridPanel, 1);
  PickGrid = TqdGridcx::CreateWithLayout(this, kPickGridKey, commodities_->DataSet(), gridPanel);
  PickGrid->Columns().SetPreferredOrder(kCommodityColumns);
  PickGrid->SetCellSelect(false);
  // A double-click picks the commodity under it, like the panel's OK button.
  PickGrid->OnDblClick = [this](QObject*) { btnPickComm1Click(); };
  PickGrid->View()->installEventFilter(this);
  auto* strip = new QHBoxLayout;
  strip->addStretch();
  btnPickComm1 = CommandButton(QStringLiteral("确定"), "btnPickComm1", pnlPick1,
                               [this] { btnPickComm1Click(); });
  // Closing without a pick also empties the commodity field and returns focus to it.
  Button11 = CommandButton(QStringLiteral("关闭"), "Button11", pnlPick1, [this] {
    ShowPickList(false);
    AfterPick();
  });
  strip->addWidget(btnPickComm1);
  strip->addWidget(Button11);
  layout->addLayout(strip);
  pnlPick1->hide();
  // Esc closes the panel and leaves the operator in the commodity field.
  AddPickPanel(pnlPick1, [this] {
    ShowPickList(false);
    edtCommodityKey1->selectAll();
    edtCommodityKey1->setFocus();
  });
}

// The bill ----------------------------------------------------------------------------------

bool TConsumeEditFrm::Execute(RConsume& bill, const TSaveHandler& onSave, QWidget* parent) {
  // ShowRecord must run before CheckCard, since it loads the member the check uses. A refused card
  // returns false without showing the form; bill is changed only on acceptance.
  TConsumeEditFrm form(parent);
  form.OnSave = onSave;
  form.ShowRecord(bill);
  if (!form.CheckCard() || form.exec() != QDialog::Accepted) return false;
  bill = form.Saved();
  return true;
}

void TConsumeEditFrm::ShowRecord(const RConsume& bill) {
  // A positive Id marks an existing bill being changed.
  setWindowTitle(bill.Id > 0 ? QStringLiteral("修改消费") : QStringLiteral("消费"));
  stored_ = bill;
  member_ = RMember();
  // A bill without a card id, or whose card does not load, leaves a blank member record.
  if (!bill.CardId || !TMemberSet::LoadById(*bill.CardId, member_)) member_ = RMember();
  ShowCardLabels();
  edtBizdate1->SetAsDate(bill.Biztime);
  // An invalid Biztime passes Null, which the time picker handles as described in its header.
  edtBiztime1->SetAsTime(bill.Biztime.isValid() ? QVariant(bill.Biztime.time()) : QVariant());
  // A bill without a rate shows 0.
  WriteRate(edtJifund1, bill.Jifund ? bill.Jifund->ToDouble() : 0.0);
  edtNotes1->setText(bill.Notes);
  txtAccoman1->SetAsString(bill.Accoman);
  lines_->SetLines(bill.Lines);
}

void TConsumeEditFrm::ShowCardLabels() {
  lblCardNo1->SetAsString(member_.CardNo);
  lblMemberName1->SetAsString(member_.Name);
  lblCardGrade1->SetAsString(member_.Grade);
  lblBalance1->SetAsString(member_.Balance.ToString());
  lblDiscount1->setText(FormatRate(member_.Discount));
  lblConsume1->SetAsString(member_.Consume.ToString());
}

// What closing without saving would lose: the bill's entries and lines, not the commodity keyword.
QStringList TConsumeEditFrm::InputState() const {
  QStringList state = {edtBizdate1->text(), edtBiztime1->text(), edtJifund1->currentText(),
                       edtNotes1->text()};
  for (const RConsumedl& line : lines_->GetLines())
    state << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(line.CommId)
                 .arg(line.Price.value_or(TMoney()).Cents())
                 .arg(line.Qty)
                 .arg(line.Discount)
                 .arg(line.dlNote);
  return state;
}

// A top-up while the bill is open: the card's figures are read again, so that the settlement
// and the balance check work with the money just paid in.
void TConsumeEditFrm::Button7Click() {
  // A top-up needs the bill's card.
  if (member_.CardId <= 0) {
    ShowInfo(QStringLiteral("没有找到这张消费单的会员卡, 请先查询并选择会员."));
    return;
  }
  // A cancelled or failed top-up leaves the figures as they were.
  if (!Tmall::ChargeMember(member_, this)) return;
  RMember reloaded;
  // If the reload fails, the old figures stay.
  if (TMemberSet::LoadById(member_.CardId, reloaded)) member_ = reloaded;
  ShowCardLabels();
}

bool TConsumeEditFrm::CheckCard() {
  if (member_.CardId <= 0) {
    ShowInfo(QStringLiteral("没有找到这张消费单的会员卡, 请先查询并选择会员."));
    return false;
  }
  // A lost card is refused outright; other unusable cards are the operator's call.
  const QString refusal = TCardLoss::UseRefusal(member_.CardId);
  if (!refusal.isEmpty()) {
    ShowInfo(refusal);
    return false;
  }
  const QString question = CardUseQuestion(CardState(member_, TClock::Today()));
  // No question means the card is usable; otherwise only Ok goes on.
  return question.isEmpty() || MessageBox().Show(TMsgKind::Confirmation, question,
                                                 TMsgButtons::OkCancel) == TMsgResult::Ok;
}

RConsume TConsumeEditFrm::ReadRecord() const {
  // Starting from the stored bill keeps the fields the form does not show.
  RConsume bill = stored_;
  const QDate date = edtBizdate1->AsDate().toDateTime().date();
  const QTime time = edtBiztime1->AsTime().toTime();
  bill.Biztime = QDateTime(date, time);
  bill.Lines = lines_->GetLines();
  // The lines are checked before any amount is worked out; a refusal throws its message as an
  // EError.
  const QString refusal = CheckBillLines(bill.Lines);
  if (!refusal.isEmpty()) throw EError(refusal);
  bill.Shldfund = BillAmount(bill.Lines);
  // ReadRate may stop the command after its error box, so nothing after it runs for a bad rate.
  const double rate = ReadRate(edtJifund1);
  bill.Jifund = TMoney::FromDouble(rate);
  // Points are derived from the bill amount and the rate just read.
  bill.Point = BillPoints(bill.Shldfund, rate);
  bill.Notes = edtNotes1->text();
  bill.Accoman = txtAccoman1->text();
  // Stamped on every read, so printing and confirming each stamp their own time.
  bill.Accotime = TClock::Now();
  return bill;
}

void TConsumeEditFrm::Button4Click() {
  // A bad bill stops here, before the payment dialog opens.
  const RConsume bill = ReadRecord();
  TConsumePayFrm pay(this);
  pay.OnSave = OnSave;
  pay.ShowRecord(bill, member_, BalanceBefore(member_, stored_));
  // Cancelling payment keeps the form open with focus back on the commodity field.
  if (pay.exec() != QDialog::Accepted) {
    edtCommodityKey1->setFocus();
    return;
  }
  // The payment dialog's bill is what Execute hands back to the caller.
  saved_ = pay.Saved();
  accept();
}

void TConsumeEditFrm::Button6Click() {
  // Printing builds the same bill and a proposed settlement but saves nothing.
  const RConsume bill = ReadRecord();
  const TSettlement settlement =
      ProposedSettlement(bill, member_, BalanceBefore(member_, stored_), TCounterSettings::Read());
  TReceiptPrinter::Preview(
      MakeReceipt(bill, member_, settlement, gCompany ? gCompany->CompanyName : QString()), this);
}

// Lines -------------------------------------------------------------------------------------

void TConsumeEditFrm::SearchCommodity() {
  // Enter on an empty commodity field confirms the bill when it has lines; otherwise it searches,
  // and an empty key then lists every commodity.
  const bool settle = edtCommodityKey1->text().trimmed().isEmpty() && lines_->DataSet()->Active() &&
                      !lines_->DataSet()->IsEmpty();
  if (settle)
    Button4Click();
  else
    Button1Click();
}

void TConsumeEditFrm::Button1Click() {
  const QString key = edtCommodityKey1->text().trimmed();
  // Exactly one bar code hit is added at once; btnPickComm1Click adds the commodity list's current
  // row.
  if (commodities_->FindBarcode(key) == 1) {
    btnPickComm1Click();
    return;
  }
  const int found = commodities_->FindKeyword(key);
  // One commodity found, or a bar code that is the whole text: no choice left to make.
  const bool single =
      !key.isEmpty() &&
      (found == 1 || (found > 1 && commodities_->FieldByName("Barcode")->AsString() == key));
  if (single) {
    btnPickComm1Click();
    return;
  }
  ShowFound(found);
}

void TConsumeEditFrm::Button2Click() {
  // An empty keyword lists all commodities.
  ShowFound(commodities_->FindKeyword(QString()));
}

void TConsumeEditFrm::ShowFound(int found) {
  ShowPickList(true);
  // With hits, focus stays in the pick grid that ShowPickList focused; with none the empty panel
  // shows and focus returns to the field.
  if (found > 0) return;
  // Nothing to pick: the next scan or keyword replaces the text.
  edtCommodityKey1->selectAll();
  edtCommodityKey1->setFocus();
}

void TConsumeEditFrm::Button3Click() {
  TDataSet* lines = lines_->DataSet();
  // Removes the current line; with no lines nothing happens.
  if (lines->Active() && !lines->IsEmpty()) lines->Delete();
}

void TConsumeEditFrm::btnPickComm1Click() {
  TDataSet* rows = commodities_->DataSet();
  // With nothing listed, OK does nothing and the panel stays open.
  if (!rows->Active() || rows->IsEmpty()) return;
  AddCommodity(commodities_->AsData());
  ShowPickList(false);
  AfterPick();
}

void TConsumeEditFrm::AddCommodity(const RCommodity& commodity) {
  RConsumedl line;
  line.CommId = commodity.Id;
  line.CommName = commodity.Name;
  line.CommUnit = commodity.Unitx;
  line.CommPrice = commodity.OutPrice;
  line.Price = commodity.OutPrice;
  line.Qty = 1;
  // The member's discount is copied into each line when it is added.
  line.Discount = member_.Discount;
  line.AddTime = TClock::Now();
  lines_->AppendData(line);
}

void TConsumeEditFrm::AfterPick() {
  edtCommodityKey1->clear();
  edtCommodityKey1->setFocus();
}

void TConsumeEditFrm::ChangeQuantity(int delta) {
  TDataSet* lines = lines_->DataSet();
  if (!lines->Active() || lines->IsEmpty()) return;
  TField* qty = lines_->FieldByName("Qty");
  // Quantity never drops below 1: a line of 1 with delta -1 gives max(1, 0) = 1.
  const int next = std::max(1, qty->AsInteger() + delta);
  lines->Edit();
  qty->SetAsInteger(next);
  lines->Post();
}

void TConsumeEditFrm::ShowPickList(bool visible) {
  // 5 pixels below the commodity field, in the form's coordinates; the place is worked out even
  // when hiding.
  QPoint place = edtCommodityKey1->mapTo(this, QPoint(0, edtCommodityKey1->height() + 5));
  // Kept inside the form.
  place.setY(std::max(0, std::min(place.y(), height() - pnlPick1->height())));
  place.setX(std::max(0, std::min(place.x(), width() - pnlPick1->width())));
  pnlPick1->move(place);
  pnlPick1->setVisible(visible);
  if (!visible) return;
  pnlPick1->raise();
  // Focus goes to the list so the arrow keys and Enter work on it at once.
  PickGrid->View()->setFocus();
}

bool TConsumeEditFrm::eventFilter(QObject* watched, QEvent* event) {
  const int key = KeyOf(event);
  if (key == 0) return TaFrm::eventFilter(watched, event);
  // Runs the command and reports the key handled, so the watched widget never sees it.
  const auto run = [](const std::function<void()>& command) {
    RunCommand(command);
    return true;
  };
  if (watched == edtCommodityKey1) {
    if (IsEnter(key)) return run([this] { SearchCommodity(); });
    // + and - belong to the quantity while there is no text to type them into.
    if (edtCommodityKey1->text().isEmpty() && (key == Qt::Key_Plus || key == Qt::Key_Minus))
      return run([this, key] { ChangeQuantity(key == Qt::Key_Plus ? 1 : -1); });
    // Down moves from the field into an open pick list.
    if (key == Qt::Key_Down && pnlPick1->isVisible()) {
      PickGrid->View()->setFocus();
      return true;
    }
  } else if (watched == PickGrid->View()) {
    if (IsEnter(key)) return run([this] { btnPickComm1Click(); });
  } else if (watched == LineGrid->View()) {
    // In the line grid + and - change the current line's quantity and Delete removes the line.
    if (key == Qt::Key_Plus || key == Qt::Key_Minus)
      return run([this, key] { ChangeQuantity(key == Qt::Key_Plus ? 1 : -1); });
    if (key == Qt::Key_Delete) return run([this] { Button3Click(); });
  }
  // Keys not handled above reach the base class and then the widget.
  return TaFrm::eventFilter(watched, event);
}

void InstallScreenBillEditor() {
  // Registers this dialog as the bill editor, opened over OwnerWindow().
  InstallBillEditor([](RConsume& bill, const std::function<bool(RConsume&)>& onSave) {
    return TConsumeEditFrm::Execute(bill, onSave, OwnerWindow());
  });
}
