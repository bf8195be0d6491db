/*
 * The backup settings and restore dialog. ShowRecord loads the plan, directory and kept-copy
 * count, and OK writes plan and directory together with the count in one transaction on the
 * default database. The Backup and Restore buttons act at once. They pick files through the
 * replaceable ChooseBackupFile, ChooseRestoreFile and ChooseDirectory callbacks, which the
 * constructor sets to standard dialogs. A successful restore sets restored_ and rejects the
 * dialog, and ShowBackupSettings returns that flag.
 */
#include "ui/maintenance/BackupFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/base/Clock.h"
#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/db/Transaction.h"
#include "ui/forms/FormLayout.h"
#include "ui/maintenance/BusyProgress.h"
#include "ui/maintenance/DirPickerFrm.h"

namespace {

const QSize kClientSize(460, 430);
// Upper bound of the kept-copies spin box; its lower bound is 1.
constexpr int kMostKeptAutoBackups = 999;
constexpr int kPickButtonWidth = 32;

QString DirectoryNote() {
  // With no database, or one of another kind, the note about the local directory is shown.
  if (gDatabase && gDatabase->Kind() == TDatabaseKind::SqlServer)
    return QStringLiteral("注意：这里指的是数据库所在机器的目录.");
  return QStringLiteral(
      "注意：备份文件保存在本机的这个目录; 不填时保存在程序数据目录下的 backup 目录.");
}

}  // namespace

TFrmBackup::TFrmBackup(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("BackupFrm"));
  setWindowTitle(QStringLiteral("备份设置与恢复"));
  resize(kClientSize);
  QWidget* panel = ClientPanel();
  TFormLayout form(panel);

  TFormLayout plan = form.Section(QStringLiteral("备份计划"), "gbBackupPlan1");
  rgBackupPlan1 = new QButtonGroup(this);
  const QStringList plans = {QStringLiteral("不备份"), QStringLiteral("每次系统退出时备份"),
                             QStringLiteral("每周星期一备份"), QStringLiteral("每月一号备份")};
  for (int index = 0; index < plans.size(); ++index) {
    auto* button = new QRadioButton(plans[index], plan.Box());
    button->setObjectName(QStringLiteral("rbPlan%1").arg(index));
    // Button ids equal indexes into plans, so the checked id is the stored plan type; 0 is the
    // first plan and 3 the last.
    rgBackupPlan1->addButton(button, index);
    plan.Wide(button);
  }
  spnKeep1 = new QSpinBox(plan.Box());
  spnKeep1->setObjectName(QStringLiteral("spnKeep1"));
  spnKeep1->setRange(1, kMostKeptAutoBackups);
  plan.Row(QStringLiteral("保留最近的自动备份份数"), spnKeep1);

  TFormLayout directory = form.Section(QStringLiteral("备份目录"), "gbBackDir1");
  auto* directoryRow = new QWidget(directory.Box());
  edtBackDir1 = new QLineEdit(directoryRow);
  edtBackDir1->setObjectName(QStringLiteral("edtBackDir1"));
  btnPickDir1 = new QPushButton(QStringLiteral("..."), directoryRow);
  btnPickDir1->setObjectName(QStringLiteral("btnPickDir1"));
  btnPickDir1->setAutoDefault(false);
  btnPickDir1->setFixedWidth(kPickButtonWidth);
  auto* rowLayout = new QHBoxLayout(directoryRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->addWidget(edtBackDir1, 1);
  rowLayout->addWidget(btnPickDir1);
  directory.Wide(directoryRow);
  auto* note = new QLabel(DirectoryNote(), directory.Box());
  note->setWordWrap(true);
  directory.Wide(note);

  auto* buttons = new QWidget(panel);
  btnRestore1 = new QPushButton(QStringLiteral("恢复"), buttons);
  btnRestore1->setObjectName(QStringLiteral("btnRestore1"));
  btnBackup1 = new QPushButton(QStringLiteral("备份"), buttons);
  btnBackup1->setObjectName(QStringLiteral("btnBackup1"));
  for (QPushButton* button : {btnRestore1, btnBackup1}) button->setAutoDefault(false);
  auto* buttonLayout = new QHBoxLayout(buttons);
  buttonLayout->setContentsMargins(0, 0, 0, 0);
  buttonLayout->addStretch(1);
  buttonLayout->addWidget(btnRestore1);
  buttonLayout->addWidget(btnBackup1);
  form.Wide(buttons);
  form.Stretch();

  connect(btnPickDir1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnPickDir1Click(); }); });
  connect(btnBackup1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnBackup1Click(); }); });
  connect(btnRestore1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { btnRestore1Click(); }); });

  ChooseBackupFile = [this](const QString& suggested) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("备份到文件"), suggested,
                                        FileFilter());
  };
  ChooseRestoreFile = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("选择要恢复的备份文件"), folder,
                                        FileFilter());
  };
  ChooseDirectory = [this](const QString& initial) {
    return TDirPickerFrm::PickDirectory(initial, this);
  };
}

