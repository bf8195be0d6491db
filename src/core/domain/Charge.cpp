/*
 * Stores top-ups and lists them with their card number, member and card type. Save works inside
 * one transaction: it refuses a lost card, writes the charges row through the shared row writer,
 * then recomputes the totals of the card and of any card the top-up left. A refusal or a failed
 * step therefore stores nothing.
 */
#include "core/domain/Charge.h"

#include "core/base/Variants.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Member.h"
#include "core/domain/RecordDescription.h"
#include "core/domain/RowWriter.h"

namespace {
constexpr char kListQuery[] =
    "select g.*, c.CardNo, m.Name as MemberName, t.Name as Cardtype from (((charges g left join "
    "cards c on "
    "g.CardId=c.Id) left join members m on c.MemberId=m.Id)  left join cardtypes t on "
    "c.TypeId=t.Id)  %s order by "
    "g.Id";
constexpr char kInsert[] =
    "insert into charges(CardId, Charfund, Songfund, Chardate, Handman, Notes, Id)values(:CardId, "
    ":Charfund, "
    ":Songfund, :Chardate, :Handman, :Notes, :Id)";
constexpr char kUpdate[] =
    "update charges set CardId=:CardId, Charfund=:Charfund, Songfund=:Songfund, "
    "Chardate=:Chardate, "
    "Handman=:Handman, Notes=:Notes where Id=:Id";
constexpr char kCardOfCharge[] = "select CardId from charges where Id=:Id";

// CardNo, Cardtype and MemberName are filled only by the list query's joins; neither the insert
// nor the update names them.
const TRecordDescription<RCharge>& ChargeRecord() {
  using T = TFieldType;
  static const TRecordDescription<RCharge> description = {
      {T::Integer, "Id", &RCharge::Id, {.Label = "充值编号", .Visible = false}},
      {T::Integer, "CardId", &RCharge::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", &RCharge::CardNo, {.Label = "会员卡号", .Size = 50}},
      {T::Currency, "Charfund", &RCharge::Charfund, {.Label = "实付金额"}},
      {T::Currency, "Songfund", &RCharge::Songfund, {.Label = "赠送金额"}},
      {T::DateTime, "Chardate", &RCharge::Chardate, {.Label = "充值日期"}},
      {T::WideString, "Handman", &RCharge::Handman, {.Label = "经办人", .Size = 30}},
      {T::WideString, "Notes", &RCharge::Notes, {.Label = "备注", .Size = 50}},
      {T::WideString, "Cardtype", &RCharge::Cardtype, {.Label = "会卡类型", .Size = 30}},
      {T::WideString, "MemberName", &RCharge::MemberName, {.Label = "会员姓名", .Size = 30}},
  };
  return description;
}
}  // namespace

TChargeSet::TChargeSet(TDatabase* database) : TRecordSetOf(ChargeRecord(), database) {}

int TChargeSet::Search() {
  // An empty where clause fills the %s of the list query, so no top-up is filtered out.
  return OpenSql(WithWhereClause(kListQuery, QString()));
}

bool TChargeSet::Save(RCharge& charge, TDatabase& database) {
  int written = 0;
  const bool saved = RunInTransaction(database, [&] {
    // Checked first, so a lost card refuses before anything is written; it also holds the card's
    // row for the rest of the transaction.
    TCardLoss::RefuseLostCard(charge.CardId, database);
    // A top-up moved to another card leaves its former card with totals to recompute as well.
    const int formerCard =
        charge.Id > 0 ? VarToInt(database.Scalar(kCardOfCharge, {MakeParam("Id", charge.Id)})) : 0;
    written = WriteRecordRow(database, TKeyKind::Charge, ChargeRecord(), charge, charge.Id, kInsert,
                             kUpdate);
    // A writer result of 0, or a card that is gone, ends the transaction with false.
    if (written == 0 || !TCardSet::UpdateCardTotals(charge.CardId, database)) return false;
    // A former card that is gone has no totals left to keep.
    if (formerCard > 0 && formerCard != charge.CardId)
      TCardSet::UpdateCardTotals(formerCard, database);
    return true;
  });
  // The key is copied only when the transaction reports success, so a failed save leaves a new
  // record still unsaved.
  if (saved) charge.Id = written;
  return saved;
}
