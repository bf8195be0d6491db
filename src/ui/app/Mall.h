#pragma once

#include <QList>
#include <QObject>

#include "core/domain/CardLoss.h"
#include "core/domain/Member.h"

class QWidget;

// The one place where the main window's commands check operator rights and open dialogs, and
// where the start and exit chores run. Its operations need no instance; gMall exists so that the
// overridable chores can be reached through it.
class Tmall : public QObject {
  Q_OBJECT
 public:
  explicit Tmall(QObject* owner = nullptr) : QObject(owner) {}

  // After a successful login: an operator allowed to edit the company profile is asked for it
  // while it has no name yet; then the tip of the day, when it is switched on; then the
  // reminders, when switched on and one of their lists has rows (a failure to read them is
  // shown and the program goes on).
  virtual void AfterLogin();
  // The feedback form when forced or when the stored prompt flag is on.
  virtual void PromptFeedback(bool force);

  // The scheduled backup, run when the main window closes.
  static void AutoBackup();
  // What is done when the main window closes (the feedback prompt, the scheduled backup). A
  // server that is away is not waited for: the chores left are skipped, one message says what
  // was not done, and the program always ends.
  void RunExitChores();
  // How long the exit chores wait for a server that went away.
  static constexpr int kExitServerWaitMilliseconds = 3000;
  // The backup settings and restore dialog; needs right 10005. A restore restarts the program.
  static void OpenBackup(QWidget* parent = nullptr);
  // The data clearing dialog; needs right 100. A clearing restarts the program.
  static void ClearData(QWidget* parent = nullptr);
  // The company profile dialog, editable; needs right 10000.
  static void EditCompany();
  // The operators and rights dialog, modal; needs right 100001. Data clearing stands first in
  // its list of rights.
  static void ManageOperators();
  // The commodity category editor, modal.
  static void EditCategories();
  // The commodity catalogue window ("商品资料") and the gift catalogue window ("礼品资料"): a
  // new window at every call, not modal, listing every record. The window goes with its owner.
  static void ShowCommodities(QWidget* owner = nullptr);
  static void ShowGifts(QWidget* owner = nullptr);
  // The member editor on a new member, stored through the member store; true, with the stored
  // member and its keys, when the operator saved.
  static bool AddMember(RMember& member, QWidget* parent = nullptr);
  // The member editor on the stored member, saved through the member store; true when the
  // operator saved it. A member that is no longer stored is said so.
  static bool EditMember(int memberId, QWidget* parent = nullptr);
  // The member picker over all members; true, with the member, when the operator picked one.
  static bool PickMember(RMember& member, QWidget* parent = nullptr);

  // The top-up editor on a new top-up, no card chosen; "会卡充值成功!" after it was saved. True
  // when a top-up was saved.
  static bool ChargeCard(QWidget* parent = nullptr);
  // The same on the member's card, with the card's figures as stored now.
  static bool ChargeMember(const RMember& member, QWidget* parent = nullptr);
  // The top-up journal ("充值记录"): a new window at every call, not modal, listing every
  // top-up. The window goes with its owner.
  static void ShowCharges(QWidget* owner = nullptr);
  // The member's redemption window, modal; without a member chosen the operator is asked to
  // choose one first.
  static void RedeemGifts(const RMember& member, QWidget* parent = nullptr);
  // The card commands on the member's card: "挂失", "补卡" or "解除挂失"; need right 10015. True
  // when the card was changed.
  static bool ChangeCardLoss(TCardLossAction action, const RMember& member,
                             QWidget* parent = nullptr);
  // The points adjustment window on the member's card; needs right 10018. Without a member chosen
  // the operator is asked to find one first. Returns the cards whose points changed (empty when
  // nothing was stored).
  static QList<int> AdjustPoints(const RMember& member, QWidget* parent = nullptr);
  // The points adjustment journal ("积分调整记录"): a new window at every call, not modal, listing
  // every adjustment. The window goes with its owner.
  static void ShowPointAdjusts(QWidget* owner = nullptr);
};

extern Tmall* gMall;
