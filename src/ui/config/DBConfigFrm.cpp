/*
 * Edits the database connection settings held in a TConfiger and takes part in the start-up
 * connection check. A provider combo picks one of four pages in a stacked widget (SQL Server,
 * SQLite file, SQL Server via DIP, PostgreSQL), and its index is both the page index and the
 * stored providerIdx. ShowRecord copies the configer into every page and brings the dependent
 * controls in line. Button1Click validates the chosen provider's port and the PostgreSQL
 * encryption choice, then writes every page back and saves. The PostgreSQL page can also copy
 * local data into a server database through pgImportButton1Click under a progress dialog, and the
 * static CheckConnection shows this dialog only once a connection has failed.
 */
#include "ui/config/DBConfigFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "core/config/Startup.h"
#include "core/db/PgEncryption.h"
#include "core/maintenance/LocalDataImport.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/PubFrm.h"

namespace {

const QSize kClientSize(516, 470);
// Outer margins of the whole dialog; each page inside the parameter box uses kPageMargins.
constexpr QMargins kMargins(20, 16, 20, 14);
constexpr QMargins kPageMargins(8, 6, 8, 6);
constexpr int kPortWidth = 60;
constexpr int kShortWidth = 121;
const QSize kButtonSize(75, 25);

// The choices of 加密连接 in their order, the libpq mode each stands for, and what it does.
struct TSslChoice {
  // Text shown in the encryption combo.
  const char* Caption;
  // libpq sslmode value stored for the choice.
  const char* Mode;
  // Explanation shown under the combo while the choice is selected.
  const char* Note;
};
// The array order is the combo order: its index is the combo index, which ReadPgEncryption and
// pgSslComboBox1Change rely on.
constexpr TSslChoice kSslChoices[] = {
    {"不加密", kSslDisable, "不要求加密, 也不验证服务器; 只宜在可信的局域网中使用."},
    {"加密", kSslRequire, "数据加密传送, 但不验证服务器的身份."},
    {"加密并验证服务器", kSslVerifyFull, "数据加密传送, 并用所选 CA 证书验证服务器的证书和名称."},
};
// Index of the one choice that needs a CA certificate file.
constexpr int kSslVerifyIndex = 2;

// The choice that shows a stored mode: the default of a file from before the setting shows as
// 不加密, as do the modes that do not insist on encryption.
int SslChoiceOf(const QString& mode) {
  // verify-full shows as the verifying choice.
  if (mode == QLatin1String(kSslVerifyFull)) return kSslVerifyIndex;
  // require and verify-ca both show as plain 加密; ReadPgEncryption then keeps the stored text, so
  // verify-ca survives a save.
  if (mode == QLatin1String(kSslRequire) || mode == QLatin1String("verify-ca")) return 1;
  // Any other text shows as 不加密.
  return 0;
}

QString PasswordPlaceText() {
  // The note under each password field says where a saved password goes, as TConfiger reports.
  return TConfiger::KeepsPasswordsInKeychain()
             ? QStringLiteral("密码保存在系统钥匙串中.")
             : QStringLiteral("密码以混淆形式保存在配置文件 cfg.ini 中.");
}

QLabel* NewNote(QWidget* page, const char* name) {
  auto* label = new QLabel(page);
  label->setObjectName(QLatin1String(name));
  return label;
}

QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  // Fixed size keeps the OK and cancel buttons the same.
  button->setFixedSize(kButtonSize);
  button->setAutoDefault(false);
  return button;
}

