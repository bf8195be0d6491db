// Every window of the program, opened from the main window's menus, tool bar and panels and from
// each window's own buttons, with a small shop's rows stored, on a 1366×768 screen: no English
// text, no grid column narrower than its contents, no cut label. The main window is also seen at
// its restored size; the others at their own size.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include "DomainFixture.h"
#include "ScriptedMessageBox.h"
#include "WindowWalk.h"
#include "core/base/Clock.h"
#include "core/config/Company.h"
#include "core/config/KeyValue.h"
#include "core/config/PickLists.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Comcata.h"
#include "core/domain/Commodity.h"
#include "core/domain/Gift.h"
#include "core/domain/PointAdjust.h"
#include "core/lists/CatalogueLists.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/app/Project.h"
#include "ui/app/SplashFrm.h"
#include "ui/catalogue/CommodityEditFrm.h"
#include "ui/catalogue/GiftEditFrm.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/charges/ChargeListFrm.h"
#include "ui/charges/PointAdjustListFrm.h"
#include "ui/config/CompanyInfoFrm.h"
#include "ui/config/DBConfigFrm.h"
#include "ui/config/OptionsFrm.h"
#include "ui/controls/QdComboBox.h"
#include "ui/controls/QdEdit.h"
#include "ui/controls/QdLabel.h"
#include "ui/counter/ConsumeEditFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/forms/HelpWindow.h"
#include "ui/forms/ServerWaitDlg.h"
#include "ui/grid/DataExporterFrm.h"
#include "ui/grid/QdDBGrid.h"
#include "ui/grid/QdGridcx.h"
#include "ui/maintenance/BackupFrm.h"
#include "ui/members/MemberEditFrm.h"
#include "ui/members/ValueComboBox.h"
#include "ui/operators/LoginFrm.h"
#include "ui/operators/PasswordChangerFrm.h"
#include "ui/operators/SuperUserPasswordFrm.h"
#include "ui/reminders/HintListFrm.h"
#include "ui/reports/ReportFrm.h"
#include "ui/transfer/DataImportFrm.h"

namespace {

// SetUp asserts that the primary screen has this size, so a run on another screen fails at once
// instead of measuring widths for a different screen.
constexpr QSize kScreen(1366, 768);
// The main window as it comes back from maximized on that screen.
constexpr QSize kRestoredMain(905, 512);

// The member whose name and address are long enough to need the room the windows give them.
const QString kLongName = QStringLiteral("欧阳慕容诸葛司马上官长孙东方皇甫");
// The long name and address are used twice: by a stored member and by the first row of the import
// sheet.
const QString kLongAddress = QStringLiteral("北京市海淀区中关村南大街二十七号中关村科技大厦十八层");

// The import wizard's file: a sheet of members as a shop keeps it.
class TImportFile : public IImportFileDialogs {
 public:
  // ChooseSourceFile always returns the given sheet and ChooseTemplatePlace an empty path, so the
  // wizard's browse step gets the sheet without a file dialog.
  explicit TImportFile(QString path) : path_(std::move(path)) {}
  QString ChooseSourceFile(QWidget*, const QString&) override { return path_; }
  QString ChooseTemplatePlace(QWidget*, const QString&) override { return {}; }

 private:
  QString path_;
};

// A desktop user's home of a fresh counter, as the file dialogs see it: no folders yet, no
// folder names of the desktop's own.
class TFreshDesktopHome {
 public:
  // HOME and XDG_CONFIG_HOME are saved before being changed; dir_, declared first, already exists
  // when the body points HOME at it.
  TFreshDesktopHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("HOME", dir_.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
  }
  // XDG_CONFIG_HOME is set back only when it had a value, so a variable that was unset stays
  // unset.
  ~TFreshDesktopHome() {
    qputenv("HOME", home_);
    if (!config_.isEmpty()) qputenv("XDG_CONFIG_HOME", config_);
  }

