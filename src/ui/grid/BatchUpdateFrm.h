#pragma once

#include <QStringList>

#include "ui/forms/DialogForms.h"

class QLineEdit;
class TqdComboBox;

// "修改": the field and the value of a batch update. OK closes only while an entry is chosen.
class TBatchUpdateFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TBatchUpdateFrm(QWidget* parent = nullptr);

  // An entry of the "项目" list: the field's display label, carrying the field's name.
  void AddItem(const QString& label, const QString& fieldName);
  QStringList Items() const;
  int ItemIndex() const;
  // The chosen entry's field name; empty when none is chosen.
  QString FieldName() const;
  QString Value() const;
  void SetValue(const QString& value);

  bool OkBtn1Click() override { return ItemIndex() >= 0; }

  TqdComboBox* cbbItem1;
  QLineEdit* edtValue1;
};
