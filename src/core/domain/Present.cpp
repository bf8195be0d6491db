#include "core/domain/Present.h"

#include <QMap>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/QueryRows.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Member.h"
#include "core/domain/RecordDescription.h"
#include "core/domain/RowWriter.h"

namespace {
constexpr char kListQuery[] =
    "select p.*, g.Name as GiftName  from (presents p left join gifts g on p.GiftId=g.Id)  %s "
    "order by p.Id";
constexpr char kInsert[] =
    "insert into presents(GiveDate, CardId, GiftId, Qty, Point, Id)values(:GiveDate, :CardId, "
    ":GiftId, :Qty, "
    ":Point, :Id)";
constexpr char kUpdate[] =
    "update presents set GiveDate=:GiveDate, CardId=:CardId, GiftId=:GiftId, Qty=:Qty, "
    "Point=:Point where Id=:Id";
constexpr char kStoredRow[] = "select CardId, GiftId, Qty, Point from presents where Id=:Id";
constexpr char kDelete[] = "delete from presents where Id=:Id";
constexpr char kTakeStock[] = "update gifts set Stock=coalesce(Stock,0)-:Qty where Id=:Id";
constexpr char kCardScore[] = "select CardNo, Score from cards where Id=:Id";

const TRecordDescription<RPresent>& PresentRecord() {
  using T = TFieldType;
  static const TRecordDescription<RPresent> description = {
      {T::Integer, "Id", &RPresent::Id, {.Label = "兑换编号", .Visible = false}},
      {T::DateTime, "GiveDate", &RPresent::GiveDate, {.Label = "兑换日期"}},
      {T::Integer, "CardId", &RPresent::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::Integer, "GiftId", &RPresent::GiftId, {.Label = "礼品编号", .Visible = false}},
      {T::WideString, "GiftName", &RPresent::GiftName, {.Label = "礼品名称", .Size = 50}},
      {T::Float, "Qty", &RPresent::Qty, {.Label = "兑换数量", .EmptyAsZero = true}},
      {T::Integer, "Point", &RPresent::Point, {.Label = "兑换分数"}},
  };
  return description;
}

// What a batch of redemptions does to cards and gifts: the points each card spends and the pieces
// each gift gives, net of what the rows the batch rewrites had taken before.
class TRedemptionEffects {
 public:
  explicit TRedemptionEffects(TDatabase& database) : database_(database) {}

  void Take(const RPresent& present) {
    Add(present.CardId, present.GiftId, present.Qty.value_or(0), present.Point, true);
  }
  // The stored row of a redemption gives back what it took; false when it is gone.
  bool GiveBackStored(int id) {
    std::unique_ptr<TQueryRows> row = database_.OpenRows(kStoredRow, {MakeParam("Id", id)});
    if (!row->Next()) return false;
    Add(VarToInt(row->Value(0)), VarToInt(row->Value(1)), -VarToFloat(row->Value(2)),
        -VarToInt64(row->Value(3)), false);
    return true;
  }

  // Moves the stock and recomputes every card touched. False when a card or gift that the
  // batch takes from is gone; a card left without enough points is refused with an error that
  // says so. A gift's stock may go below zero: a shop that keeps no gift stock still redeems.
  bool Apply() {
    for (auto gift = pieces_.cbegin(); gift != pieces_.cend(); ++gift) {
      if (gift.value() == 0) continue;
      const int moved = database_.ExecuteCount(
          kTakeStock, {MakeParam("Qty", gift.value()), MakeParam("Id", gift.key())});
      // A gift that is gone takes nothing back, but nothing can be taken from it.
      if (moved != 1 && gift.value() > 0) return false;
    }
    for (auto card = points_.cbegin(); card != points_.cend(); ++card) {
      const bool named = namedCards_.contains(card.key());
      // A former card that is gone has no totals left to keep.
      if (!TCardSet::UpdateCardTotals(card.key(), database_) && named) return false;
      if (named && card.value() > 0) CheckPoints(card.key(), card.value());
    }
    return true;
  }

 private:
  void Add(int cardId, int giftId, double pieces, qint64 points, bool named) {
    points_[cardId] += points;
    pieces_[giftId] += pieces;
    if (named) namedCards_[cardId] = true;
  }

  void CheckPoints(int cardId, qint64 spent) {
    std::unique_ptr<TQueryRows> card = database_.OpenRows(kCardScore, {MakeParam("Id", cardId)});
    if (!card->Next()) return;
    const qint64 left = VarToInt64(card->Value(1));
    if (left >= 0) return;
    throw EError(QStringLiteral("会员卡 %1 的积分不足: 现有 %2 分, 这次兑换要用 %3 分.")
                     .arg(VarToStr(card->Value(0)))
                     .arg(left + spent)
                     .arg(spent));
  }

  TDatabase& database_;
  // Ordered by key, so that concurrent writers lock the cards in one order.
  QMap<int, qint64> points_;
  QMap<int, double> pieces_;
  QMap<int, bool> namedCards_;
};

void CheckAmounts(const RPresent& present) {
  if (present.Qty.value_or(0) < 0 || present.Point < 0)
    throw EError(QStringLiteral("兑换数量和兑换分数不能小于零."));
}

// The cards the batch redeems on, in key order so that concurrent writers hold them in one order.
void RefuseLostCards(const RPresents& presents, TDatabase& database) {
  QMap<int, bool> cards;
  for (const RPresent& present : presents) cards.insert(present.CardId, true);
  for (auto card = cards.cbegin(); card != cards.cend(); ++card)
    TCardLoss::RefuseLostCard(card.key(), database);
}

}  // namespace

TPresentSet::TPresentSet(TDatabase* database) : TListSet(PresentRecord(), kListQuery, database) {}

RPresents TPresentSet::GetItems() const {
  RPresents items;
  if (DataSet()->Active()) DataSet()->ForEachRow([&] { items << GetAsData(); });
  return items;
}

void TPresentSet::SetItems(const RPresents& presents) {
  TDataSet* rows = DataSet();
  for (const RPresent& present : presents) {
    if (rows->Locate("Id", {present.Id}))
      rows->Edit();
    else
      rows->Append();
    SetAsData(present);
    rows->Post();
  }
}

bool TPresentSet::Save(RPresents& presents, TDatabase& database) {
  if (presents.isEmpty()) return true;
  RPresents written;
  const bool saved = RunInTransaction(database, [&] {
    written = presents;
    RefuseLostCards(written, database);
    TRedemptionEffects effects(database);
    for (RPresent& present : written) {
      CheckAmounts(present);
      if (present.Id > 0 && !effects.GiveBackStored(present.Id)) return false;
      const int key = WriteRecordRow(database, TKeyKind::Present, PresentRecord(), present,
                                     present.Id, kInsert, kUpdate);
      if (key == 0) return false;
      present.Id = key;
      effects.Take(present);
    }
    return effects.Apply();
  });
  if (saved) presents = written;
  return saved;
}

bool TPresentSet::Delete(int id, TDatabase& database) {
  return RunInTransaction(database, [&] {
    TRedemptionEffects effects(database);
    return effects.GiveBackStored(id) &&
           database.ExecuteCount(kDelete, {MakeParam("Id", id)}) == 1 && effects.Apply();
  });
}
