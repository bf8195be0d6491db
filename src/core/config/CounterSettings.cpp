/*
 * Reads and writes the counter's shop-wide settings as the keyvalue rows 11 to 15. Read fetches
 * the whole key range in one query and keeps a stored value only when it is in range, so a missing
 * or odd row leaves that field at its default. Write first checks Problem, so an out-of-range
 * points rate throws before anything is written, and then upserts all five rows inside one
 * RunInTransaction call. ProposalFor and SetProposalFor map a card type to one of the three
 * proposal fields.
 */
#include "core/config/CounterSettings.h"

#include <cmath>

#include "core/base/Errors.h"
#include "core/base/Variants.h"
#include "core/config/KeyValue.h"
#include "core/db/Transaction.h"

namespace {

// One range query serves all five settings only because PointsRateKey through ReceiptPrintingKey
// are the contiguous keys 11 to 15; the points rate is read from Vfloat and the others from Vint.
constexpr char kSelectSettings[] =
    "select KeyId, Vint, Vfloat from keyvalue where KeyId>=:First and KeyId<=:Last";

// Card type numbers as ProposalFor and SetProposalFor take them; any other number falls to the
// discount card.
constexpr int kDiscountCard = 0;
constexpr int kStoredValueCard = 1;
constexpr int kCountCard = 2;

// Only 1 and 2 pass, so a proposal row holding Vint 0 keeps the default.
bool IsProposal(qint64 value) {
  return value == int(TCashProposal::CardFirst) || value == int(TCashProposal::AllCash);
}

bool IsPrinting(qint64 value) {
  return value >= int(TReceiptPrinting::Never) && value <= int(TReceiptPrinting::Always);
}

// isfinite also rejects NaN and infinity; for example 2000000 or -1 fails and 0 passes.
bool IsPointsRate(double rate) {
  return std::isfinite(rate) && rate >= 0 && rate <= TCounterSettings::kMaxPointsRate;
}

}  // namespace

TCashProposal TCounterSettings::ProposalFor(int cardType) const {
  switch (cardType) {
    case kStoredValueCard:
      return StoredValueCard;
    case kCountCard:
      return CountCard;
    default:
      return DiscountCard;
  }
}

void TCounterSettings::SetProposalFor(int cardType, TCashProposal proposal) {
  switch (cardType) {
    case kStoredValueCard:
      StoredValueCard = proposal;
      break;
    case kCountCard:
      CountCard = proposal;
      break;
    default:
      DiscountCard = proposal;
      break;
  }
}

TCounterSettings TCounterSettings::Read(TDatabase& database) {
  TCounterSettings settings;
  const auto rows =
      database.OpenRows(kSelectSettings, {MakeParam("First", TKeyValue2::PointsRateKey),
                                          MakeParam("Last", TKeyValue2::ReceiptPrintingKey)});
  while (rows->Next()) {
    const int key = VarToInt(rows->Value(0));
    // A null Vint counts as not stored, so the field keeps its default whatever VarToInt64 makes
    // of it.
    const bool stored = !VarIsNull(rows->Value(1));
    const qint64 value = VarToInt64(rows->Value(1));
    switch (key) {
      case TKeyValue2::PointsRateKey: {
        const double rate = VarToFloat(rows->Value(2));
        // For example, a stored 0.5 is kept, while -3 or a null Vfloat leaves the default of 1.
        if (!VarIsNull(rows->Value(2)) && IsPointsRate(rate)) settings.PointsRate = rate;
        break;
      }
      case TKeyValue2::DiscountCardProposalKey:
        if (stored && IsProposal(value)) settings.DiscountCard = TCashProposal(value);
        break;
      case TKeyValue2::StoredValueCardProposalKey:
        if (stored && IsProposal(value)) settings.StoredValueCard = TCashProposal(value);
        break;
      case TKeyValue2::CountCardProposalKey:
        if (stored && IsProposal(value)) settings.CountCard = TCashProposal(value);
        break;
      case TKeyValue2::ReceiptPrintingKey:
        if (stored && IsPrinting(value)) settings.Printing = TReceiptPrinting(value);
        break;
      default:
        break;
    }
  }
  return settings;
}

QString TCounterSettings::Problem() const {
  if (!IsPointsRate(PointsRate))
    return QStringLiteral("积分规则应在 0 到 %1 元积1分之间.").arg(kMaxPointsRate, 0, 'f', 0);
  return {};
}

void TCounterSettings::Write(TDatabase& database) const {
  const QString problem = Problem();
  if (!problem.isEmpty()) throw EError(problem);
  RunInTransaction(database, [&] {
    // Throws with the key's number when the upsert does not report success, which ends the
    // remaining writes.
    const auto store = [&database](int key, int integer, double number) {
      if (!TKeyValue2::UpsertValues(database, key, QString(), integer, number, false))
        throw EError(QStringLiteral("设置项 %1 没有写入.").arg(key));
    };
    // The rate goes to the number with integer 0 and every proposal or printing value goes to the
    // integer with number 0, matching the columns Read takes them from.
    store(TKeyValue2::PointsRateKey, 0, PointsRate);
    store(TKeyValue2::DiscountCardProposalKey, int(DiscountCard), 0);
    store(TKeyValue2::StoredValueCardProposalKey, int(StoredValueCard), 0);
    store(TKeyValue2::CountCardProposalKey, int(CountCard), 0);
    store(TKeyValue2::ReceiptPrintingKey, int(Printing), 0);
    return true;
  });
}

// Index is the enum value minus 1: CardFirst (1) is entry 0.
QStringList CashProposalNames() {
  return {QStringLiteral("卡内余额优先, 不足部分付现金"), QStringLiteral("全部付现金")};
}

// Index equals the enum value: Never (0) is entry 0.
QStringList ReceiptPrintingNames() {
  return {QStringLiteral("不打印"), QStringLiteral("每次询问"), QStringLiteral("总是打印")};
}
