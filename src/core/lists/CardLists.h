#pragma once

#include "core/domain/Charge.h"
#include "core/domain/Gift.h"
#include "core/domain/Member.h"
#include "core/domain/Present.h"

// A new top-up: dated today, handled by the logged-in operator, with the current time where the
// card's issue date goes while no card is chosen.
RCharge NewCharge();
// A new top-up on the member's card, showing the card's type, holder, totals and issue date.
RCharge NewCharge(const RMember& member);

// A redemption of the gift for the member's card, dated today: the gift's points times the
// quantity.
RPresent NewPresent(const RMember& member, const RGift& gift, int qty);
// Why the gift cannot be added to the items collected for the member: a quantity below one or
// more points than the card has left, counting what is collected already. Empty when it can.
QString RedemptionRefusal(const RMember& member, const RGift& gift, int qty,
                          const RPresents& collected);
// The question asked before redeeming more pieces than the gift has in stock, counting what is
// collected already ("礼品 X 库存不足(现有 0), 确定兑换吗?"); empty when the stock covers them.
// A shop that keeps no gift stock redeems all the same: the stock goes below zero.
QString StockShortQuestion(const RGift& gift, int qty, const RPresents& collected);
// The question asked before a top-up on a card that holds no money ("这是折扣卡, 确定充值吗?");
// empty for a stored-value card.
QString ChargeCardKindQuestion(const RMember& card);

// A card's redemptions, or the new ones collected before they are confirmed.
class TPresentList : public TPresentSet {
 public:
  // Stores the items together and shows them in the list; false, with nothing stored, when the
  // store refused.
  bool SaveToList(RPresents& presents);
  // Confirms and deletes the current redemption; true when it was deleted.
  bool DeletePresent();
};
