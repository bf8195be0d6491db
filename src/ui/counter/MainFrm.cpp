/*
 * Builds the counter's main window and routes its commands. The constructor first creates every
 * named action, because the menu, the toolbar, the green bar and the grid menus look actions up by
 * name. It then stacks the consume panel (member search, summary, the member's bills and their
 * lines) with the member panel (a paged member list), adds the floating pick panel and starts on
 * the consume panel with no member served. currentMember_ is the member being served: searches and
 * picks set it through ShowMember, which also loads that member's bills, and commands that change
 * a card read it again through RefreshMemberSummary. eventFilter maps Enter and Delete in the key
 * fields and grids onto the same commands the buttons run.
 */
#include "ui/counter/MainFrm.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/base/Product.h"
#include "core/db/Database.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Consume.h"
#include "core/lists/BillSettlement.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/app/Project.h"
#include "ui/config/OptionsFrm.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/controls/QdPopupMenu.h"
#include "ui/forms/PubFrm.h"
#include "ui/grid/GridWidthSharing.h"
#include "ui/grid/QdGridcx.h"
#include "ui/operators/LoginFrm.h"
#include "ui/reminders/HintListFrm.h"
#include "ui/reports/ReportFrm.h"

namespace {

// Separate keys under which each grid's column layout is stored, one per grid.
constexpr int kMemberGridKey = 1003;
constexpr int kLineGridKey = 1008;
constexpr int kBillGridKey = 1009;
constexpr int kPickGridKey = 1010;

// The columns a cashier needs come first while no layout is stored; fields a list lacks, or
// does not show, are passed over.
const QStringList kMemberColumns = {"CardNo",  "Name",  "Mobile",  "TypeName", "Balance",
                                    "Consume", "Score", "ValidIf", "LossNote", "Grade"};
// Bills leave out the member's name; the summary above them names the member.
const QStringList kBillColumns = {"Biztime", "Shldfund", "Payfund", "Retfund", "Point"};
const QStringList kLineColumns = {"CommNameCalc", "Price", "Qty", "Discount", "Fund"};
constexpr char kGreen[] = "#008000";
// The card commands appear in this order in the records menu, the member panel's toolbar and the
// member grid's menu.
const char* const kCardActions[] = {"CardLossAction1", "CardReplaceAction1",
                                    "CardLossCancelAction1", "PointAdjustAction1"};

// A value label that shrinks with an ellipsis. A null colour keeps the default text colour.
TqdLabel* ValueLabel(const char* colour) {
  auto* label = new TqdLabel;
  label->setMinimumWidth(120);
  label->SetElides(true);
  if (colour) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  return label;
}

// The button is the connection's context, so the connection ends with the button. Every click goes
// through RunCommand.
QPushButton* Button(const QString& caption, std::function<void()> click,
                    QWidget* parent = nullptr) {
  auto* button = new QPushButton(caption, parent);
  QObject::connect(button, &QPushButton::clicked, button, [click] { RunCommand(click); });
  return button;
}

}  // namespace

// The member panel and the pick panel each have their own TMemberList, so a search in one leaves
// the other's rows and paging alone.
TmainFrm::TmainFrm(QWidget* parent)
    : TaFrm(parent),
      memberList_(std::make_unique<TMemberList>()),
      billLines_(std::make_unique<TConsumedlSet>()),
      billList_(std::make_unique<TConsumeList>()),
      pickList_(std::make_unique<TMemberList>()) {
  setObjectName(QStringLiteral("mainFrm"));
  setWindowTitle(QStringLiteral("%1 - %2").arg(AppTitle, AppVersion));
  setWindowFlags(Qt::Window);
  setWindowState(Qt::WindowMaximized);
  // This must run before the menu, toolbar and panels are built: they call Action(name) and use
  // the result without checking.
  CreateActions();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(CreateMenu());
  layout->addWidget(CreateToolBar());
  auto* body = new QHBoxLayout;
  body->addWidget(CreateNavigation());
  Panels = new QStackedWidget;
  pnlConsume1 = CreateConsumePanel();
  pnlMemberList1 = CreateMemberPanel();
  Panels->addWidget(pnlConsume1);
  Panels->addWidget(pnlMemberList1);
  body->addWidget(Panels, 1);
  layout->addLayout(body, 1);
  lblWhoWhere1 = new QLabel(this);
  lblWhoWhere1->setObjectName(QStringLiteral("lblWhoWhere1"));
  lblWhoWhere1->setContentsMargins(8, 2, 8, 2);
  layout->addWidget(lblWhoWhere1);
  // The pick panel is a child of pnlConsume1, so it can only be made once the consume panel
  // exists.
  CreatePickPanel();

  edtMemberPickKey1->clear();
  edtMemberKey2->clear();
  // Starts with no member: the summary is cleared and the bill lines are dropped.
  btnNull1Click();
  ShowConsumePanel();
  edtMemberPickKey1->setFocus();
}

TmainFrm::~TmainFrm() = default;

