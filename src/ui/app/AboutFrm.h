#pragma once

#include <QUrl>

#include "ui/forms/BaseForm.h"

class QLabel;
class QPushButton;

// "关于...": the product's name, version, code and copyright, where it is installed and which
// data it works on, and the maker's web site and mail addresses; the folder and the addresses
// open with a click.
class TaboutFrm : public TaFrm {
  Q_OBJECT
 public:
  explicit TaboutFrm(QWidget* parent = nullptr);

  QLabel* Image1;
  QLabel* lblTitle1;
  QLabel* lblVersion1;
  QLabel* lblCode1;
  QLabel* lblCopyright1;
  QLabel* lblExeDir1;
  QLabel* lblDataSource1;
  QLabel* lblWebSite1;
  QLabel* lblSupport1;
  QLabel* lblSales1;
  QPushButton* btnOk1;
  QPushButton* btnUserInfo1;

 private:
  // A value that opens the address when clicked, underlined, with a hand cursor.
  QLabel* LinkLabel(const QString& text, const QUrl& target);
};
