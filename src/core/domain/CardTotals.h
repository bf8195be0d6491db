#pragma once

#include <QMap>

#include "core/base/Money.h"

class TDatabase;

// What a card's rows say its totals are: the balance, the total consumption and the points.
struct RCardTotals {
  TMoney Balance;
  TMoney Consume;
  qint64 Score = 0;
  bool operator==(const RCardTotals&) const = default;
};

// The card-totals rule, written once: the card update after every top-up, bill, redemption and
// points adjustment and the check of a whole database (harmoz-admin verify) both recompute
// through it. The points are what the bills earned, less what the redemptions spent, plus the
// adjustments.
class TCardTotals {
 public:
  // The totals of one card recomputed from its top-ups, bills, redemptions and adjustments.
  static RCardTotals Recompute(int cardId, TDatabase& database);
  // The same for every card key that has rows, in one pass over each table; a card without
  // rows is absent (its totals are zero).
  static QMap<int, RCardTotals> RecomputeAll(TDatabase& database);
  // Writes the totals into the card row; false when there is no such card.
  static bool Store(int cardId, const RCardTotals& totals, TDatabase& database);
};
