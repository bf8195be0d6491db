#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include "ui/forms/Shell.h"

// The shell launches of the help and tools menus.
class TProject {
 public:
  // The folder of the running executable, without a trailing separator.
  static QString ExeDir();
  static void OpenReadme();
  static void OpenWhatsNew();
  static void OpenWebSite();
  static void MailToSales();
  // The desktop's text editor and calculator: the first of the known programs found in the
  // folders (the PATH when none are given). When none is found or it does not start, a message
  // names the programs tried.
  static RProgramStart RunNotepad(const QStringList& folders = {});
  static RProgramStart RunCalculator(const QStringList& folders = {});
  // What the operator is told about a tool's start; empty when it started.
  static QString ToolStartMessage(const QString& tool, const RProgramStart& start);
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
