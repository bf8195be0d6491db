#pragma once

#include "ui/forms/DialogForms.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

// Picks a directory on this machine: a tree of the folders and the chosen folder's full path.
class TDirPickerFrm : public TADlgFrm {
  Q_OBJECT
 public:
  explicit TDirPickerFrm(QWidget* parent = nullptr);

  // Opens the tree at the directory; a directory that does not exist is ignored.
  void SetDirectory(const QString& directory);
  // The chosen directory's full path.
  QString Directory() const;

  // The directory the operator chose; the initial one on Cancel.
  static QString PickDirectory(const QString& initial, QWidget* parent = nullptr);

  QTreeView* DirectoryList1;
  QLabel* DirLabel1;

 private:
  QFileSystemModel* model_;
};
