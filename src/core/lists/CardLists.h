#pragma once

#include "core/domain/Charge.h"
#include "core/domain/Gift.h"
#include "core/domain/Member.h"
#include "core/domain/Present.h"

// A new top-up: dated today, with the current time where the card's issue date goes while no
// card is chosen.
RCharge NewCharge();
// A new top-up on the member's card, showing the card's type, holder, totals and issue date.
RCharge NewCharge(const RMember& member);

// A redemption of the gift for the member's card, dated today: the gift's points times the
// quantity.
RPresent NewPresent(const RMember& member, const RGift& gift, int qty);
// Why the gift cannot be added to the items collected for the member: a quantity below one, more
// points than the card has left or more pieces than the gift has left, counting what is
// collected already. Empty when it can.
QString RedemptionRefusal(const RMember& member, const RGift& gift, int qty,
                          const RPresents& collected);

// A card's redemptions, or the new ones collected before they are confirmed.
class TPresentList : public TPresentSet {
 public:
  // Stores the items together and shows them in the list; false, with nothing stored, when the
  // store refused.
  bool SaveToList(RPresents& presents);
  // Confirms and deletes the current redemption; true when it was deleted.
  bool DeletePresent();
};