// A negative picture means no icon, and so does the absence of gPubFrm. Every action is kept in
// actions_ so Action can find it by name.
QAction* TmainFrm::NewAction(const QString& name, const QString& caption,
                             std::function<void()> command, int picture) {
  auto* action = new QAction(caption, this);
  action->setObjectName(name);
  if (picture >= 0 && gPubFrm) action->setIcon(gPubFrm->ImageList1.Icon(picture));
  if (command)
    connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
  else
    action->setEnabled(false);  // its window has not been built yet
  actions_ << action;
  return action;
}

// A linear search by object name that returns null for an unknown name. Callers here use the
// result directly, so every name they pass must have been given to NewAction.
QAction* TmainFrm::Action(const QString& name) const {
  for (QAction* action : actions_)
    if (action->objectName() == name) return action;
  return nullptr;
}

// Without a member editor or bill editor, the matching add and edit actions are created disabled.
// Delete and import are always enabled.
void TmainFrm::CreateActions() {
  const bool memberEditor = HasMemberEditor();
  const bool billEditor = HasBillEditor();
  NewAction("MemberAddAction1", "添加",
            memberEditor ? std::function<void()>([this] { memberList_->AddRecord(); }) : nullptr,
            TPubFrm::kAdd);
  NewAction("MemberEditAction1", "修改",
            memberEditor ? std::function<void()>([this] { memberList_->EditRecord(); }) : nullptr,
            TPubFrm::kEdit);
  NewAction(
      "MemberDeleteAction1", "删除", [this] { memberList_->DeleteRecord(); }, TPubFrm::kDelete);
  NewAction(
      "MemberImportAction1", "导入会员...", [this] { memberList_->ImportRecords(); },
      TPubFrm::kImport);
  NewAction("ComcataEditAction1", "商品类别", [] { Tmall::EditCategories(); });
  // The catalogue windows close with the main window.
  NewAction("CommodityListAction1", "商品资料", [this] { Tmall::ShowCommodities(this); });
  NewAction("GiftListAction1", "礼品资料", [this] { Tmall::ShowGifts(this); });
  // The top-up starts on the member shown: the one focused in the member panel, else the one
  // served.
  NewAction("CardChargeAction1", "会卡充值", [this] {
    // A top-up that succeeds refreshes that member's row in the member list and the summary of the
    // member served.
    const RMember member = CardCommandMember();
    if (!RequireMember(member)) return;
    if (Tmall::ChargeMember(member, this)) {
      memberList_->ShowStored(member.MemberId);
      RefreshMemberSummary();
    }
  });
  NewAction("ConsumeAddAction1", "添加消费",
            billEditor ? std::function<void()>([this] {
              // Adding a bill needs a member served. Afterwards the focused bill's lines and the
              // summary are shown again, since the bill changes the balance and points.
              if (!RequireMember(currentMember_)) return;
              billList_->AddBill(currentMember_);
              ShowBillLines(true);
              RefreshMemberSummary();
            })
                       : nullptr);
  NewAction("GiftRedeemAction1", "兑换礼品", [this] {
    if (!RequireMember(currentMember_)) return;
    Tmall::RedeemGifts(currentMember_, this);
    RefreshMemberSummary();
  });
  NewAction("ConsumeEditAction1", "修改消费",
            billEditor ? std::function<void()>([this] {
              billList_->EditBill();
              ShowBillLines(true);
              RefreshMemberSummary();
            })
                       : nullptr);
  NewAction("ConsumeDeleteAction1", "删除消费", [this] {
    // A delete that was not carried out changes nothing on screen.
    if (!billList_->DeleteBill()) return;
    // Without a bill left there is no focused row to follow: drop the deleted bill's lines.
    if (billList_->DataSet()->IsEmpty()) billLines_->SetLines({});
    RefreshMemberSummary();
  });
  // The reminders close with the main window.
  NewAction("HintListAction1", "提醒服务", [this] { THintListFrm::ShowNew(this); });
  // The card commands work on the member focused in the member panel, else on the member served.
  const auto cardCommand = [this](TCardLossAction action) {
    return [this, action] {
      const RMember member = CardCommandMember();
      if (!Tmall::ChangeCardLoss(action, member, this)) return;
      memberList_->ShowStored(member.MemberId);
      RefreshMemberSummary();
    };
  };
  NewAction("CardLossAction1", "挂失", cardCommand(TCardLossAction::Report));
  NewAction("CardReplaceAction1", "补卡", cardCommand(TCardLossAction::Replace));
  NewAction("CardLossCancelAction1", "解除挂失", cardCommand(TCardLossAction::Cancel));
  // Points adjusted or moved show at once on every card they changed (a card shares its key
  // with its member).
  NewAction("PointAdjustAction1", "积分调整", [this] {
    // AdjustPoints returns the ids of every card it changed. Each one's row is read again, and the
    // summary only when something changed.
    const QList<int> changed = Tmall::AdjustPoints(CardCommandMember(), this);
    for (const int card : changed) memberList_->ShowStored(card);
    if (!changed.isEmpty()) RefreshMemberSummary();
  });
  NewAction("PointAdjustListAction1", "积分调整记录", [this] { Tmall::ShowPointAdjusts(this); });
  NewAction("ReportAction1", "统计报表", [this] { TReportFrm::ShowNew(this); });
  // The counter's commands: reached from the keyboard wherever the focus is.
  const std::pair<const char*, Qt::Key> counterKeys[] = {{"ConsumeAddAction1", Qt::Key_F2},
                                                         {"CardChargeAction1", Qt::Key_F3},
                                                         {"GiftRedeemAction1", Qt::Key_F4},
                                                         {"ConsumeEditAction1", Qt::Key_F5},
                                                         {"PointAdjustAction1", Qt::Key_F6}};
  // The shortcuts must be set here, before the green bar is built, because its buttons read them
  // for their tooltips.
  for (const auto& [name, key] : counterKeys) {
    QAction* action = Action(name);
    action->setShortcut(QKeySequence(key));
    addAction(action);
  }
}

