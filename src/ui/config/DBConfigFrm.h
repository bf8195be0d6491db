#pragma once

#include <memory>

#include "core/config/Configer.h"
#include "ui/forms/BaseForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class TServerProbe;

// The database connection dialog of the start-up check: the kind of database and its
// parameters, edited through its own TConfiger and saved to cfg.ini by OK. It opens centred,
// not at the mouse cursor; its keys are those of every form.
class TDBConfigFrm : public TaFrm {
  Q_OBJECT
 public:
  explicit TDBConfigFrm(QWidget* parent = nullptr);
  ~TDBConfigFrm() override;

  // The start-up check: connects to the configured database and, while that fails, shows the
  // dialog; OK saves and tries again, Cancel gives up. True when connected at the end. With a
  // probe, a database server is first asked whether it answers, a wait the operator may cancel.
  static bool CheckConnection(TServerProbe* probe = nullptr);

  TConfiger& Configer() { return *configer_; }
  QString GetConnectionString() { return configer_->GetConnectionString(); }
  // Fills the controls from the configuration; the smart connection always starts unchecked.
  void ShowRecord();
  // Opened from the options rather than after a failed connection: no warning, and a note that
  // a change works from the next start.
  void ShowAsSetting();
  // The OK handling: copies the controls into the configuration and saves it. False, after
  // telling the operator, when the chosen kind's port is not a port number; nothing is saved
  // then and the dialog stays open.
  bool Button1Click();
  // "从本机数据导入": copies the program's own SQLite data file into the PostgreSQL database of the
  // page (preparing its tables first when it has none) behind a progress window whose "取消"
  // writes nothing, then shows the row counts and the cards' check. Nothing is saved to cfg.ini;
  // true when the data was copied.
  bool pgImportButton1Click();

  QComboBox* ComboBox1;
  QGroupBox* GroupBox1;
  QStackedWidget* Notebook1;
  QLineEdit* mssqlServerEdit1;
  QLineEdit* mssqlPortEdit1;
  QLineEdit* mssqlDbEdit1;
  QLineEdit* mssqlUserEdit1;
  QLineEdit* mssqlPwEdit1;
  QCheckBox* CheckBox1;
  QCheckBox* jetDefaultCheckBox1;
  QLineEdit* jetfileEdit1;
  QPushButton* jetFileButton1;
  QLineEdit* jetUserEdit1;
  QLineEdit* jetPwEdit1;
  QLineEdit* edtDipUrl1;
  QLineEdit* edtDipUser1;
  QLineEdit* pgServerEdit1;
  QLineEdit* pgPortEdit1;
  QLineEdit* pgDbEdit1;
  QLineEdit* pgUserEdit1;
  QLineEdit* pgPwEdit1;
  // 加密连接: 不加密, 加密 (require), 加密并验证服务器 (verify-full with the CA file below).
  QComboBox* pgSslComboBox1;
  QLineEdit* pgSslRootCertEdit1;
  QPushButton* pgSslRootCertButton1;
  // What the chosen encryption does.
  QLabel* pgSslNoteLabel1;
  // Where the server passwords are kept, one line on each server's page.
  QLabel* mssqlPwPlaceLabel1;
  QLabel* pgPwPlaceLabel1;
  QPushButton* pgImportButton1;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  QLayout* BuildHeader();
  void BuildSqlServerPage();
  void BuildEmbeddedPage();
  void BuildDipPage();
  void BuildPostgresPage();
  void ComboBox1Change(int index);
  void jetDefaultCheckBox1Click();
  void jetFileButton1Click();
  void pgSslComboBox1Change(int index);
  void pgSslRootCertButton1Click();
  // The encryption chosen on the PostgreSQL page: a stored mode that the choice shows stays as
  // it is (a file from before the setting keeps libpq's default under 不加密). With check, false
  // after telling the operator when verifying the server lacks a usable CA file.
  bool ReadPgEncryption(bool check, QString* mode, QString* rootCert);
  QWidget* NewPage(const char* name);
  QLineEdit* NewEdit(QWidget* page, const char* name);
  // The port of the chosen kind's edit; false, after telling the operator, when it is no port.
  bool ReadChosenPort(QLineEdit* edit, int* port);

  std::unique_ptr<TConfiger> configer_;
};

// A port number typed by the operator: 1 to 65535; false when the text is no port.
bool ReadPortText(const QString& text, int* port);
