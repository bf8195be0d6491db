/*
 * Turns a settled bill into a receipt record, then turns that record into the rows a printer lays
 * out from top to bottom. MakeReceipt takes the item lines from the bill and every total from the
 * settlement. ReceiptRows only formats what the record already holds.
 */
#include "core/lists/Receipt.h"

#include "core/base/Formats.h"
#include "core/grid/EditConversions.h"

namespace {

QString LineItem(const RConsumedl& line) {
  // A line with no price, or with a zero price, is printed as a gift: its name followed by "(赠)".
  const bool free = !line.Price || line.Price->IsZero();
  return free ? QStringLiteral("%1(赠)").arg(line.CommName) : line.CommName;
}

TReceiptRow Row(const QString& left, const QString& right = QString()) {
  return {TReceiptRow::Text, left, right};
}

}  // namespace

RReceipt MakeReceipt(const RConsume& bill, const RMember& member, const TSettlement& settlement,
                     const QString& company) {
  RReceipt receipt;
  receipt.Company = company;
  receipt.Biztime = bill.Biztime;
  receipt.MemberName = member.Name;
  receipt.CardNo = member.CardNo;
  for (const RConsumedl& line : bill.Lines) {
    const TMoney price = line.Price.value_or(TMoney());
    receipt.Lines << RReceiptLine{
        LineItem(line), line.Qty, price, line.Discount,
        line.Fund.value_or(LineAmount(price.ToDouble(), line.Qty, line.Discount))};
  }
  // The totals are the settlement's figures, not sums of the printed lines.
  receipt.Amount = settlement.Due;
  receipt.CardPaid = settlement.CardPaid();
  receipt.Cash = settlement.Cash;
  receipt.Change = settlement.Change();
  receipt.BalanceAfter = settlement.BalanceAfter();
  receipt.Points = bill.Point;
  receipt.Operator = bill.Accoman;
  return receipt;
}

QList<TReceiptRow> ReceiptRows(const RReceipt& receipt) {
  QList<TReceiptRow> rows;
  rows << TReceiptRow{TReceiptRow::Title, receipt.Company, {}};
  rows << TReceiptRow{TReceiptRow::Title, QStringLiteral("消费小票"), {}};
  rows << Row(QStringLiteral("日期: %1")
                  .arg(receipt.Biztime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
  rows << Row(QStringLiteral("会员: %1").arg(receipt.MemberName));
  rows << Row(QStringLiteral("卡号: %1").arg(receipt.CardNo));
  rows << TReceiptRow{TReceiptRow::Rule, {}, {}};
  for (const RReceiptLine& line : receipt.Lines) {
    rows << Row(line.Item);
    QString detail = QStringLiteral("  %1 x %2").arg(line.Qty).arg(line.Price.ToString());
    // The discount is printed only when it is not exactly 1, so a full-price line reads just
    // quantity x price.
    if (line.Discount != 1) detail += QStringLiteral(" 折扣%1").arg(FormatRate(line.Discount));
    rows << Row(detail, line.Amount.ToString());
  }
  rows << TReceiptRow{TReceiptRow::Rule, {}, {}};
  rows << Row(QStringLiteral("消费金额:"), receipt.Amount.ToString());
  rows << Row(QStringLiteral("卡内支付:"), receipt.CardPaid.ToString());
  rows << Row(QStringLiteral("现金支付:"), receipt.Cash.ToString());
  rows << Row(QStringLiteral("找零:"), receipt.Change.ToString());
  rows << Row(QStringLiteral("卡内余额:"), receipt.BalanceAfter.ToString());
  rows << Row(QStringLiteral("本次积分:"), QString::number(receipt.Points));
  rows << Row(QStringLiteral("收银员: %1").arg(receipt.Operator));
  return rows;
}
