#include "core/domain/CardTotals.h"

#include <QSqlError>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/db/Database.h"

namespace {

// The sums of the rule. Amounts are summed in whole cents, so that no floating-point column can
// make a total drift. A bill debits the card by what was not paid in cash, never below zero.
constexpr char kBillSums[] =
    "sum(round(coalesce(Shldfund,0)*100, 0)), sum(Point), sum(case when "
    "coalesce(Shldfund,0)>coalesce(Payfund,0) then round((coalesce(Shldfund,0)-coalesce(Payfund,0))"
    "*100, 0) else 0 end) from consume";
constexpr char kChargeSums[] =
    "sum(round(coalesce(Charfund,0)*100, 0)+round(coalesce(Songfund,0)*100, 0)) from charges";
constexpr char kPresentSums[] = "sum(Point) from presents";
constexpr char kAdjustSums[] = "sum(Points) from pointadjusts";

constexpr char kUpdateTotals[] =
    "update cards set Balance=:Balance, Consume=:Consume, Score=:Score where Id=:Id";

// The sums of one card: "select <sums> where CardId=:CardId".
QString OneCard(const char* sums) {
  return QStringLiteral("select %1 where CardId=:CardId").arg(QLatin1String(sums));
}

// The sums of every card: "select CardId, <sums> group by CardId".
QString EveryCard(const char* sums) {
  return QStringLiteral("select CardId, %1 where CardId is not null group by CardId")
      .arg(QLatin1String(sums));
}

// The figures a card's sums give; each source adds its own part.
struct TCardSums {
  qint64 ConsumedCents = 0;
  qint64 PointsEarned = 0;
  qint64 DebitedCents = 0;
  qint64 ToppedUpCents = 0;
  qint64 PointsSpent = 0;
  qint64 PointsAdjusted = 0;

  RCardTotals Totals() const {
    return {TMoney::FromCents(ToppedUpCents - DebitedCents), TMoney::FromCents(ConsumedCents),
            PointsEarned - PointsSpent + PointsAdjusted};
  }
};

void AddBillSums(TCardSums& sums, const TQueryRows& row, int first) {
  sums.ConsumedCents = VarToInt64(row.Value(first));
  sums.PointsEarned = VarToInt64(row.Value(first + 1));
  sums.DebitedCents = VarToInt64(row.Value(first + 2));
}

// Reads the one row of a card's sums; a failing read must stop the caller rather than let it
// write totals without the rows it could not read.
std::unique_ptr<TQueryRows> OpenOneRow(TDatabase& database, const QString& sql, int cardId) {
  std::unique_ptr<TQueryRows> row = database.OpenRows(sql, {MakeParam("CardId", cardId)});
  if (!row->Next()) throw EDatabaseError(QStringLiteral("没有读到合计"), sql);
  return row;
}

}  // namespace

RCardTotals TCardTotals::Recompute(int cardId, TDatabase& database) {
  TCardSums sums;
  AddBillSums(sums, *OpenOneRow(database, OneCard(kBillSums), cardId), 0);
  sums.ToppedUpCents = VarToInt64(OpenOneRow(database, OneCard(kChargeSums), cardId)->Value(0));
  sums.PointsSpent = VarToInt64(OpenOneRow(database, OneCard(kPresentSums), cardId)->Value(0));
  sums.PointsAdjusted = VarToInt64(OpenOneRow(database, OneCard(kAdjustSums), cardId)->Value(0));
  return sums.Totals();
}

QMap<int, RCardTotals> TCardTotals::RecomputeAll(TDatabase& database) {
  QMap<int, TCardSums> sums;
  const auto bills = database.OpenRows(EveryCard(kBillSums));
  while (bills->Next()) AddBillSums(sums[VarToInt(bills->Value(0))], *bills, 1);
  const auto charges = database.OpenRows(EveryCard(kChargeSums));
  while (charges->Next())
    sums[VarToInt(charges->Value(0))].ToppedUpCents = VarToInt64(charges->Value(1));
  const auto presents = database.OpenRows(EveryCard(kPresentSums));
  while (presents->Next())
    sums[VarToInt(presents->Value(0))].PointsSpent = VarToInt64(presents->Value(1));
  const auto adjusts = database.OpenRows(EveryCard(kAdjustSums));
  while (adjusts->Next())
    sums[VarToInt(adjusts->Value(0))].PointsAdjusted = VarToInt64(adjusts->Value(1));
  QMap<int, RCardTotals> totals;
  for (auto card = sums.cbegin(); card != sums.cend(); ++card)
    totals.insert(card.key(), card.value().Totals());
  return totals;
}

bool TCardTotals::Store(int cardId, const RCardTotals& totals, TDatabase& database) {
  return database.ExecuteCount(kUpdateTotals,
                               {MakeParam("Balance", QVariant::fromValue(totals.Balance)),
                                MakeParam("Consume", QVariant::fromValue(totals.Consume)),
                                MakeParam("Score", totals.Score), MakeParam("Id", cardId)}) == 1;
}
