#pragma once

#include <functional>

#include "core/maintenance/Backup.h"
#include "ui/forms/DialogForms.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// The backup settings dialog: the automatic plan, the backup directory and how many automatic
// backups are kept; its buttons back up and restore at once.
class TFrmBackup : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TFrmBackup(QWidget* parent = nullptr);

  void ShowRecord(const RBackupSettings& settings, int keptAutoBackups);
  // The plan chosen (the index of "备份计划").
  int BackupType() const;
  // The directory typed, with one trailing separator.
  QString BackupDir() const;
  bool OkBtn1Click() override;

  void btnPickDir1Click();
  void btnBackup1Click();
  void btnRestore1Click();
  // Whether a restore replaced the data while the dialog was open.
  bool Restored() const { return restored_; }

  // The file to back up into (suggested: a name in the directory) and the backup to restore;
  // empty when the operator cancelled. File dialogs on screen; tests set their own.
  std::function<QString(const QString& suggested)> ChooseBackupFile;
  std::function<QString(const QString& directory)> ChooseRestoreFile;
  std::function<QString(const QString& directory)> ChooseDirectory;

  // The settings dialog loop; true when a restore replaced the data.
  static bool ShowBackupSettings(QWidget* parent = nullptr);

  QButtonGroup* rgBackupPlan1;
  QLineEdit* edtBackDir1;
  QPushButton* btnPickDir1;
  QSpinBox* spnKeep1;
  QPushButton* btnRestore1;
  QPushButton* btnBackup1;

 private:
  QString WorkingDirectory() const;
  QString FileFilter() const;
  bool restored_ = false;
};
