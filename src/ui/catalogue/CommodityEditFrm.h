#pragma once

#include <functional>

#include "core/domain/Commodity.h"
#include "ui/forms/DialogForms.h"

class QPushButton;
class TqdComboBox;
class TqdEdit;
class TRecordEdit;

// The commodity editor: one commodity with its category from the category picker. "确定" reads
// the entries and hands the commodity to the save handler; the editor closes only when that
// stored it, otherwise it stays open with the operator's entries and the reason.
class TCommodityEditFrm : public TADlgFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RCommodity&)>;

  explicit TCommodityEditFrm(QWidget* parent = nullptr);

  // Edits the commodity modally; true when it was saved, the record then holds what was stored.
  static bool Execute(RCommodity& commodity, const TSaveHandler& onSave, QWidget* parent = nullptr);

  // The units the list offers; the unit can still be typed.
  void OfferUnits(const QStringList& units);
  // Titles the form "添加" or "修改" by the id and fills the entries.
  void ShowRecord(const RCommodity& commodity);
  // The commodity as entered; a price that is not a number raises an error naming the text.
  RCommodity ReadRecord() const;
  bool OkBtn1Click() override;
  // The category picker; a pick shows the chosen category.
  void Button3Click();

  TSaveHandler OnSave;
  const RCommodity& Saved() const { return saved_; }

  TRecordEdit* edtCata1;
  QPushButton* Button3;
  TqdEdit* edtName1;
  TqdComboBox* edtUnitx1;
  TqdEdit* edtBarcode1;
  TqdEdit* edtInPrice1;
  TqdEdit* edtOutPrice1;
  TqdEdit* edtMindis1;
  TqdEdit* edtNotex1;

 private:
  int id_ = 0;
  RCommodity saved_;
};

// Makes the commodity list open this editor.
void InstallScreenCommodityEditor();