 private:
  QTemporaryDir dir_;
  QByteArray home_;
  QByteArray config_;
};

// Each test builds the main window over the shop that SetUp stores, walks windows with a
// TWindowWalk that collects faults, and reports them through ExpectNoFault at the end.
class AllWindowsTest : public DomainTest {
 protected:
  void SetUp() override {
    DomainTest::SetUp();
    // A skipped base SetUp leaves nothing to prepare; TearDown checks the same flag so it restores
    // only what was swapped.
    if (IsSkipped()) return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), kScreen);
    // A fixed clock gives every time the shop stores, such as each bill line's AddTime, the same
    // value on each run.
    TClock::Fix(QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    operator_.LoginId = QStringLiteral("sa");
    operator_.Name = QStringLiteral("王店长");
    // The globals point at fixture-owned objects; their previous values were captured when the
    // fixture was built and go back in TearDown.
    gOperator = &operator_;
    company_.CompanyName = QStringLiteral("北京中关村泰沃会员俱乐部有限公司");
    company_.Tel = QStringLiteral("010-62345678");
    gCompany = &company_;
    gKeyValue = &settings_;
    gPickLists = &pickLists_;
    // The editors and dialogs installed here are the ones the walk opens; TearDown clears the
    // member, bill, commodity and gift editors again.
    InstallScreenCompanyEditor();
    InstallScreenCommodityEditor();
    InstallScreenGiftEditor();
    InstallScreenMemberEditor();
    InstallScreenBillEditor();
    InstallScreenImportWizard();
    InstallScreenPasswordDialog();
    StoreShop();
    QFile sheet(dir_.filePath(QStringLiteral("会员.csv")));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // Header and two rows; the first row carries the long name and address, so the import preview
    // has to give them room.
    sheet.write(QStringLiteral("会员卡号,会员姓名,手机号码,联系地址\n"
                               "200001,%1,13900002222,%2\n200002,李四,13900003333,上海\n")
                    .arg(kLongName, kLongAddress)
                    .toUtf8());
    sheet.close();
    // Keeps the dialogs replaced here so that TearDown can put them back.
    previousImportFiles_ =
        InstallImportFileDialogs(std::make_unique<TImportFile>(sheet.fileName()));
  }
  void TearDown() override {
    if (!IsSkipped()) {
      // Puts back what SetUp replaced.
      InstallImportFileDialogs(std::move(previousImportFiles_));
      InstallMemberEditor({});
      InstallBillEditor({});
      InstallCommodityEditor({});
      InstallGiftEditor({});
      gOperator = previousOperator_;
      gCompany = previousCompany_;
      gKeyValue = previousKeyValue_;
      gPickLists = previousPickLists_;
      TClock::Fix(QDateTime());
    }
    DomainTest::TearDown();
  }

  // A small shop: two categories, commodities, gifts, members with a card of each kind (one
  // with a long name and address, one card reported lost), top-ups, bills with lines,
  // redemptions and a points adjustment.
  void StoreShop() {
    RComcata drinks;
    drinks.Name = QStringLiteral("饮品");
    ASSERT_TRUE(TComcataSet::Insert(drinks));
    RComcata coffees;
    coffees.Name = QStringLiteral("咖啡");
    // coffees becomes a child of drinks through drinks.SlfId.
    coffees.PrtId = drinks.SlfId;
    ASSERT_TRUE(TComcataSet::Insert(coffees));
    // latte_ sits in the child category and tea_ in the parent, so both levels hold a commodity.
    latte_ = Commodity(QStringLiteral("拿铁咖啡(大杯, 加浓缩)"), "6901001000011", 32.5, coffees.Id);
    tea_ = Commodity(QStringLiteral("红茶"), "6901002", 8, drinks.Id);
    RGift cup;
    cup.Code = QStringLiteral("1001");
    cup.Name = QStringLiteral("不锈钢保温杯");
    cup.Point = 300;
    cup.Stock = 20;
    ASSERT_TRUE(TGiftSet::Save(cup));

    RMember stored =
        AddMember(QStringLiteral("张三"), QStringLiteral("100001"), QStringLiteral("13800001111"));
    RMember longName =
        AddMember(kLongName, QStringLiteral("100002"), QStringLiteral("13800002222"));
    longName.Address = kLongAddress;
    longName.Company = QStringLiteral("北京中关村科技发展股份有限公司");
    longName.Duty = QStringLiteral("总经理");
    longName.Grade = QStringLiteral("金卡会员");
    longName.Birthdate = QDate(1980, 12, 12).startOfDay();
    longName.Notes = QStringLiteral("喜欢靠窗的座位");
    ASSERT_TRUE(TMemberSet::Save(longName));
    // member_ is set here and reloaded at the end, once its card has a history.
    member_ = longName;
    RMember discount = AddMember(QStringLiteral("王五"), QStringLiteral("100003"));
    // This member gets TypeId 0 with a discount rate and the next one TypeId 2, while the others
    // keep what AddMember gave them, so several card types are present.
    discount.TypeId = 0;
    discount.Discount = 0.85;
    ASSERT_TRUE(TMemberSet::Save(discount));
    RMember times = AddMember(QStringLiteral("赵六"), QStringLiteral("100004"));
    times.TypeId = 2;
    ASSERT_TRUE(TMemberSet::Save(times));
    lost_ = AddMember(QStringLiteral("孙七"), QStringLiteral("100005"));
    // Only lost_'s card is reported lost; the replace and loss-cancel windows later act on it.
    ASSERT_TRUE(
        TCardLoss::ReportLost(lost_.CardId, QStringLiteral("王店长"), QStringLiteral("顾客来电")));

    ASSERT_TRUE(TopUp(stored.CardId, 500, 50));
    ASSERT_TRUE(TopUp(longName.CardId, 12345.67, 1000));
    // Two identical bills, each with two lattes at discount 0.9 and one tea at 1.
    for (int bill = 0; bill < 2; ++bill) {
      RConsume sale = Bill(longName.CardId, 0, 0, 0);
      sale.Lines = {Line(latte_, 2, 0.9), Line(tea_, 1, 1)};
      // The bill's amount is the sum of its lines' funds, and it is paid in full.
      sale.Shldfund = BillAmount(sale.Lines);
      sale.Payfund = sale.Shldfund;
      // Each bill earns a fixed 65 points.
      sale.Point = 65;
      ASSERT_TRUE(TConsumeSet::Save(sale));
    }
    RPointAdjust goodwill;
    goodwill.CardId = longName.CardId;
    goodwill.Points = 500;
    goodwill.Handman = QStringLiteral("王店长");
    goodwill.Reason = QStringLiteral("开业酬宾赠送积分");
    ASSERT_TRUE(TPointAdjustSet::Save(goodwill));
    // One cup redeemed for its 300 points.
    RPresents redeemed = {Redemption(longName.CardId, cup.Id, 1, 300)};
    ASSERT_TRUE(TPresentSet::Save(redeemed));
    // Reloads member_ from the store so it carries what the top-up, bills, adjustment and
    // redemption changed.
    ASSERT_TRUE(TMemberSet::LoadById(longName.MemberId, member_));
  }

