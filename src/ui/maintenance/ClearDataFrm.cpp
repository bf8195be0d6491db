/*
 * Builds the data clearing dialog and runs its OK path. That path checks that a scope is chosen,
 * asks to confirm the deletion, offers a backup, calls TDataClearing::Clear and reports the
 * result. OfferBackup reads the effective backup directory and creates it. It then names a file
 * from the database and the current time, and backs up while a TBusyProgress is on screen.
 * InstallScreenRestart gives TDataClearing a restart hook that closes every window and starts the
 * program again when the application quits.
 */
#include "ui/maintenance/ClearDataFrm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>

#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/base/MessageBox.h"
#include "core/maintenance/Backup.h"
#include "ui/forms/FormLayout.h"
#include "ui/maintenance/BusyProgress.h"

namespace {

const QSize kClientSize(470, 380);

// An indented, wrapping label for the explanation under each scope and for the closing note.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setIndent(20);
  return label;
}

// Backs the data up into the backup directory before clearing; empty when the operator declined.
// Cancelling, or a failed backup, stops the clearing.
QString OfferBackup(QWidget* parent) {
  const QString folder = TBackupSettings::EffectiveDirectory(TBackupSettings::Read());
  const QString question =
      QStringLiteral("\r\n清除之前先备份当前的数据吗?\r\n备份文件保存在 %1\t").arg(folder);
  // Yes goes on to the backup. No returns an empty name, so the completion message leaves out a
  // path. Cancel, or any other answer, throws EAbort.
  switch (MessageBox().Show(TMsgKind::Confirmation, question, TMsgButtons::YesNoCancel)) {
    case TMsgResult::No:
      return {};
    case TMsgResult::Yes:
      break;
    default:
      throw EAbort();
  }
  // mkpath also returns true when the directory already exists, so only a failure to create it
  // throws.
  if (!QDir().mkpath(folder)) throw EError(QStringLiteral("无法建立备份目录 %1").arg(folder));
  const QString file = folder + TBackup::FileName(DefaultDatabase(), TClock::Now());
  TBusyProgress busy(parent, QStringLiteral("正在备份数据, 请稍候..."));
  // busy lives until this function returns, so its callback stays valid for the whole backup.
  TBackup::BackupTo(file, DefaultDatabase(), busy.Callback());
  return file;
}

}  // namespace

TClearDataFrm::TClearDataFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("ClearDataFrm"));
  setWindowTitle(QStringLiteral("数据清理"));
  resize(kClientSize);
  QWidget* panel = ClientPanel();
  TFormLayout form(panel);
  form.Wide(new QLabel(QStringLiteral("请选择清除范围:"), panel));
  rbDetails1 = new QRadioButton(QStringLiteral("仅明细数据，包括："), panel);
  rbDetails1->setObjectName(QStringLiteral("rbDetails1"));
  form.Wide(rbDetails1);
  form.Wide(Note(QStringLiteral("充值记录、消费单及消费明细、礼品兑换记录、积分调整记录；"
                                "各会卡的卡内余额、累计消费和会员积分归零"),
                 panel));
  rbAll1 = new QRadioButton(QStringLiteral("所有数据，包括会员和商品资料"), panel);
  rbAll1->setObjectName(QStringLiteral("rbAll1"));
  form.Wide(rbAll1);
  form.Wide(Note(QStringLiteral("除以上的各类明细数据外，还包括清除会员及会卡、商品资料、"
                                "礼品资料和商品类别等所有业务数据"),
                 panel));
  form.Wide(Note(QStringLiteral("操作员及权限、公司信息、选项设置、备份设置和表格布局保留不变。"),
                 panel));
  // Neither scope is chosen when the dialog opens.
  auto* scopes = new QButtonGroup(this);
  scopes->addButton(rbDetails1);
  scopes->addButton(rbAll1);
  auto* warning =
      new QLabel(QStringLiteral("<b><font color='red'>警告：</font>"
                                "<font color='maroon'>数据清除之后将不可恢复！</font></b>"),
                 panel);
  form.Wide(warning);
  form.Stretch();
}

TClearScope TClearDataFrm::Scope() const {
  // The button group keeps the two buttons exclusive, so at most one is checked and the test order
  // does not matter.
  if (rbDetails1->isChecked()) return TClearScope::Details;
  if (rbAll1->isChecked()) return TClearScope::All;
  return TClearScope::None;
}

bool TClearDataFrm::OkBtn1Click() {
  const TClearScope scope = Scope();
  if (scope == TClearScope::None) {
    ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
    return false;
  }
  // The question names what goes: the details only, or everything with the members.
  const QString subject = scope == TClearScope::All
                              ? QStringLiteral("所有数据 (包括会员和商品资料)")
                              : QStringLiteral("全部消费、充值、兑换和积分调整明细");
  // Declining the confirmation keeps the dialog open and leaves the data untouched.
  if (!ConfirmDelete(subject)) return false;
  // This runs before Clear, so any backup holds the data as it was before the tables are emptied.
  const QString backup = OfferBackup(this);
  TDataClearing::Clear(scope);
  QString done = QStringLiteral("操作已完成,软件将需要重新启动!");
  // The backup path is added only when one was made.
  if (!backup.isEmpty()) done += QStringLiteral("\r\n清除前的数据已备份到 %1").arg(backup);
  ShowInfo(done);
  return true;
}

bool TClearDataFrm::Execute(QWidget* parent) {
  TClearDataFrm dialog(parent);
  return dialog.exec() == QDialog::Accepted;
}

void InstallScreenRestart() {
  TDataClearing::InstallRestart([] {
    // One new program however often a restart is asked for before this one ends.
    static bool scheduled = false;
    if (!scheduled) {
      scheduled = true;
      // The connection is made once, so the new instance is launched a single time, while this
      // one's event loop is quitting.
      QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
      });
    }
    // This runs on every request, even after the launch is already scheduled.
    QApplication::closeAllWindows();
  });
}
