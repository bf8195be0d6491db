#pragma once

#include <QString>
#include <memory>

#include "core/db/RecordSet.h"
#include "core/domain/ListSet.h"

struct RGift {
  int Id = 0;  // 0 or less: not saved yet
  QString Code;
  QString Name;
  int Point = 0;
  double Stock = 0;
  QString Notex;
};

// The gift catalogue: what members can obtain for points.
class TGiftSet : public TListSet<RGift, TGiftWhere> {
 public:
  explicit TGiftSet(TDatabase* database = nullptr);

  // Inserts or updates the gift; a code that another gift holds, or a stock that is no whole
  // number, is refused with the reason.
  static bool Save(RGift& gift, TDatabase& database = DefaultDatabase());
  // False when the gift is gone. A gift that redemptions still name is not deleted: the refusal
  // is an error that says what refers to it.
  static bool Delete(int id, TDatabase& database = DefaultDatabase());
  // What still refers to the gift ("3 条礼品兑换记录"); empty when nothing does.
  static QString Referrers(int id, TDatabase& database = DefaultDatabase());
};
