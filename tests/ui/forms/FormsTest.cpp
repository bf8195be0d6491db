/*
 * Tests the shared form classes as an operator meets them: a dialog's button band and its results;
 * Enter and Escape on plain, modal and memo forms; list windows that destroy themselves when
 * closed and come back where they were left; the owner of message boxes; the shared image list;
 * the splash screen's hints, picture and cancel button; and the addresses and programs the project
 * opens. Message boxes and launches are observed through TMessageScript and TLaunches, created in
 * each test that reads them. TScratchHome gives a test its own home folder for settings.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "RecordingLauncher.h"
#include "ScriptedMessageBox.h"
#include "SilentPort.h"
#include "TestDatabase.h"
#include "core/base/Errors.h"
#include "core/base/Product.h"
#include "core/config/Configer.h"
#include "core/db/ServerProbe.h"
#include "ui/app/Project.h"
#include "ui/app/SplashFrm.h"
#include "ui/forms/DialogForms.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/PubFrm.h"
#include "ui/forms/Shell.h"
#include "ui/forms/WinForm.h"

namespace {

// Records a fatal failure if the window never becomes active, since the key tests rely on focus in
// an active window.
void ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

// A dialog whose OK handling the test decides.
class TTestDlgFrm : public TADlgFrm {
 public:
  TTestDlgFrm() {
    setObjectName("MemberEditFrm");
    // The edit, placed in the client panel, gives Escape and Enter a focus widget inside the
    // dialog.
    Edit = new QLineEdit(ClientPanel());
  }
  // Counts each OK press. "abort" calls Abort and still returns false; only "close" returns true,
  // and the test expects that to accept the dialog.
  bool OkBtn1Click() override {
    ++OkCalls;
    if (Outcome == "abort") Abort();
    return Outcome == "close";
  }
  QLineEdit* Edit;
  QString Outcome = "close";
  int OkCalls = 0;
};

TEST(FormsTest, DialogBandClosesWithItsResults) {
  TMessageScript messages;
  TTestDlgFrm dialog;
  EXPECT_EQ(dialog.OkBtn1->text(), "确定(&O)");
  EXPECT_EQ(dialog.CancelBtn1->text(), "取消");
  EXPECT_EQ(dialog.HelpBtn1->text(), "帮助");

  // A refused or silently aborted OK keeps the dialog open without a message.
  dialog.open();
  // Both a false return and an Abort must leave the dialog open, and the next check expects no box
  // from either.
  for (const char* outcome : {"keep", "abort"}) {
    dialog.Outcome = outcome;
    QTest::mouseClick(dialog.OkBtn1, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible()) << outcome;
  }
  EXPECT_TRUE(messages->Boxes.isEmpty());
  dialog.Outcome = "close";
  QTest::mouseClick(dialog.OkBtn1, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // One call each for "keep", "abort" and "close".
  EXPECT_EQ(dialog.OkCalls, 3);

  dialog.open();
  // Escape in an edit rejects the dialog, which then reports Rejected as its result.
  QTest::keyClick(dialog.Edit, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // An info dialog has only a close button, and Escape closes it as well.
  TAInfoDlgFrm info;
  EXPECT_EQ(info.CloseBtn1->text(), "关闭");
  info.open();
  QTest::keyClick(&info, Qt::Key_Escape);
  EXPECT_FALSE(info.isVisible());
}

TEST(FormsTest, PlainFormIgnoresEscapeAndEnterPressesNoDefaultButton) {
  TaFrm form;
  auto* edit = new QLineEdit(&form);
  auto* button = new QPushButton("确定", &form);
  QSignalSpy clicks(button, &QPushButton::clicked);
  ShowActive(&form);
  edit->setFocus();
  // On a form with no default button, Return and Escape in an edit neither press a button nor
  // close the form.
  QTest::keyClick(edit, Qt::Key_Return);
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(clicks.count(), 0);
  button->setFocus();
  // Return on a focused button still clicks that button.
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_EQ(clicks.count(), 1);
}

TEST(FormsTest, EnterPassesButtonsOverAndEscapeCancelsAModalFormWithoutCancelButton) {
  TaFrm form;
  auto* first = new QLineEdit(&form);
  auto* browse = new QPushButton("...", &form);
  auto* second = new QLineEdit(&form);
  auto* ok = new QPushButton("确定", &form);
  QSignalSpy browsed(browse, &QPushButton::clicked);
  QSignalSpy confirmed(ok, &QPushButton::clicked);
  form.SetDefaultButton(ok);
  form.open();
  first->setFocus();
  // Return in an edit moves focus to the next edit and passes over the browse button between them,
  // without clicking it.
  QTest::keyClick(first, Qt::Key_Return);
  EXPECT_EQ(form.focusWidget(), second);
  ok->setEnabled(false);
  // With the default button disabled, Return presses nothing.
  QTest::keyClick(second, Qt::Key_Return);
  EXPECT_EQ(confirmed.count(), 0);
  ok->setEnabled(true);
  QTest::keyClick(second, Qt::Key_Return);
  EXPECT_EQ(confirmed.count(), 1);
  EXPECT_EQ(browsed.count(), 0);
  // A modal form without a cancel button is still rejected by Escape.
  QTest::keyClick(second, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(FormsTest, CtrlEnterInAMemoPressesTheDefaultButton) {
  TaFrm form;
  auto* memo = new QPlainTextEdit(&form);
  auto* ok = new QPushButton("确定", &form);
  QSignalSpy confirmed(ok, &QPushButton::clicked);
  form.SetDefaultButton(ok);
  ShowActive(&form);
  memo->setFocus();
  memo->insertPlainText("备注");
  // Plain Return stays in the memo as a new line; Ctrl+Return presses the default button and adds
  // no text, so the memo keeps "备注\n".
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(confirmed.count(), 0);
  EXPECT_EQ(memo->toPlainText(), "备注\n");
  QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(confirmed.count(), 1);
  EXPECT_EQ(memo->toPlainText(), "备注\n");
}

TEST(FormsTest, ClosedListWindowIsDestroyed) {
  QPointer<TWinFrm> window = new TWinFrm;
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  window->show();
  window->close();
  // Closing posts a deferred delete; sending the posted deletes runs it, which nulls the QPointer.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
}

TEST(FormsTest, DialogOpensCentredOnTheWindowItBelongsTo) {
  TWinFrm owner;
  owner.setObjectName("GoodsFrm");
  owner.setGeometry(60, 40, 700, 500);
  owner.show();
  TaFrm dialog(&owner);
  // The dialog is a child of the list window, so Qt::Dialog is set to make it a separate window
  // instead of a widget drawn inside the owner.
  dialog.setWindowFlags(Qt::Dialog);
  dialog.resize(300, 200);
  dialog.show();
  // Within a pixel: halves of odd sizes round.
  EXPECT_LE((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
            2);
  dialog.close();
  owner.close();
}

TEST(FormsTest, BoxBelongsToTheWindowActiveLastWhenNoneIsActive) {
  TWinFrm window;
  window.setObjectName("DataImportFrm");
  ShowActive(&window);
  // An active list window is the owner of a box.
  EXPECT_EQ(OwnerWindow(), &window);
  // Right after a file dialog closes no window is active yet: a box of no window would open
  // behind the list window, which stays on top.
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  EXPECT_EQ(OwnerWindow(), &window);
  // Once the window is hidden, no window owns a box.
  window.hide();
  EXPECT_EQ(OwnerWindow(), nullptr);
}

TEST(FormsTest, ListWindowComesBackWhereTheOperatorLeftItAndOnScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  {
    // The place is kept per object name, so each new window named GiftFrm starts where the last
    // one closed.
    auto* window = new TWinFrm;
    window->setObjectName("GiftFrm");
    window->show();
    // The geometry is set after show, as an operator's move would be, so the value stored on close
    // is this one.
    window->setGeometry(screen.x() + 30, screen.y() + 20, 420, 310);
    window->close();
  }
  auto* again = new TWinFrm;
  again->setObjectName("GiftFrm");
  again->show();
  EXPECT_EQ(again->geometry(), QRect(screen.x() + 30, screen.y() + 20, 420, 310));
  // Left on a larger screen, at a place past this screen's corner: brought back whole.
  again->setGeometry(screen.right() - 100, screen.bottom() - 50, screen.width() + 200, 300);
  again->close();
  auto* third = new TWinFrm;
  third->setObjectName("GiftFrm");
  third->show();
  // A window wider than the screen and placed past its corner comes back inside the screen, with
  // its width cut to the screen's width.
  EXPECT_TRUE(screen.contains(third->geometry())) << third->geometry().x();
  EXPECT_EQ(third->width(), screen.width());
  third->close();
  // Runs the deferred deletes of the windows closed above.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FormsTest, ListWindowClosesQuietlyWhenItsPlaceCannotBeKept) {
  TMessageScript messages;
  const TScratchHome home;
  // A folder where the places file should be: every write of it fails.
  ASSERT_TRUE(QDir(home.Path()).mkdir(QStringLiteral("windows.ini")));
  auto* window = new TWinFrm;
  window->setObjectName("GiftFrm");
  window->show();
  // Closing must save the place, and that save fails here without showing a box.
  window->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(messages->Boxes.isEmpty());
}

TEST(FormsTest, SharedImageListHoldsItsPictures) {
  TPubFrm pub;
  // The list must hold exactly the declared number of pictures.
  ASSERT_EQ(pub.ImageList1.Count(), TPubFrm::kImageCount);
  for (int i = 0; i < pub.ImageList1.Count(); ++i) {
    const QImage image = pub.ImageList1.Pixmap(i).toImage();
    EXPECT_EQ(image.size(), QSize(16, 16)) << i;
    bool painted = false;
    // Each picture is 16×16 with at least one pixel that is not fully transparent; the scan stops
    // at the first such pixel.
    for (int y = 0; y < 16 && !painted; ++y)
      for (int x = 0; x < 16 && !painted; ++x) painted = qAlpha(image.pixel(x, y)) > 0;
    EXPECT_TRUE(painted) << i;
  }
}

TEST(FormsTest, SplashHintReplacesTheTextOrAppendsADot) {
  TSplashFrm splash;
  EXPECT_EQ(splash.Label1->text(), "正在创建数据连接...");
  splash.ShowHint("正在创建公共对象,请稍候...");
  // An empty hint appends a dot to the current text, turning "...请稍候..." into "...请稍候...."; a
  // non-empty hint replaces the text.
  splash.ShowHint("");
  EXPECT_EQ(splash.Label1->text(), "正在创建公共对象,请稍候....");
  splash.ShowHint("正在创建主程序,请稍候...");
  EXPECT_EQ(splash.Label1->text(), "正在创建主程序,请稍候...");
}

TEST(FormsTest, SplashShowsTheShippedPicture) {
  TSplashFrm splash;
  ASSERT_TRUE(splash.HasPicture());
  // The picture keeps its size of 386×271 and holds the hint label within its bounds.
  EXPECT_EQ(splash.Image1->pixmap().size(), QSize(386, 271));
  EXPECT_TRUE(splash.Image1->geometry().contains(splash.Label1->geometry()));
}

TEST(FormsTest, SplashOffersCancelWhileTheServerIsAwaited) {
  TSilentPort silent;
  ASSERT_NE(silent.Port(), 0);
  TSplashFrm splash;
  // The probe would wait up to 30 seconds for a port that takes the connection and never answers.
  TServerProbe probe(30000);
  splash.WatchProbe(&probe);
  splash.show();
  EXPECT_FALSE(splash.btnCancel1->isVisible());
  bool offered = false;
  // The timer fires while Probe is waiting; it records whether cancel is offered and then presses
  // it.
  QTimer::singleShot(100, &splash, [&] {
    offered = splash.btnCancel1->isVisible();
    QTest::mouseClick(splash.btnCancel1, Qt::LeftButton);
  });
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(probe.Probe({"127.0.0.1", silent.Port()}), TProbeResult::Cancelled);
  // Far below the 30-second limit, so the cancel and not the timeout ended the wait.
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_TRUE(offered);
  EXPECT_EQ(splash.btnCancel1->text(), "取消");
  // Cancel is offered only while the server is being awaited.
  EXPECT_FALSE(splash.btnCancel1->isVisible());
}

TEST(FormsTest, ProjectLaunchesShippedFilesAndConfigurableAddresses) {
  TScratchHome home;
  TLaunches launches;
  // The readme and the notes on what is new are launched as local files of those names.
  TProject::OpenReadme();
  TProject::OpenWhatsNew();
  ASSERT_EQ(launches->Urls.size(), 2);
  EXPECT_TRUE(launches->Urls[0].toLocalFile().endsWith("/readme.txt"));
  EXPECT_TRUE(launches->Urls[1].toLocalFile().endsWith("/whatsnew.txt"));

  // The web site and sales mail addresses come from the Maker section of the configuration file.
  TConfiger::OpenConfigFile()->WriteString("Maker", "WebSite", "https://shop.example.org/");
  TConfiger::OpenConfigFile()->WriteString("Maker", "SalesMail", "buy@shop.example.org");
  TProject::OpenWebSite();
  TProject::MailToSales();
  ASSERT_EQ(launches->Urls.size(), 4);
  EXPECT_EQ(launches->Urls[2], QUrl("https://shop.example.org/"));
  const QUrl mail = launches->Urls[3];
  EXPECT_EQ(mail.scheme(), "mailto");
  EXPECT_EQ(mail.path(), "buy@shop.example.org");
  // The mail opens with its address as the path and a subject naming the application.
  EXPECT_EQ(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded), AppTitle + " 购买咨询");
}

// 记事本 and 计算器 look for their programs in the folders given; when none is there, or the one
// found does not start, the operator reads which programs were tried.
TEST(FormsTest, ToolsNameTheProgramsTriedWhenNoneStarts) {
  QTemporaryDir nothing, installed;
  // Each entry pairs a tool's name with its run function and the program file the test installs
  // for it.
  const struct {
    const char* tool;
    RProgramStart (*run)(const QStringList&);
    const char* program;
  } tools[] = {{"记事本", TProject::RunNotepad, "gedit"},
               {"计算器", TProject::RunCalculator, "kcalc"}};
  for (const auto& tool : tools) {
    SCOPED_TRACE(tool.tool);
    QFile program(installed.filePath(tool.program));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    // A shell script with owner-only execute permission stands as the installed program.
    program.write("#!/bin/sh\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Created for each tool, so box and launch counts start from zero on each pass.
    TMessageScript messages;
    TLaunches launches;
    // Searching an empty folder launches nothing, and the one box starts with "没有找到…程序" and names
    // each program tried.
    const RProgramStart missing = tool.run({nothing.path()});
    EXPECT_TRUE(launches->Programs.isEmpty());
    EXPECT_TRUE(missing.Tried.contains(tool.program));
    ASSERT_EQ(messages->Boxes.size(), 1);
    const QString text = messages->LastText();
    EXPECT_TRUE(text.startsWith(QString("没有找到%1程序").arg(tool.tool))) << text.toStdString();
    for (const QString& tried : missing.Tried)
      EXPECT_TRUE(text.contains(tried)) << tried.toStdString();

    // A program that is found but fails to start yields a second box naming its path.
    launches->Works = false;
    tool.run({installed.path()});
    ASSERT_EQ(launches->Programs, QStringList{program.fileName()});
    ASSERT_EQ(messages->Boxes.size(), 2);
    EXPECT_EQ(messages->LastText(),
              QString("%1程序 %2 无法启动.").arg(tool.tool, program.fileName()));

    // A successful start reports Started and shows no further box.
    launches->Works = true;
    EXPECT_TRUE(tool.run({installed.path()}).Started);
    EXPECT_EQ(launches->Programs.size(), 2);
    EXPECT_EQ(messages->Boxes.size(), 2);
  }
}

}  // namespace