bool TmainFrm::RequireMember(const RMember& member) {
  // A CardId above 0 means a member is being served. Otherwise the operator is told and left in
  // the key field.
  if (member.CardId > 0) return true;
  ShowInfo(QStringLiteral("请先查找会员"));
  SelectKeyText(edtMemberPickKey1);
  return false;
}

RMember TmainFrm::CardCommandMember() const {
  const bool memberPanel = Panels->currentWidget() == pnlMemberList1;
  // The member panel's focused row is used only while that panel is showing and its list is open
  // and not empty.
  if (memberPanel && memberList_->DataSet()->Active() && !memberList_->DataSet()->IsEmpty())
    return memberList_->AsData();
  return currentMember_;
}

QMenuBar* TmainFrm::CreateMenu() {
  auto* bar = new QMenuBar(this);
  // Follows the same enabling rule as NewAction, but these actions are not kept in actions_, so
  // Action cannot find them.
  auto item = [this](QMenu* menu, const QString& caption, std::function<void()> command) {
    QAction* action = menu->addAction(caption);
    if (command)
      connect(action, &QAction::triggered, this, [command] { RunCommand(command); });
    else
      action->setEnabled(false);
  };
  QMenu* file = bar->addMenu(QStringLiteral("文件(&F)"));
  item(file, "公司信息", [] { Tmall::EditCompany(); });
  item(file, "操作员及权限", [] { Tmall::ManageOperators(); });
  file->addSeparator();
  item(file, "选项设置", [this] { TOptionsFrm::Execute(this); });
  file->addSeparator();
  item(file, "初始化数据...", [this] { Tmall::ClearData(this); });
  item(file, "备份与恢复", [this] { Tmall::OpenBackup(this); });
  file->addSeparator();
  item(file, "更改密码", [] { gOperator->ChangePassword(); });
  item(file, "重新登陆", [this] { Login(false); });
  file->addSeparator();
  item(file, "退出系统", [this] { close(); });

  QMenu* records = bar->addMenu(QStringLiteral("资料(&O)"));
  records->addAction(Action("ComcataEditAction1"));
  records->addAction(Action("CommodityListAction1"));
  records->addAction(Action("GiftListAction1"));
  records->addAction(Action("MemberImportAction1"));
  records->addSeparator();
  records->addAction(Action("CardChargeAction1"));
  records->addAction(Action("GiftRedeemAction1"));
  records->addAction(Action("PointAdjustListAction1"));
  records->addSeparator();
  records->addAction(Action("ReportAction1"));
  records->addSeparator();
  for (const char* card : kCardActions) records->addAction(Action(card));

  QMenu* tools = bar->addMenu(QStringLiteral("工具(&T)"));
  item(tools, "记事本", [] { TProject::RunNotepad(); });
  item(tools, "计算器", [] { TProject::RunCalculator(); });

  QMenu* help = bar->addMenu(QStringLiteral("帮助(&H)"));
  item(help, "帮助文件", [this] { ShowHelp(); });
  // An item with no command is created disabled.
  item(help, "常见问题", nullptr);
  item(help, "每日一贴", [] { TProject::ShowTips(); });
  help->addSeparator();
  item(help, "自述文件", [] { TProject::OpenReadme(); });
  item(help, "最新功能", [] { TProject::OpenWhatsNew(); });
  help->addSeparator();
  item(help, "泰沃官方网站", [] { TProject::OpenWebSite(); });
  item(help, "给泰沃发电子邮件...", [] { TProject::MailToSales(); });
  item(help, "在线反馈", [] { TProject::ShowFeedbackForm(); });
  help->addSeparator();
  item(help, "关于...", [] { TProject::ShowAbout(); });
  return bar;
}

