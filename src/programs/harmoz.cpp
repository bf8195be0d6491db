// The program's start-up: shared objects, application, splash while connecting (when that takes
// long), company profile, login, main window, then the event loop until the main window closes.
#include <QDir>
#include <QIcon>

#include "core/app/Units.h"
#include "core/base/AppPaths.h"
#include "core/base/Product.h"
#include "core/config/Company.h"
#include "core/db/Database.h"
#include "core/db/ServerProbe.h"
#include "core/operators/Operator.h"
#include "ui/app/Application.h"
#include "ui/app/ExitWhenShown.h"
#include "ui/app/FirstPaint.h"
#include "ui/app/Mall.h"
#include "ui/app/StartupSplash.h"
#include "ui/catalogue/CommodityEditFrm.h"
#include "ui/catalogue/GiftEditFrm.h"
#include "ui/config/CompanyInfoFrm.h"
#include "ui/config/DBConfigFrm.h"
#include "ui/counter/ConsumeEditFrm.h"
#include "ui/counter/MainFrm.h"
#include "ui/forms/PubFrm.h"
#include "ui/forms/ServerWaitDlg.h"
#include "ui/maintenance/ClearDataFrm.h"
#include "ui/members/MemberEditFrm.h"
#include "ui/operators/LoginFrm.h"
#include "ui/operators/PasswordChangerFrm.h"
#include "ui/reminders/HintListFrm.h"
#include "ui/transfer/DataImportFrm.h"

namespace {

void InstallWindowsSeams() {
  TApplication::InstallScreenMessageBox();
  InstallOperatorRightCheck();
  InstallScreenPasswordDialog();
  InstallScreenCompanyEditor();
  InstallScreenCommodityEditor();
  InstallScreenGiftEditor();
  InstallScreenMemberEditor();
  InstallScreenBillEditor();
  InstallScreenRestart();
  InstallScreenImportWizard();
  InstallScreenServerWait();
}

int Run(TApplication& application) {
  // The splash and the login dialog close before the main window shows: that must not end the
  // program.
  application.setQuitOnLastWindowClosed(false);
  gMall = new Tmall(&application);
  // A quick start shows no splash; one that takes longer shows what it is doing.
  auto splash = std::make_unique<TStartupSplash>(QStringLiteral("正在连接数据库,请稍候..."));
  // A server that does not answer is given up after the connect timeout, or at once when the
  // operator cancels on the splash; either way the connection dialog follows.
  TServerProbe probe(kConnectTimeoutSeconds * 1000);
  splash->WatchProbe(&probe);
  if (!TDBConfigFrm::CheckConnection(&probe)) return 0;

  splash->ShowHint(QStringLiteral("正在创建公共对象,请稍候..."));
  gCompany->Load();
  splash.reset();

  // The login comes before the main window is built: the operator sees it sooner, and the main
  // window follows a moment after it.
  if (!LoginStep(true)) return 0;
  splash = std::make_unique<TStartupSplash>(QStringLiteral("正在创建主程序,请稍候..."));
  gPubFrm = new TPubFrm(&application);
  auto mainForm = std::make_unique<TmainFrm>();
  InstallScreenReminderWindow(mainForm.get());
  mainForm->ShowWhoWhere();
  splash.reset();
  mainForm->showMaximized();
  application.setQuitOnLastWindowClosed(true);
  gMall->AfterLogin();
  return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  TUnits units;
  TApplication application(argc, argv);
  InstallExitWhenShown(QStringLiteral("LoginFrm"));
  SetProductGlobals();
  TApplication::setApplicationName(AppTitle);
  // The desktop's menu entry and task bar show the same card picture. Reading it loads Qt's image
  // plugins: the first window does not wait for that, its icon follows a moment after it.
  TApplication::setDesktopFileName(QStringLiteral("harmoz"));
  AfterFirstPaint(QString(), [] {
    TApplication::setWindowIcon(QIcon(TAppPaths::FindShared(QStringLiteral("harmoz.png"))));
  });
  TApplication::processEvents();
  InstallWindowsSeams();
  try {
    return Run(application);
  } catch (...) {
    TApplication::ShowException(std::current_exception());
    return 1;
  }
}
