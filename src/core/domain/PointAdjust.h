#pragma once

#include <QDateTime>
#include <QString>

#include "core/db/RecordSet.h"
#include "core/domain/ListSet.h"

// Points added to a card (Points above 0) or taken from it (below 0) by hand: a gift of goodwill,
// a correction, one side of points moved between two cards, the opening points of an imported
// member. The card's points count them through the totals rule. An adjustment is never changed
// or deleted: a mistake is put right with another adjustment.
struct RPointAdjust {
  int Id = 0;  // 0 or less: not saved yet
  int CardId = 0;
  qint64 Points = 0;
  QDateTime AdjustTime;
  QString Handman;  // the name of the operator who made it
  QString Reason;
};

// The insert of one adjustment row, with the markers :Id, :CardId, :Points, :AdjustTime, :Handman
// and :Reason. The member import runs it prepared for the opening points of the members it
// stores, and recomputes their cards' totals afterwards.
extern const char kInsertPointAdjust[];

// The longest operator name and reason the table holds.
inline constexpr int kPointAdjustHandmanLength = 20;
inline constexpr int kPointAdjustReasonLength = 100;
// The most points one adjustment moves either way (the column is a 32-bit integer).
inline constexpr qint64 kMaxAdjustPoints = 999999999;

// Adjustments with their card's number and holder, in key order.
class TPointAdjustSet : public TListSet<RPointAdjust, TPointAdjustWhere> {
 public:
  explicit TPointAdjustSet(TDatabase* database = nullptr);
  RPointAdjust GetAsData() const { return AsData(); }

  // Stores a new adjustment and its card's recomputed totals in one transaction that holds the
  // card meanwhile; on success the record holds its key, and the time of now when it had none.
  // False when the card is gone. Refused with the reason, nothing written: no points or too
  // many, a reason or operator name longer than the table holds, an adjustment stored already,
  // a card reported lost.
  static bool Save(RPointAdjust& adjust, TDatabase& database = DefaultDatabase());
  // Moves points from one card to another: two adjustments, -points on the one and +points on
  // the other, with one time, reason and operator, and both cards' totals, in one transaction.
  // Refused with the reason, nothing written: points not above 0, one card on both sides, a card
  // that is gone or reported lost.
  static void Transfer(int fromCardId, int toCardId, qint64 points, const QString& reason,
                       const QString& handman, TDatabase& database = DefaultDatabase());
};