QToolBar* TmainFrm::CreateToolBar() {
  auto* toolBar = new QToolBar(this);
  toolBar->setObjectName(QStringLiteral("ToolBar1"));
  toolBar->setIconSize(QSize(32, 32));
  toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  const struct {
    const char* action;
    int picture;
  } buttons[] = {{"CommodityListAction1", TPubFrm::kToolCommodity},
                 {"GiftListAction1", TPubFrm::kToolGift},
                 {"CardChargeAction1", TPubFrm::kToolCharge},
                 {"HintListAction1", TPubFrm::kToolHint}};
  // Tool buttons stand in for the actions so they can carry the larger toolbar pictures. Each
  // copies its action's caption and enabled state when built and triggers the action when clicked.
  for (const auto& button : buttons) {
    QAction* action = Action(button.action);
    QToolButton* tool = new QToolButton(toolBar);
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tool->setIconSize(QSize(32, 32));
    tool->setText(action->text());
    tool->setIcon(TPubFrm::ToolbarPicture(button.picture));
    tool->setEnabled(action->isEnabled());
    connect(tool, &QToolButton::clicked, action, &QAction::trigger);
    toolBar->addWidget(tool);
  }
  toolBar->addSeparator();
  QAction* exit =
      toolBar->addAction(TPubFrm::ToolbarPicture(TPubFrm::kToolExit), QStringLiteral(" 退出系统 "));
  // Exit closes the window, which goes through closeEvent.
  connect(exit, &QAction::triggered, this, &QWidget::close);
  return toolBar;
}

QWidget* TmainFrm::CreateNavigation() {
  auto* panel = new QWidget;
  panel->setFixedWidth(121);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(Button("会员消费", [this] { ShowConsumePanel(); }));
  layout->addWidget(Button("会员管理", [this] { ShowMemberPanel(); }));
  layout->addWidget(Button("充值记录", [this] { Tmall::ShowCharges(this); }));
  layout->addWidget(Button("积分调整记录", [this] { Tmall::ShowPointAdjusts(this); }));
  layout->addStretch();
  return panel;
}

QWidget* TmainFrm::CreateMemberSummary() {
  auto* summary = new QWidget;
  auto* grid = new QGridLayout(summary);
  txtCardNo1 = ValueLabel("red");
  txtMemberName1 = ValueLabel("red");
  txtCardtype1 = ValueLabel("blue");
  txtCardgrade1 = ValueLabel("blue");
  txtCardScore1 = ValueLabel("blue");
  txtBalance1 = ValueLabel("blue");
  txtConsume1 = ValueLabel("blue");
  txtStatus1 = ValueLabel("blue");
  txtCompany1 = ValueLabel(nullptr);
  txtDuty1 = ValueLabel(nullptr);
  txtMobile1 = ValueLabel(nullptr);
  txtBirthdate1 = ValueLabel(nullptr);
  txtLinkaddr1 = ValueLabel(nullptr);
  txtOtherNote1 = ValueLabel(nullptr);
  const std::pair<const char*, TqdLabel*> pairs[] = {
      {"会员卡号:", txtCardNo1},    {"会员姓名:", txtMemberName1}, {"会卡类型:", txtCardtype1},
      {"会员级别:", txtCardgrade1}, {"会员积分:", txtCardScore1},  {"卡内余额:", txtBalance1},
      {"累计消费:", txtConsume1},   {"会员状态:", txtStatus1},     {"工作单位:", txtCompany1},
      {"职务:", txtDuty1},          {"手机号码:", txtMobile1},     {"出生日期:", txtBirthdate1},
      {"联系地址:", txtLinkaddr1},  {"备注:", txtOtherNote1}};
  // The fourteen pairs are laid out four to a row, each pair taking a caption column and a value
  // column. For example, index 5 ("卡内余额:") lands in row 1, caption column 2 and value column 3;
  // the last row holds two pairs.
  int index = 0;
  for (const auto& [caption, value] : pairs) {
    // summaryLabels_ collects the value labels so that showing no member can clear them all.
    summaryLabels_ << value;
    const int row = index / 4;
    const int column = (index % 4) * 2;
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, column, Qt::AlignRight);
    grid->addWidget(value, row, column + 1);
    // The room goes to the values, which end in "…" only when it runs out.
    grid->setColumnStretch(column + 1, 1);
    ++index;
  }
  return summary;
}

