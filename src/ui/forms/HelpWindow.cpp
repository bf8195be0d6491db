/*
 * Shows the shipped help in one window shared by the whole program. Open resolves the topic to a
 * page, keeps the window in a function-level QPointer, and replaces the window when a different
 * folder is asked for; it then shows, restores and raises it. The constructor builds the button
 * row, the contents and search tabs and the browser, and joins them by signals: clicked links go
 * through FollowLink, each page change comes back through PageChanged to select the contents row
 * and set the title, and the browser's history enables Back and Forward. Contents and search hits
 * both open pages by their index in the book.
 */
#include "ui/forms/HelpWindow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

#include "core/base/Command.h"
#include "core/base/MessageBox.h"
#include "ui/forms/BaseForm.h"
#include "ui/forms/FormFont.h"
#include "ui/forms/Shell.h"

namespace {

// Items of both lists carry the index of their page in book_.Pages() under this role, and OpenItem
// reads it back.
constexpr int kPageRole = Qt::UserRole;

// The one slot that Open and Instance share. The window deletes itself on close, and the QPointer
// then turns null, so Instance gives nullptr once the window has closed.
QPointer<THelpWindow>& OpenWindow() {
  static QPointer<THelpWindow> window;
  return window;
}

// Folders are compared in this form, so a relative folder and the same folder given as an absolute
// path count as equal.
QString CleanFolder(const QString& folder) {
  return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Compares the suffix case-insensitively, so "Page.HTM" counts as HTML.
bool IsHtmlFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// With tab focus only, clicking Back or Home leaves the focus in the field the operator was typing
// in.
QPushButton* RowButton(const QString& caption, const char* name, const QString& tip,
                       QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(tip);
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

// The shortcut works while the help window is active, whichever child has the focus. Using the
// window as the context object ends the connection when the window goes.
void AddShortcut(QWidget* window, const QKeySequence& keys, const std::function<void()>& command) {
  auto* shortcut = new QShortcut(keys, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, window, command);
}

}  // namespace

THelpWindow* THelpWindow::Open(const QString& topic, const QString& folder) {
  const QString page = THelpTopics::PageOf(topic, folder);
  if (page.isEmpty()) {
    MessageBox().Show(TMsgKind::Warning,
                      QStringLiteral("找不到帮助文件,无法打开帮助.\n请重新安装本程序."),
                      TMsgButtons::Ok);
    return nullptr;
  }
  QPointer<THelpWindow>& window = OpenWindow();
  // The contents and search come from the book read when the window was built, so a window on
  // another folder is deleted and a new one is built in its place.
  if (window && window->folder_ != CleanFolder(folder)) delete window.data();
  if (!window) window = new THelpWindow(folder);
  window->ShowPage(QUrl::fromLocalFile(page));
  // A minimized window is restored; its other state flags are kept.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  // Called after show(), because the window has no native handle before it is first shown and
  // FollowModalForm does nothing without one.
  window->FollowModalForm();
  window->raise();
  window->activateWindow();
  return window;
}

THelpWindow* THelpWindow::Instance() {
  return OpenWindow();
}

THelpWindow::THelpWindow(const QString& folder)
    : QWidget(nullptr, Qt::Window), folder_(CleanFolder(folder)), book_(folder) {
  setObjectName(QStringLiteral("HelpWindow"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The help open beside the main window does not keep the program running once that closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(QStringLiteral("帮助"));
  setFont(FormFont());

  // The browser is created before the button row, because CreateButtonRow connects the buttons to
  // it. Links are not followed by the browser itself; anchorClicked hands them to FollowLink,
  // which decides.
  Browser = new QTextBrowser(this);
  Browser->setObjectName(QStringLiteral("Browser"));
  Browser->setOpenLinks(false);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  Tabs->addTab(CreateContentsTab(), QStringLiteral("目录"));
  Tabs->addTab(CreateSearchTab(), QStringLiteral("搜索"));
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int tab) {
    // The parent of SearchEdit is the search tab, so switching to that tab puts the cursor in the
    // search field.
    if (Tabs->widget(tab) == SearchEdit->parentWidget()) SearchEdit->setFocus();
  });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(Tabs);
  splitter->addWidget(Browser);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 460});
  splitter->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(CreateButtonRow());
  layout->addWidget(splitter, 1);