  static RCommodity Commodity(const QString& name, const char* barcode, double price,
                              int category) {
    // Saves a commodity whose buying price is half its selling price: latte_ at 32.5 buys at
    // 16.25.
    RCommodity commodity;
    commodity.Name = name;
    commodity.Unitx = QStringLiteral("杯");
    commodity.Barcode = QLatin1String(barcode);
    commodity.OutPrice = TMoney::FromDouble(price);
    commodity.InPrice = TMoney::FromDouble(price / 2);
    commodity.CataId = category;
    commodity.Notex = QStringLiteral("门店自制");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(TCommoditySet::Save(commodity));
    return commodity;
  }
  static RConsumedl Line(const RCommodity& commodity, int qty, double discount) {
    RConsumedl line;
    line.CommId = commodity.Id;
    line.CommName = commodity.Name;
    line.CommUnit = commodity.Unitx;
    line.CommPrice = commodity.OutPrice;
    line.Price = commodity.OutPrice;
    line.Qty = qty;
    line.Discount = discount;
    // Fund comes from LineAmount on the selling price, quantity and discount; Price and CommPrice
    // both hold the selling price.
    line.Fund = LineAmount(commodity.OutPrice.ToDouble(), qty, discount);
    line.AddTime = TClock::Now();
    return line;
  }
  static TMoney BillAmount(const RConsumedls& lines) {
    TMoney amount;
    // Line sets Fund on every line it makes, so the dereference always finds a value for these
    // bills.
    for (const RConsumedl& line : lines) amount += *line.Fund;
    return amount;
  }

  // The main window serving the long-named member, the first bill's lines shown.
  void Serve(TmainFrm& window) {
    window.ShowConsumePanel();
    window.edtMemberPickKey1->setText(member_.CardNo);
    // The search must find the long-named member, or the panels checked would show a different
    // member.
    window.btnMemberSearch1Click();
    ASSERT_EQ(window.CurrentMember().MemberId, member_.MemberId);
    window.ShowBillLines(true);
  }
  // The member panel listing every member, the given one focused.
  void FocusMember(TmainFrm& window, int memberId) {
    window.ShowMemberPanel();
    TDataSet* rows = window.MemberList()->DataSet();
    // Locate moves the member list's current row onto the member, and the assertion stops the test
    // if the member is missing.
    ASSERT_TRUE(rows->Locate(QStringLiteral("MemberId"), {memberId}));
  }

