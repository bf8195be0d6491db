#include "ui/app/Project.h"

#include <QApplication>
#include <QUrl>
#include <QUrlQuery>

#include "core/base/AppPaths.h"
#include "core/base/Product.h"
#include "core/config/Configer.h"
#include "ui/app/AboutFrm.h"
#include "ui/app/FeedbackFrm.h"
#include "ui/app/TipsFrm.h"
#include "ui/forms/OwnerWindow.h"
#include "ui/forms/Shell.h"

namespace {

constexpr char kMakerSection[] = "Maker";
constexpr char kDefaultWebSite[] = "https://www.harmoz.example.com/";
constexpr char kDefaultSalesMail[] = "sales@harmoz.example.com";
constexpr char kDefaultSupportMail[] = "support@harmoz.example.com";
constexpr char kDefaultSupportQQ[] = "800000000";

QString ReadMakerValue(const char* key, const char* fallback) {
  return TConfiger::OpenConfigFile()->ReadString(kMakerSection, QLatin1String(key),
                                                 QLatin1String(fallback));
}

// A shipped text file: next to the executable, else where the shipped files are.
void OpenShippedFile(const QString& name) {
  QString path = TAppPaths::FindShared(name);
  if (path.isEmpty()) path = TProject::ExeDir() + u'/' + name;
  TShell::OpenFile(path);
}

}  // namespace

QString TProject::ExeDir() {
  return TAppPaths::ExeDir();
}

void TProject::OpenReadme() {
  OpenShippedFile(QStringLiteral("readme.txt"));
}

void TProject::OpenWhatsNew() {
  OpenShippedFile(QStringLiteral("whatsnew.txt"));
}

QString TProject::WebSite() {
  return ReadMakerValue("WebSite", kDefaultWebSite);
}

QString TProject::SalesMail() {
  return ReadMakerValue("SalesMail", kDefaultSalesMail);
}

QString TProject::SupportMail() {
  return ReadMakerValue("SupportMail", kDefaultSupportMail);
}

QString TProject::SupportQQ() {
  return ReadMakerValue("SupportQQ", kDefaultSupportQQ);
}

QUrl TProject::MailTo(const QString& address, const QString& subject) {
  QUrl mail(QStringLiteral("mailto:") + address);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), subject);
  mail.setQuery(query);
  return mail;
}

void TProject::OpenWebSite() {
  TShell::OpenUrl(QUrl(WebSite()));
}

void TProject::MailToSales() {
  TShell::OpenUrl(MailTo(SalesMail(), QStringLiteral("%1 购买咨询").arg(AppTitle)));
}

void TProject::RunNotepad() {
  TShell::StartProgram(TShell::FindProgram(
      {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma", "leafpad"}));
}

void TProject::RunCalculator() {
  TShell::StartProgram(TShell::FindProgram(
      {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}));
}

void TProject::ShowAbout() {
  TaboutFrm form(OwnerWindow());
  form.exec();
}

void TProject::ShowTips() {
  TTipsFrm form(OwnerWindow());
  form.exec();
}

void TProject::ShowFeedbackForm() {
  TFeedbackFrm form(OwnerWindow());
  form.exec();
}
