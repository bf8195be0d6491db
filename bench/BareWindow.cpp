// The start-up benchmark's yardstick: a bare Qt Widgets program that shows one login-like
// dialog, a label and two line edits, and nothing else. With HARMOZ_EXIT_WHEN_SHOWN set it ends
// when the dialog was first painted, as harmoz does at its login dialog.
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "ui/app/ExitWhenShown.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  InstallExitWhenShown(QStringLiteral("BareLogin"));
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("BareLogin"));
  dialog.setWindowTitle(QStringLiteral("登录"));
  auto* layout = new QFormLayout(&dialog);
  layout->addRow(new QLabel(QStringLiteral("请输入操作员和密码")));
  layout->addRow(QStringLiteral("操作员"), new QLineEdit);
  auto* password = new QLineEdit;
  password->setEchoMode(QLineEdit::Password);
  layout->addRow(QStringLiteral("密码"), password);
  return dialog.exec() == QDialog::Accepted ? 0 : 1;
}