// The import's progress window: the share of the rows copied; "取消" stops the copy, which then
// writes nothing.
class TImportProgress {
 public:
  explicit TImportProgress(QWidget* parent)
      : dialog_(QStringLiteral("正在导入本机数据, 请稍候..."), QStringLiteral("取消"), 0, 100,
                parent) {
    dialog_.setObjectName(QStringLiteral("ImportProgress"));
    dialog_.setWindowTitle(QStringLiteral("从本机数据导入"));
    // Application-modal, so nothing else can be used while the copy runs.
    dialog_.setWindowModality(Qt::ApplicationModal);
    // With auto-close and auto-reset off, reaching 100 leaves the dialog shown at 100 instead of
    // hiding or rewinding it.
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    // Zero minimum duration: once shown, the dialog appears at once instead of after a delay.
    dialog_.setMinimumDuration(0);
    // The dialog would show itself at the next event loop, over the questions that come before
    // the copy: it shows with the first rows copied instead.
    dialog_.reset();
  }

  TCopyProgress Callback() {
    return [this](qint64 copied, qint64 total) {
      if (!dialog_.isVisible()) dialog_.show();
      // The percentage is copied × 100 / total: 250 of 1000 rows gives 25. A total of 0 shows 100,
      // so an empty source reads as complete.
      dialog_.setValue(total > 0 ? static_cast<int>(copied * 100 / total) : 100);
      // Processing events lets the dialog repaint and lets a click on 取消 register while the copy
      // holds the thread.
      QCoreApplication::processEvents();
      // The callback returns false once cancelled, which tells the copy to stop.
      return !dialog_.wasCanceled();
    };
  }

 private:
  QProgressDialog dialog_;
};

}  // namespace

bool ReadPortText(const QString& text, int* port) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // Accepts trimmed whole numbers 1 to 65535, so " 80 " reads as 80. Anything else returns false
  // and leaves *port as it was.
  if (!ok || value < 1 || value > 65535) return false;
  *port = value;
  return true;
}

TDBConfigFrm::TDBConfigFrm(QWidget* parent)
    : TaFrm(parent), configer_(std::make_unique<TConfiger>()) {
  setObjectName(QStringLiteral("DBConfigFrm"));
  setWindowTitle(QStringLiteral("数据库连接"));
  setFixedSize(kClientSize);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kMargins);
  column->setSpacing(TFormLayout::kRowSpacing);
  column->addLayout(BuildHeader());

  auto* body = new QWidget(this);
  TFormLayout form(body, QMargins());
  ComboBox1 = new QComboBox(body);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->addItems({QStringLiteral("SQL Server 数据库服务器"),
                       QStringLiteral("SQLite 数据文件 (单机版)"),
                       QStringLiteral("SQL Server 数据库服务器 (由 DIP 服务提供地址)"),
                       QStringLiteral("PostgreSQL 数据库服务器")});
  // The caption keeps the object name Label5 so that it can be found by that name.
  form.Row(QStringLiteral("提供者"), ComboBox1).Caption()->setObjectName(QStringLiteral("Label5"));
  TFormLayout parameters = form.Section(QStringLiteral("参数"), "GroupBox1");
  GroupBox1 = parameters.Box();
  Notebook1 = new QStackedWidget(GroupBox1);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  parameters.Wide(Notebook1);
  // The build order sets the page indices 0 to 3 and must match the order of the combo items
  // above.
  BuildSqlServerPage();
  BuildEmbeddedPage();
  BuildDipPage();
  BuildPostgresPage();
  column->addWidget(body, 1);

  Button1 = NewButton(QStringLiteral("确定(&Y)"), "Button1", this);
  Button2 = NewButton(QStringLiteral("取消"), "Button2", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  column->addLayout(buttons);
  SetDefaultButton(Button1);
  SetCancelButton(Button2);

  // The dialog closes only when Button1Click has validated and saved.
  connect(Button1, &QPushButton::clicked, this, [this] {
    RunCommand([this] {
      if (Button1Click()) accept();
    });
  });
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(pgImportButton1, &QPushButton::clicked, this,
          [this] { RunCommand([this] { pgImportButton1Click(); }); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TDBConfigFrm::ComboBox1Change);
  // clicked fires only on a user click, not on setChecked, which is why ShowRecord calls the
  // handler itself.
  connect(jetDefaultCheckBox1, &QCheckBox::clicked, this, &TDBConfigFrm::jetDefaultCheckBox1Click);
  connect(jetFileButton1, &QPushButton::clicked, this, &TDBConfigFrm::jetFileButton1Click);
  // currentIndexChanged fires only on an actual change, so ShowRecord also calls this handler
  // directly.
  connect(pgSslComboBox1, &QComboBox::currentIndexChanged, this,
          &TDBConfigFrm::pgSslComboBox1Change);
  connect(pgSslRootCertButton1, &QPushButton::clicked, this,
          &TDBConfigFrm::pgSslRootCertButton1Click);
}

TDBConfigFrm::~TDBConfigFrm() = default;

QLayout* TDBConfigFrm::BuildHeader() {
  auto* header = new QHBoxLayout;
  header->setSpacing(16);
  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("Image1"));
  image->setPixmap(TPubFrm::DatabaseWarningPicture());
  header->addWidget(image, 0, Qt::AlignTop);
  auto* notices = new QVBoxLayout;
  notices->setSpacing(6);
  const struct {
    const char* name;
    const char* text;
  } lines[] = {
      {"Label10", "注意，程序无法正常连接到指定的数据库。"},
      {"Label11", "1.单机版用户，请检查数据库文件是否存在或者已被破坏；"},
      {"Label12", "2.网络版用户，请检查网络是否畅通以及数据库服务器是否启动。"},
      {"Label13", "另外，请检查以下连接参数是否正确："},
  };
  for (const auto& line : lines) {
    auto* label = new QLabel(QString::fromUtf8(line.text), this);
    label->setObjectName(QLatin1String(line.name));
    notices->addWidget(label);
  }
  notices->addStretch();
  header->addLayout(notices, 1);
  return header;
}