  // Messages are the scripted box's: an error shown while a window opens is a fault.
  void ExpectNoFault(const TWindowWalk& walk) {
    QStringList faults = walk.Faults();
    // Error boxes count as faults beside the walk's own, prefixed so the output tells the two
    // apart.
    for (const auto& box : messages_->Boxes)
      if (box.Kind == TMsgKind::Error) faults << QStringLiteral("错误信息: %1").arg(box.Text);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join(u'\n').toStdString();
  }

  TScratchHome home_;
  TFreshDesktopHome desktopHome_;
  TMessageScript messages_;
  QTemporaryDir dir_;
  RMember member_;
  RMember lost_;
  RCommodity latte_;
  RCommodity tea_;

 private:
  TOperator operator_;
  TCompany company_;
  TKeyValue2 settings_;
  TPickListSet pickLists_;
  // These capture the globals when the fixture is constructed, before SetUp replaces them.
  TOperator* previousOperator_ = gOperator;
  TCompany* previousCompany_ = gCompany;
  TKeyValue2* previousKeyValue_ = gKeyValue;
  TPickListSet* previousPickLists_ = gPickLists;
  std::unique_ptr<IImportFileDialogs> previousImportFiles_;
};

TEST_P(AllWindowsTest, TheMainWindowMaximizedAndRestored) {
  TWindowWalk walk;
  TmainFrm window;
  // The three panels in turn: consume with the member served, browse, and the member panel with
  // the long-named member focused.
  const auto checkPanels = [&](const QString& size) {
    Serve(window);
    walk.Check(QStringLiteral("主窗口 会员消费 %1").arg(size), &window);
    window.btnBrowse1Click();
    walk.Check(QStringLiteral("主窗口 会员浏览 %1").arg(size), &window);
    window.ShowPickPanel(false);
    FocusMember(window, member_.MemberId);
    walk.Check(QStringLiteral("主窗口 会员管理 %1").arg(size), &window);
  };
  window.showMaximized();
  checkPanels(QStringLiteral("最大化"));
  // showNormal, then the size the window comes back to from maximized on this screen.
  window.showNormal();
  window.resize(kRestoredMain);
  checkPanels(QStringLiteral("还原"));
  ExpectNoFault(walk);
}

TEST_P(AllWindowsTest, TheCounterWindows) {
  TWindowWalk walk;
  TmainFrm window;
  window.showMaximized();
  Serve(window);
  // Casts the modal dialog to the member editor to reach its card type combo.
  const auto member = [](QDialog& editor) -> TMemberEditFrm& {
    return static_cast<TMemberEditFrm&>(editor);
  };
  walk.Modal(
      QStringLiteral("新增会员"), [&] { ClickButton(window, QStringLiteral("新增会员")); },
      [&](QDialog& editor) {
        // The editor is checked once per card type, with the type's name in the check's label.
        for (int kind = 0; kind < 3; ++kind) {
          member(editor).edtCardtype1->setCurrentIndex(kind);
          walk.Check(QStringLiteral("新增会员 %1").arg(CardTypeNames().value(kind)), &editor);
        }
        // A nested Modal walks the group dialog while the member editor is still open.
        walk.Modal(QStringLiteral("会员分组"), [&] { member(editor).Button3->click(); });
      });
  walk.Modal(
      QStringLiteral("修改消费"), [&] { window.Action("ConsumeEditAction1")->trigger(); },
      [&](QDialog& bill) {
        ClickButton(bill, QStringLiteral("浏览"));
        walk.Check(QStringLiteral("修改消费 商品列表"), &bill);
        walk.Modal(QStringLiteral("结账"), [&] { ClickButton(bill, QStringLiteral("确定")); });
        // Print opens two windows in turn: the paper choice, answered with OK, then the preview,
        // checked for language only.
        walk.Modal([&] { ClickButton(bill, QStringLiteral("打印")); },
                   {{QStringLiteral("小票纸张"),
                     [](QDialog& paper) { ClickButton(paper, QStringLiteral("确定(O)")); }},
                    {QStringLiteral("小票打印预览"), {}, TWindowCheck::LanguageOnly}});
      });
  walk.Modal(QStringLiteral("添加消费"), [&] { window.Action("ConsumeAddAction1")->trigger(); });
  walk.Modal(
      QStringLiteral("会卡充值"), [&] { window.Action("CardChargeAction1")->trigger(); },
      [&](QDialog& charge) {
        walk.Modal(QStringLiteral("选择会员"), [&] { ClickButton(charge, QStringLiteral("...")); });
      });
  walk.Modal(
      QStringLiteral("兑换礼品"), [&] { window.Action("GiftRedeemAction1")->trigger(); },
      [&](QDialog& redeem) {
        walk.Modal(
            QStringLiteral("新增兑换"), [&] { ClickButton(redeem, QStringLiteral("新增兑换")); },
            [&](QDialog& add) {
              ClickButton(add, QStringLiteral("添加"));
              walk.Check(QStringLiteral("新增兑换 已选礼品"), &add);
            });
      });
  walk.Modal(QStringLiteral("积分调整"), [&] { window.Action("PointAdjustAction1")->trigger(); });

  // The edit and loss windows act on the focused member, the long-named one, whose card is not
  // lost.
  FocusMember(window, member_.MemberId);
  walk.Modal(QStringLiteral("修改会员"), [&] { window.Action("MemberEditAction1")->trigger(); });
  walk.Modal(QStringLiteral("挂失"), [&] { window.Action("CardLossAction1")->trigger(); });
  // Replacing a card and cancelling a loss need lost_'s card, reported lost in StoreShop.
  FocusMember(window, lost_.MemberId);
  walk.Modal(QStringLiteral("补卡"), [&] { window.Action("CardReplaceAction1")->trigger(); });
  walk.Modal(QStringLiteral("解除挂失"),
             [&] { window.Action("CardLossCancelAction1")->trigger(); });
  ExpectNoFault(walk);
}

