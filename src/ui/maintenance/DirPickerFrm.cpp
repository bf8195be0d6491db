/*
 * Shows a QFileSystemModel tree of the directories under the file system root, with only the name
 * column. DirLabel1 follows the tree's current item and holds its full path. That label's text is
 * the result. SetDirectory selects an existing directory, and the currentChanged connection tracks
 * the operator's choice. PickDirectory returns the initial directory on Cancel and also when the
 * label is empty.
 */
#include "ui/maintenance/DirPickerFrm.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
const QSize kClientSize(420, 440);
}  // namespace

TDirPickerFrm::TDirPickerFrm(QWidget* parent) : TADlgFrm(parent) {
  setObjectName(QStringLiteral("DirPickerFrm"));
  setWindowTitle(QStringLiteral("选择目录"));
  resize(kClientSize);
  QWidget* panel = ClientPanel();
  model_ = new QFileSystemModel(this);
  // Only directories are listed, and "." and ".." are kept out, so files never appear in the tree.
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  model_->setRootPath(QDir::rootPath());
  DirectoryList1 = new QTreeView(panel);
  DirectoryList1->setObjectName(QStringLiteral("DirectoryList1"));
  DirectoryList1->setModel(model_);
  // Hides every column after the first (size, type, date), leaving just the names.
  for (int column = 1; column < model_->columnCount(); ++column) DirectoryList1->hideColumn(column);
  DirectoryList1->header()->hide();
  DirLabel1 = new QLabel(panel);
  DirLabel1->setObjectName(QStringLiteral("DirLabel1"));
  DirLabel1->setWordWrap(true);
  auto* layout = new QVBoxLayout(panel);
  layout->addWidget(new QLabel(QStringLiteral("请选择备份目录"), panel));
  layout->addWidget(DirectoryList1, 1);
  layout->addWidget(DirLabel1);
  connect(DirectoryList1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { DirLabel1->setText(model_->filePath(current)); });
}

void TDirPickerFrm::SetDirectory(const QString& directory) {
  if (directory.isEmpty() || !QFileInfo(directory).isDir()) return;
  // The path is made absolute and cleaned to match the model's form. A path the model cannot
  // resolve gives an invalid index, and the tree is left as it was.
  const QModelIndex index = model_->index(QDir::cleanPath(QFileInfo(directory).absoluteFilePath()));
  if (!index.isValid()) return;
  DirectoryList1->setCurrentIndex(index);
  DirectoryList1->scrollTo(index);
  // The label is set here as well as by the currentChanged connection, so it holds the path even
  // if no signal follows.
  DirLabel1->setText(model_->filePath(index));
}

QString TDirPickerFrm::Directory() const {
  return DirLabel1->text();
}

QString TDirPickerFrm::PickDirectory(const QString& initial, QWidget* parent) {
  TDirPickerFrm picker(parent);
  picker.SetDirectory(initial);
  // An empty label means no folder was ever selected, and then the initial directory is returned
  // as well.
  if (picker.exec() != QDialog::Accepted || picker.Directory().isEmpty()) return initial;
  return picker.Directory();
}