  connect(Browser, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& link) { RunCommand([&] { FollowLink(link); }); });
  connect(Browser, &QTextBrowser::sourceChanged, this, &THelpWindow::PageChanged);
  connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QWidget::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QWidget::setEnabled);
  // Runs whenever the focus moves to another window, so the transient parent follows modal forms
  // as they open and close.
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &THelpWindow::FollowModalForm);
  // The window is parentless: it goes when the program ends, not later.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);

  AddShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Left), [this] { Browser->backward(); });
  AddShortcut(this, QKeySequence(Qt::ALT | Qt::Key_Right), [this] { Browser->forward(); });
  AddShortcut(this, QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    Tabs->setCurrentWidget(SearchEdit->parentWidget());
    SearchEdit->setFocus();
    SearchEdit->selectAll();
  });
  AddShortcut(this, QKeySequence(Qt::Key_Escape), [this] { close(); });
  // Runs only when the window is built; a reused window stays where the operator moved it.
  PlaceBesideForms();
}

QWidget* THelpWindow::CreateButtonRow() {
  auto* row = new QWidget(this);
  BackBtn = RowButton(QStringLiteral("后退"), "BackBtn", QStringLiteral("后退 (Alt+←)"), row);
  ForwardBtn = RowButton(QStringLiteral("前进"), "ForwardBtn", QStringLiteral("前进 (Alt+→)"), row);
  HomeBtn = RowButton(QStringLiteral("主页"), "HomeBtn", QStringLiteral("帮助的主页"), row);
  // Back and Forward stay disabled until the browser reports history through backwardAvailable and
  // forwardAvailable.
  BackBtn->setEnabled(false);
  ForwardBtn->setEnabled(false);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QPushButton* button : {BackBtn, ForwardBtn, HomeBtn}) layout->addWidget(button);
  layout->addStretch(1);
  connect(BackBtn, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardBtn, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(HomeBtn, &QPushButton::clicked, this, [this] {
    // Goes to the page that THelpTopics::PageOf gives for an empty topic.
    RunCommand([this] { ShowPage(QUrl::fromLocalFile(THelpTopics::PageOf(QString(), folder_))); });
  });
  return row;
}

QWidget* THelpWindow::CreateContentsTab() {
  ContentsList = new QListWidget(this);
  ContentsList->setObjectName(QStringLiteral("ContentsList"));
  // Row i holds page i, which lets PageChanged select a row by the page's index.
  for (int i = 0; i < book_.Pages().size(); ++i) {
    auto* item = new QListWidgetItem(book_.Pages()[i].Title, ContentsList);
    item->setData(kPageRole, i);
    item->setToolTip(book_.Pages()[i].Title);
  }
  const auto open = [this](QListWidgetItem* item) { RunCommand([&] { OpenItem(item); }); };
  // currentItemChanged opens pages while arrow keys move through the list; itemClicked covers a
  // click on the row that is already current, which changes nothing.
  connect(ContentsList, &QListWidget::currentItemChanged, this, open);
  connect(ContentsList, &QListWidget::itemClicked, this, open);
  return ContentsList;
}

QWidget* THelpWindow::CreateSearchTab() {
  auto* tab = new QWidget(this);
  SearchEdit = new QLineEdit(tab);
  SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
  SearchEdit->setPlaceholderText(QStringLiteral("输入要查找的字词"));
  SearchEdit->setClearButtonEnabled(true);
  SearchResult = new QLabel(tab);
  SearchResult->setObjectName(QStringLiteral("SearchResult"));
  SearchResult->setWordWrap(true);
  HitList = new QListWidget(tab);
  HitList->setObjectName(QStringLiteral("HitList"));
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(new QLabel(QStringLiteral("搜索:"), tab));
  layout->addWidget(SearchEdit);
  layout->addWidget(SearchResult);
  layout->addWidget(HitList, 1);
  const auto open = [this](QListWidgetItem* item) { RunCommand([&] { OpenHit(item); }); };
  connect(SearchEdit, &QLineEdit::textChanged, this, [this] { RunCommand([this] { Search(); }); });
  // Enter opens the first hit; with no hits item(0) is null and OpenHit returns at once.
  connect(SearchEdit, &QLineEdit::returnPressed, this, [this, open] { open(HitList->item(0)); });
  connect(HitList, &QListWidget::itemClicked, this, open);
  connect(HitList, &QListWidget::itemActivated, this, open);
  // Runs once with empty text so that the hint shows before anything is typed.
  Search();
  return tab;
}

// On the right of the screen, where it leaves the forms, which open at the mouse, in sight.
void THelpWindow::PlaceBesideForms() {
  // Uses the screen under the mouse, else the primary one; with neither, the window keeps Qt's
  // default size and position.
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // For an available area of 1920×1040 at the origin: width min(720, 864) = 720, height min(600,
  // 884) = 600, x = 1919 − 720 − 16 = 1183, y = (1040 − 600) / 3 = 146.
  const QSize size(qMin(720, area.width() * 9 / 20), qMin(600, area.height() * 17 / 20));
  resize(size);
  move(area.right() - size.width() - 16, area.top() + (area.height() - size.height()) / 3);
}