// The grid commands every list shares, walked on one list: sorting, the columns shown, the
// export wizard with Qt's file dialog behind its "...".
void WalkGridCommands(TWindowWalk& walk, TqdGridcx& grid, const QString& list) {
  walk.Modal(list + QStringLiteral(" 排序"), [&] { grid.Commands().SortClick(); });
  walk.Modal(list + QStringLiteral(" 列选择"), [&] { grid.Commands().PickColumnsClick(); });
  walk.Modal(
      list + QStringLiteral(" 导出"), [&] { grid.Commands().ExportClick(); },
      [&](QDialog& wizard) {
        auto& exporter = static_cast<TDataExporterFrm&>(wizard);
        // NextClick moves the export wizard to its format-and-file page before it is checked.
        exporter.NextClick();
        walk.Check(list + QStringLiteral(" 导出 格式和文件"), &wizard);
        // The Save As dialog is Qt's, so only its language is checked.
        walk.Modal(
            list + QStringLiteral(" 导出 另存为"), [&] { exporter.BrowseClick(); }, {},
            TWindowCheck::LanguageOnly);
      });
}

TEST_P(AllWindowsTest, TheCatalogueWindows) {
  TWindowWalk walk;
  TmainFrm window;
  window.showMaximized();
  // The commodity list is a window of its own, closed once its walk is done.
  TInfoListFrm* commodities = TInfoListFrm::ShowCommodities(&window);
  walk.Check(QStringLiteral("商品资料"), commodities);
  walk.Modal(
      QStringLiteral("添加商品"), [&] { TriggerAction(*commodities, QStringLiteral("添加")); },
      [&](QDialog& editor) {
        // The cast reaches the editor's button that opens the category picker.
        walk.Modal(QStringLiteral("选择商品类别"),
                   [&] { static_cast<TCommodityEditFrm&>(editor).Button3->click(); });
      });
  walk.Modal(QStringLiteral("修改商品"),
             [&] { TriggerAction(*commodities, QStringLiteral("修改")); });
  walk.Modal(QStringLiteral("导入商品"),
             [&] { TriggerAction(*commodities, QStringLiteral("导入")); });
  WalkGridCommands(walk, *commodities->Grid, QStringLiteral("商品资料"));
  commodities->close();

  TInfoListFrm* gifts = TInfoListFrm::ShowGifts(&window);
  walk.Check(QStringLiteral("礼品资料"), gifts);
  walk.Modal(QStringLiteral("添加礼品"), [&] { TriggerAction(*gifts, QStringLiteral("添加")); });
  walk.Modal(QStringLiteral("修改礼品"), [&] { TriggerAction(*gifts, QStringLiteral("修改")); });
  gifts->close();

  walk.Modal(
      QStringLiteral("商品类别"), [&] { TriggerAction(window, QStringLiteral("商品类别")); },
      [&](QDialog& categories) {
        walk.Modal(QStringLiteral("添加分类"),
                   [&] { TriggerAction(categories, QStringLiteral("添加")); });
        walk.Modal(QStringLiteral("商品分类调整"),
                   [&] { TriggerAction(categories, QStringLiteral("移动")); });
      });
  walk.Modal(
      QStringLiteral("导入会员"), [&] { TriggerAction(window, QStringLiteral("导入会员...")); },
      [&](QDialog& wizard) {
        // Browse takes the sheet from TImportFile, then each Next moves one page on, and every
        // page is checked on the way.
        auto& import = static_cast<TDataImportFrm&>(wizard);
        import.btnBrowse1Click();
        import.btnStartNext1Click();
        walk.Check(QStringLiteral("导入会员 工作表"), &wizard);
        import.btnSheetNext1Click();
        walk.Check(QStringLiteral("导入会员 对应列"), &wizard);
        import.btnMappingNext1Click();
        walk.Check(QStringLiteral("导入会员 预览"), &wizard);
        TqdDBGrid& preview = *import.previewGrid1;
        // A cell of the first row is made current before the batch update and filter dialogs are
        // opened.
        preview.setCurrentIndex(preview.model()->index(0, 1));
        walk.Modal(QStringLiteral("导入会员 批量修改"),
                   [&] { preview.Commands().BatchUpdateClick(); });
        walk.Modal(QStringLiteral("导入会员 过滤"), [&] { preview.FilterClick(); });
      });
  ExpectNoFault(walk);
}

