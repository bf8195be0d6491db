#pragma once

#include <functional>

// Right numbers that functions ask for.
inline constexpr int kRightClearData = 100;
inline constexpr int kRightCompanyInfo = 10000;
inline constexpr int kRightManageOperators = 100001;
inline constexpr int kRightPrint = 10002;
inline constexpr int kRightPrintDesign = 10003;
inline constexpr int kRightExport = 10004;
inline constexpr int kRightBackup = 10005;
inline constexpr int kRightSaveColumnLayout = 10006;
inline constexpr int kRightToolsMenu = 10007;
inline constexpr int kRightChooseColumns = 10008;
// Reporting a card lost, replacing it and cancelling the report.
inline constexpr int kRightCardLoss = 10015;
// Deleting members.
inline constexpr int kRightDeleteMember = 10016;
// Importing members, commodities and gifts from files.
inline constexpr int kRightImportData = 10017;
// Adding points to a card or taking them away by hand, and moving points between cards.
inline constexpr int kRightPointAdjust = 10018;

// Whether the logged-in operator may run a numbered command. The operator code installs the
// check; it tells the operator about a missing right and may end the command silently (Abort).
// Until a check is installed every right is granted.
using TRightCheck = std::function<bool(int right)>;

// Installs the check; an empty one restores the default. Returns the previous check.
TRightCheck InstallRightCheck(TRightCheck check);
bool CheckOperatorRight(int right);

// A right as the operator editor offers it: its caption and its number.
struct RRightItem {
  const char* Caption;
  int Number;
};

// The rights the operators dialog itself offers, in the order the editor lists them; the
// facade puts "清除数据" (kRightClearData) before them.
inline constexpr RRightItem kAdministeredRights[] = {
    {"公司信息设置", kRightCompanyInfo},
    {"操作员及权限管理", kRightManageOperators},
    {"打印", kRightPrint},
    {"打印设计", kRightPrintDesign},
    {"数据导出", kRightExport},
    {"列选择", kRightChooseColumns},
    {"列样式保存", kRightSaveColumnLayout},
    {"备份设置", kRightBackup},
    {"工具菜单设置", kRightToolsMenu},
    {"挂失补卡", kRightCardLoss},
    {"删除会员", kRightDeleteMember},
    {"导入数据", kRightImportData},
    {"积分调整", kRightPointAdjust},
};
inline constexpr char kClearDataRightCaption[] = "清除数据";
