#pragma once

#include <QFrame>
#include <functional>
#include <memory>

#include "core/domain/Commodity.h"
#include "core/domain/Consume.h"
#include "core/domain/Member.h"
#include "ui/forms/BaseForm.h"

class QPushButton;
class TCommodityList;
class TqdComboBox;
class TqdDateTimePicker;
class TqdEdit;
class TqdGridcx;
class TqdLabel;

// The counter's bill window: the member's card, the bill's time, points rate and notes, and its
// lines picked from the commodity catalogue. "确定" opens the settlement window, which saves;
// the bill window closes when the bill was saved and otherwise keeps the operator's input.
// Keys: Enter in the commodity field searches and adds the one commodity found (a bar code that
// is the whole text adds at once); Enter in an empty field settles a bill that has lines; + and -
// there or in the line grid change the current line's quantity; Delete in the grid drops a line.
class TConsumeEditFrm : public TaFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RConsume&)>;

  explicit TConsumeEditFrm(QWidget* parent = nullptr);
  ~TConsumeEditFrm() override;

  // Records the bill modally; true when it was saved, the record then holds what was stored.
  // A bill without a card is refused, and selling on an unusable card is asked first.
  static bool Execute(RConsume& bill, const TSaveHandler& onSave, QWidget* parent = nullptr);

  // Titles the form by the id, shows the card's member and fills the entries and lines.
  void ShowRecord(const RConsume& bill);
  // The card's number, member, grade, balance, discount and total consumption.
  void ShowCardLabels();
  // False, after telling the operator, when the bill's card is not there; asks before a sale on a
  // switched-off or expired card and is false when the operator declines.
  bool CheckCard();
  // The bill as entered: time, rate, points, lines, amount due; a rate that is not a number or a
  // line that cannot be sold stops with a message.
  RConsume ReadRecord() const;

  void Button1Click();  // 查找
  void Button2Click();  // 浏览: every commodity
  void Button3Click();  // 删除: the current line
  void Button4Click();  // 确定: the settlement window
  void Button6Click();  // 打印: the receipt of the bill as entered
  void Button7Click();  // 充值: a top-up on the bill's card
  void btnPickComm1Click();
  void ShowPickList(bool visible);
  // Enter in the commodity field.
  void SearchCommodity();
  // Changes the current line's quantity, never below 1.
  void ChangeQuantity(int delta);

  TSaveHandler OnSave;
  const RConsume& Saved() const { return saved_; }
  const RMember& Member() const { return member_; }
  TConsumedlSet* Lines() const { return lines_.get(); }
  TCommodityList* Commodities() const { return commodities_.get(); }

  TqdLabel* lblCardNo1;
  TqdLabel* lblMemberName1;
  TqdLabel* lblCardGrade1;
  TqdLabel* lblBalance1;
  TqdLabel* lblDiscount1;
  TqdLabel* lblConsume1;
  TqdDateTimePicker* edtBizdate1;
  TqdDateTimePicker* edtBiztime1;
  TqdComboBox* edtJifund1;
  TqdEdit* edtNotes1;
  TqdLabel* txtAccoman1;
  TqdEdit* edtCommodityKey1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  QPushButton* Button5;
  QPushButton* Button6;
  QPushButton* Button7;
  TqdGridcx* LineGrid;
  QFrame* pnlPick1;
  TqdGridcx* PickGrid;
  QPushButton* btnPickComm1;
  QPushButton* Button11;

 protected:
  QStringList InputState() const override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* CreateMemberBox();
  QWidget* CreateBillBox();
  QWidget* CreateButtons();
  void CreatePickPanel();
  void AddCommodity(const RCommodity& commodity);
  void AfterPick();
  void ShowFound(int found);

  RConsume stored_;  // the bill as it came in (stored already when its id is above 0)
  RMember member_;
  RConsume saved_;
  std::unique_ptr<TConsumedlSet> lines_;
  std::unique_ptr<TCommodityList> commodities_;
};

// Makes the bill list open this editor.
void InstallScreenBillEditor();