TEST_P(AllWindowsTest, TheJournalsRemindersAndReports) {
  TWindowWalk walk;
  TmainFrm window;
  window.showMaximized();
  // The charge and points-adjustment journals open as windows of their own; only the charges get
  // the grid command walk.
  TChargeListFrm* charges = TChargeListFrm::ShowNew(&window);
  walk.Check(QStringLiteral("充值记录"), charges);
  WalkGridCommands(walk, *charges->Grid, QStringLiteral("充值记录"));
  charges->close();
  TPointAdjustListFrm* adjusts = TPointAdjustListFrm::ShowNew(&window);
  walk.Check(QStringLiteral("积分调整记录"), adjusts);
  adjusts->close();

  THintListFrm* hints = THintListFrm::ShowNew(&window);
  // Every tab of the reminder list is checked, labelled with its tab text.
  for (int tab = 0; tab < hints->pgcHints1->count(); ++tab) {
    hints->pgcHints1->setCurrentIndex(tab);
    walk.Check(QStringLiteral("提醒服务 %1").arg(hints->pgcHints1->tabText(tab)), hints);
  }
  // Reminder settings are reached here from the reminder list, besides from the options dialog.
  walk.Modal(QStringLiteral("提醒设置"), [&] { hints->btnSettings1Click(); });
  hints->close();

  TReportFrm* reports = TReportFrm::ShowNew(&window);
  // This year is chosen first, then each report kind is queried and checked.
  reports->btnThisYear1->click();
  for (int kind = 0; kind < reports->cbxKind1->count(); ++kind) {
    reports->cbxKind1->setCurrentIndex(kind);
    reports->btnQuery1Click();
    walk.Check(QStringLiteral("统计报表 %1").arg(reports->cbxKind1->itemText(kind)), reports);
  }
  // Qt's print preview, with its page setup and print dialog.
  walk.Modal(
      QStringLiteral("统计报表 打印预览"), [&] { reports->btnPrint1Click(); },
      [&](QDialog& preview) {
        // Page setup and print are Qt's dialogs, checked for language only.
        walk.Modal(
            QStringLiteral("页面设置"), [&] { TriggerAction(preview, QStringLiteral("打印设置")); },
            {}, TWindowCheck::LanguageOnly);
        walk.Modal(
            QStringLiteral("打印"), [&] { TriggerAction(preview, QStringLiteral("打印")); },
            [&](QDialog& print) {
              // Opens the print dialog's options part before checking the dialog again.
              ClickButton(print, QStringLiteral("选项(O) >>"));
              walk.Check(QStringLiteral("打印 选项"), &print, TWindowCheck::LanguageOnly);
            },
            TWindowCheck::LanguageOnly);
      },
      TWindowCheck::LanguageOnly);
  reports->close();
  ExpectNoFault(walk);
}

