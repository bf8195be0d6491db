#pragma once

#include <QUrl>
#include <QWidget>

#include "core/forms/HelpBook.h"
#include "core/forms/HelpTopics.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;

// The program's help: the shipped pages in a window of their own, with a contents list, a search
// through the pages' text, and back and forward through the pages read. One window serves the
// whole program; it is not modal, and while a form is open modally it takes input as that form's
// transient window, so the operator can read beside the form.
class THelpWindow : public QWidget {
  Q_OBJECT
 public:
  // Shows the topic's page (the main page when the topic has none) in the help window, which is
  // created when there is none and raised when there is. When the folder holds no help, a message
  // says so and no window opens.
  static THelpWindow* Open(const QString& topic, const QString& folder = THelpTopics::Folder());
  // The open help window; none when it is closed.
  static THelpWindow* Instance();

  // The page shown, as its file.
  QString CurrentPage() const;
  // Goes to the page, adding it to the pages read.
  void ShowPage(const QUrl& page);

  QPushButton* BackBtn;
  QPushButton* ForwardBtn;
  QPushButton* HomeBtn;
  QTabWidget* Tabs;
  QListWidget* ContentsList;
  QLineEdit* SearchEdit;
  QLabel* SearchResult;
  QListWidget* HitList;
  QTextBrowser* Browser;

 private:
  explicit THelpWindow(const QString& folder);
  QWidget* CreateButtonRow();
  QWidget* CreateContentsTab();
  QWidget* CreateSearchTab();
  void PlaceBesideForms();
  void FollowLink(const QUrl& link);
  void OpenOutside(const QUrl& url);
  // Shows the page of an item of the contents or of the pages found.
  void OpenItem(const QListWidgetItem* item);
  void OpenHit(const QListWidgetItem* item);
  void Search();
  void PageChanged(const QUrl& url);
  // While a form of the program is open modally, the window belongs to it so that it is not
  // blocked; a message box over that form still blocks it.
  void FollowModalForm();

  QString folder_;
  THelpBook book_;
};
