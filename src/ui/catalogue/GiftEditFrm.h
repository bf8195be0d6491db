#pragma once

#include <functional>

#include "core/domain/Gift.h"
#include "ui/forms/DialogForms.h"

class TqdEdit;

// The gift editor. "确定" reads the entries and hands the gift to the save handler; the editor
// closes only when that stored it, otherwise it stays open with the operator's entries and the
// reason.
class TGiftEditFrm : public TADlgFrm {
  Q_OBJECT
 public:
  using TSaveHandler = std::function<bool(RGift&)>;

  explicit TGiftEditFrm(QWidget* parent = nullptr);

  // Edits the gift modally; true when it was saved, the record then holds what was stored.
  static bool Execute(RGift& gift, const TSaveHandler& onSave, QWidget* parent = nullptr);

  // Titles the form "添加" or "修改" by the id and fills the entries.
  void ShowRecord(const RGift& gift);
  // The gift as entered; points or stock that are not numbers raise an error naming the text.
  RGift ReadRecord() const;
  bool OkBtn1Click() override;

  TSaveHandler OnSave;
  const RGift& Saved() const { return saved_; }

  TqdEdit* edtName1;
  TqdEdit* edtCode1;
  TqdEdit* edtPoint1;
  TqdEdit* edtStock1;
  TqdEdit* edtNotes1;

 private:
  int id_ = 0;
  RGift saved_;
};

// Makes the gift list open this editor.
void InstallScreenGiftEditor();