TEST_P(AllWindowsTest, TheAdministrationAndStartUpWindows) {
  TWindowWalk walk;
  TmainFrm window;
  window.showMaximized();
  walk.Modal(QStringLiteral("公司信息"),
             [&] { TriggerAction(window, QStringLiteral("公司信息")); });
  walk.Modal(
      QStringLiteral("操作员及权限"),
      [&] { TriggerAction(window, QStringLiteral("操作员及权限")); },
      [&](QDialog& operators) {
        walk.Modal(QStringLiteral("添加操作员"),
                   [&] { ClickButton(operators, QStringLiteral("添加")); });
      });
  walk.Modal(
      QStringLiteral("选项设置"), [&] { TriggerAction(window, QStringLiteral("选项设置")); },
      [&](QDialog& options) {
        walk.Modal(QStringLiteral("提醒设置"),
                   [&] { ClickButton(options, QStringLiteral("提醒设置...")); });
        walk.Modal(QStringLiteral("数据库连接"),
                   [&] { ClickButton(options, QStringLiteral("数据库连接...")); });
      });
  walk.Modal(QStringLiteral("初始化数据"),
             [&] { TriggerAction(window, QStringLiteral("初始化数据...")); });
  walk.Modal(
      QStringLiteral("备份与恢复"), [&] { TriggerAction(window, QStringLiteral("备份与恢复")); },
      [&](QDialog& backup) {
        // The backup window's folder picker opens under the fresh desktop home, with no folders
        // yet.
        walk.Modal(QStringLiteral("选择备份文件夹"),
                   [&] { static_cast<TFrmBackup&>(backup).btnPickDir1->click(); });
      });
  walk.Modal(QStringLiteral("更改密码"),
             [&] { TriggerAction(window, QStringLiteral("更改密码")); });
  walk.Modal(QStringLiteral("重新登陆"),
             [&] { TriggerAction(window, QStringLiteral("重新登陆")); });
  walk.Modal(QStringLiteral("每日一贴"),
             [&] { TriggerAction(window, QStringLiteral("每日一贴")); });
  walk.Modal(QStringLiteral("在线反馈"),
             [&] { TriggerAction(window, QStringLiteral("在线反馈")); });
  walk.Modal(
      QStringLiteral("关于"), [&] { TriggerAction(window, QStringLiteral("关于...")); },
      [&](QDialog& about) {
        walk.Modal(QStringLiteral("用户信息"),
                   [&] { ClickButton(about, QStringLiteral("用户信息")); });
      });

  // The help window on a page, and with the pages found by a search.
  THelpWindow* help = THelpWindow::Open(QStringLiteral("MemberEdit"));
  // ASSERT_NE returns from the test if Open gave null, so help is never dereferenced as null
  // below.
  ASSERT_NE(help, nullptr);
  walk.Check(QStringLiteral("帮助"), help);
  help->Tabs->setCurrentIndex(help->Tabs->count() - 1);
  help->SearchEdit->setText(QStringLiteral("会员"));
  // Return in the search field runs the search for 会员.
  QTest::keyClick(help->SearchEdit, Qt::Key_Return);
  walk.Check(QStringLiteral("帮助 搜索"), help);
  help->close();

  // The windows of the start-up: the splash, the connection dialog with each kind of database,
  // the super user's password, the box while the server is away.
  TSplashFrm splash;
  splash.show();
  splash.ShowHint(QStringLiteral("正在连接数据库,请稍候..."));
  walk.Check(QStringLiteral("启动画面"), &splash);
  splash.close();
  // The dialog is run with exec inside the walk; the handler works on connection directly instead
  // of its parameter.
  TDBConfigFrm connection;
  connection.ShowRecord();
  walk.Modal(
      QStringLiteral("数据库连接"), [&] { connection.exec(); },
      [&](QDialog&) {
        // Each database kind's page, then each encryption item, is checked with its item text in
        // the label.
        for (int kind = 0; kind < connection.ComboBox1->count(); ++kind) {
          connection.ComboBox1->setCurrentIndex(kind);
          walk.Check(QStringLiteral("数据库连接 %1").arg(connection.ComboBox1->itemText(kind)),
                     &connection);
        }
        // Each kind of encryption explains itself in a note of its own.
        for (int ssl = 0; ssl < connection.pgSslComboBox1->count(); ++ssl) {
          connection.pgSslComboBox1->setCurrentIndex(ssl);
          walk.Check(QStringLiteral("数据库连接 %1").arg(connection.pgSslComboBox1->itemText(ssl)),
                     &connection);
        }
      });
  // Built for the operator that SetUp installed.
  TSuperUserPasswordFrm superUser(*gOperator);
  walk.Modal(QStringLiteral("超级用户密码"), [&] { superUser.exec(); });
  // The callback fills in a reason and returns false, so the box has a failure to show while it
  // waits.
  TServerWaitDlg away(nullptr, [](QString& reason) {
    reason = QStringLiteral("无法连接到服务器 127.0.0.1:5432, 服务器可能没有启动或网络不通.");
    return false;
  });
  walk.Modal(QStringLiteral("等待服务器"), [&] { away.exec(); });
  ExpectNoFault(walk);
}

