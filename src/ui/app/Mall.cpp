/*
 * Implements Tmall's command entry points. Commands that need an operator right check it first and
 * then open the matching dialog or list window. Top-ups for a chosen member and gift redemption
 * first refuse a card reported lost. The login and exit chores run through the virtual AfterLogin
 * and PromptFeedback, reachable through gMall. RunExitChores swaps in a timed server wait for its
 * own duration, runs each chore under its own exception handling, puts the previous wait back and
 * then reports in one message what was missed.
 */
#include "ui/app/Mall.h"

#include <QApplication>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/config/Company.h"
#include "core/config/KeyValue.h"
#include "core/db/ServerWait.h"
#include "core/lists/CardLists.h"
#include "core/lists/Lists.h"
#include "core/maintenance/Backup.h"
#include "core/maintenance/DataClearing.h"
#include "core/operators/Operator.h"
#include "core/reminders/Reminders.h"
#include "ui/app/Project.h"
#include "ui/catalogue/ComcataEditFrm.h"
#include "ui/catalogue/InfoListFrm.h"
#include "ui/catalogue/RecordEdit.h"
#include "ui/charges/ChargeEditFrm.h"
#include "ui/charges/ChargeListFrm.h"
#include "ui/charges/PointAdjustFrm.h"
#include "ui/charges/PointAdjustListFrm.h"
#include "ui/charges/PresentEditFrm.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/maintenance/BackupFrm.h"
#include "ui/maintenance/BusyProgress.h"
#include "ui/maintenance/ClearDataFrm.h"
#include "ui/members/CardLossFrm.h"
#include "ui/members/MemberEditFrm.h"
#include "ui/operators/OperatorEditorFrm.h"
#include "ui/operators/OperatorsFrm.h"

Tmall* gMall = nullptr;

void Tmall::AfterLogin() {
  // The company editor comes before the tip of the day, so a profile without a name is filled in
  // first. The reminders run inside RunCommand, so a failure to read them is shown and the login
  // goes on.
  if (gOperator->HasRight(kRightCompanyInfo) && !gCompany->HasName()) EditCompany();
  if (gKeyValue->DailyTipPrompt()) TProject::ShowTips();
  RunCommand([] { ShowRemindersAfterLogin(); });
}

void Tmall::PromptFeedback(bool force) {
  if (force || gKeyValue->FeedbackPrompt()) TProject::ShowFeedbackForm();
}

void Tmall::AutoBackup() {
  // The busy window has no parent; its Callback is how the backup reports progress to it.
  TBusyProgress busy(nullptr, QStringLiteral("正在自动备份数据, 请稍候..."));
  TBackup::RunAutoBackup(DefaultDatabase(), busy.Callback());
}

void Tmall::RunExitChores() {
  // InstallServerWait returns the wait it replaces. That wait is kept and reinstalled after the
  // loop, so a server that went away is given up on after kExitServerWaitMilliseconds (3000 ms)
  // only while the chores run.
  std::unique_ptr<IServerWait> interactiveWait =
      InstallServerWait(std::make_unique<TTimedServerWait>(kExitServerWaitMilliseconds));
  QStringList missed;
  // The chores run in this order: the feedback prompt first, then the backup.
  const std::pair<const char*, std::function<void()>> chores[] = {
      {"反馈", [this] { PromptFeedback(false); }},
      {"自动备份", [] { AutoBackup(); }},
  };
  // The silent abort EAbort adds nothing. A lost connection is noted and breaks the loop, skipping
  // the chores after it. Any other error is noted and the next chore still runs. Example: the
  // feedback throwing EError and the backup then losing the server leaves two lines in missed.
  for (const auto& [name, chore] : chores) {
    try {
      chore();
    } catch (const EAbort&) {
    } catch (const EConnectionLost& lost) {
      missed << QStringLiteral("%1: %2").arg(QString::fromUtf8(name), lost.Message());
      break;
    } catch (const EError& error) {
      missed << QStringLiteral("%1: %2").arg(QString::fromUtf8(name), error.Message());
    } catch (const std::exception& error) {
      // The text of a standard exception is converted as local 8-bit text.
      missed << QStringLiteral("%1: %2").arg(QString::fromUtf8(name),
                                             QString::fromLocal8Bit(error.what()));
    }
  }
  InstallServerWait(std::move(interactiveWait));
  if (!missed.isEmpty())
    ShowInfo(
        QStringLiteral("退出前有些工作没有完成:\r\n%1").arg(missed.join(QStringLiteral("\r\n"))));
}

void Tmall::OpenBackup(QWidget* parent) {
  gOperator->CheckRight(kRightBackup, true);
  // A true result from the settings dialog means data was restored, and the program restarts on
  // it.
  if (TFrmBackup::ShowBackupSettings(parent)) TDataClearing::RestartProgram();
}

