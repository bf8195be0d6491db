#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "ModalScript.h"
#include "SilentPort.h"
#include "TestDatabase.h"
#include "core/db/Database.h"
#include "core/db/ServerProbe.h"
#include "ui/app/SplashFrm.h"
#include "ui/app/StartupSplash.h"

namespace {

// The texts the splash's progress line had when it was painted.
class TPaintedHints : public QObject {
 public:
  TPaintedHints() { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == "Label1" &&
        static_cast<QWidget*>(watched)->window()->objectName() == "SplashFrm")
      Texts << static_cast<QLabel*>(watched)->text();
    return false;
  }
  QStringList Texts;
};

// The splash is on the screen and its line was painted with the text.
void ExpectPainted(const TStartupSplash& splash, const TPaintedHints& painted,
                   const QString& hint) {
  ASSERT_NE(splash.Window(), nullptr);
  EXPECT_TRUE(splash.Window()->isVisible());
  EXPECT_TRUE(splash.Window()->windowHandle()->isExposed());
  EXPECT_EQ(splash.Window()->Label1->text(), hint);
  EXPECT_TRUE(painted.Texts.contains(hint)) << painted.Texts.join(" | ").toStdString();
}

// A start that is over before the delay makes no window at all: no hint, event or statement
// shows one.
TEST(StartupSplashTest, QuickStartMakesNoWindow) {
  TStartupSplash splash("正在连接数据库,请稍候...", 60 * 60 * 1000);
  QCoreApplication::processEvents();
  BeatWorkPulse();
  splash.ShowHint("正在创建主程序,请稍候...");
  EXPECT_EQ(splash.Window(), nullptr);
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_NE(window->objectName(), "SplashFrm");
}

// The slow step is a server that never answers: the splash comes up during the wait, painted,
// with its cancel button, which ends the wait.
TEST(StartupSplashTest, ServerThatDoesNotAnswerBringsTheSplashWithItsCancelButton) {
  TSilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  TPaintedHints painted;
  // Due at once, but shown only at the first chance: here the wait for the server.
  TStartupSplash splash("正在连接数据库,请稍候...", 0);
  TServerProbe probe(30000);
  splash.WatchProbe(&probe);
  bool offered = false;
  QTimer operatorAtTheSplash;
  QObject::connect(&operatorAtTheSplash, &QTimer::timeout, [&] {
    if (!splash.Window() || !splash.Window()->btnCancel1->isVisible()) return;
    offered = true;
    ExpectPainted(splash, painted, "正在连接数据库,请稍候...");
    QTest::mouseClick(splash.Window()->btnCancel1, Qt::LeftButton);
  });
  operatorAtTheSplash.start(10);
  EXPECT_EQ(probe.Probe({"127.0.0.1", silent.Port()}), TProbeResult::Cancelled);
  EXPECT_TRUE(offered);
  EXPECT_FALSE(splash.Window()->btnCancel1->isVisible());

  // Later hints are painted at once, without the event loop.
  splash.ShowHint("正在创建主程序,请稍候...");
  ExpectPainted(splash, painted, "正在创建主程序,请稍候...");
}

// The slow step is statements that never let the event loop run (a database brought up to date):
// the splash comes up between them, painted.
TEST(StartupSplashTest, StatementsThatBlockTheEventLoopBringTheSplash) {
  TScratchHome home;
  const QString file = home.File("shop.db");
  QFile(file).open(QIODevice::WriteOnly);
  TDatabase database;
  database.OpenWith(QStringLiteral("Provider=SQLite;Data Source=%1;").arg(file));
  TPaintedHints painted;
  TStartupSplash splash("正在连接数据库,请稍候...", 0);
  EXPECT_EQ(splash.Window(), nullptr);
  database.Execute("create table t(a int)");
  ExpectPainted(splash, painted, "正在连接数据库,请稍候...");
}

// A dialog of the start (the connection failed) is never covered by the splash; the next hint
// after it shows the splash.
TEST(StartupSplashTest, SplashWaitsForTheModalDialog) {
  TPaintedHints painted;
  TStartupSplash splash("正在连接数据库,请稍候...", 0);
  bool madeDuringTheDialog = true;
  TModalScript script({[&](QDialog& dialog) {
    QCoreApplication::processEvents();
    madeDuringTheDialog = splash.Window() != nullptr;
    dialog.reject();
  }});
  QDialog dialog;
  dialog.exec();
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(madeDuringTheDialog);
  EXPECT_EQ(splash.Window(), nullptr);

  splash.ShowHint("正在创建公共对象,请稍候...");
  ExpectPainted(splash, painted, "正在创建公共对象,请稍候...");
}

}  // namespace
