/*
 * Implements TProject's help and tools launches through TShell. Shipped text files are opened from
 * the shared location or the executable's folder. The maker's contacts are read from the Maker
 * section of the configuration, with built-in fallbacks, and feed the mail and web links. Desktop
 * tools start from lists of known programs, with a warning when none starts. The about, tips and
 * feedback dialogs are modal and owned by OwnerWindow().
 */
#include "ui/app/Project.h"

#include <QApplication>
#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include "core/base/AppPaths.h"
#include "core/base/MessageBox.h"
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

// Opens the configuration file at every read, so a changed value is seen without a restart; the
// fallback covers a missing key.
QString ReadMakerValue(const char* key, const char* fallback) {
  return TConfiger::OpenConfigFile()->ReadString(kMakerSection, QLatin1String(key),
                                                 QLatin1String(fallback));
}

// A shipped text file: next to the executable, else where the shipped files are.
void OpenShippedFile(const QString& name) {
  // An empty FindShared result means not found. ExeDir has no trailing separator, hence the added
  // '/'. The fallback path is opened even when no file is there.
  QString path = TAppPaths::FindShared(name);
  if (path.isEmpty()) path = TProject::ExeDir() + u'/' + name;
  TShell::OpenFile(path);
}

RProgramStart StartTool(const QString& tool, const QStringList& programs,
                        const QStringList& folders) {
  // The warning is shown here, so callers only need the returned start for their own use.
  const RProgramStart start = TShell::StartFirstOf(programs, folders);
  const QString message = TProject::ToolStartMessage(tool, start);
  if (!message.isEmpty()) MessageBox().Show(TMsgKind::Warning, message, TMsgButtons::Ok);
  return start;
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

// The subject goes through QUrlQuery rather than being appended by hand, so the URL encodes spaces
// and Chinese text in it.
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
  // The subject is AppTitle followed by 购买咨询.
  TShell::OpenUrl(MailTo(SalesMail(), QStringLiteral("%1 购买咨询").arg(AppTitle)));
}

// There are three outcomes. A start gives an empty message; no program found lists every name
// tried, comma-separated; a found program that failed is named by its path with native separators.
// Example: Tried {"xcalc"} and no program gives a message ending 已查找以下程序: xcalc and the install
// request.
QString TProject::ToolStartMessage(const QString& tool, const RProgramStart& start) {
  if (start.Started) return {};
  if (start.Program.isEmpty())
    return QStringLiteral("没有找到%1程序.\n已查找以下程序: %2\n请安装其中一个后再试.")
        .arg(tool, start.Tried.join(QStringLiteral(", ")));
  return QStringLiteral("%1程序 %2 无法启动.").arg(tool, QDir::toNativeSeparators(start.Program));
}

RProgramStart TProject::RunNotepad(const QStringList& folders) {
  return StartTool(
      QStringLiteral("记事本"),
      {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma", "leafpad"},
      folders);
}

RProgramStart TProject::RunCalculator(const QStringList& folders) {
  return StartTool(
      QStringLiteral("计算器"),
      {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}, folders);
}

void TProject::ShowAbout() {
  TaboutFrm form(OwnerWindow());
  form.exec();
}

void TProject::ShowTips() {
  TTipsFrm form(OwnerWindow());
  form.exec();
}

// Each form is a local object, so exec blocks until it closes and the form is destroyed on return.
void TProject::ShowFeedbackForm() {
  TFeedbackFrm form(OwnerWindow());
  form.exec();
}
