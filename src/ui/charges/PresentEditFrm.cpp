/*
 * Shows one member's redemption history under a band of the card's figures. The constructor
 * filters a TPresentList on the member's CardId, builds the grid and buttons, and calls
 * ShowMember, which reloads the member and refreshes the six labels. 新增兑换 opens TPresentAddFrm
 * with a handler that saves through list_->SaveToList, then refreshes the figures. 删除兑换 refreshes
 * them only when DeletePresent reports a deletion.
 */
#include "ui/charges/PresentEditFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/lists/CardLists.h"
#include "ui/charges/PresentAddFrm.h"
#include "ui/controls/QdLabel.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Grid key distinct from those of the gift collector and the point forms.
constexpr int kGridKey = 1014;
const QStringList kColumns = {"GiveDate", "GiftName", "Qty", "Point"};

QPushButton* CommandButton(const QString& caption, const char* name, QWidget* parent,
                           std::function<void()> command) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  QObject::connect(button, &QPushButton::clicked, button, [command] { RunCommand(command); });
  return button;
}

}  // namespace

TPresentEditFrm::TPresentEditFrm(const RMember& member, QWidget* parent)
    : TaFrm(parent), member_(member), list_(std::make_unique<TPresentList>()) {
  setObjectName(QStringLiteral("PresentEditFrm"));
  setWindowTitle(QStringLiteral("兑换礼品"));
  resize(620, 440);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateBand());

  // The card's redemptions; a member and its card share one key.
  list_->Where().FieldByName("CardId")->SetValue(member.CardId);
  list_->Search();
  auto* gridPanel = new QWidget(this);
  layout->addWidget(gridPanel, 1);
  Grid = TqdGridcx::CreateWithLayout(this, kGridKey, list_->DataSet(), gridPanel);
  Grid->Columns().SetPreferredOrder(kColumns);
  Grid->SetCellSelect(false);

  auto* buttons = new QHBoxLayout;
  Button1 = CommandButton(QStringLiteral("新增兑换"), "Button1", this, [this] { Button1Click(); });
  Button3 = CommandButton(QStringLiteral("删除兑换"), "Button3", this, [this] { Button3Click(); });
  Button4 = new QPushButton(QStringLiteral("返回"), this);
  Button4->setObjectName(QStringLiteral("Button4"));
  Button4->setAutoDefault(false);
  // 返回 only rejects: this window has nothing to confirm.
  connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(Button1);
  buttons->addWidget(Button3);
  buttons->addStretch(1);
  buttons->addWidget(Button4);
  layout->addLayout(buttons);
  // Esc acts like 返回.
  SetCancelButton(Button4);
  ShowMember();
  Button1->setFocus();
}

TPresentEditFrm::~TPresentEditFrm() = default;

void TPresentEditFrm::Execute(const RMember& member, QWidget* parent) {
  TPresentEditFrm form(member, parent);
  // The result of exec is not used; the window reports nothing back to its caller.
  form.exec();
}

QWidget* TPresentEditFrm::CreateBand() {
  auto* band = new QWidget(this);
  band->setObjectName(QStringLiteral("pnlView1"));
  band->setAttribute(Qt::WA_StyledBackground);
  // A plain QWidget paints a style-sheet background only with WA_StyledBackground, and the id
  // selector keeps the colour off the child labels.
  band->setStyleSheet(QStringLiteral("#pnlView1 { background: #fffbf0; }"));
  auto* grid = new QGridLayout(band);
  const auto value = [band](const char* name, const char* colour) {
    auto* label = new TqdLabel(band);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(110);
    // A null colour leaves the label in the default text colour.
    if (colour) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
  };
  txtCardNo1 = value("txtCardNo1", "red");
  txtMemberName1 = value("txtMemberName1", "red");
  // A name may have 30 characters, more than the column holds: it goes on in a second line.
  txtMemberName1->setWordWrap(true);
  txtGrade1 = value("txtGrade1", nullptr);
  txtScore1 = value("txtScore1", "blue");
  txtConsume1 = value("txtConsume1", "blue");
  txtBalance1 = value("txtBalance1", "blue");
  const std::pair<const char*, TqdLabel*> pairs[] = {
      {"会员卡号:", txtCardNo1}, {"会员姓名:", txtMemberName1}, {"会员级别:", txtGrade1},
      {"会员积分:", txtScore1},  {"累计消费:", txtConsume1},    {"卡内余额:", txtBalance1}};
  int index = 0;
  for (const auto& [caption, label] : pairs) {
    // Six pairs are laid out three per row, caption then value: index 4 goes to row 1, caption
    // column 2 and value column 3.
    grid->addWidget(new QLabel(QString::fromUtf8(caption), band), index / 3, (index % 3) * 2,
                    Qt::AlignRight);
    grid->addWidget(label, index / 3, (index % 3) * 2 + 1);
    ++index;
  }
  return band;
}

void TPresentEditFrm::ShowMember() {
  RMember stored;
  // If the reload fails, the last member shown stays, so the labels never go blank.
  if (member_.MemberId > 0 && TMemberSet::LoadById(member_.MemberId, stored)) member_ = stored;
  txtCardNo1->SetAsString(member_.CardNo);
  txtMemberName1->SetAsString(member_.Name);
  txtGrade1->SetAsString(member_.Grade);
  txtScore1->SetAsString(QString::number(member_.Score));
  txtConsume1->SetAsString(member_.Consume.ToString());
  txtBalance1->SetAsString(member_.Balance.ToString());
}

void TPresentEditFrm::Button1Click() {
  TPresentAddFrm::Execute(
      member_, [this](RPresents& presents) { return list_->SaveToList(presents); }, this);
  // The figures are refreshed whether or not anything was saved.
  ShowMember();
}

void TPresentEditFrm::Button3Click() {
  if (list_->DeletePresent()) ShowMember();
}
