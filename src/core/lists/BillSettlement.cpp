/*
 * Works out a bill's points, cash and card share, and the questions asked before it is settled
 * against a member card. BalanceBefore gives back a stored bill's own card share, so an edited
 * bill is checked against the balance it started from. The question texts start with a line break
 * and end with a tab, and they are empty when nothing needs asking.
 */
#include "core/lists/BillSettlement.h"

#include <cmath>

namespace {

// Whole yuan from cents, a half going to the even neighbour.
qint64 WholeYuanHalfEven(qint64 cents) {
  const qint64 magnitude = cents < 0 ? -cents : cents;
  qint64 whole = magnitude / 100;
  const qint64 rest = magnitude % 100;
  // The magnitude is rounded so that negatives mirror positives: 1250 cents gives 12, 1350 gives
  // 14, 1251 gives 13 and -1350 gives -14.
  if (rest > 50 || (rest == 50 && whole % 2 == 1)) ++whole;
  return cents < 0 ? -whole : whole;
}

}  // namespace

int BillPoints(const std::optional<TMoney>& amount, double rate) {
  // The test !(rate > 0) also refuses NaN.
  if (!amount || !(rate > 0) || !std::isfinite(rate)) return 0;
  // nearbyint rounds halves to even in the default rounding mode.
  const double wholeRate = std::nearbyint(rate);
  if (wholeRate < 1) return 0;
  // The division truncates toward zero: 2550 cents round to 26 yuan, and at rate 10 that gives 2
  // points.
  return static_cast<int>(WholeYuanHalfEven(amount->Cents()) / static_cast<qint64>(wholeRate));
}

TMoney ProposedCash(TCashProposal proposal, TMoney due, TMoney balance) {
  if (proposal == TCashProposal::AllCash) return due;
  // A negative balance counts as zero: a due of 80 with a balance of 50 proposes 30, and with a
  // balance of -20 it proposes the whole 80.
  const TMoney held = balance > TMoney() ? balance : TMoney();
  return due > held ? due - held : TMoney();
}

TSettlement ProposedSettlement(const RConsume& bill, const RMember& card, TMoney balanceBefore,
                               const TCounterSettings& settings) {
  const TMoney due = bill.Shldfund.value_or(TMoney());
  // A new bill, or a stored one without recorded cash, gets the card kind's proposal instead.
  const bool recorded = bill.Id > 0 && bill.Payfund.has_value();
  const TMoney cash = recorded
                          ? *bill.Payfund
                          : ProposedCash(settings.ProposalFor(card.TypeId), due, balanceBefore);
  return {balanceBefore, due, cash};
}

TMoney StoredCardPaid(const RConsume& bill) {
  if (bill.Id <= 0) return TMoney();
  const TMoney due = bill.Shldfund.value_or(TMoney());
  const TMoney cash = bill.Payfund.value_or(TMoney());
  return due > cash ? due - cash : TMoney();
}

TMoney BalanceBefore(const RMember& card, const RConsume& stored) {
  // A stored bill on another card leaves the balance as it is. On this card, a balance of 20 after
  // a bill of 100 paid 30 in cash gives 90.
  const bool storedOnCard = stored.Id > 0 && stored.CardId && *stored.CardId == card.CardId;
  return storedOnCard ? card.Balance + StoredCardPaid(stored) : card.Balance;
}

qint64 ScoreAfterBill(qint64 score, qint64 storedPoints, int points) {
  return score - storedPoints + points;
}

QString ScoreBelowZeroQuestion(const QString& change, qint64 scoreBefore, qint64 scoreAfter) {
  // A change that leaves a negative score higher than before is not questioned.
  if (scoreAfter >= 0 || scoreAfter >= scoreBefore) return {};
  return QStringLiteral("\r\n%1会员积分将为 %2, 确定吗?\t").arg(change).arg(scoreAfter);
}

TCardState CardState(const RMember& member, const QDate& today) {
  if (!member.ValidIf) return TCardState::Invalid;
  // The card serves through its expiry date.
  if (member.Invalidate && member.Invalidate->isValid() && member.Invalidate->date() < today)
    return TCardState::Expired;
  return TCardState::Usable;
}

QString CardStateText(TCardState state) {
  switch (state) {
    case TCardState::Invalid:
      return ValidityName(false);
    case TCardState::Expired:
      return QStringLiteral("已过期");
    case TCardState::Usable:
      break;
  }
  return ValidityName(true);
}

QString CardUseQuestion(TCardState state) {
  switch (state) {
    case TCardState::Invalid:
      return QStringLiteral("\r\n会员卡不可用，确定继续吗?\t");
    case TCardState::Expired:
      return QStringLiteral("\r\n会员卡已过期，确定继续吗?\t");
    case TCardState::Usable:
      break;
  }
  return {};
}

bool ExceedsStoredValue(const RMember& card, const TSettlement& settlement) {
  const TMoney fromCard = settlement.CardPaid();
  return card.TypeId == kStoredValueCard && fromCard > TMoney() && fromCard > settlement.Balance;
}

QString ExceedsStoredValueQuestion() {
  return QStringLiteral("\r\n卡内余额不足，确定继续吗?\t");
}

QString CheckBillLines(const RConsumedls& lines) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const RConsumedl& line = lines[i];
    const qsizetype row = i + 1;
    // Rows are counted from 1 and only the first refused line is reported; the negated range test
    // also refuses a NaN discount.
    if (line.Qty < 1) return QStringLiteral("第%1行的数量必须大于0.").arg(row);
    if (!(line.Discount >= 0 && line.Discount <= 1))
      return QStringLiteral("第%1行的折扣率必须在0和1之间.").arg(row);
    if (line.Price && *line.Price < TMoney())
      return QStringLiteral("第%1行的单价不能小于0.").arg(row);
  }
  return {};
}

std::optional<TMoney> BillAmount(const RConsumedls& lines) {
  if (lines.isEmpty()) return std::nullopt;
  TMoney sum;
  // Lines without an amount count as zero.
  for (const RConsumedl& line : lines) sum += line.Fund.value_or(TMoney());
  return sum;
}