QWidget* TDBConfigFrm::NewPage(const char* name) {
  auto* page = new QWidget(Notebook1);
  page->setObjectName(QLatin1String(name));
  Notebook1->addWidget(page);
  return page;
}

QLineEdit* TDBConfigFrm::NewEdit(QWidget* page, const char* name) {
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QLatin1String(name));
  return edit;
}

void TDBConfigFrm::BuildSqlServerPage() {
  QWidget* page = NewPage("mssql");
  mssqlServerEdit1 = NewEdit(page, "mssqlServerEdit1");
  mssqlPortEdit1 = NewEdit(page, "mssqlPortEdit1");
  // Default SQL Server port until ShowRecord loads the stored one.
  mssqlPortEdit1->setText(QStringLiteral("1433"));
  mssqlDbEdit1 = NewEdit(page, "mssqlDbEdit1");
  mssqlUserEdit1 = NewEdit(page, "mssqlUserEdit1");
  mssqlPwEdit1 = NewEdit(page, "mssqlPwEdit1");
  mssqlPwEdit1->setEchoMode(QLineEdit::Password);
  CheckBox1 = new QCheckBox(QStringLiteral("采用智能连接"), page);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  TFormLayout form(page, kPageMargins);
  form.Row(QStringLiteral("服务器"), mssqlServerEdit1)
      .Then(QStringLiteral("端口"), mssqlPortEdit1)
      .Width(kPortWidth);
  form.Row(QStringLiteral("数据库名"), mssqlDbEdit1);
  form.Row(QStringLiteral("登陆名"), mssqlUserEdit1);
  form.Row(QStringLiteral("密 码"), mssqlPwEdit1);
  mssqlPwPlaceLabel1 = NewNote(page, "mssqlPwPlaceLabel1");
  form.Row(mssqlPwPlaceLabel1);
  form.Row(CheckBox1);
  form.Stretch();
}

