/*
 * Maintains the commodity catalogue: listing with each commodity's category name, saving through
 * the shared record writer, and deleting only commodities that no bill line names. Delete asks
 * Referrers inside its transaction and throws the description it returns as the refusal. UsedUnits
 * collects the units already entered, for the entry form.
 */
#include "core/domain/Commodity.h"

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/RecordDescription.h"
#include "core/domain/RowWriter.h"

namespace {
// The %s takes the list's where clause; the left join keeps commodities that have no category.
constexpr char kListQuery[] =
    "select m.*, a.Name as CataName from (commodity m left join comcatas a on m.CataId=a.Id)  %s "
    "order by m.Id";
constexpr char kInsert[] =
    "insert into commodity(CataId, Name, Unitx, Barcode, InPrice, OutPrice, Mindis, Notex, "
    "Id)values(:CataId,:Name,:Unitx,:Barcode,:InPrice,:OutPrice,:Mindis,:Notex,:Id)";
constexpr char kUpdate[] =
    "update commodity set CataId=:CataId, Name=:Name, Unitx=:Unitx, Barcode=:Barcode, "
    "InPrice=:InPrice, "
    "OutPrice=:OutPrice, Mindis=:Mindis, Notex=:Notex where Id=:Id";
constexpr char kDelete[] = "delete from commodity where Id=:Id";
// Always one row: the number of lines naming the commodity and the number of distinct bills among
// them.
constexpr char kLinesOfCommodity[] =
    "select count(*) as LineCount, count(distinct MastId) as BillCount from consumedl where "
    "CommId=:Id";

const TRecordDescription<RCommodity>& CommodityRecord() {
  using T = TFieldType;
  static const TRecordDescription<RCommodity> description = {
      {T::Integer, "Id", &RCommodity::Id, {.Label = "商品编号", .Visible = false}},
      {T::Integer, "CataId", &RCommodity::CataId, {.Label = "类别编号", .Visible = false}},
      {T::WideString, "CataName", &RCommodity::CataName, {.Label = "商品类别", .Size = 50}},
      {T::WideString, "Name", &RCommodity::Name, {.Label = "商品名称", .Size = 50}},
      {T::WideString, "Unitx", &RCommodity::Unitx, {.Label = "单位", .Size = 20}},
      {T::WideString, "Barcode", &RCommodity::Barcode, {.Label = "条形码", .Size = 50}},
      {T::Currency, "InPrice", &RCommodity::InPrice, {.Label = "进货价"}},
      {T::Currency, "OutPrice", &RCommodity::OutPrice, {.Label = "零售价"}},
      {T::Float, "Mindis", &RCommodity::Mindis, {.Label = "最低折扣", .Format = "0.00##"}},
      {T::WideString, "Notex", &RCommodity::Notex, {.Label = "备注", .Size = 50}},
  };
  return description;
}
}  // namespace

TCommoditySet::TCommoditySet(TDatabase* database)
    : TListSet(CommodityRecord(), kListQuery, database) {}

bool TCommoditySet::Save(RCommodity& commodity, TDatabase& database) {
  return SaveRecord(database, TKeyKind::Commodity, CommodityRecord(), commodity, kInsert, kUpdate);
}

bool TCommoditySet::Delete(int id, TDatabase& database) {
  return RunInTransaction(database, [&] {
    // The check and the delete share the transaction; a throw here ends it without deleting.
    const QString referrers = Referrers(id, database);
    if (!referrers.isEmpty())
      throw EError(QStringLiteral("这个商品不能删除: 还有 %1 用到它.").arg(referrers));
    return database.ExecuteCount(kDelete, {MakeParam("Id", id)}) == 1;
  });
}

QString TCommoditySet::Referrers(int id, TDatabase& database) {
  TRecordSet lines(&database);
  lines.OpenSql(kLinesOfCommodity, {MakeParam("Id", id)});
  const qint64 lineCount = VarToInt64(lines.ValueOf(0));
  // Example: 3 lines spread over 2 bills give "2 张消费单的 3 条商品明细": the bill count fills %1 and the
  // line count fills %2.
  if (lineCount == 0) return {};
  return QStringLiteral("%1 张消费单的 %2 条商品明细")
      .arg(VarToInt64(lines.ValueOf(1)))
      .arg(lineCount);
}

QStringList TCommoditySet::UsedUnits(TDatabase& database) {
  // Commodities with an empty unit add nothing to the list.
  const auto rows = database.OpenRows(
      QStringLiteral("select distinct Unitx from commodity where Unitx<>'' order by Unitx"));
  QStringList units;
  while (rows->Next()) units << rows->Value(0).toString();
  return units;
}