QWidget* TmainFrm::CreateConsumePanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("pnlConsume1"));
  auto* layout = new QVBoxLayout(panel);

  auto* top = new QWidget;
  top->setFixedHeight(193);
  auto* topLayout = new QVBoxLayout(top);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("关键字")));
  edtMemberPickKey1 = new TqdEdit;
  edtMemberPickKey1->setObjectName(QStringLiteral("edtMemberPickKey1"));
  edtMemberPickKey1->installEventFilter(this);
  search->addWidget(edtMemberPickKey1);
  search->addWidget(Button("查询", [this] { btnMemberSearch1Click(); }));
  search->addWidget(Button("浏览", [this] { btnBrowse1Click(); }));
  QPushButton* addMember = Button("新增会员", [this] {
    // The new member is shown only when AddMember reports that it was saved.
    RMember added;
    if (Tmall::AddMember(added, this)) ShowMember(added);
    // Back at the key field: Enter there must not register another member.
    SelectKeyText(edtMemberPickKey1);
  });
  addMember->setObjectName(QStringLiteral("btnAddMember1"));
  search->addWidget(addMember);
  search->addWidget(Button("置空", [this] { btnNull1Click(); }));
  search->addStretch();
  topLayout->addLayout(search);
  topLayout->addWidget(CreateMemberSummary());
  layout->addWidget(top);

  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("pnlConsumeBar1"));
  bar->setAttribute(Qt::WA_StyledBackground);
  bar->setStyleSheet(
      QStringLiteral(
          "#pnlConsumeBar1 { background: %1; } QLabel { color: white; font-size: 15px; }")
          .arg(QLatin1String(kGreen)));
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->addWidget(new QLabel(QStringLiteral("会员消费列表:")));
  barLayout->addStretch();
  barLayout->addWidget(new QLabel(QStringLiteral("会员消费商品清单:")));
  barLayout->addStretch();
  // Each bar button mirrors an action: it takes the action's enabled state, triggers it, and has a
  // tooltip such as "添加消费 (F2)" built from the caption and shortcut.
  for (const char* name : {"ConsumeAddAction1", "GiftRedeemAction1"}) {
    QAction* action = Action(name);
    auto* button = new QPushButton(action->text());
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(action->text(), action->shortcut().toString()));
    button->setEnabled(action->isEnabled());
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    barLayout->addWidget(button);
  }
  layout->addWidget(bar);

  auto* splitter = new QSplitter(Qt::Horizontal);
  auto* billPanel = new QWidget;
  billPanel->setObjectName(QStringLiteral("pnlConsumeGrid1"));
  auto* linePanel = new QWidget;
  linePanel->setObjectName(QStringLiteral("pnlConsumedlGrid1"));
  splitter->addWidget(billPanel);
  splitter->addWidget(linePanel);
  // These are only the starting widths; ShareWidthByContents then shares the width by what the
  // grids hold.
  splitter->setSizes({392, 600});
  layout->addWidget(splitter, 1);

  // The bill lines, with the sum of their amounts.
  lineGrid_ = TqdGridcx::CreateWithLayout(this, kLineGridKey, billLines_->DataSet(), linePanel);
  lineGrid_->Columns().SetPreferredOrder(kLineColumns);
  lineGrid_->SetCellSelect(false);
  lineGrid_->AddFooterSum(billLines_->FieldByName("Fund"));

  // The member's bills: the focused bill shows its lines.
  billGrid_ = TqdGridcx::CreateWithLayout(this, kBillGridKey, billList_->DataSet(), billPanel);
  // The member is the one in the summary above: the bills need not name them.
  billGrid_->Columns().SetPreferredOrder(kBillColumns, {"MemberName"});
  billGrid_->SetCellSelect(false);
  billGrid_->AddFooterSum(billList_->FieldByName("Shldfund"));
  billGrid_->OnSelectChanged = [this](bool selected) { ShowBillLines(selected); };
  // Enter opens the focused bill, Delete deletes it.
  billGrid_->View()->installEventFilter(this);
  setTabOrder(billGrid_->View(), lineGrid_->View());
  ShareWidthByContents(splitter, {billGrid_, lineGrid_});
  TqdPopupMenu* billMenu = billGrid_->PopupMenuQd();
  // Each item is inserted at position 0. The menu therefore opens with Add, Edit, Delete and then
  // the separator, above the grid's own items.
  billMenu->AddSeparator(0);
  billMenu->AddActionItem(Action("ConsumeDeleteAction1"), 0);
  billMenu->AddActionItem(Action("ConsumeEditAction1"), 0);
  billMenu->AddActionItem(Action("ConsumeAddAction1"), 0);
  return panel;
}

