#include "core/maintenance/CardCheck.h"

#include <QSet>
#include <cmath>

#include "core/base/Variants.h"
#include "core/db/Database.h"
#include "core/db/Transaction.h"
#include "core/domain/CardTotals.h"
#include "core/domain/Member.h"

namespace {

constexpr char kStoredTotals[] =
    "select c.Id, c.CardNo, m.Name, c.Balance, c.Consume, c.Score from cards c left join members "
    "m on m.Id=c.MemberId order by c.Id";

// A stored figure read exactly: its value in hundredths (cents, or points times 100) when it is a
// whole number of them; the text shown for it either way.
struct TStoredFigure {
  bool Whole = true;
  qint64 Hundredths = 0;
  double Value = 0;
};

TStoredFigure ReadStored(const QVariant& value) {
  TStoredFigure figure;
  if (VarIsNull(value)) return figure;
  figure.Value = VarToFloat(value);
  const double hundredths = figure.Value * 100;
  figure.Hundredths = std::llround(hundredths);
  figure.Whole = std::fabs(hundredths - static_cast<double>(figure.Hundredths)) < 1e-6;
  return figure;
}

QString ShowStored(const TStoredFigure& figure, bool money) {
  if (!figure.Whole) return QString::number(figure.Value, 'g', 17);
  if (money) return TMoney::FromCents(figure.Hundredths).ToString();
  if (figure.Hundredths % 100 != 0) return QString::number(figure.Value, 'g', 17);
  return QString::number(figure.Hundredths / 100);
}

// Every differing figure, as the transaction sees them.
QList<RCardDifference> ReadDifferences(TDatabase& database) {
  const QMap<int, RCardTotals> recomputed = TCardTotals::RecomputeAll(database);
  QList<RCardDifference> differences;
  const auto cards = database.OpenRows(kStoredTotals);
  while (cards->Next()) {
    const int cardId = VarToInt(cards->Value(0));
    const RCardTotals totals = recomputed.value(cardId);
    auto compare = [&](const QString& field, const QVariant& storedValue, qint64 hundredths,
                       bool money) {
      const TStoredFigure stored = ReadStored(storedValue);
      if (stored.Whole && stored.Hundredths == hundredths) return;
      const QString shown =
          money ? TMoney::FromCents(hundredths).ToString() : QString::number(hundredths / 100);
      differences << RCardDifference{cardId, VarToStr(cards->Value(1)), VarToStr(cards->Value(2)),
                                     field,  ShowStored(stored, money), shown};
    };
    compare(QStringLiteral("卡内余额"), cards->Value(3), totals.Balance.Cents(), true);
    compare(QStringLiteral("消费金额"), cards->Value(4), totals.Consume.Cents(), true);
    compare(QStringLiteral("积分"), cards->Value(5), totals.Score * 100, false);
  }
  return differences;
}

// Runs the work in a transaction that reads from one moment even while counters write: SQLite's
// transaction holds the write lock, the server's reads one snapshot.
template <typename Work>
void RunInOneMoment(TDatabase& database, Work&& work) {
  RunInTransaction(database, [&] {
    if (database.Kind() == TDatabaseKind::PostgreSQL)
      database.Execute(QStringLiteral("set transaction isolation level repeatable read"));
    return work();
  });
}

}  // namespace

QList<RCardDifference> TCardCheck::Differences(TDatabase& database) {
  if (database.InTransaction()) return ReadDifferences(database);
  QList<RCardDifference> differences;
  RunInOneMoment(database, [&] {
    differences = ReadDifferences(database);
    return true;
  });
  return differences;
}

QList<RCardDifference> TCardCheck::Repair(TDatabase& database) {
  QList<RCardDifference> differences;
  RunInOneMoment(database, [&] {
    differences = ReadDifferences(database);
    QSet<int> repaired;
    for (const RCardDifference& difference : differences) {
      if (repaired.contains(difference.CardId)) continue;
      // Locks the card and recomputes it. On the server a counter that changed the card since
      // the snapshot makes the lock fail, and the whole repair is tried again from a new one.
      TMemberSet::UpdateCardTotals(difference.CardId, database);
      repaired.insert(difference.CardId);
    }
    return true;
  });
  return differences;
}

QString DescribeDifference(const RCardDifference& difference) {
  return QStringLiteral("会员卡 %1 (%2) %3: 记录为 %4, 按明细重算为 %5")
      .arg(difference.CardNo, difference.MemberName, difference.Field, difference.Stored,
           difference.Recomputed);
}
