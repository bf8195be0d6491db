#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "core/domain/Member.h"
#include "ui/forms/DialogForms.h"

class TPointAdjustSet;
class TqdEdit;
class TqdGridcx;
class TqdLabel;

// The points adjustment window ("积分调整") of one card: the card, its holder and its points, the
// points to add (a negative number takes them away), the number of a card to move them to
// instead, and the reason; the card's past adjustments below. "确定" asks first when the card's
// points would end below zero, then stores the adjustment, or the move as two adjustments, under
// the logged-in operator's name. A refusal keeps the window open with the operator's entries,
// the reason and the database as it was.
class TPointAdjustFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TPointAdjustFrm(QWidget* parent = nullptr);
  ~TPointAdjustFrm() override;

  // Opens the window on the member's card as stored now. Returns the cards whose points changed:
  // empty when nothing was stored, the card and the one the points went to after a move. A card
  // that is gone or reported lost is refused with the reason before the window opens.
  static QList<int> Execute(const RMember& member, QWidget* parent = nullptr);

  void ShowRecord(const RMember& card);
  bool OkBtn1Click() override;
  const QList<int>& ChangedCards() const { return changedCards_; }
  TPointAdjustSet& History() const { return *history_; }

  TqdLabel* txtCardNo1;
  TqdLabel* txtMemberName1;
  TqdLabel* txtScore1;
  TqdLabel* txtScoreAfter1;
  TqdEdit* edtPoints1;
  TqdEdit* edtToCardNo1;
  TqdEdit* edtReason1;
  TqdGridcx* Grid;

 private:
  // The points entered, signed; none while the entry is empty or no whole number.
  std::optional<qint64> EnteredPoints() const;
  bool Moving() const;
  // What the card's points become with the entry as it stands.
  void ShowScoreAfter();
  // Why the entries cannot be stored, with the field to go back to; empty when they can.
  QString Refusal(QWidget*& field, int& toCardId) const;
  bool Store(qint64 points, int toCardId);

  RMember card_;
  std::unique_ptr<TPointAdjustSet> history_;
  QList<int> changedCards_;
};