QWidget* TmainFrm::CreateMemberPanel() {
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("pnlMemberList1"));
  auto* layout = new QVBoxLayout(panel);
  auto* top = new QWidget;
  top->setFixedHeight(57);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->addWidget(new QLabel(QStringLiteral("关键字")));
  edtMemberKey2 = new TqdEdit;
  edtMemberKey2->setObjectName(QStringLiteral("edtMemberKey2"));
  edtMemberKey2->installEventFilter(this);
  topLayout->addWidget(edtMemberKey2);
  topLayout->addWidget(Button("查询", [this] { btnMemberFind1Click(); }));
  btnMemberMore2 = Button("更多", [this] { btnMemberMore2Click(); });
  btnMemberMore2->setObjectName(QStringLiteral("btnMemberMore2"));
  btnMemberMore2->setEnabled(false);
  btnMemberMore2->setToolTip(QStringLiteral("列出后面的会员"));
  topLayout->addWidget(btnMemberMore2);
  lblMemberCount2 = new QLabel;
  lblMemberCount2->setObjectName(QStringLiteral("lblMemberCount2"));
  topLayout->addWidget(lblMemberCount2);
  auto* tools = new QToolBar;
  tools->setIconSize(QSize(16, 16));
  tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  tools->addAction(Action("MemberAddAction1"));
  tools->addAction(Action("MemberEditAction1"));
  tools->addAction(Action("MemberDeleteAction1"));
  tools->addSeparator();
  for (const char* card : kCardActions) tools->addAction(Action(card));
  topLayout->addWidget(tools);
  topLayout->addStretch();
  layout->addWidget(top);

  auto* gridPanel = new QWidget;
  layout->addWidget(gridPanel, 1);
  memberGrid_ =
      TqdGridcx::CreateWithLayout(this, kMemberGridKey, memberList_->DataSet(), gridPanel);
  memberGrid_->Columns().SetPreferredOrder(kMemberColumns);
  memberGrid_->SetCellSelect(false);
  // A double click runs the same action as the toolbar's edit button.
  memberGrid_->OnDblClick = [this](QObject*) { Action("MemberEditAction1")->trigger(); };
  memberGrid_->PopupMenuQd()->AddActionItem(Action("MemberAddAction1"));
  memberGrid_->PopupMenuQd()->AddActionItem(Action("MemberImportAction1"));
  for (const char* card : kCardActions) memberGrid_->PopupMenuQd()->AddActionItem(Action(card));
  // Only the ValidIf column can be edited in the grid.
  memberGrid_->SetColumnEditable(memberList_->FieldByName("ValidIf"), true);
  // Scrolling to the bottom of the member grid reads its next page.
  ReadOnAtTheEnd(memberGrid_, memberList_.get());
  // Sorting lists the whole result's first page again in the new order.
  connect(&memberGrid_->Commands(), &TGridCommands::Sorted, this,
          [this] { RunCommand([this] { ShowMemberPaging(); }); });
  return panel;
}

void TmainFrm::CreatePickPanel() {
  // The pick panel floats over the consume panel. ShowPickPanel places it under the key field each
  // time.
  pnlMemberPick1 = new QFrame(pnlConsume1);
  pnlMemberPick1->setObjectName(QStringLiteral("pnlMemberPick1"));
  pnlMemberPick1->setFrameShape(QFrame::Box);
  pnlMemberPick1->setStyleSheet(
      QStringLiteral("QFrame#pnlMemberPick1 { background: %1; }").arg(QLatin1String(kGreen)));
  pnlMemberPick1->resize(505, 272);
  auto* layout = new QVBoxLayout(pnlMemberPick1);
  auto* gridPanel = new QWidget;
  layout->addWidget(gridPanel, 1);
  pickGrid_ = TqdGridcx::CreateWithLayout(this, kPickGridKey, pickList_->DataSet(), gridPanel);
  pickGrid_->Columns().SetPreferredOrder(kMemberColumns);
  pickGrid_->SetCellSelect(false);
  pickGrid_->OnDblClick = [this](QObject*) { btnMemberPick1Click(); };
  pickGrid_->SetColumnEditable(pickList_->FieldByName("ValidIf"), true);
  pickGrid_->View()->installEventFilter(this);
  ReadOnAtTheEnd(pickGrid_, pickList_.get());
  auto* strip = new QHBoxLayout;
  QPushButton* edit = Button("修改", [this] { pickList_->EditRecord(); });
  // Editing from the pick panel needs the member editor, like the member panel's edit action.
  edit->setEnabled(HasMemberEditor());
  strip->addWidget(edit);
  strip->addStretch();
  strip->addWidget(Button("确定", [this] { btnMemberPick1Click(); }));
  strip->addWidget(Button("关闭", [this] { ShowPickPanel(false); }));
  layout->addLayout(strip);
  pnlMemberPick1->hide();
  // Esc closes the panel and leaves the operator in the key field for another search.
  AddPickPanel(pnlMemberPick1, [this] {
    ShowPickPanel(false);
    SelectKeyText(edtMemberPickKey1);
  });
}

// Commands ------------------------------------------------------------------------------------

bool TmainFrm::Login(bool firstStart) {
  // The operator and database line is refreshed whether or not the login succeeded.
  const bool loggedIn = LoginStep(firstStart);
  ShowWhoWhere();
  return loggedIn;
}

void TmainFrm::ShowWhoWhere() {
  // Who works at this counter and on which data: the file, or the server and its database.
  QString who = gOperator ? gOperator->LoginId : QString();
  if (gOperator && !gOperator->Name.isEmpty()) who += QStringLiteral(" (%1)").arg(gOperator->Name);
  const QString where =
      gDatabase ? QStringLiteral("%1 %2").arg(gDatabase->KindName(), gDatabase->DataLocation())
                : QString();
  lblWhoWhere1->setText(QStringLiteral("操作员: %1    数据库: %2").arg(who, where));
  lblWhoWhere1->setToolTip(lblWhoWhere1->text());
}

