#pragma once

#include <functional>
#include <memory>

#include "core/domain/Gift.h"
#include "core/domain/Member.h"
#include "core/domain/Present.h"
#include "ui/forms/BaseForm.h"

class QPushButton;
class TGiftList;
class TPresentList;
class TqdEdit;
class TqdGridcx;

// The window in which the operator collects gifts for a member: searches the gift catalogue,
// adds the focused gift with a quantity (as often as wanted) and confirms. The items are stored
// together by the save handler; the window closes only when that stored them, otherwise it stays
// open with the items and the reason. Keys: Enter in the gift field goes to the gifts, Enter there
// or in the quantity adds the focused gift and returns to the gift field, where Enter with the
// field empty confirms the items collected. A gift is not added when the card's points do not cover
// it together with the items collected before; more pieces than the gift has in stock are asked
// about first. Closing with collected items asks before they are dropped.
class TPresentAddFrm : public TaFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RPresents&)>;

  TPresentAddFrm(const RMember& member, const TSaveHandler& onSave, QWidget* parent = nullptr);
  ~TPresentAddFrm() override;

  // Collects gifts modally; true when they were stored.
  static bool Execute(const RMember& member, const TSaveHandler& onSave, QWidget* parent = nullptr);

  // Narrows the gifts to those whose code or name holds the text.
  void edtGiftKey1Change();
  void btnGiftPick1Click();
  // Removes the focused item, without asking.
  void Button6Click();
  void btnPresentOk1Click();

  TGiftList& Gifts() const { return *gifts_; }
  TPresentList& Items() const { return *items_; }

  TqdEdit* edtGiftKey1;
  TqdGridcx* GiftGrid;
  TqdEdit* edtGiftQty1;
  QPushButton* btnGiftPick1;
  TqdGridcx* ItemGrid;
  QPushButton* Button6;
  QPushButton* btnPresentOk1;
  QPushButton* Button8;

 protected:
  QStringList InputState() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateGiftPanel();
  QWidget* CreateItemPanel();
  // Whether the gift may be added: the card's points must cover it, a short stock is asked about.
  bool MayAdd(const RGift& gift, int qty);

  RMember member_;
  TSaveHandler onSave_;
  std::unique_ptr<TGiftList> gifts_;
  std::unique_ptr<TPresentList> items_;
};