void TDBConfigFrm::BuildEmbeddedPage() {
  QWidget* page = NewPage("jet4");
  jetDefaultCheckBox1 = new QCheckBox(QStringLiteral("使用默认连接"), page);
  jetDefaultCheckBox1->setObjectName(QStringLiteral("jetDefaultCheckBox1"));
  jetfileEdit1 = NewEdit(page, "jetfileEdit1");
  jetFileButton1 = new QPushButton(QStringLiteral("..."), page);
  jetFileButton1->setObjectName(QStringLiteral("jetFileButton1"));
  jetFileButton1->setAutoDefault(false);
  jetUserEdit1 = NewEdit(page, "jetUserEdit1");
  jetPwEdit1 = NewEdit(page, "jetPwEdit1");
  jetPwEdit1->setEchoMode(QLineEdit::Password);
  TFormLayout form(page, kPageMargins);
  form.Row(jetDefaultCheckBox1);
  form.Row(QStringLiteral("数据库文件:"), jetfileEdit1).Then(jetFileButton1).Width(28);
  form.Row(QStringLiteral("用户名:"), jetUserEdit1).Width(kShortWidth);
  form.Row(QStringLiteral("密码:"), jetPwEdit1).Width(kShortWidth);
  form.Stretch();
}

void TDBConfigFrm::BuildDipPage() {
  QWidget* page = NewPage("qddip");
  edtDipUrl1 = NewEdit(page, "edtDipUrl1");
  edtDipUser1 = NewEdit(page, "edtDipUser1");
  TFormLayout form(page, kPageMargins);
  form.Row(QStringLiteral("DIP地址"), edtDipUrl1);
  form.Row(QStringLiteral("DIP用户"), edtDipUser1);
  form.Stretch();
}

void TDBConfigFrm::BuildPostgresPage() {
  QWidget* page = NewPage("pgsql");
  pgServerEdit1 = NewEdit(page, "pgServerEdit1");
  pgPortEdit1 = NewEdit(page, "pgPortEdit1");
  // Default PostgreSQL port until ShowRecord loads the stored one.
  pgPortEdit1->setText(QStringLiteral("5432"));
  pgDbEdit1 = NewEdit(page, "pgDbEdit1");
  pgUserEdit1 = NewEdit(page, "pgUserEdit1");
  pgPwEdit1 = NewEdit(page, "pgPwEdit1");
  pgPwEdit1->setEchoMode(QLineEdit::Password);
  pgPwPlaceLabel1 = NewNote(page, "pgPwPlaceLabel1");
  pgSslComboBox1 = new QComboBox(page);
  pgSslComboBox1->setObjectName(QStringLiteral("pgSslComboBox1"));
  for (const TSslChoice& choice : kSslChoices)
    pgSslComboBox1->addItem(QString::fromUtf8(choice.Caption));
  pgSslRootCertEdit1 = NewEdit(page, "pgSslRootCertEdit1");
  pgSslRootCertEdit1->setPlaceholderText(QStringLiteral("签发服务器证书的 CA 证书文件"));
  pgSslRootCertButton1 = new QPushButton(QStringLiteral("..."), page);
  pgSslRootCertButton1->setObjectName(QStringLiteral("pgSslRootCertButton1"));
  pgSslRootCertButton1->setAutoDefault(false);
  pgSslNoteLabel1 = NewNote(page, "pgSslNoteLabel1");
  pgImportButton1 = new QPushButton(QStringLiteral("从本机数据导入"), page);
  pgImportButton1->setObjectName(QStringLiteral("pgImportButton1"));
  pgImportButton1->setAutoDefault(false);
  pgImportButton1->setToolTip(
      QStringLiteral("把本机数据文件中的全部数据复制到这个还没有数据的服务器数据库中"));
  TFormLayout form(page, kPageMargins);
  form.Row(QStringLiteral("服务器"), pgServerEdit1)
      .Then(QStringLiteral("端口"), pgPortEdit1)
      .Width(kPortWidth);
  form.Row(QStringLiteral("数据库名"), pgDbEdit1);
  form.Row(QStringLiteral("登陆名"), pgUserEdit1);
  form.Row(QStringLiteral("密 码"), pgPwEdit1);
  form.Row(pgPwPlaceLabel1);
  form.Row(QStringLiteral("加密连接"), pgSslComboBox1).Width(kShortWidth + 40);
  form.Row(QStringLiteral("CA 证书"), pgSslRootCertEdit1).Then(pgSslRootCertButton1).Width(28);
  form.Row(pgSslNoteLabel1);
  form.Row(pgImportButton1);
  form.Stretch();
}