void Tmall::ClearData(QWidget* parent) {
  gOperator->CheckRight(kRightClearData, true);
  if (TClearDataFrm::Execute(parent)) TDataClearing::RestartProgram();
}

void Tmall::EditCompany() {
  gOperator->CheckRight(kRightCompanyInfo, true);
  gCompany->Edit(false);
}

void Tmall::ManageOperators() {
  gOperator->CheckRight(kRightManageOperators, true);
  TOperatorsFrm form(OwnerWindow());
  // The data clearing right is added to the rights the editor offers before the dialog opens.
  form.EditorFrm()->AddRight(QString::fromUtf8(kClearDataRightCaption), kRightClearData);
  form.exec();
}

void Tmall::EditCategories() {
  TComcataEditFrm::EditCategories(OwnerWindow());
}

void Tmall::ShowCommodities(QWidget* owner) {
  TInfoListFrm::ShowCommodities(owner);
}

void Tmall::ShowGifts(QWidget* owner) {
  TInfoListFrm::ShowGifts(owner);
}

bool Tmall::AddMember(RMember& member, QWidget* parent) {
  // The editor works on a copy, so a cancelled edit leaves the caller's member untouched. member
  // is assigned only after the save lambda ran through TMemberSet.
  RMember added = NewMember();
  if (!TMemberEditFrm::Execute(
          added, [](RMember& m) { return TMemberSet::Save(m); }, parent))
    return false;
  member = added;
  return true;
}

bool Tmall::EditMember(int memberId, QWidget* parent) {
  RMember member;
  // The member is reloaded by id, so the editor shows the stored state; an id no longer stored is
  // reported instead of opening an editor.
  if (!TMemberSet::LoadById(memberId, member)) {
    ShowInfo(QStringLiteral("该会员已不存在, 可能已被删除."));
    return false;
  }
  return TMemberEditFrm::Execute(
      member, [](RMember& m) { return TMemberSet::Save(m); }, parent);
}

bool Tmall::PickMember(RMember& member, QWidget* parent) {
  return PickMemberWith(
      [&member](const RMember& picked) {
        member = picked;
        return true;
      },
      parent);
}

namespace {
// A card reported lost is refused before any window opens on it.
bool RefusedLostCard(int cardId) {
  const QString refusal = TCardLoss::UseRefusal(cardId);
  // An empty refusal means the card may be used.
  if (refusal.isEmpty()) return false;
  ShowInfo(refusal);
  return true;
}

// charge is taken by value, so the editor fills its own copy. The success message follows only a
// saved top-up.
bool EditNewCharge(RCharge charge, QWidget* parent) {
  if (!TChargeEditFrm::Execute(
          charge, [](RCharge& saving) { return TChargeSet::Save(saving); }, parent))
    return false;
  ShowInfo(QStringLiteral("会卡充值成功!"));
  return true;
}
}  // namespace

bool Tmall::ChargeCard(QWidget* parent) {
  return EditNewCharge(NewCharge(), parent);
}

bool Tmall::ChargeMember(const RMember& member, QWidget* parent) {
  RMember stored;
  // A positive MemberId is reloaded, so the top-up starts from the card's stored figures and the
  // lost-card check uses the stored CardId. When the id is 0 or no longer found, the given member
  // is used and no lost-card check is made. Example: MemberId 0 skips both the lookup and the
  // check.
  const bool found = member.MemberId > 0 && TMemberSet::LoadById(member.MemberId, stored);
  if (found && RefusedLostCard(stored.CardId)) return false;
  return EditNewCharge(NewCharge(found ? stored : member), parent);
}

void Tmall::ShowCharges(QWidget* owner) {
  TChargeListFrm::ShowNew(owner);
}

void Tmall::RedeemGifts(const RMember& member, QWidget* parent) {
  // A CardId below 1 means no member was chosen yet.
  if (member.CardId < 1) {
    ShowInfo(QStringLiteral("请先查找会员"));
    return;
  }
  if (RefusedLostCard(member.CardId)) return;
  TPresentEditFrm::Execute(member, parent);
}

bool Tmall::ChangeCardLoss(TCardLossAction action, const RMember& member, QWidget* parent) {
  // Without the right, the dialog is not opened and false is returned.
  if (!CheckOperatorRight(kRightCardLoss)) return false;
  return TCardLossFrm::Execute(action, member, parent);
}

QList<int> Tmall::AdjustPoints(const RMember& member, QWidget* parent) {
  // An empty list stands both for a missing right and for nothing stored.
  if (!CheckOperatorRight(kRightPointAdjust)) return {};
  return TPointAdjustFrm::Execute(member, parent);
}

void Tmall::ShowPointAdjusts(QWidget* owner) {
  TPointAdjustListFrm::ShowNew(owner);
}
