/*
 * Loads a folder of HTML help pages, keeping for each page its path, a title and the plain text it
 * shows. Pages are ordered with the main topic first, then the pages it links to in link order,
 * then the rest by title. Search keeps the pages whose text holds every typed word, ignoring case,
 * and IndexOf finds a page by its path. Every path is compared after CleanPath, so two spellings
 * of one file match.
 */
#include "core/forms/HelpBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "core/forms/HelpTopics.h"

namespace {

using Rx = QRegularExpression;
constexpr auto kHtmlOptions = Rx::CaseInsensitiveOption | Rx::DotMatchesEverythingOption;

// Made absolute before cleaning, so a relative path and "dir/../page.html" both compare equal to
// the stored paths.
QString CleanPath(const QString& path) {
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// A file that cannot be opened reads as empty; its page is still listed, titled by its file name.
QString ReadUtf8(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The character an entity stands for ("amp", "#38", "#x26"); 0 for one not known.
char32_t EntityCode(const QString& name) {
  // A malformed or too-large number makes toUInt return 0, which DecodeEntities treats as not
  // known.
  if (name.startsWith(QLatin1String("#x"))) return name.mid(2).toUInt(nullptr, 16);
  if (name.startsWith(u'#')) return name.mid(1).toUInt();
  static const QHash<QString, char32_t> named = {
      {QStringLiteral("amp"), U'&'},   {QStringLiteral("lt"), U'<'},
      {QStringLiteral("gt"), U'>'},    {QStringLiteral("quot"), U'"'},
      {QStringLiteral("apos"), U'\''}, {QStringLiteral("nbsp"), U'\u00A0'}};
  return named.value(name);
}

QString DecodeEntities(const QString& text) {
  static const Rx entity(QStringLiteral("&(#x[0-9a-f]+|#[0-9]+|[a-z]+);"),
                         Rx::CaseInsensitiveOption);
  QString decoded;
  qsizetype from = 0;
  for (auto it = entity.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    decoded += text.mid(from, match.capturedStart() - from);
    const char32_t code = EntityCode(match.captured(1).toLower());
    // "&#38;" becomes "&", while "&foo;" and "&#x110000;" (above the last code point) are kept
    // exactly as written.
    decoded += code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : match.captured(0);
    from = match.capturedEnd();
  }
  return decoded + text.mid(from);
}

QString Simplified(const QString& html) {
  return DecodeEntities(html).simplified();
}

// What the page shows: the body's text. Inline markup joins the words around it ("<b>会</b>员"
// reads "会员"); any other tag separates them.
QString VisibleText(QString html) {
  // Comments and the head, script and style blocks go first; the back-reference makes each block
  // end at the closing tag of its own name.
  static const Rx hidden(QStringLiteral("<!--.*?-->|<(head|script|style)\\b.*?</\\1\\s*>"),
                         kHtmlOptions);
  static const Rx inlineTag(
      QStringLiteral("</?(a|abbr|b|code|em|i|kbd|span|strong|sub|sup|u)\\b[^>]*>"), kHtmlOptions);
  static const Rx tag(QStringLiteral("<[^>]*>"), kHtmlOptions);
  html.remove(hidden);
  // Inline tags are removed before the other tags are replaced by spaces, so the words on either
  // side of bold markup stay joined.
  html.remove(inlineTag);
  html.replace(tag, QStringLiteral(" "));
  // Entities are decoded only after all tags are gone, so an "&lt;" in the text cannot turn into a
  // tag and be removed.
  return Simplified(html);
}

QString TitleOf(const QString& html, const QString& path) {
  static const Rx title(QStringLiteral("<title[^>]*>(.*?)</title\\s*>"), kHtmlOptions);
  static const Rx heading(QStringLiteral("<h[1-6][^>]*>(.*?)</h[1-6]\\s*>"), kHtmlOptions);
  static const Rx tag(QStringLiteral("<[^>]*>"), kHtmlOptions);
  // The title element is tried first, then the first heading; markup inside either is stripped,
  // and an empty result falls through to the file's base name.
  for (const Rx* rx : {&title, &heading}) {
    QString text = rx->match(html).captured(1);
    text = Simplified(text.remove(tag));
    if (!text.isEmpty()) return text;
  }
  return QFileInfo(path).completeBaseName();
}

// The pages the main page links to, in its order, as absolute paths.
QStringList LinkedPages(const QString& html, const QDir& folder) {
  // The captured href stops before any "#" or "?", so "page.html#part" yields "page.html"; both
  // .html and .htm links are taken.
  static const Rx link(QStringLiteral("<a\\s[^>]*href\\s*=\\s*[\"']([^\"'#?]+\\.html?)"),
                       Rx::CaseInsensitiveOption);
  QStringList linked;
  for (auto it = link.globalMatch(html); it.hasNext();) {
    const QString path = CleanPath(folder.filePath(it.next().captured(1)));
    if (!linked.contains(path)) linked << path;
  }
  return linked;
}

}  // namespace

// "  会员   积分 " gives the two words "会员" and "积分"; blank input gives an empty list.
QStringList SearchWords(const QString& typed) {
  return typed.simplified().split(u' ', Qt::SkipEmptyParts);
}

THelpBook::THelpBook(const QString& folder) {
  // An empty folder name gives a book with no pages.
  if (folder.isEmpty()) return;
  const QDir dir(CleanPath(folder));
  QStringList linked;
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.html")}, QDir::Files)) {
    const QString html = ReadUtf8(file.absoluteFilePath());
    pages_.append({file.absoluteFilePath(), TitleOf(html, file.filePath()), VisibleText(html)});
    if (file.completeBaseName() == QLatin1String(THelpTopics::kMainTopic))
      linked = LinkedPages(html, dir);
  }
  // The main page is put at rank 0 even when it is absent from the folder or never links to
  // itself.
  linked.prepend(CleanPath(dir.filePath(QStringLiteral("%1.html").arg(THelpTopics::kMainTopic))));
  const auto rank = [&linked](const RHelpPage& page) {
    const qsizetype at = linked.indexOf(page.Path);
    // Every page that is not linked gets the same rank, one past the last link, so these pages are
    // ordered only by title.
    return at < 0 ? linked.size() : at;
  };
  // A stable sort, so pages with equal rank and equal titles keep the folder listing's order.
  std::stable_sort(pages_.begin(), pages_.end(), [&rank](const RHelpPage& a, const RHelpPage& b) {
    const qsizetype ra = rank(a), rb = rank(b);
    if (ra != rb) return ra < rb;
    return QString::localeAwareCompare(a.Title, b.Title) < 0;
  });
}

int THelpBook::IndexOf(const QString& path) const {
  const QString wanted = CleanPath(path);
  for (int i = 0; i < pages_.size(); ++i)
    if (pages_[i].Path == wanted) return i;
  return -1;
}

QList<int> THelpBook::Search(const QString& words) const {
  const QStringList wanted = SearchWords(words);
  QList<int> found;
  // An empty or blank query finds no page rather than every page.
  if (wanted.isEmpty()) return found;
  for (int i = 0; i < pages_.size(); ++i) {
    const QString& text = pages_[i].Text;
    if (std::all_of(wanted.begin(), wanted.end(), [&text](const QString& word) {
          return text.contains(word, Qt::CaseInsensitive);
        }))
      found << i;
  }
  return found;
}
