#pragma once

#include "core/maintenance/DataClearing.h"
#include "ui/forms/DialogForms.h"

class QRadioButton;

// The data clearing dialog: the operator chooses the scope, confirms, may back the data up
// first, and the scope's tables are emptied in one transaction.
class TClearDataFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TClearDataFrm(QWidget* parent = nullptr);

  TClearScope Scope() const;
  // Refuses without a scope or confirmation; a failed backup or clearing keeps the dialog open.
  bool OkBtn1Click() override;

  // The modal dialog; true when the data was cleared.
  static bool Execute(QWidget* parent = nullptr);

  QRadioButton* rbDetails1;
  QRadioButton* rbAll1;
};

// Makes a restart close the main window (which runs the exit chores) and start the program again
// once this instance's event loop has ended.
void InstallScreenRestart();
