/*
 * Stores and removes gifts, the catalogue of what members can obtain for points. GiftRecord maps
 * each RGift field to its column, label and size. TGiftSet lists gifts through the filtered list
 * query. Save refuses a stock that is not a whole number, then checks that the code is unique and
 * writes the row inside one transaction. Delete refuses while redemptions still name the gift.
 */
#include "core/domain/Gift.h"

#include <cmath>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/RecordDescription.h"
#include "core/domain/RowWriter.h"

namespace {
constexpr char kListQuery[] = "select * from gifts %s order by Id";
constexpr char kInsert[] =
    "insert into gifts(Code, Name, [Point], Stock, Notex, Id)values(:Code, :Name, :Point, :Stock, "
    ":Notex, :Id)";
constexpr char kUpdate[] =
    "update gifts set Code=:Code, Name=:Name, Point=:Point, Stock=:Stock, Notex=:Notex where "
    "Id=:Id";
constexpr char kDelete[] = "delete from gifts where Id=:Id";
constexpr char kRedemptionsOfGift[] = "select count(*) from presents where GiftId=:Id";
// The gift's own key is excluded, so saving a gift again keeps its own code.
constexpr char kCodeHolder[] = "select Name from gifts where Code=:Code and Id<>:Id";

const TRecordDescription<RGift>& GiftRecord() {
  using T = TFieldType;
  static const TRecordDescription<RGift> description = {
      {T::Integer, "Id", &RGift::Id, {.Label = "礼品编号", .Visible = false}},
      {T::WideString, "Code", &RGift::Code, {.Label = "礼品编码", .Size = 30}},
      {T::WideString, "Name", &RGift::Name, {.Label = "礼品名称", .Size = 50}},
      {T::Integer, "Point", &RGift::Point, {.Label = "兑换积分"}},
      {T::Float, "Stock", &RGift::Stock, {.Label = "库存数量"}},
      {T::WideString, "Notex", &RGift::Notex, {.Label = "说明", .Size = 50}},
  };
  return description;
}
}  // namespace

TGiftSet::TGiftSet(TDatabase* database) : TListSet(GiftRecord(), kListQuery, database) {}

bool TGiftSet::Save(RGift& gift, TDatabase& database) {
  // NaN and infinities fail isfinite, and 2.5 differs from its truncation, so both are refused;
  // 3.0 passes. This check runs before any transaction starts.
  if (!std::isfinite(gift.Stock) || gift.Stock != std::trunc(gift.Stock))
    throw EError(QStringLiteral("库存数量必须是整数."));
  return RunInTransaction(database, [&] {
    // A code names one gift.
    if (!gift.Code.isEmpty()) {
      const auto holder =
          database.OpenRows(kCodeHolder, {MakeParam("Code", gift.Code), MakeParam("Id", gift.Id)});
      if (holder->Next())
        throw EError(QStringLiteral("礼品编码 \"%1\" 已被礼品 \"%2\" 使用, 请换一个编码.")
                         .arg(gift.Code, VarToStr(holder->Value(0))));
    }
    const int key =
        WriteRecordRow(database, TKeyKind::Gift, GiftRecord(), gift, gift.Id, kInsert, kUpdate);
    // On failure the record's key is left as it was.
    if (key == 0) return false;
    gift.Id = key;
    return true;
  });
}

bool TGiftSet::Delete(int id, TDatabase& database) {
  return RunInTransaction(database, [&] {
    const QString referrers = Referrers(id, database);
    if (!referrers.isEmpty())
      throw EError(QStringLiteral("这个礼品不能删除: 还有 %1 用到它.").arg(referrers));
    // False when no row was deleted, which means the gift is already gone.
    return database.ExecuteCount(kDelete, {MakeParam("Id", id)}) == 1;
  });
}

QString TGiftSet::Referrers(int id, TDatabase& database) {
  const qint64 redemptions = VarToInt64(database.Scalar(kRedemptionsOfGift, {MakeParam("Id", id)}));
  if (redemptions == 0) return {};
  // For example, 3 redemptions give "3 条礼品兑换记录".
  return QStringLiteral("%1 条礼品兑换记录").arg(redemptions);
}