void TDBConfigFrm::ShowAsSetting() {
  // Used when the dialog is opened as a setting rather than after a failure: the failure picture
  // and lines are hidden by object name, and any that cannot be found are skipped.
  for (const char* warning : {"Image1", "Label10", "Label11", "Label12"})
    if (auto* label = findChild<QLabel*>(QLatin1String(warning))) label->hide();
  // The last header line is reworded to say that changes apply after a restart.
  if (auto* note = findChild<QLabel*>(QStringLiteral("Label13")))
    note->setText(QStringLiteral("数据库连接参数 (保存后重新启动程序生效):"));
}

void TDBConfigFrm::ShowRecord() {
  const TConfiger& c = *configer_;
  mssqlServerEdit1->setText(c.mssqlServer);
  mssqlPortEdit1->setText(QString::number(c.mssqlPort));
  mssqlDbEdit1->setText(c.mssqlDb);
  mssqlUserEdit1->setText(c.mssqlUser);
  mssqlPwEdit1->setText(c.mssqlPw);
  // Smart connect always starts unchecked; Button1Click writes SmartConnect from it but ShowRecord
  // never reads it back.
  CheckBox1->setChecked(false);
  jetfileEdit1->setText(c.jetfile);
  jetUserEdit1->setText(c.jetUser);
  jetPwEdit1->setText(c.jetPw);
  edtDipUrl1->setText(c.dipUrl);
  edtDipUser1->setText(c.dipUser);
  pgServerEdit1->setText(c.pgServer);
  pgPortEdit1->setText(QString::number(c.pgPort));
  pgDbEdit1->setText(c.pgDb);
  pgUserEdit1->setText(c.pgUser);
  pgPwEdit1->setText(c.pgPw);
  pgSslComboBox1->setCurrentIndex(SslChoiceOf(c.pgSslMode));
  pgSslRootCertEdit1->setText(c.pgSslRootCert);
  // Called directly because setCurrentIndex signals only when the index changes, and the
  // certificate controls and note must match even when it does not.
  pgSslComboBox1Change(pgSslComboBox1->currentIndex());
  const QString place = PasswordPlaceText();
  mssqlPwPlaceLabel1->setText(place);
  pgPwPlaceLabel1->setText(place);
  jetDefaultCheckBox1->setChecked(c.defaultCon);
  // Enables or greys the file, user and password fields to match the loaded flag.
  jetDefaultCheckBox1Click();
  // A kind the dialog does not know shows the first one.
  const int kind = c.providerIdx >= 0 && c.providerIdx < ComboBox1->count() ? c.providerIdx : 0;
  ComboBox1->setCurrentIndex(kind);
  // Called directly for the same reason as the encryption handler: the page must switch even when
  // index 0 was already current.
  ComboBox1Change(kind);
}

