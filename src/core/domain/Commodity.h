#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "core/base/Money.h"
#include "core/db/RecordSet.h"
#include "core/domain/ListSet.h"

struct RCommodity {
  int Id = 0;  // 0 or less: not saved yet
  std::optional<int> CataId;
  QString CataName;  // display only
  QString Name;
  QString Unitx;
  QString Barcode;
  TMoney InPrice;
  TMoney OutPrice;
  // The lowest discount rate allowed; none when empty.
  std::optional<double> Mindis;
  QString Notex;
};

// The commodity catalogue.
class TCommoditySet : public TListSet<RCommodity, TCommodityWhere> {
 public:
  explicit TCommoditySet(TDatabase* database = nullptr);

  static bool Save(RCommodity& commodity, TDatabase& database = DefaultDatabase());
  // False when the commodity is gone. A commodity that bill lines still name is not deleted: the
  // refusal is an error that says what refers to it.
  static bool Delete(int id, TDatabase& database = DefaultDatabase());
  // What still refers to the commodity ("2 张消费单的 3 条商品明细"); empty when nothing does.
  static QString Referrers(int id, TDatabase& database = DefaultDatabase());
  // The units the catalogue uses, each once, sorted; offered when a commodity is entered.
  static QStringList UsedUnits(TDatabase& database = DefaultDatabase());
};
