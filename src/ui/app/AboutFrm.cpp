/*
 * Builds the about dialog: a picture beside a form of product, installation and data values, and
 * link labels that open the folder, web site and mail addresses through TShell. OK closes the
 * dialog; the user info button runs the company editor through RunCommand.
 */
#include "ui/app/AboutFrm.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/Command.h"
#include "core/base/Product.h"
#include "core/config/Company.h"
#include "core/db/Database.h"
#include "ui/app/Project.h"
#include "ui/forms/FormLayout.h"
#include "ui/forms/PubFrm.h"
#include "ui/forms/Shell.h"

namespace {

constexpr char kMaker[] = "泰沃软件";

// Selectable with the mouse so a value can be copied.
QLabel* ValueLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

TaboutFrm::TaboutFrm(QWidget* parent) : TaFrm(parent) {
  setObjectName(QStringLiteral("aboutFrm"));
  setWindowTitle(QStringLiteral("关于..."));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(TPubFrm::CounterPicture());
  Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  top->addWidget(Image1);

  auto* rows = new QWidget(this);
  TFormLayout form(rows, QMargins(12, 8, 12, 8));
  lblTitle1 = ValueLabel(AppTitle, rows);
  lblVersion1 = ValueLabel(QStringLiteral("%1 %2").arg(AppVersion, BuildNo), rows);
  lblCode1 = ValueLabel(ProductCode, rows);
  // The folder shows with native separators while its link keeps a file URL.
  const QString exeDir = QDir::toNativeSeparators(TProject::ExeDir());
  lblExeDir1 = LinkLabel(exeDir, QUrl::fromLocalFile(TProject::ExeDir()));
  // gDatabase may be null here; the row is then empty.
  lblDataSource1 = ValueLabel(gDatabase ? gDatabase->GetDataSource() : QString(), rows);
  // A data source can be long, so the label wraps.
  lblDataSource1->setWordWrap(true);
  lblWebSite1 = LinkLabel(TProject::WebSite(), QUrl(TProject::WebSite()));
  lblSupport1 =
      LinkLabel(TProject::SupportMail(),
                TProject::MailTo(TProject::SupportMail(), QStringLiteral("关于技术问题")));
  lblSales1 = LinkLabel(TProject::SalesMail(),
                        TProject::MailTo(TProject::SalesMail(), QStringLiteral("关于销售")));
  lblCopyright1 = ValueLabel(
      QStringLiteral("版权所有 (C) %1 %2").arg(YearRange, QString::fromUtf8(kMaker)), rows);
  form.Row(QStringLiteral("产品名称:"), lblTitle1);
  form.Row(QStringLiteral("产品版本:"), lblVersion1);
  form.Row(QStringLiteral("产品代码:"), lblCode1);
  form.Row(QStringLiteral("安装路径:"), lblExeDir1);
  form.Row(QStringLiteral("数据地址:"), lblDataSource1);
  form.Row(QStringLiteral("官方网站:"), lblWebSite1);
  form.Row(QStringLiteral("技术支持:"), lblSupport1);
  form.Row(QStringLiteral("购买咨询:"), lblSales1);
  form.Space(TFormLayout::kRowSpacing);
  form.Row(lblCopyright1);
  top->addWidget(rows, 1);
  outer->addLayout(top, 1);

  auto* buttons = new QHBoxLayout;
  btnUserInfo1 = new QPushButton(QStringLiteral("用户信息"), this);
  btnUserInfo1->setObjectName(QStringLiteral("btnUserInfo1"));
  // Not auto-default, so it does not take Enter away from OK.
  btnUserInfo1->setAutoDefault(false);
  btnOk1 = new QPushButton(QStringLiteral("确定"), this);
  btnOk1->setObjectName(QStringLiteral("btnOk1"));
  buttons->addWidget(btnUserInfo1);
  buttons->addStretch(1);
  buttons->addWidget(btnOk1);
  outer->addLayout(buttons);
  SetDefaultButton(btnOk1);
  // OK is set as both default and cancel button; clicking it accepts.
  SetCancelButton(btnOk1);
  connect(btnOk1, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnUserInfo1, &QPushButton::clicked, this,
          [] { RunCommand([] { gCompany->Edit(true); }); });
  // Focus starts on OK.
  btnOk1->setFocus();
}

QLabel* TaboutFrm::LinkLabel(const QString& text, const QUrl& target) {
  auto* label = new QLabel(this);
  // Both URL and text are HTML-escaped, so an ampersand or angle bracket in either cannot break
  // the anchor.
  label->setText(
      QStringLiteral("<a href=\"%1\">%2</a>")
          .arg(target.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
  label->setTextFormat(Qt::RichText);
  // Only links react to the mouse, and the label does not open them itself: a click arrives
  // through linkActivated.
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  label->setCursor(Qt::PointingHandCursor);
  label->setToolTip(text);
  // target is captured by value, so each label keeps its own URL.
  connect(label, &QLabel::linkActivated, this, [target] { TShell::OpenUrl(target); });
  return label;
}
