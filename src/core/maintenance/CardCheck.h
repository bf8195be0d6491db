#pragma once

#include <QList>
#include <QString>

class TDatabase;

// One figure of a card that differs from what the card's top-ups, bills, redemptions and points
// adjustments say.
struct RCardDifference {
  int CardId = 0;
  QString CardNo;
  QString MemberName;
  QString Field;  // the figure's caption: "卡内余额", "消费金额" or "积分"
  QString Stored;
  QString Recomputed;
};

// Checks every card's balance, total consumption and points against its rows, through the same
// rule that keeps them after every write, and puts the ones that drifted right.
class TCardCheck {
 public:
  // Every differing figure, in card key order. A figure stored empty counts as zero.
  static QList<RCardDifference> Differences(TDatabase& database);
  // Recomputes and writes the totals of every card that differs, all in one transaction, and
  // returns what differed before.
  static QList<RCardDifference> Repair(TDatabase& database);
};

// One line for the operator: "会员卡 <卡号> (<会员姓名>) <figure>: 记录为 <stored>, 按明细重算为
// <recomputed>".
QString DescribeDifference(const RCardDifference& difference);