void TFrmBackup::ShowRecord(const RBackupSettings& settings, int keptAutoBackups) {
  QAbstractButton* plan = rgBackupPlan1->button(settings.TypeId);
  // A TypeId with no matching button falls back to kBackupNever.
  if (!plan) plan = rgBackupPlan1->button(kBackupNever);
  plan->setChecked(true);
  edtBackDir1->setText(settings.BackDir);
  spnKeep1->setValue(keptAutoBackups);
}

int TFrmBackup::BackupType() const {
  // checkedId is -1 when no button is checked, and max turns that into 0, the first plan.
  return std::max(rgBackupPlan1->checkedId(), 0);
}

QString TFrmBackup::BackupDir() const {
  return TBackupSettings::WithTrailingSeparator(edtBackDir1->text());
}

QString TFrmBackup::WorkingDirectory() const {
  // The directory is derived from the plan and directory as currently edited, not as stored.
  return TBackupSettings::EffectiveDirectory({BackupType(), BackupDir()});
}

QString TFrmBackup::FileFilter() const {
  return QStringLiteral("备份文件(*%1);;所有文件(*)").arg(TBackup::Extension(DefaultDatabase()));
}

bool TFrmBackup::OkBtn1Click() {
  try {
    // Plan, directory and kept count are written in one transaction. An EError shows its message
    // and makes this return false.
    RunInTransaction(DefaultDatabase(), [this] {
      TBackupSettings::Write({BackupType(), BackupDir()});
      TBackupSettings::SetKeptAutoBackups(spnKeep1->value());
      return true;
    });
  } catch (const EError& error) {
    ShowInfo(error.Message());
    return false;
  }
  return true;
}

void TFrmBackup::btnPickDir1Click() {
  const QString chosen = ChooseDirectory(edtBackDir1->text());
  // The chosen directory is stored with a trailing separator, as BackupDir returns it.
  edtBackDir1->setText(TBackupSettings::WithTrailingSeparator(chosen));
}

void TFrmBackup::btnBackup1Click() {
  const QString folder = WorkingDirectory();
  // The folder is created first, so the save dialog can start inside it.
  QDir().mkpath(folder);
  const QString file =
      ChooseBackupFile(folder + TBackup::FileName(DefaultDatabase(), TClock::Now()));
  if (file.isEmpty()) return;
  try {
    // The busy window is scoped to the try block, so it closes before either message is shown.
    TBusyProgress busy(this, QStringLiteral("正在备份数据, 请稍候..."));
    TBackup::BackupTo(file, DefaultDatabase(), busy.Callback());
  } catch (const EError& error) {
    ShowInfo(error.Message());
    return;
  }
  ShowInfo(QStringLiteral("备份操作执行成功!\r\n备份文件: %1").arg(file));
}

void TFrmBackup::btnRestore1Click() {
  const QString file = ChooseRestoreFile(WorkingDirectory());
  if (file.isEmpty()) return;
  const QString question = QStringLiteral(
                               "\r\n您确定要进行数据恢复操作吗?\r\n当前的全部数据将被备份文件 %1 "
                               "中的数据替换 (替换前另存一份).\t")
                               .arg(file);
  // Any answer other than OK leaves the data untouched.
  if (MessageBox().Show(TMsgKind::Warning, question, TMsgButtons::OkCancel) != TMsgResult::Ok)
    return;
  RRestoreResult result;
  try {
    TBusyProgress busy(this, QStringLiteral("正在恢复数据, 请稍候..."));
    result = TBackup::RestoreFrom(file, DefaultDatabase(), busy.Callback());
  } catch (const EError& error) {
    ShowInfo(error.Message());
    return;
  }
  // restored_ is set only after RestoreFrom returns without an error.
  restored_ = true;
  QString text = QStringLiteral("恢复操作执行成功!\r\n已恢复备份文件: %1").arg(result.Source);
  // The safety-copy line appears only when RestoreFrom reports a copy.
  if (!result.SafetyCopy.isEmpty())
    text += QStringLiteral("\r\n恢复前的数据已另存为: %1").arg(result.SafetyCopy);
  text += QStringLiteral("\r\n软件将重新启动, 以显示恢复后的数据.");
  ShowInfo(text);
  // The dialog's settings were read from the data that the restore replaced.
  reject();
}

bool TFrmBackup::ShowBackupSettings(QWidget* parent) {
  TFrmBackup dialog(parent);
  dialog.ShowRecord(TBackupSettings::Read(), TBackupSettings::KeptAutoBackups());
  // The exec result is ignored; the caller learns only whether a restore happened.
  dialog.exec();
  return dialog.Restored();
}
