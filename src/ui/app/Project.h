#pragma once

#include <QString>
#include <QUrl>

// The shell launches of the help and tools menus. Each is fire-and-forget: a failure shows
// nothing.
class TProject {
 public:
  // The folder of the running executable, without a trailing separator.
  static QString ExeDir();
  static void OpenReadme();
  static void OpenWhatsNew();
  static void OpenWebSite();
  static void MailToSales();
  // The desktop's text editor and calculator.
  static void RunNotepad();
  static void RunCalculator();
  // The about box, the tip of the day and the feedback form, each modal.
  static void ShowAbout();
  static void ShowTips();
  static void ShowFeedbackForm();

  // The maker's addresses: the Maker section of cfg.ini (WebSite, SalesMail), else the defaults.
  static QString WebSite();
  static QString SalesMail();
  // The support contacts: SupportMail and SupportQQ of the Maker section, else the defaults.
  static QString SupportMail();
  static QString SupportQQ();
  // A mailto address with a subject.
  static QUrl MailTo(const QString& address, const QString& subject);
};
