#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/base/Money.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"
#include "core/lists/BillSettlement.h"

// What a receipt of a bill shows.
struct RReceiptLine {
  QString Item;
  int Qty = 0;
  TMoney Price;
  double Discount = 1;
  TMoney Amount;
};

struct RReceipt {
  QString Company;
  QDateTime Biztime;
  QString MemberName;
  QString CardNo;
  QList<RReceiptLine> Lines;
  TMoney Amount;
  TMoney CardPaid;
  TMoney Cash;
  TMoney Change;
  TMoney BalanceAfter;
  int Points = 0;
  QString Operator;
};

// The receipt of the bill on the member's card, settled as given.
RReceipt MakeReceipt(const RConsume& bill, const RMember& member, const TSettlement& settlement,
                     const QString& company);

// One printed row: a text at the left and one at the right edge; a title is centred; a rule is a
// line across.
struct TReceiptRow {
  enum TKind { Text, Title, Rule };
  TKind Kind = Text;
  QString Left;
  QString Right;
};

// The rows of the receipt from top to bottom.
QList<TReceiptRow> ReceiptRows(const RReceipt& receipt);
