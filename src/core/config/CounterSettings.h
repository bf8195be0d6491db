#pragma once

#include <QString>
#include <QStringList>

#include "core/db/Database.h"

// What the settlement proposes as the cash payment: the card pays what it holds and the cash the
// rest, or the cash pays the whole bill.
enum class TCashProposal { CardFirst = 1, AllCash = 2 };

// Whether a receipt is printed after a bill was saved.
enum class TReceiptPrinting { Never = 0, Ask = 1, Always = 2 };

// The counter's shop-wide settings, kept with the other data settings in the table keyvalue
// (keys 11 to 15, see core/config/KeyValue.h). A key never stored reads as its default.
struct TCounterSettings {
  // Yuan of a bill that earn one point; a new bill starts with it. 0: bills earn no points.
  double PointsRate = 1;
  // The proposal for each card kind (折扣卡, 储值卡, 计次卡).
  TCashProposal DiscountCard = TCashProposal::AllCash;
  TCashProposal StoredValueCard = TCashProposal::CardFirst;
  TCashProposal CountCard = TCashProposal::AllCash;
  TReceiptPrinting Printing = TReceiptPrinting::Never;

  static constexpr double kMaxPointsRate = 1000000;

  // The proposal for a card of the type (0 折扣卡, 1 储值卡, 2 计次卡; others as 折扣卡).
  TCashProposal ProposalFor(int cardType) const;
  void SetProposalFor(int cardType, TCashProposal proposal);

  // The stored settings; values out of range read as their defaults.
  static TCounterSettings Read(TDatabase& database = DefaultDatabase());
  // Stores every value in one transaction; settings out of range are refused with the reason and
  // nothing is written.
  void Write(TDatabase& database = DefaultDatabase()) const;
  // Why the settings cannot be stored, empty when they can.
  QString Problem() const;

  bool operator==(const TCounterSettings&) const = default;
};

// "卡内余额优先, 不足部分付现金", "全部付现金", in the order of the values.
QStringList CashProposalNames();
// "不打印", "每次询问", "总是打印", in the order of the values.
QStringList ReceiptPrintingNames();