void TmainFrm::ShowMember(const RMember& member) {
  // The summary sets currentMember_ first, so every later command works on this member.
  ShowMemberSummary(member);
  ShowPickPanel(false);
  billList_->Where().Clear();
  // Bills are filtered by the card id. An empty member's id finds none.
  billList_->Where().FieldByName("MemberId")->SetValue(member.CardId);
  billList_->Search();
  // With no bill there is no selection to load lines from, so the previous member's lines are
  // dropped here.
  if (billList_->DataSet()->IsEmpty()) billLines_->SetLines({});
}

void TmainFrm::RefreshMemberSummary() {
  RMember stored;
  // Reads the served member again from the store. With no member served, or when the load fails,
  // the summary stays as it was.
  if (currentMember_.MemberId > 0 && TMemberSet::LoadById(currentMember_.MemberId, stored))
    ShowMemberSummary(stored);
}

void TmainFrm::ShowMemberSummary(const RMember& member) {
  currentMember_ = member;
  // An empty member clears every value label, but currentMember_ still becomes that empty member.
  if (member.CardId <= 0) {
    // No member: nothing to show, not even a state or a zero.
    for (TqdLabel* label : summaryLabels_) label->clear();
    return;
  }
  txtCardNo1->SetAsString(member.CardNo);
  txtMemberName1->SetAsString(member.Name);
  txtCardtype1->SetAsString(member.TypeName);
  txtCardgrade1->SetAsString(member.Grade);
  txtCardScore1->SetAsString(QString::number(member.Score));
  txtBalance1->SetAsString(member.Balance.ToString());
  txtConsume1->SetAsString(member.Consume.ToString());
  // A card that may not be sold on (lost, switched off or expired) stands out.
  const TCardState state = CardState(member, TClock::Today());
  // A card with an open loss report shows as lost whatever its other state.
  const bool lost = member.CardId > 0 && TCardLoss::OpenLoss(member.CardId);
  txtStatus1->SetAsString(lost ? QStringLiteral("已挂失") : CardStateText(state));
  txtStatus1->setStyleSheet(state == TCardState::Usable && !lost ? QStringLiteral("color: blue;")
                                                                 : QStringLiteral("color: red;"));
  txtCompany1->SetAsString(member.Company);
  txtDuty1->SetAsString(member.Duty);
  txtMobile1->SetAsString(member.Mobile);
  txtBirthdate1->SetAsDateTime(member.Birthdate ? QVariant(*member.Birthdate) : QVariant());
  txtLinkaddr1->SetAsString(member.Address);
  txtOtherNote1->SetAsString(member.Notes);
}

void TmainFrm::ShowPickPanel(bool visible) {
  // The panel is placed from the key field's current position in the consume panel: 50 pixels from
  // the left edge and 3 pixels below the field.
  const QPoint keyField = edtMemberPickKey1->mapTo(pnlConsume1, QPoint(0, 0));
  pnlMemberPick1->move(50, keyField.y() + edtMemberPickKey1->height() + 3);
  pnlMemberPick1->setVisible(visible);
  if (visible) {
    // raise puts the panel above its sibling widgets, and the focus moves into its grid so the
    // arrow keys and Enter work at once.
    pnlMemberPick1->raise();
    pickGrid_->View()->setFocus();
  }
}

void TmainFrm::ShowBillLines(bool selected) {
  // A deselection, or an empty bill list, leaves the lines shown as they are. Otherwise the
  // focused bill is loaded by Id and its lines are shown.
  if (!selected || billList_->DataSet()->IsEmpty()) return;
  RConsume bill;
  if (TConsumeSet::LoadById(billList_->FieldByName("Id")->AsInteger(), bill))
    billLines_->SetLines(bill.Lines);
}

void TmainFrm::SelectKeyText(TqdEdit* edit) {
  edit->selectAll();
  edit->setFocus();
}

void TmainFrm::btnMemberSearch1Click() {
  pickList_->Where().Clear();
  pickList_->Where().FieldByName("Keyword")->SetValue(edtMemberPickKey1->text());
  // Searches one page by keyword. Each outcome below is chosen from the number found on that page.
  const int found = pickList_->SearchPage();
  // An old card that was replaced finds its member, but is not served on: the cashier reads why
  // and sees the member with the note in the list.
  const std::optional<RCardLoss> replaced =
      found > 0 ? TCardLoss::ReplacedNumber(edtMemberPickKey1->text()) : std::nullopt;
  if (found == 0) {
    // Nothing found serves nobody: no command may go on with the member shown before.
    btnNull1Click();
    ShowInfo(QStringLiteral("没有找到相关会员记录, 请重新输入关键字后查询!"));
    SelectKeyText(edtMemberPickKey1);
  } else if (replaced) {
    ShowInfo(TCardLoss::ReplacedNumberMessage(*replaced));
    ShowPickPanel(true);
  } else if (found == 1 && !pickList_->HasNextPage()) {
    btnMemberPick1Click();
    // The next scan replaces the keyword rather than adding to it.
    SelectKeyText(edtMemberPickKey1);
  } else {
    ShowPickPanel(true);
  }
}