bool TDBConfigFrm::Button1Click() {
  TConfiger& c = *configer_;
  // The port of the chosen kind must be a port; the other kind keeps its stored port when its
  // text is none.
  int mssqlPort = c.mssqlPort;
  int pgPort = c.pgPort;
  // Both ports are read; a port that fails to read keeps its stored value, and only the chosen
  // provider's port may stop the save.
  const bool mssqlRead = ReadPortText(mssqlPortEdit1->text(), &mssqlPort);
  const bool pgRead = ReadPortText(pgPortEdit1->text(), &pgPort);
  QLineEdit* wrong = nullptr;
  if (ComboBox1->currentIndex() == kProviderSqlServer && !mssqlRead) wrong = mssqlPortEdit1;
  if (ComboBox1->currentIndex() == kProviderPostgres && !pgRead) wrong = pgPortEdit1;
  // ReadChosenPort re-reads the faulty text only to show the message and select the entry; with a
  // null port nothing is written.
  if (wrong) return ReadChosenPort(wrong, nullptr);
  QString sslMode;
  QString sslRootCert;
  // The certificate is checked only when PostgreSQL is the provider, but the mode and path are
  // computed either way so that they are saved.
  if (!ReadPgEncryption(ComboBox1->currentIndex() == kProviderPostgres, &sslMode, &sslRootCert))
    return false;
  c.mssqlServer = mssqlServerEdit1->text();
  c.mssqlPort = mssqlPort;
  c.mssqlDb = mssqlDbEdit1->text();
  c.mssqlUser = mssqlUserEdit1->text();
  c.mssqlPw = mssqlPwEdit1->text();
  c.SmartConnect = CheckBox1->isChecked();
  c.jetfile = jetfileEdit1->text();
  c.jetUser = jetUserEdit1->text();
  c.jetPw = jetPwEdit1->text();
  c.dipUrl = edtDipUrl1->text();
  c.dipUser = edtDipUser1->text();
  c.pgServer = pgServerEdit1->text();
  c.pgPort = pgPort;
  c.pgDb = pgDbEdit1->text();
  c.pgUser = pgUserEdit1->text();
  c.pgPw = pgPwEdit1->text();
  c.pgSslMode = sslMode;
  c.pgSslRootCert = sslRootCert;
  c.defaultCon = jetDefaultCheckBox1->isChecked();
  c.providerIdx = ComboBox1->currentIndex();
  // Every page is written back before Save, including pages of the providers not chosen.
  c.Save();
  // Saved all the same, the password in cfg.ini: the operator learns where it went.
  if (!c.SaveWarning().isEmpty()) ShowInfo(c.SaveWarning());
  return true;
}

bool TDBConfigFrm::ReadPgEncryption(bool check, QString* mode, QString* rootCert) {
  const int choice = pgSslComboBox1->currentIndex();
  const QString stored = configer_->pgSslMode;
  *mode = SslChoiceOf(stored) == choice ? stored : QString::fromLatin1(kSslChoices[choice].Mode);
  *rootCert = choice == kSslVerifyIndex ? pgSslRootCertEdit1->text().trimmed() : QString();
  // Without checking, or without verification, nothing more is required.
  if (!check || choice != kSslVerifyIndex) return true;
  QString problem;
  // Checks run in order: a path must be given, must pass IsUsableCertificatePath (a semicolon
  // fails), and must name an existing file; the first failure is the one reported.
  if (rootCert->isEmpty())
    problem = QStringLiteral("验证服务器需要签发服务器证书的 CA 证书文件, 请选择.");
  else if (!IsUsableCertificatePath(*rootCert))
    problem = QStringLiteral("CA 证书文件的名称中不能有分号: %1").arg(*rootCert);
  else if (!QFileInfo(*rootCert).isFile())
    problem = QStringLiteral("CA 证书文件不存在: %1").arg(*rootCert);
  if (problem.isEmpty()) return true;
  ShowInfo(problem);
  pgSslRootCertEdit1->setFocus();
  return false;
}

bool TDBConfigFrm::ReadChosenPort(QLineEdit* edit, int* port) {
  int read = 0;
  // On success the port is passed on only when the caller asked for it.
  if (ReadPortText(edit->text(), &read)) {
    if (port) *port = read;
    return true;
  }
  ShowInfo(QStringLiteral("端口 \"%1\" 不是有效的端口号,请输入 1 到 65535 之间的数字.")
               .arg(edit->text()));
  edit->setFocus();
  edit->selectAll();
  return false;
}

