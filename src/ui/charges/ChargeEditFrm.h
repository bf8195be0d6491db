#pragma once

#include <functional>

#include "core/domain/Charge.h"
#include "core/domain/Member.h"
#include "ui/forms/DialogForms.h"

class QPushButton;
class TRecordEdit;
class TqdDateTimePicker;
class TqdEdit;
class TqdLabel;

// The top-up editor ("会员充值"): the card, the amount paid and the bonus, the date, who handled
// it and a note, beside the chosen card's figures. The card is typed by its number (Enter finds
// that very card, or opens the picker on the members the text finds, none chosen) or picked with
// "..."; typing over a chosen card drops it. "确定" asks first when the card holds no money (a
// discount or count card), then hands the top-up to the save handler; the editor closes only when
// that stored it, otherwise it stays open with the operator's entries and the reason.
class TChargeEditFrm : public TADlgFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RCharge&)>;

  explicit TChargeEditFrm(QWidget* parent = nullptr);

  // Edits the top-up modally; true when it was saved, the record then holds what was stored.
  static bool Execute(RCharge& charge, const TSaveHandler& onSave, QWidget* parent = nullptr);

  void ShowRecord(const RCharge& charge);
  // The top-up as entered, on the held card; amounts that are not numbers raise an error naming
  // the text.
  RCharge ReadRecord() const;
  bool OkBtn1Click() override;
  // The member picker; whether or not a card was picked, the figures shown are those stored for
  // the card held now.
  void btnCard1Click();
  // Enter in the card field: the card whose number is the text, else the picker on the members
  // the text finds.
  void FindTypedCard();

  TSaveHandler OnSave;
  const RCharge& Saved() const { return saved_; }

  TRecordEdit* edtCardCode1;
  QPushButton* btnCard1;
  TqdEdit* edtCharfund1;
  TqdEdit* edtSongfund1;
  TqdDateTimePicker* edtChardate1;
  TqdEdit* edtHandman1;
  TqdEdit* edtNotes1;
  TqdLabel* txtCardCode1;
  TqdLabel* txtCardtype1;
  TqdLabel* txtMemberName1;
  TqdLabel* txtBalance1;
  TqdLabel* txtConsume1;
  TqdLabel* txtAppdate1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateEntries(QWidget* parent);
  QWidget* CreateCardFigures(QWidget* parent);
  void ShowCard(const RCharge& charge);
  void PickCard(const QString& keyword);
  // Shows the stored figures of the card held and moves on to the amount; a lost card is dropped
  // with the reason, and without a card the operator stays in the card field.
  void ShowHeldCard();
  void CardTextEdited();

  int id_ = 0;
  RCharge saved_;
};