void TmainFrm::btnBrowse1Click() {
  // An empty filter lists the first page of all members.
  pickList_->Where().Clear();
  pickList_->SearchPage();
  ShowPickPanel(true);
}

void TmainFrm::btnNull1Click() {
  ShowMember(NewMember());
}

void TmainFrm::btnMemberPick1Click() {
  // Picking from an empty or closed list does nothing.
  if (!pickList_->DataSet()->Active() || pickList_->DataSet()->IsEmpty()) return;
  ShowMember(pickList_->AsData());
}

void TmainFrm::btnMemberFind1Click() {
  // This searches the member panel's own list, leaving the pick list alone.
  memberList_->Where().Clear();
  memberList_->Where().FieldByName("Keyword")->SetValue(edtMemberKey2->text());
  memberList_->SearchPage();
  ShowMemberPaging();
}

void TmainFrm::btnMemberMore2Click() {
  memberList_->NextPage();
  ShowMemberPaging();
}

void TmainFrm::ShowMemberPaging() {
  // More is enabled only while another page can be read.
  btnMemberMore2->setEnabled(memberList_->HasNextPage());
  const int listed = memberList_->DataSet()->Active() ? memberList_->DataSet()->RecordCount() : 0;
  // When the last page is already listed, the listed rows are the whole count.
  if (!memberList_->HasNextPage()) {
    lblMemberCount2->setText(QStringLiteral("共 %1 条").arg(listed));
    return;
  }
  lblMemberCount2->setText(QStringLiteral("已列出 %1 条, 正在计数...").arg(listed));
  // Counting reads every row that the keyword selects: the rows show first.
  QTimer::singleShot(0, this, [this] { RunCommand([this] { ShowMemberCount(); }); });
}

void TmainFrm::ShowMemberCount() {
  // Checked again because the list may have reached its end before the deferred call ran.
  if (!memberList_->HasNextPage()) return;
  lblMemberCount2->setText(QStringLiteral("共 %1 条, 已列出 %2 条")
                               .arg(memberList_->FoundCount())
                               .arg(memberList_->DataSet()->RecordCount()));
}

void TmainFrm::ReadOnAtTheEnd(TqdGridcx* grid, TMemberList* list) {
  QScrollBar* bar = grid->View()->verticalScrollBar();
  connect(bar, &QScrollBar::valueChanged, this, [this, bar, list](int value) {
    // Only a scroll that reaches the bottom, while more pages remain, reads on.
    if (value < bar->maximum() || !list->HasNextPage()) return;
    RunCommand([this, list] {
      list->NextPage();
      // Only the member panel shows a count, so the pick list's paging needs no label update.
      if (list == memberList_.get()) ShowMemberPaging();
    });
  });
}

void TmainFrm::ShowConsumePanel() {
  Panels->setCurrentWidget(pnlConsume1);
}

void TmainFrm::ShowMemberPanel() {
  // The first visit to the member panel lists the first page of all members. Later visits keep the
  // last search.
  if (!memberList_->DataSet()->Active()) {
    memberList_->SearchPage();
    ShowMemberPaging();
  }
  Panels->setCurrentWidget(pnlMemberList1);
}

bool TmainFrm::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled; every other event goes to the base filter.
  if (event->type() != QEvent::KeyPress) return TaFrm::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Delete works only in the bill grid and goes through the same action as the bill menu.
  if (watched == billGrid_->View() && key == Qt::Key_Delete) {
    Action("ConsumeDeleteAction1")->trigger();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return TaFrm::eventFilter(watched, event);
  // Enter runs the field's search (or picks in the pick grid) and goes no further.
  if (watched == edtMemberPickKey1) {
    RunCommand([this] { btnMemberSearch1Click(); });
    return true;
  }
  if (watched == edtMemberKey2) {
    RunCommand([this] { btnMemberFind1Click(); });
    return true;
  }
  if (watched == pickGrid_->View()) {
    // Enter in the pick grid serves the focused member and returns to the key field, ready for the
    // next scan.
    RunCommand([this] {
      btnMemberPick1Click();
      SelectKeyText(edtMemberPickKey1);
    });
    return true;
  }
  if (watched == billGrid_->View()) {
    // Enter in the bill grid edits the focused bill. The action does nothing if no bill editor
    // exists.
    Action("ConsumeEditAction1")->trigger();
    return true;
  }
  return TaFrm::eventFilter(watched, event);
}

void TmainFrm::closeEvent(QCloseEvent* event) {
  // The base form may refuse the close. Then nothing below runs and the window stays open.
  TaFrm::closeEvent(event);
  if (!event->isAccepted()) return;
  // The window disappears before the exit chores run, and the database is disconnected last.
  hide();
  // A failing chore is reported once and never keeps the window open.
  if (gMall) gMall->RunExitChores();
  if (gDatabase) gDatabase->SetConnected(false);
}
