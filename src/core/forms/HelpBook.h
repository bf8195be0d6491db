#pragma once

#include <QList>
#include <QString>

// One page of the help.
struct RHelpPage {
  QString Path;   // the HTML file
  QString Title;  // its <title>, else its first heading, else its file name
  QString Text;   // what the page shows, without markup: what a search looks through
};

// The pages of a help folder in reading order: the main page first, then the pages in the order
// the main page links to them, then the rest by title.
class THelpBook {
 public:
  explicit THelpBook(const QString& folder);

  const QList<RHelpPage>& Pages() const { return pages_; }
  // The index of the page of that file; -1 when it is not one of the book's.
  int IndexOf(const QString& path) const;
  // The pages whose text holds every one of the words (separated by blanks), ignoring case, in
  // reading order; none when no word is given.
  QList<int> Search(const QString& words) const;

 private:
  QList<RHelpPage> pages_;
};

// The words of a search: the typed text split at blanks (the ideographic one too).
QStringList SearchWords(const QString& typed);
