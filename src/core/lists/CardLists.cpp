/*
 * Builds new top-ups and gift redemptions, and the checks and questions asked before they are
 * stored. TPresentList saves redemptions into the list or deletes them from it.
 */
#include "core/lists/CardLists.h"

#include "core/base/Clock.h"
#include "core/lists/BillSettlement.h"
#include "core/lists/ListSupport.h"
#include "core/operators/Operator.h"

RCharge NewCharge() {
  RCharge charge;
  charge.Chardate = TClock::Today().startOfDay();
  charge.Appdate = TClock::Now();
  // With no operator logged in, the handler stays empty.
  charge.Handman = gOperator ? gOperator->Name : QString();
  return charge;
}

RCharge NewCharge(const RMember& member) {
  RCharge charge = NewCharge();
  charge.CardId = member.CardId;
  charge.CardNo = member.CardNo;
  charge.Cardtype = member.TypeName;
  charge.MemberName = member.Name;
  charge.Balance = member.Balance;
  charge.Consume = member.Consume;
  // The member's issue date replaces the current time that NewCharge() put there.
  charge.Appdate = member.Appdate;
  return charge;
}

RPresent NewPresent(const RMember& member, const RGift& gift, int qty) {
  RPresent present;
  present.GiveDate = TClock::Today().startOfDay();
  present.CardId = member.CardId;
  present.GiftId = gift.Id;
  present.GiftName = gift.Name;
  present.Qty = qty;
  present.Point = gift.Point * qty;
  return present;
}

QString RedemptionRefusal(const RMember& member, const RGift& gift, int qty,
                          const RPresents& collected) {
  if (qty < 1) return QStringLiteral("兑换数量必须大于零.");
  // Points are summed in 64 bits and include every collected item, whatever its gift: 3 pieces at
  // 200 points, with 500 already collected, need 1100.
  qint64 points = qint64(gift.Point) * qty;
  for (const RPresent& item : collected) points += item.Point;
  if (points > member.Score)
    return QStringLiteral("积分不足: 卡内现有 %1 分, 选中的礼品要用 %2 分.")
        .arg(member.Score)
        .arg(points);
  return {};
}

QString StockShortQuestion(const RGift& gift, int qty, const RPresents& collected) {
  double pieces = qty;
  for (const RPresent& item : collected)
    if (item.GiftId == gift.Id) pieces += item.Qty.value_or(0);
  if (pieces <= gift.Stock) return {};
  return QStringLiteral("\r\n礼品 %1 库存不足(现有 %2), 确定兑换吗?\t")
      .arg(gift.Name, QString::number(gift.Stock, 'g', 15));
}

QString ChargeCardKindQuestion(const RMember& card) {
  if (card.TypeId == kStoredValueCard) return {};
  // Falls back to the type id's name from CardTypeNames when the card carries no type name.
  const QString kind =
      card.TypeName.isEmpty() ? CardTypeNames().value(card.TypeId, card.TypeName) : card.TypeName;
  return QStringLiteral("\r\n这是%1, 确定充值吗?\t").arg(kind);
}

bool TPresentList::SaveToList(RPresents& presents) {
  if (!Save(presents)) return false;
  // The list is refreshed only while its data set is open.
  if (DataSet()->Active()) SetItems(presents);
  return true;
}

bool TPresentList::DeletePresent() {
  return DeleteListRow(*this, "Id", [](int key) { return Delete(key); });
}