// The walk is only as good as what it finds: one window with a fault of every kind beside texts
// that are right.
TEST(WindowFaultsTest, FindsEnglishTextsCutLabelsAndNarrowColumns) {
  QDialog window;
  window.setWindowTitle(QStringLiteral("会员"));
  auto* layout = new QVBoxLayout(&window);
  const auto label = [&](const QString& text) {
    auto* added = new QLabel(text, &window);
    layout->addWidget(added);
    return added;
  };
  // The only English label, named so that its fault text carries the object name.
  label(QStringLiteral("Cancel"))->setObjectName(QStringLiteral("english"));
  // Chinese mixed with Latin words, a link, a mail address, a file filter, a path, a number and
  // paper names must not count as English.
  for (const char* right :
       {"导出到Excel文档", "Excel", "卡号 A001", "https://www.example.com/", "support@example.com",
        "文件 (*.xlsx)", "/tmp/harmoz.db", "12.50", "ANSI C", "JIS B5", "7 x 9 in"})
    label(QString::fromUtf8(right));
  // A long address in a label fixed at 60 pixels is a cut label.
  label(QStringLiteral("北京市海淀区中关村南大街二十七号"))->setFixedWidth(60);
  auto* elided = new TqdLabel(&window);
  elided->setText(QStringLiteral("北京市海淀区中关村南大街二十七号"));
  // The same text elided by TqdLabel is not a fault.
  elided->SetElides(true);
  elided->setFixedWidth(60);
  layout->addWidget(elided);
  QLabel* wrapped =
      label(QStringLiteral("第一行很长的说明文字, 需要几行才能写完, 这里只给它一行的高度."));
  wrapped->setWordWrap(true);
  // Word-wrapped text given one line's height is cut in height.
  wrapped->setFixedSize(100, 20);
  auto* edit = new QLineEdit(&window);
  // English in a placeholder counts too, as does the OK button below.
  edit->setPlaceholderText(QStringLiteral("Search..."));
  layout->addWidget(edit);
  layout->addWidget(new QPushButton(QStringLiteral("OK"), &window));
  auto* grid = new QTableWidget(1, 3, &window);
  grid->setHorizontalHeaderLabels(
      {QStringLiteral("会员姓名"), QStringLiteral("联系地址"), QStringLiteral("备注")});
  grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("张三")));
  grid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("北京市海淀区中关村南大街二十七号")));
  grid->setItem(0, 2, new QTableWidgetItem(QStringLiteral("北京市海淀区中关村南大街二十七号")));
  // Both address columns are 60 wide, but column 2 is hidden, so only column 1 is a fault.
  grid->setColumnWidth(1, 60);
  grid->setColumnWidth(2, 60);
  grid->setColumnHidden(2, true);
  layout->addWidget(grid);
  window.resize(600, 600);
  window.show();
  Settle(&window);

  const QStringList faults = WindowFaults(QStringLiteral("试验"), &window);
  const QStringList expected = {
      "QLabel english 的文字 \"Cancel\"", "QLabel \"北京市海淀区中关村南大街二十七号\" 宽 60",
      "QLabel \"第一行很长的说明文字",    "QLineEdit 的文字 \"Search...\"",
      "QPushButton 的文字 \"OK\"",        "QTableWidget 的列 \"联系地址\" 宽 60"};
  // Six faults, and each expected text matches exactly one of them, so none is reported twice and
  // none is missed.
  EXPECT_EQ(faults.size(), expected.size()) << faults.join(u'\n').toStdString();
  for (const QString& fault : expected)
    EXPECT_EQ(faults.filter(fault).size(), 1) << fault.toStdString();
}

// Runs each TEST_P of AllWindowsTest on both databases; WindowFaultsTest is a plain TEST and runs
// once.
INSTANTIATE_ON_BOTH_DATABASES(AllWindowsTest);

}  // namespace