bool TDBConfigFrm::pgImportButton1Click() {
  int port = 0;
  // The PostgreSQL port must be valid for the import even when another provider is chosen.
  if (!ReadChosenPort(pgPortEdit1, &port)) return false;
  // The page as it stands, not yet saved: cfg.ini changes only with OK.
  TConfiger& c = *configer_;
  c.pgServer = pgServerEdit1->text();
  c.pgPort = port;
  c.pgDb = pgDbEdit1->text();
  c.pgUser = pgUserEdit1->text();
  c.pgPw = pgPwEdit1->text();
  // The mode and certificate are written straight into the configer, and the certificate is always
  // checked here.
  if (!ReadPgEncryption(true, &c.pgSslMode, &c.pgSslRootCert)) return false;
  TImportProgress progress(this);
  // progress is a local that outlives the import call, which the callback needs because it
  // captures the dialog through this.
  return ImportLocalData(PostgresConnectionString(c), progress.Callback());
}

void TDBConfigFrm::ComboBox1Change(int index) {
  // Out-of-range indices, such as -1 from an empty combo, leave the page unchanged.
  if (index >= 0 && index < Notebook1->count()) Notebook1->setCurrentIndex(index);
}

void TDBConfigFrm::jetDefaultCheckBox1Click() {
  // Checked means the default connection, so the file, user and password controls are disabled.
  const bool custom = !jetDefaultCheckBox1->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{jetfileEdit1, jetFileButton1, jetUserEdit1, jetPwEdit1})
    control->setEnabled(custom);
  for (QLineEdit* edit : {jetfileEdit1, jetUserEdit1, jetPwEdit1}) {
    QPalette colours = edit->palette();
    // Disabled edits take the dialog's button colour as their background, and enabled ones its
    // base colour, so the difference is visible.
    colours.setColor(QPalette::Base, palette().color(custom ? QPalette::Base : QPalette::Button));
    edit->setPalette(colours);
  }
}

void TDBConfigFrm::pgSslComboBox1Change(int index) {
  const bool verify = index == kSslVerifyIndex;
  pgSslRootCertEdit1->setEnabled(verify);
  pgSslRootCertButton1->setEnabled(verify);
  // The note is set only for a valid index, so -1 leaves the last note.
  if (index >= 0 && index < static_cast<int>(std::size(kSslChoices)))
    pgSslNoteLabel1->setText(QString::fromUtf8(kSslChoices[index].Note));
}

void TDBConfigFrm::pgSslRootCertButton1Click() {
  const QString file = QFileDialog::getOpenFileName(
      this, QStringLiteral("选择 CA 证书文件"), pgSslRootCertEdit1->text(),
      QStringLiteral("证书文件 (*.crt *.pem *.cer);;所有文件 (*)"));
  // A cancelled file dialog returns an empty name and leaves the path as it was.
  if (!file.isEmpty()) pgSslRootCertEdit1->setText(file);
}

void TDBConfigFrm::jetFileButton1Click() {
  const QString file =
      QFileDialog::getOpenFileName(this, QStringLiteral("选择SQLite数据文件"), jetfileEdit1->text(),
                                   QStringLiteral("SQLite 数据文件 (*.db);;所有文件 (*)"));
  // A cancelled file dialog leaves the file path as it was.
  if (!file.isEmpty()) jetfileEdit1->setText(file);
}

bool TDBConfigFrm::CheckConnection(TServerProbe* probe) {
  // The dialog is made at the first failure only: showing where the passwords are kept asks the
  // keychain, which a start that connects at once need not wait for.
  std::unique_ptr<TDBConfigFrm> dialog;
  return ::CheckConnection(
      [&dialog] {
        if (!dialog) {
          // The dialog is made once and reused on every later failure, so the operator's entries
          // persist between attempts; ShowRecord runs only that first time.
          dialog = std::make_unique<TDBConfigFrm>();
          dialog->ShowRecord();
        }
        return dialog->exec() == QDialog::Accepted;
      },
      [probe] { return probe ? ConnectConfiguredDatabase(*probe) : ConnectConfiguredDatabase(); });
}
