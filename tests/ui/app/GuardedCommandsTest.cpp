/*
 * Checks that every command guarded by an operator right refuses when the logged-in operator lacks
 * that right. A refusal means exactly one message box that names the right's number, and no modal
 * dialog opening. TCommandPlaces builds the main window and a grid bound to a one-row data set, so
 * commands can be reached through menu items, named actions, grid commands or static calls. The
 * kGuardedCommands table pairs each right with a label and a way to run it. The fixture swaps in
 * its own operator and the operator right check, restores both afterwards, and runs on SQLite
 * only.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <functional>

#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "TestDatabase.h"
#include "core/base/Command.h"
#include "core/db/DataSet.h"
#include "core/lists/CatalogueLists.h"
#include "core/lists/Lists.h"
#include "core/operators/Operator.h"
#include "core/operators/Rights.h"
#include "ui/app/Mall.h"
#include "ui/counter/MainFrm.h"
#include "ui/grid/GridCommands.h"
#include "ui/grid/QdGridcx.h"

namespace {

// Where the commands that ask for a right live: the main window's menu, the facade and a grid.
class TCommandPlaces {
 public:
  TCommandPlaces() {
    // The grid is given a bound data set with one row, so its column, layout and export commands
    // have rows to act on.
    rows_.AddField(TFieldType::WideString, "Name", "姓名");
    rows_.OpenWithRows({{"张三"}});
    grid_.SetDataSet(&rows_);
  }
  // Chooses the main window's menu item with the caption.
  void Menu(const QString& caption) {
    // Items that carry a submenu are skipped, so only a leaf item with the caption is triggered;
    // the first match wins, and finding none fails the test with the caption.
    for (QAction* action : window_.findChildren<QAction*>())
      if (action->text() == caption && !action->menu()) {
        // A disabled item would do nothing when triggered, so it must be enabled; otherwise a
        // missing refusal message could not be told apart from a disabled item.
        ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
        action->trigger();
        return;
      }
    FAIL() << "no menu item " << caption.toStdString();
  }
  // Triggers the main window's action with the object name (toolbar buttons share it).
  void Action(const char* name) {
    QAction* action = window_.Action(name);
    ASSERT_TRUE(action) << name;
    ASSERT_TRUE(action->isEnabled()) << name;
    action->trigger();
  }
  TGridCommands& Grid() { return grid_.Commands(); }

 private:
  // Members are destroyed in reverse order, so grid_ goes before the rows_ it was bound to in the
  // constructor.
  TmainFrm window_;
  TDataSet rows_;
  TqdGridcx grid_;
};

// One guarded command: the right it needs, a label printed when its check fails, and how to run it
// from the shared places.
struct RGuardedCommand {
  int Right;
  const char* Command;
  std::function<void(TCommandPlaces&)> Run;
};

// Every command that asks for a right, one line each.
const RGuardedCommand kGuardedCommands[] = {
    {kRightCompanyInfo, "菜单 公司信息", [](TCommandPlaces& p) { p.Menu("公司信息"); }},
    {kRightManageOperators, "菜单 操作员及权限", [](TCommandPlaces& p) { p.Menu("操作员及权限"); }},
    {kRightManageOperators, "菜单 选项设置", [](TCommandPlaces& p) { p.Menu("选项设置"); }},
    {kRightCompanyInfo, "Tmall::EditCompany", [](TCommandPlaces&) { Tmall::EditCompany(); }},
    {kRightManageOperators, "Tmall::ManageOperators",
     [](TCommandPlaces&) { Tmall::ManageOperators(); }},
    {kRightChooseColumns, "表格 列选择", [](TCommandPlaces& p) { p.Grid().PickColumnsClick(); }},
    {kRightSaveColumnLayout, "表格 保存表格样式",
     [](TCommandPlaces& p) { p.Grid().SaveLayoutClick(); }},
    {kRightExport, "表格 导出到Excel文档", [](TCommandPlaces& p) { p.Grid().SaveToExcelClick(); }},
    {kRightExport, "表格 导出到Html网页文件",
     [](TCommandPlaces& p) { p.Grid().SaveToHtmlClick(); }},
    {kRightExport, "表格 导出", [](TCommandPlaces& p) { p.Grid().ExportClick(); }},
    {kRightBackup, "菜单 备份与恢复", [](TCommandPlaces& p) { p.Menu("备份与恢复"); }},
    {kRightBackup, "Tmall::OpenBackup", [](TCommandPlaces&) { Tmall::OpenBackup(); }},
    {kRightClearData, "菜单 初始化数据...", [](TCommandPlaces& p) { p.Menu("初始化数据..."); }},
    {kRightClearData, "Tmall::ClearData", [](TCommandPlaces&) { Tmall::ClearData(); }},
    {kRightCardLoss, "菜单 挂失", [](TCommandPlaces& p) { p.Menu("挂失"); }},
    {kRightCardLoss, "菜单 补卡", [](TCommandPlaces& p) { p.Menu("补卡"); }},
    {kRightCardLoss, "菜单 解除挂失", [](TCommandPlaces& p) { p.Menu("解除挂失"); }},
    {kRightCardLoss, "Tmall::ChangeCardLoss",
     [](TCommandPlaces&) { Tmall::ChangeCardLoss(TCardLossAction::Replace, RMember()); }},
    {kRightDeleteMember, "会员管理 删除",
     [](TCommandPlaces& p) { p.Action("MemberDeleteAction1"); }},
    {kRightDeleteMember, "TMemberList::DeleteRecord",
     [](TCommandPlaces&) { TMemberList().DeleteRecord(); }},
    {kRightImportData, "菜单 导入会员...", [](TCommandPlaces& p) { p.Menu("导入会员..."); }},
    {kRightImportData, "TMemberList::ImportRecords",
     [](TCommandPlaces&) { TMemberList().ImportRecords(); }},
    {kRightImportData, "TCommodityList::ImportRecords",
     [](TCommandPlaces&) { TCommodityList().ImportRecords(); }},
    {kRightImportData, "TGiftList::ImportRecords",
     [](TCommandPlaces&) { TGiftList().ImportRecords(); }},
    {kRightPointAdjust, "菜单 积分调整", [](TCommandPlaces& p) { p.Menu("积分调整"); }},
    {kRightPointAdjust, "Tmall::AdjustPoints",
     [](TCommandPlaces&) { Tmall::AdjustPoints(RMember()); }},
};

// Every right the operator editor offers except the one given.
QString AllRightsBut(int right) {
  // Rights are kept as ",n," items strung together: with kRightClearData C, administered rights A
  // and B, and B excluded, the result is ",C,,A,". C is added by itself, ahead of the loop.
  QString rights;
  if (right != kRightClearData) rights += QString(",%1,").arg(kRightClearData);
  for (const RRightItem& item : kAdministeredRights)
    if (item.Number != right) rights += QString(",%1,").arg(item.Number);
  return rights;
}

class GuardedCommandsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    // The operator is saved before the base SetUp, so TearDown can restore it even when the base
    // skips the test.
    previousOperator_ = gOperator;
    DatabaseTest::SetUp();
    if (IsSkipped()) return;
    operator_.LoginId = "clerk";
    gOperator = &operator_;
    // InstallRightCheck returns the check it replaces; the previous check is captured first, then
    // the operator right check under test is installed.
    previousCheck_ = InstallRightCheck({});
    InstallOperatorRightCheck();
  }
  void TearDown() override {
    InstallRightCheck(previousCheck_);
    gOperator = previousOperator_;
    DatabaseTest::TearDown();
  }

  TOperator operator_;

 private:
  TOperator* previousOperator_ = nullptr;
  TRightCheck previousCheck_;
};

TEST_P(GuardedCommandsTest, EveryGuardedCommandRefusesWithoutItsRightAndOpensNothing) {
  TCommandPlaces places;
  for (const RGuardedCommand& command : kGuardedCommands) {
    // Every right except the command's own, so any refusal can come only from that right.
    operator_.Rights = AllRightsBut(command.Right);
    TMessageScript messages;
    // No dialog is scripted, so Done() holds only if the command opened none.
    TModalScript nothingOpens({});
    RunCommand([&] { command.Run(places); });
    EXPECT_TRUE(nothingOpens.Done());
    // All box texts are joined, so no box, or a second box, also fails; the expected text carries
    // the command's right number.
    EXPECT_EQ(messages->Texts().join(" | ").toStdString(),
              QString("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t")
                  .arg(command.Right)
                  .toStdString())
        << command.Command;
  }
}

INSTANTIATE_TEST_SUITE_P(SQLite, GuardedCommandsTest, testing::Values(TBackend::SQLite),
                         BackendName);

}  // namespace
