#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "core/db/Database.h"

// One report of a lost card and what became of it: replaced by a card with a new number, or
// cancelled when the card was found again (stored with the old number as the new one).
struct RCardLoss {
  int Id = 0;
  int CardId = 0;
  QString OldCardNo;
  QString NewCardNo;
  std::optional<QDateTime> LostTime;
  QString LostBy;
  std::optional<QDateTime> ReplaceTime;
  QString ReplacedBy;
  QString Remarks;

  // Reported and neither replaced nor cancelled: the card may not be used.
  bool IsOpen() const { return !ReplaceTime; }
  bool IsCancelled() const { return ReplaceTime && NewCardNo == OldCardNo; }
  bool IsReplaced() const { return ReplaceTime && NewCardNo != OldCardNo; }
};

// What can be done about a card's loss.
enum class TCardLossAction {
  Report,   // 挂失: the card must not be lost already
  Replace,  // 补卡: the card must be reported lost
  Cancel,   // 解除挂失: the card must be reported lost
};

// Reporting a card lost ("挂失"), giving it a new number ("补卡") and taking the report back
// ("解除挂失"). A replaced card keeps its key, so its member, balance, points and every top-up,
// bill and redemption stay with it; nothing is deleted. Each write is one transaction that
// refuses with a Chinese message and leaves the database as it was; false when the card is gone.
class TCardLoss {
 public:
  static bool ReportLost(int cardId, const QString& operatorName, const QString& remarks,
                         TDatabase& database = DefaultDatabase());
  static bool ReplaceCard(int cardId, const QString& newCardNo, const QString& operatorName,
                          TDatabase& database = DefaultDatabase());
  static bool CancelLoss(int cardId, const QString& operatorName,
                         TDatabase& database = DefaultDatabase());

  // Why the action cannot be done on the card as it is stored now; empty when it can (the
  // windows ask before they open; the writes decide again inside their transaction).
  static QString Refusal(TCardLossAction action, int cardId,
                         TDatabase& database = DefaultDatabase());
  // "卡号 X 已挂失(…),不能使用." for a card reported lost; empty for one that may be used.
  static QString UseRefusal(int cardId, TDatabase& database = DefaultDatabase());

  // The card's open report; none while the card may be used.
  static std::optional<RCardLoss> OpenLoss(int cardId, TDatabase& database = DefaultDatabase());
  // The replacement that took the number away from its card, when the number is one a card gave
  // up; none for any other number.
  static std::optional<RCardLoss> ReplacedNumber(const QString& cardNo,
                                                 TDatabase& database = DefaultDatabase());
  // "卡号 A001 已于 2026-12-01 11:05 补卡为 C777, 旧卡不能再使用."
  static QString ReplacedNumberMessage(const RCardLoss& replacement);
  // Every report of the card, the oldest first.
  static QList<RCardLoss> History(int cardId, TDatabase& database = DefaultDatabase());
  // Every report of the cards of the given members, by card, the oldest first: the notes of a
  // page of the member list.
  static QList<RCardLoss> HistoryOfMembers(const QList<qint64>& memberIds,
                                           TDatabase& database = DefaultDatabase());

  // Refuses to use a card that is reported lost ("卡号 X 已挂失(时间, 操作员),不能使用."). The
  // stores of bills, top-ups and redemptions call it inside their transaction; on a server it
  // holds the card's row, so a report made meanwhile waits for the write or refuses it.
  static void RefuseLostCard(int cardId, TDatabase& database);

  // Refuses to give a lost card another number other than by replacing it (the member editor).
  static void RefuseNumberChange(int cardId, const QString& cardNo, TDatabase& database);

  // "卡号 X 已挂失(2026-12-12 10:30, 张三),不能使用."
  static QString LostCardMessage(const RCardLoss& loss);
  // What the member list shows of a card's reports: "已挂失(…)" while the last is open, "原卡号 X
  // 已于 … 补卡为 Y" after a replacement; empty for a card never lost or whose report was
  // cancelled.
  static QString Note(const QList<RCardLoss>& history);
};
