/*
 * Tests for the backup, data clearing and directory picker forms, the Tmall entry points that open
 * them, and the chores Tmall runs at exit. Each parameterized fixture runs on both databases; it
 * installs a test operator as gOperator and a restart hook that counts calls, and TearDown puts
 * both back. Message boxes and modal dialogs are driven by scripts, and file dialogs by hooks that
 * return chosen paths. The exit-chore test uses its own server, which it stops so the chores meet
 * a broken connection.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeView>

#include "DomainFixture.h"
#include "ModalScript.h"
#include "ScriptedMessageBox.h"
#include "ThrowawayServer.h"
#include "core/base/Errors.h"
#include "core/db/Schema.h"
#include "core/maintenance/DataClearing.h"
#include "core/operators/Operator.h"
#include "ui/app/Mall.h"
#include "ui/maintenance/BackupFrm.h"
#include "ui/maintenance/ClearDataFrm.h"
#include "ui/maintenance/DirPickerFrm.h"

namespace {

class MaintenanceFrmTest : public DomainTest {
 protected:
  // When the database is unavailable the test is skipped before anything global changes, so
  // TearDown also checks IsSkipped before restoring.
  void SetUp() override {
    DomainTest::SetUp();
    if (IsSkipped()) return;
    previousOperator_ = gOperator;
    gOperator = &operator_;
    operator_.LoginId = "clerk";
    // InstallRestart returns the hook it replaces, which TearDown installs again.
    previousRestart_ = TDataClearing::InstallRestart([this] { ++restarts_; });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      TDataClearing::InstallRestart(previousRestart_);
      gOperator = previousOperator_;
    }
    DomainTest::TearDown();
  }
  QString File(const QString& name) const { return home_.File(name); }

  TScratchHome home_;
  TOperator operator_;
  TOperator* previousOperator_ = nullptr;
  TDataClearing::TRestart previousRestart_;
  int restarts_ = 0;
};

class BackupFrmTest : public MaintenanceFrmTest {};

TEST_P(BackupFrmTest, StoresThePlanWithTheDirectoryInsideIt) {
  TFrmBackup form;
  form.ShowRecord(TBackupSettings::Read(), TBackupSettings::KeptAutoBackups());
  // With nothing stored, the plan is kBackupNever and the kept count is its default.
  EXPECT_EQ(form.BackupType(), kBackupNever);
  EXPECT_EQ(form.spnKeep1->value(), kDefaultKeptAutoBackups);
  form.rgBackupPlan1->button(kBackupOnMondays)->setChecked(true);
  form.edtBackDir1->setText(File("bak"));
  form.spnKeep1->setValue(5);
  ASSERT_TRUE(form.OkBtn1Click());
  const RBackupSettings stored = TBackupSettings::Read();
  EXPECT_EQ(stored.TypeId, kBackupOnMondays);
  // The directory is stored with a trailing slash.
  EXPECT_EQ(stored.BackDir, File("bak") + "/");
  EXPECT_EQ(TBackupSettings::KeptAutoBackups(), 5);
}

TEST_P(BackupFrmTest, BacksUpAndRestoresAfterConfirmation) {
  AddMember("张三");
  TMessageScript messages;
  TFrmBackup form;
  form.ShowRecord({kBackupNever, File("bak")}, kDefaultKeptAutoBackups);
  QString suggested;
  const QString file = File("manual") + TBackup::Extension(Db());
  // Replaces the save dialog: it records the proposed path and returns a fixed file.
  form.ChooseBackupFile = [&](const QString& proposal) {
    suggested = proposal;
    return file;
  };
  form.btnBackup1Click();
  EXPECT_TRUE(suggested.startsWith(File("bak") + "/harmoz-")) << suggested.toStdString();
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(messages->LastText().contains("备份操作执行成功!"));

  AddMember("李四");
  form.ChooseRestoreFile = [&](const QString&) { return file; };
  // Cancelling the confirmation leaves the data as it is.
  messages->Answers = {TMsgResult::Cancel};
  form.btnRestore1Click();
  // The cancelled restore leaves both members in place.
  EXPECT_EQ(Count("members"), 2);
  EXPECT_FALSE(form.Restored());

  // The form is shown so that closing it after a successful restore can be checked.
  form.show();
  form.btnRestore1Click();
  // The restore brings back the single member present at backup time; the data from before the
  // restore is saved aside, and the message names that copy.
  EXPECT_EQ(Count("members"), 1);
  EXPECT_TRUE(form.Restored());
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(messages->LastText().contains("恢复操作执行成功!"));
  EXPECT_TRUE(messages->LastText().contains("恢复前的数据已另存为"));
}

TEST_P(BackupFrmTest, ARefusedRestoreSaysWhyAndKeepsTheData) {
  AddMember("张三");
  TMessageScript messages;
  TFrmBackup form;
  const QString text = File("notes.txt");
  // An empty text file stands in for a file that is not a backup.
  QFile(text).open(QIODevice::WriteOnly);
  form.ChooseRestoreFile = [&](const QString&) { return text; };
  form.btnRestore1Click();
  EXPECT_TRUE(messages->LastText().contains("不是有效的数据备份文件"))
      << messages->LastText().toStdString();
  EXPECT_EQ(Count("members"), 1);
  EXPECT_FALSE(form.Restored());
}

// The facade checks the right, and a restore made in the dialog starts the program again.
TEST_P(BackupFrmTest, OpenBackupNeedsItsRightAndRestartsAfterARestore) {
  TMessageScript messages;
  // Without right 10005 the call raises EAbort, and the message names the missing right.
  EXPECT_THROW(Tmall::OpenBackup(), EAbort);
  EXPECT_TRUE(messages->LastText().contains("(10005)"));

  // Rights are held as a comma-delimited list.
  operator_.Rights = ",10005,";
  const QString file = File("b") + TBackup::Extension(Db());
  TBackup::BackupTo(file, Db());
  // Runs the lambda on the modal dialog once it opens, restoring from the file made just above.
  TModalScript script({[&](QDialog& dialog) {
    auto& form = Form<TFrmBackup>(dialog);
    form.ChooseRestoreFile = [&](const QString&) { return file; };
    form.btnRestore1->click();
  }});
  Tmall::OpenBackup();
  EXPECT_TRUE(script.Done());
  // A restore done in the dialog leads to exactly one restart.
  EXPECT_EQ(restarts_, 1);
}

// The exit chore backs up by the stored plan; a directory that cannot be made is reported.
TEST_P(BackupFrmTest, AutoBackupAtExitFollowsThePlan) {
  const QString folder = File("auto");
  // With no stored plan, nothing is written and no folder is made.
  Tmall::AutoBackup();
  EXPECT_FALSE(QDir(folder).exists());
  TBackupSettings::Write({kBackupEveryExit, folder});
  Tmall::AutoBackup();
  const QStringList files = QDir(folder).entryList(QDir::Files);
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(files[0].startsWith("harmoz-auto-"));

  // A plain file sits where a directory is needed, so making the backup directory fails with
  // EError.
  QFile(File("plain")).open(QIODevice::WriteOnly);
  TBackupSettings::Write({kBackupEveryExit, File("plain") + "/sub"});
  try {
    Tmall::AutoBackup();
    ADD_FAILURE() << "backed up";
  } catch (const EError& error) {
    EXPECT_TRUE(error.Message().contains("无法建立备份目录")) << error.Message().toStdString();
  }
}

INSTANTIATE_ON_BOTH_DATABASES(BackupFrmTest);

class ClearDataFrmTest : public MaintenanceFrmTest {};

TEST_P(ClearDataFrmTest, AsksForAScopeAndConfirmationBeforeClearing) {
  const int card = AddMember("张三").CardId;
  ASSERT_TRUE(TopUp(card, 100));
  TMessageScript messages;
  TClearDataFrm form;
  // No scope is chosen at first, so OK is refused with a message.
  EXPECT_EQ(form.Scope(), TClearScope::None);
  EXPECT_FALSE(form.OkBtn1Click());
  EXPECT_EQ(messages->LastText(), "\r\n必须选择要清除的数据范围!\t");

  form.rbDetails1->setChecked(true);
  // Cancel answers the confirmation, so nothing is cleared.
  messages->Answers = {TMsgResult::Cancel};
  EXPECT_FALSE(form.OkBtn1Click());
  EXPECT_EQ(Count("charges"), 1);
  // The question names the data that would go.
  EXPECT_TRUE(messages->LastText().contains("全部消费、充值、兑换和积分调整明细"));
  form.rbAll1->setChecked(true);
  messages->Answers = {TMsgResult::Cancel};
  EXPECT_FALSE(form.OkBtn1Click());
  EXPECT_TRUE(messages->LastText().contains("所有数据 (包括会员和商品资料)"));
  form.rbDetails1->setChecked(true);

  // Confirmed, the offered backup declined.
  messages->Answers = {TMsgResult::Ok, TMsgResult::No};
  // Answers are used in order: Ok confirms the clearing, and No declines the offered backup.
  EXPECT_TRUE(form.OkBtn1Click());
  EXPECT_EQ(Count("charges"), 0);
  EXPECT_EQ(Count("members"), 1);
  // The card's totals are zero after its details are cleared.
  EXPECT_TOTALS(card, 0, 0, 0);
  EXPECT_TRUE(messages->LastText().contains("操作已完成,软件将需要重新启动!"));
}

TEST_P(ClearDataFrmTest, BacksUpFirstWhenTheOperatorWantsIt) {
  AddMember("张三");
  TMessageScript messages;
  TClearDataFrm form;
  form.rbAll1->setChecked(true);
  // Yes accepts the backup, which goes to the default directory; the final message names the file.
  messages->Answers = {TMsgResult::Ok, TMsgResult::Yes};
  EXPECT_TRUE(form.OkBtn1Click());
  EXPECT_EQ(Count("members"), 0);
  const QStringList backups = QDir(TBackupSettings::DefaultDirectory()).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(messages->LastText().contains(backups[0]));

  // The backup holds the member that the clearing removed.
  TBackup::RestoreFrom(TBackupSettings::DefaultDirectory() + backups[0], Db());
  EXPECT_EQ(Count("members"), 1);
}

TEST_P(ClearDataFrmTest, ClearDataNeedsItsRightAndRestarts) {
  TMessageScript messages;
  EXPECT_THROW(Tmall::ClearData(), EAbort);
  // Without right 100 the call raises EAbort, and no restart happens.
  EXPECT_TRUE(messages->LastText().contains("(100)"));
  EXPECT_EQ(restarts_, 0);

  operator_.Rights = ",100,";
  messages->Answers = {TMsgResult::Ok, TMsgResult::No};
  TModalScript script({[](QDialog& dialog) {
    auto& form = Form<TClearDataFrm>(dialog);
    form.rbDetails1->setChecked(true);
    form.OkBtn1->click();
  }});
  Tmall::ClearData();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(restarts_, 1);
}

INSTANTIATE_ON_BOTH_DATABASES(ClearDataFrmTest);

TEST(DirPickerFrmTest, ShowsTheChosenDirectory) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("bak");
  TDirPickerFrm picker;
  picker.SetDirectory(dir.filePath("bak"));
  EXPECT_EQ(picker.Directory(), dir.filePath("bak"));
  // A directory that does not exist changes nothing.
  picker.SetDirectory(dir.filePath("missing"));
  EXPECT_EQ(picker.Directory(), dir.filePath("bak"));
}

}  // namespace

namespace {

// A counter whose feedback prompt stays quiet: only the backup is left to do at exit.
class TQuietMall : public Tmall {
 public:
  // Counts prompts instead of showing one.
  void PromptFeedback(bool) override { ++Prompts; }
  int Prompts = 0;
};

TEST(ExitChoresTest, AnExitWhileTheServerIsDownSaysSoOnceAndEnds) {
  TThrowawayServer server;
  if (!server.Running()) GTEST_SKIP() << server.Failure().toStdString();
  TScratchHome home;
  TDatabase database;
  database.OpenWith(server.ConnectionString());
  TSchema::Install(database);
  // The plan is written while the server is still up, so the chores will attempt a backup.
  TBackupSettings::Write({kBackupEveryExit, home.File("bak")}, database);
  TDatabase* previous = gDatabase;
  gDatabase = &database;
  // The server stops after setup, so the automatic backup meets a broken connection.
  server.Stop();
  TMessageScript messages;
  TQuietMall mall;
  mall.RunExitChores();
  // The global is put back before the assertions, since a failed ASSERT returns at once.
  gDatabase = previous;
  EXPECT_EQ(mall.Prompts, 1);
  // The failures are gathered into a single box that names the backup's error but leaves out any
  // SQL text.
  ASSERT_EQ(messages->Boxes.size(), 1);
  EXPECT_TRUE(messages->LastText().contains("退出前有些工作没有完成"))
      << messages->LastText().toStdString();
  EXPECT_TRUE(messages->LastText().contains("自动备份: 与数据库服务器的连接中断"));
  EXPECT_FALSE(messages->LastText().contains("select"));
}

}  // namespace
