#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/base/Money.h"
#include "core/config/CounterSettings.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"

// Points earned by a bill: the amount and the rate (yuan per point) are rounded to whole numbers,
// halves to even (12.5 gives 12, 13.5 gives 14), and the amount is divided by the rate, the
// remainder dropped. No amount, a rate not above 0, or a rate that rounds to 0 earn nothing.
int BillPoints(const std::optional<TMoney>& amount, double rate);

// The figures of a bill's settlement. Cash covers the bill first; what it does not cover is taken
// from the card; cash beyond the amount due is handed back as change.
struct TSettlement {
  TMoney Balance;  // the card's balance before this bill
  TMoney Due;
  TMoney Cash;

  TMoney CardPaid() const { return Due > Cash ? Due - Cash : TMoney(); }
  TMoney Change() const { return Cash > Due ? Cash - Due : TMoney(); }
  TMoney BalanceAfter() const { return Balance - CardPaid(); }
};

// The cash a settlement proposes: the whole amount due, or, when the card pays first, the part
// of it that the card's balance (never below zero) does not cover.
TMoney ProposedCash(TCashProposal proposal, TMoney due, TMoney balance);
// The settlement a bill's window opens with: a stored bill's recorded cash, otherwise the
// proposal for the card's kind.
TSettlement ProposedSettlement(const RConsume& bill, const RMember& card, TMoney balanceBefore,
                               const TCounterSettings& settings);

// What a stored bill took from its card (the totals rule: the amount not paid in cash).
TMoney StoredCardPaid(const RConsume& bill);
// The card's balance before the bill: the stored balance with the bill's own stored share given
// back when the bill is already stored on this card.
TMoney BalanceBefore(const RMember& card, const RConsume& stored);

// The card's points once the bill is stored: its points now, less what the stored bill earned,
// plus what the bill earns as entered.
qint64 ScoreAfterBill(qint64 score, qint64 storedPoints, int points);
// The question asked before a change leaves the card's points below zero and lower than they are
// ("删除后会员积分将为 -30, 确定吗?", with "修改后" for an edited bill); empty when it does not.
QString ScoreBelowZeroQuestion(const QString& change, qint64 scoreBefore, qint64 scoreAfter);

// Whether a card may be sold on: switched off ("不可用"), past its expiry date, or usable.
enum class TCardState { Usable, Invalid, Expired };
TCardState CardState(const RMember& member, const QDate& today);
// "可用", "不可用" or "已过期".
QString CardStateText(TCardState state);
// The question asked before selling on a card that is not usable; empty for a usable card.
QString CardUseQuestion(TCardState state);

// The card type that holds a stored value (储值卡).
constexpr int kStoredValueCard = 1;
// Whether the settlement takes more from a stored-value card than it holds.
bool ExceedsStoredValue(const RMember& card, const TSettlement& settlement);
QString ExceedsStoredValueQuestion();

// Why the lines cannot be sold ("第2行的数量必须大于0."); empty when they can: every quantity at
// least 1, every discount rate from 0 to 1, no negative price.
QString CheckBillLines(const RConsumedls& lines);
// The amount due: the sum of the line amounts; nothing for a bill without lines.
std::optional<TMoney> BillAmount(const RConsumedls& lines);
