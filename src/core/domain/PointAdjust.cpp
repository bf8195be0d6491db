/*
 * Records hand adjustments of a card's points and moves of points between two cards. CheckPoints
 * and CheckTexts reject bad input before any transaction opens. WriteAdjust takes a new key,
 * inserts the row with parameters drawn from the record description, and recomputes the card's
 * totals. Save and Transfer hold their cards through RefuseLostCard inside RunInTransaction before
 * writing. Save works on a copy, so the caller's record changes only when the transaction reports
 * success.
 */
#include "core/domain/PointAdjust.h"

#include <algorithm>

#include "core/base/Clock.h"
#include "core/base/Errors.h"
#include "core/db/Transaction.h"
#include "core/domain/CardLoss.h"
#include "core/domain/Keys.h"
#include "core/domain/Member.h"
#include "core/domain/RecordDescription.h"

// Kept outside the unnamed namespace so that the extern declaration in the header links to this
// definition.
const char kInsertPointAdjust[] =
    "insert into pointadjusts(Id, CardId, Points, AdjustTime, Handman, Reason)values(:Id, "
    ":CardId, :Points, :AdjustTime, :Handman, :Reason)";

namespace {

// The left joins keep an adjustment listed even when its card or member row is gone; CardNo and
// MemberName then come back empty.
constexpr char kListQuery[] =
    "select a.*, c.CardNo, m.Name as MemberName from (pointadjusts a left join cards c on "
    "a.CardId=c.Id) left join members m on c.MemberId=m.Id %s order by a.Id";

// CardNo and MemberName have no member pointer, so Read never fills them and Params cannot supply
// them; they exist only as list fields. The static local is built once, on the first call.
const TRecordDescription<RPointAdjust>& PointAdjustRecord() {
  using T = TFieldType;
  static const TRecordDescription<RPointAdjust> description = {
      {T::Integer, "Id", &RPointAdjust::Id, {.Label = "调整编号", .Visible = false}},
      {T::Integer, "CardId", &RPointAdjust::CardId, {.Label = "会卡编号", .Visible = false}},
      {T::WideString, "CardNo", {.Label = "卡号", .Size = 50}},
      {T::WideString, "MemberName", {.Label = "会员姓名", .Size = 30}},
      {T::Integer, "Points", &RPointAdjust::Points, {.Label = "调整积分"}},
      {T::DateTime, "AdjustTime", &RPointAdjust::AdjustTime, {.Label = "调整时间"}},
      {T::WideString,
       "Handman",
       &RPointAdjust::Handman,
       {.Label = "经办人", .Size = kPointAdjustHandmanLength}},
      {T::WideString,
       "Reason",
       &RPointAdjust::Reason,
       {.Label = "调整原因", .Size = kPointAdjustReasonLength}},
  };
  return description;
}

void CheckTexts(const QString& reason, const QString& handman) {
  if (reason.size() > kPointAdjustReasonLength)
    throw EError(QStringLiteral("调整原因不能超过 %1 个字符.").arg(kPointAdjustReasonLength));
  if (handman.size() > kPointAdjustHandmanLength)
    throw EError(QStringLiteral("经办人姓名不能超过 %1 个字符.").arg(kPointAdjustHandmanLength));
}

// The bound is symmetric: -999999999 and 999999999 pass, 1000000000 is refused, and 0 is refused
// because it would change nothing.
void CheckPoints(qint64 points) {
  if (points == 0) throw EError(QStringLiteral("调整积分不能为 0."));
  if (points > kMaxAdjustPoints || points < -kMaxAdjustPoints)
    throw EError(QStringLiteral("一次调整的积分不能超过 %1.").arg(kMaxAdjustPoints));
}

// Inserts the row under a new key and recomputes its card's totals; false when the card is gone.
bool WriteAdjust(RPointAdjust& adjust, TDatabase& database) {
  // The key is taken inside the caller's transaction, before the insert, so the row and the
  // caller's record carry the same Id.
  adjust.Id = TKeys::Next(TKeyKind::PointAdjust, database);
  // The && order means totals are recomputed only after exactly one row went in; either step
  // failing makes the result false.
  return database.ExecuteCount(kInsertPointAdjust,
                               PointAdjustRecord().Params(kInsertPointAdjust, adjust,
                                                          {MakeParam("Id", adjust.Id)})) == 1 &&
         TCardSet::UpdateCardTotals(adjust.CardId, database);
}

}  // namespace

TPointAdjustSet::TPointAdjustSet(TDatabase* database)
    : TListSet(PointAdjustRecord(), kListQuery, database) {}

bool TPointAdjustSet::Save(RPointAdjust& adjust, TDatabase& database) {
  // A positive Id marks a stored adjustment; it is never rewritten.
  if (adjust.Id > 0)
    throw EError(QStringLiteral("积分调整记录不能修改, 调整有误时请再做一次调整."));
  CheckPoints(adjust.Points);
  CheckTexts(adjust.Reason, adjust.Handman);
  // Everything is written to a copy so that a failed or refused save leaves the caller's record
  // with Id 0 and its own time, ready to try again.
  RPointAdjust written;
  const bool saved = RunInTransaction(database, [&] {
    written = adjust;
    if (!written.AdjustTime.isValid()) written.AdjustTime = TClock::Now();
    // Holds the card, so that writers on one card recompute its totals one after the other.
    TCardLoss::RefuseLostCard(written.CardId, database);
    return WriteAdjust(written, database);
  });
  if (saved) adjust = written;
  return saved;
}

void TPointAdjustSet::Transfer(int fromCardId, int toCardId, qint64 points, const QString& reason,
                               const QString& handman, TDatabase& database) {
  // Only a positive amount is accepted here, so the -points written below also stays within
  // CheckPoints' bound.
  if (points <= 0) throw EError(QStringLiteral("转移的积分必须大于 0."));
  CheckPoints(points);
  CheckTexts(reason, handman);
  if (fromCardId == toCardId)
    throw EError(QStringLiteral("转出和转入的是同一张会员卡, 积分没有转移."));
  // One time is taken outside the transaction so that both rows of the move carry it.
  const QDateTime now = TClock::Now();
  RunInTransaction(database, [&] {
    // Both cards are held in key order, so that two moves between the same cards wait for each
    // other instead of each holding one card.
    TCardLoss::RefuseLostCard(std::min(fromCardId, toCardId), database);
    TCardLoss::RefuseLostCard(std::max(fromCardId, toCardId), database);
    // For a move of 500 points, the giving card gets a row of -500 and the receiving card one of
    // +500.
    RPointAdjust out{0, fromCardId, -points, now, handman, reason};
    // An error rather than false, so the caller learns which of the two cards was missing;
    // Transfer itself returns nothing.
    if (!WriteAdjust(out, database))
      throw EError(QStringLiteral("没有找到转出积分的会员卡, 积分没有转移."));
    RPointAdjust in{0, toCardId, points, now, handman, reason};
    if (!WriteAdjust(in, database))
      throw EError(QStringLiteral("没有找到转入积分的会员卡, 积分没有转移."));
    return true;
  });
}