QString THelpWindow::CurrentPage() const {
  return Browser->source().toLocalFile();
}

void THelpWindow::ShowPage(const QUrl& page) {
  if (page != Browser->source()) Browser->setSource(page);
}

void THelpWindow::FollowLink(const QUrl& link) {
  // Links are resolved against the page shown, so "b.html" on …/help/a.html leads to
  // …/help/b.html. Non-local targets and local files that are not HTML go to the desktop; a
  // missing local file gets a warning.
  const QUrl target = Browser->source().resolved(link);
  if (!target.isLocalFile()) {
    OpenOutside(target);
  } else if (!QFileInfo(target.toLocalFile()).isFile()) {
    MessageBox().Show(
        TMsgKind::Warning,
        QStringLiteral("找不到帮助页面 %1 .").arg(QDir::toNativeSeparators(target.toLocalFile())),
        TMsgButtons::Ok);
  } else if (IsHtmlFile(target.toLocalFile())) {
    ShowPage(target);
  } else {
    OpenOutside(target);
  }
}

void THelpWindow::OpenOutside(const QUrl& url) {
  // A false return from the launcher means nothing opened the URL; files are shown with native
  // separators in the message.
  if (TShell::OpenUrl(url)) return;
  const QString shown =
      url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toDisplayString();
  MessageBox().Show(TMsgKind::Warning,
                    QStringLiteral("无法打开 %1\n这台电脑上没有能打开它的程序.").arg(shown),
                    TMsgButtons::Ok);
}

void THelpWindow::Search() {
  const QString typed = SearchEdit->text();
  const QList<int> hits = book_.Search(typed);
  // The hit list is rebuilt on each keystroke, with one item per page index that the book returns.
  HitList->clear();
  for (const int page : hits) {
    auto* item = new QListWidgetItem(book_.Pages()[page].Title, HitList);
    item->setData(kPageRole, page);
    item->setToolTip(book_.Pages()[page].Title);
  }
  // There are three cases: no search words gives the hint, words without hits name the typed text
  // simplified ("  a   b " becomes "a b"), and otherwise the count is shown.
  if (SearchWords(typed).isEmpty())
    SearchResult->setText(QStringLiteral("输入字词,列出含有这些字词的页面."));
  else if (hits.isEmpty())
    SearchResult->setText(QStringLiteral("没有含有\"%1\"的页面.").arg(typed.simplified()));
  else
    SearchResult->setText(QStringLiteral("找到 %1 页:").arg(hits.size()));
}

void THelpWindow::OpenItem(const QListWidgetItem* item) {
  // A null item, as currentItemChanged gives when the list loses its current item, does nothing.
  if (item) ShowPage(QUrl::fromLocalFile(book_.Pages()[item->data(kPageRole).toInt()].Path));
}

// Opens a page found and selects the first place where the first word stands.
void THelpWindow::OpenHit(const QListWidgetItem* item) {
  if (!item) return;
  OpenItem(item);
  const QStringList words = SearchWords(SearchEdit->text());
  if (words.isEmpty()) return;
  // Finding starts from the page's top rather than from wherever the cursor was left.
  Browser->moveCursor(QTextCursor::Start);
  Browser->find(words.first());
}

// The browser tells the new page before its source() gives it.
void THelpWindow::PageChanged(const QUrl& url) {
  // IndexOf gives −1 for pages that are not in the book, and setCurrentRow(−1) then clears the
  // selection. The blocker keeps the row change from reaching OpenItem and opening the page again.
  const int page = book_.IndexOf(url.toLocalFile());
  {
    const QSignalBlocker blocker(ContentsList);
    ContentsList->setCurrentRow(page);
  }
  // Pages outside the book take their HTML title; an empty title leaves just "帮助".
  const QString title = page < 0 ? Browser->documentTitle() : book_.Pages()[page].Title;
  setWindowTitle(title.isEmpty() ? QStringLiteral("帮助") : QStringLiteral("帮助 - %1").arg(title));
}

void THelpWindow::FollowModalForm() {
  QWindow* own = windowHandle();
  if (!own) return;
  QWidget* modal = QApplication::activeModalWidget();
  // A modal widget that is not a TaFrm, such as a message box, leaves the transient parent as it
  // is.
  if (modal && !qobject_cast<TaFrm*>(modal)) return;
  // With no modal form, the parent is cleared and the window stands on its own again.
  QWindow* parent = modal ? modal->windowHandle() : nullptr;
  if (own->transientParent() != parent) own->setTransientParent(parent);
}
