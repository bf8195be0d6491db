/*
 * Inspects a shown Qt window for faults an operator would see, and drives modal windows through
 * test steps. TFaultFinder walks the widgets, menus and item views that belong to the window
 * itself. It strips each text with Caption and judges it with LatinOnly, and it compares column,
 * label and button sizes with what their contents need. Each fault is prefixed with the window's
 * name and size. TWindowWalk::Check settles a window before collecting its faults, and Modal polls
 * for each modal dialog that comes up while a command runs, pairing dialogs with the expected
 * visits in the order they appear.
 */
#include "WindowWalk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <memory>

#include "ui/controls/QdLabel.h"

namespace {

// Words a Chinese shop reads as they are: file formats, database products, network terms, the
// database's own user name, and the paper standards and units of Qt's page setup.
const char* const kKeptWords[] = {"Excel",      "CSV",        "HTML", "PDF", "SQLite",
                                  "PostgreSQL", "SQL Server", "ODBC", "IP",  "sa",
                                  "JIS",        "ANSI",       "mm",   "in"};

// True for a character in the CJK unified ideographs block, its extension A or the compatibility
// ideographs block. A character outside the basic plane takes two QChars, and neither of them
// counts as Han or as Latin.
bool IsHan(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) ||
         (u >= 0xF900 && u <= 0xFAFF);
}

// A text with Latin letters and no Chinese character, once the kept words are left out, and what
// is no word of a language: file name patterns ("*.xlsx"), paths, web and mail addresses, codes
// of letters and digits (a product code, a card number, a paper size "B5"), a single capital (the
// paper size "ANSI C") and the "x" of a size ("7 x 9").
bool LatinOnly(QString text) {
  // Built once: each kept word is escaped and joined into one alternation bounded by word edges,
  // so "in" is removed as a word but left inside "print".
  static const QRegularExpression kept = [] {
    QStringList words;
    for (const char* word : kKeptWords) words << QRegularExpression::escape(QLatin1String(word));
    return QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(words.join(u'|')));
  }();
  // The alternatives, in order: a pattern like "*.xlsx"; a slash and all up to the next space;
  // anything with "://"; anything around an @; a word holding both a digit and a letter (the two
  // lookaheads); a lone capital; and " x " between two digits.
  static const QRegularExpression notWords(
      QStringLiteral("\\*\\.\\w+|/\\S*|\\w+://\\S*|\\S+@\\S+|\\b(?=\\w*\\d)(?=\\w*[A-Za-z])\\w+\\b|"
                     "\\b[A-Z]\\b|(?<=\\d) x (?=\\d)"));
  // Kept words go first. "ANSI C" loses "ANSI" and leaves " C", whose lone capital the second pass
  // removes, so it counts as no language. "Size in mm" leaves "Size ", which still counts as
  // Latin.
  text.remove(kept).remove(notWords);
  // A single Han character settles the text as Chinese at once; otherwise any ASCII letter left
  // makes it Latin-only, and a text of only digits and marks is not.
  bool latin = false;
  for (const QChar c : text) {
    if (IsHan(c)) return false;
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) latin = true;
  }
  return latin;
}

// Drops each & that marks a mnemonic and keeps the second of a doubled one: "确定(&O)" becomes
// "确定(O)", and "A&&B" becomes "A&B".
QString Caption(QString text) {
  static const QRegularExpression mnemonic(QStringLiteral("&(?!&)"));
  return text.remove(mnemonic);
}

// Names a widget in a fault by its class, followed by its object name when it has one that does
// not start with "qt_", the prefix Qt gives its own inner widgets.
QString Describe(const QWidget* widget) {
  const QString name = widget->objectName();
  return name.isEmpty() || name.startsWith(QLatin1String("qt_"))
             ? QString::fromLatin1(widget->metaObject()->className())
             : QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), name);
}

// Whether the widget shows when its window does, or when the page it is on is turned to.
bool Reachable(const QWidget* widget, const QWidget* window) {
  // Walks up the parents and stops at the window, so the window's own state is never judged.
  // isHidden reports only an explicit hide, so widgets of a window not yet shown still count. A
  // stacked widget's page is excused, since the stack hides every page but the current one.
  for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
    const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
    if (w->isHidden() && !page) return false;
  }
  return true;
}

// Collects the faults of one window into a list, in the order they are found. Language, Grids and
// CutTexts each add to that list independently, and every fault is prefixed with the window's name
// and the size it had when the finder was built.
class TFaultFinder {
 public:
  TFaultFinder(const QString& name, QWidget* window) : window_(window) {
    // E.g. "Goods [700×500]"; the size is read once, here.
    where_ = QStringLiteral("%1 [%2×%3]").arg(name).arg(window->width()).arg(window->height());
  }

  void Language() {
    Text(QStringLiteral("窗口标题"), window_->windowTitle());
    // Widgets of a child window, such as a nested dialog or a popup, are left to that window's own
    // check. Menus are windows of their own, so they are reached through the loop below instead.
    for (QWidget* widget : window_->findChildren<QWidget*>()) {
      if (widget->window() != window_ || !Reachable(widget, window_)) continue;
      WidgetTexts(widget);
    }
    // Every QMenu under the window has the texts of its visible, non-separator actions checked
    // under the menu's description.
    for (QMenu* menu : window_->findChildren<QMenu*>()) Actions(Describe(menu), menu->actions());
    // The name a file dialog proposes is the program's word.
    if (qobject_cast<QFileDialog*>(window_))
      if (auto* name = window_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        Text(QStringLiteral("文件名称"), name->text());
  }

  // Only views with a model and at least one top-level row are measured, since an empty grid has
  // no value to compare. The header comes from a table view or a tree view; any other view is
  // skipped.
  void Grids() {
    for (QAbstractItemView* view : window_->findChildren<QAbstractItemView*>()) {
      if (view->window() != window_ || !view->isVisible() || !view->model()) continue;
      if (view->model()->rowCount(view->rootIndex()) == 0) continue;
      QHeaderView* header = nullptr;
      if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
      if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
      if (!header) continue;
      for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column)) continue;
        const QString caption =
            view->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The column needs the wider of the caption's section size and the contents' size hint; a
        // hidden header's caption does not count. E.g. a section 80 wide whose caption needs 96
        // yields "宽 80, 内容要 96".
        const int need = std::max(header->isVisible() ? CaptionWidth(header, column, caption) : 0,
                                  view->sizeHintForColumn(column));
        const int width = header->sectionSize(column);
        if (width < need)
          Fault(QStringLiteral("%1 的列 \"%2\" 宽 %3, 内容要 %4")
                    .arg(Describe(view), caption)
                    .arg(width)
                    .arg(need));
      }
    }
  }

  // A wrapping label is judged by the height its text needs at its present width. Any other label
  // is judged by its size hint's width, unless it elides on purpose.
  void CutTexts() {
    for (QLabel* label : window_->findChildren<QLabel*>()) {
      if (label->window() != window_ || !label->isVisible() || label->text().isEmpty()) continue;
      if (label->wordWrap()) {
        const int need = label->heightForWidth(label->width());
        if (label->height() < need)
          Fault(QStringLiteral("%1 \"%2\" 高 %3, 文字要 %4")
                    .arg(Describe(label), PlainText(label))
                    .arg(label->height())
                    .arg(need));
      } else if (!Elided(label) && label->width() < label->sizeHint().width()) {
        Fault(QStringLiteral("%1 \"%2\" 宽 %3, 文字要 %4")
                  .arg(Describe(label), PlainText(label))
                  .arg(label->width())
                  .arg(label->sizeHint().width()));
      }
    }
    // Buttons are measured by TextWidth rather than their size hint, because a push button's hint
    // includes the style's minimum width.
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>()) {
      if (button->window() != window_ || !button->isVisible() || button->text().isEmpty()) continue;
      const int need = TextWidth(button);
      if (button->width() < need)
        Fault(QStringLiteral("%1 \"%2\" 宽 %3, 文字要 %4")
                  .arg(Describe(button), Caption(button->text()))
                  .arg(button->width())
                  .arg(need));
    }
  }

  const QStringList& Faults() const { return faults_; }

 private:
  // Each fault reads "<where_>: <what>".
  void Fault(const QString& what) { faults_ << QStringLiteral("%1: %2").arg(where_, what); }

  void Text(const QString& what, const QString& text) {
    // The text is judged, and quoted in the fault, with its mnemonic marks removed.
    if (LatinOnly(Caption(text)))
      Fault(QStringLiteral("%1 的文字 \"%2\" 不是中文").arg(what, Caption(text)));
  }

  void Actions(const QString& what, const QList<QAction*>& actions) {
    // The menus of the actions are the window's menus too, checked as such.
    for (QAction* action : actions)
      if (action->isVisible() && !action->isSeparator()) Text(what, action->text());
  }

  // Reads the texts a widget shows, choosing by its most specific kind. The tool button test comes
  // before the general button test because a tool button is also a button. A line edit's text is
  // data the operator typed, so only its placeholder is read. A spin box's prefix, suffix and
  // special value text are joined and judged as one text.
  void WidgetTexts(QWidget* widget) {
    const QString what = Describe(widget);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      Text(what, PlainText(label));
    } else if (auto* tool = qobject_cast<QToolButton*>(widget)) {
      if (tool->toolButtonStyle() != Qt::ToolButtonIconOnly) Text(what, tool->text());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Text(what, button->text());
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
      Text(what, box->title());
    } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
      for (int tab = 0; tab < tabs->count(); ++tab) Text(what, tabs->tabText(tab));
    } else if (auto* header = qobject_cast<QHeaderView*>(widget)) {
      // Only a shown horizontal header is read, and only its unhidden sections; row headers are
      // left out.
      if (header->orientation() == Qt::Horizontal && header->model() && !header->isHidden())
        for (int column = 0; column < header->count(); ++column)
          if (!header->isSectionHidden(column))
            Text(what,
                 header->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      Text(what, edit->placeholderText());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      for (int item = 0; item < combo->count(); ++item) Text(what, combo->itemText(item));
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      Text(what, spin->prefix() + spin->suffix() + spin->specialValueText());
    } else if (auto* decimal = qobject_cast<QDoubleSpinBox*>(widget)) {
      Text(what, decimal->prefix() + decimal->suffix() + decimal->specialValueText());
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
      Actions(what, bar->actions());
    } else if (auto* chart = qobject_cast<QChartView*>(widget)) {
      // A chart's title, each axis title and each legend label are judged separately.
      Text(what, chart->chart()->title());
      for (const QAbstractAxis* axis : chart->chart()->axes()) Text(what, axis->titleText());
      for (const QLegendMarker* marker : chart->chart()->legend()->markers())
        Text(what, marker->label());
    }
  }

  // Rich text, whether declared as such or guessed by Qt under AutoText, is turned into plain text
  // first, so markup is not read as Latin words: "<b>合计</b>" gives "合计".
  static QString PlainText(const QLabel* label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    return rich ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : label->text();
  }

  // A figure label that shortens its text on purpose ends it with "…" and shows it whole in its
  // tip.
  static bool Elided(const QLabel* label) {
    // Only a TqdLabel can count as elided; every other label is measured whole.
    const auto* figure = qobject_cast<const TqdLabel*>(label);
    return figure && figure->Elides();
  }

  // What a button's text needs. The style gives every push button with a text at least 80
  // pixels, more than a short text needs: a push button needs its text and icon with its margins.
  static int TextWidth(const QAbstractButton* button) {
    if (!qobject_cast<const QPushButton*>(button)) return button->sizeHint().width();
    const QStyle* style = button->style();
    // TextShowMnemonic renders the & as an underline, so it adds no width. E.g. a 40-pixel text
    // with a 16-pixel icon needs 40 + 16 + 4 = 60, before the style's button margin and a frame on
    // each side are added.
    int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    if (!button->icon().isNull()) width += button->iconSize().width() + 4;
    return width + style->pixelMetric(QStyle::PM_ButtonMargin) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
  }

  // Asks the header's own style for the size of one section holding the caption, with the header's
  // font and state, so the style's padding is included.
  static int CaptionWidth(const QHeaderView* header, int column, const QString& caption) {
    QStyleOptionHeader option;
    option.initFrom(header);
    option.section = column;
    option.text = caption;
    return header->style()
        ->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header)
        .width();
  }

  // The window is not owned; the finder only reads it.
  QWidget* window_;
  QString where_;
  QStringList faults_;
};

}  // namespace

// Language is checked for every window, but sizes only under All, because Qt lays out its own
// dialogs.
QStringList WindowFaults(const QString& name, QWidget* window, TWindowCheck check) {
  TFaultFinder finder(name, window);
  finder.Language();
  if (check == TWindowCheck::All) {
    finder.Grids();
    finder.CutTexts();
  }
  return finder.Faults();
}

// Accepts a null window and then only drains events. Each round delivers posted events and then
// processes the rest, so events posted while one round is handled, such as layout requests, run in
// the next round.
void Settle(QWidget* window) {
  if (window && window->isVisible()) {
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
  }
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Settling first means the sizes are judged after layout has finished.
void TWindowWalk::Check(const QString& name, QWidget* window, TWindowCheck check) {
  Settle(window);
  faults_ << WindowFaults(name, window, check);
}

namespace {

// What a walk into modal windows shares with the timers that run inside them.
struct TModalWalk {
  // The modal widget already up when the walk began, so it is never mistaken for a new window.
  QWidget* Outer = nullptr;
  // Visits not yet matched, taken from the front as windows come up.
  QList<TWindowWalk::TVisit> Visits;
  // Windows already matched; QPointer lets a destroyed dialog drop out of the comparison.
  QList<QPointer<QDialog>> Visited;
  // Set while a visit's check and steps are queued or running; the watch ignores every window
  // meanwhile.
  bool Busy = false;
  // Set once the opening command returns, so a visit still queued then does nothing.
  bool Over = false;
};

// Rejects the dialog as Escape would; if that leaves it shown, it is ended with done. A hidden or
// null dialog is left alone.
void CloseDialog(QDialog* dialog) {
  if (!dialog || !dialog->isVisible()) return;
  dialog->reject();
  if (dialog->isVisible()) dialog->done(QDialog::Rejected);
}

}  // namespace

void TWindowWalk::Modal(const std::function<void()>& open, const QList<TVisit>& visits) {
  // Shared with the queued visit callbacks, which may still be pending when this call returns.
  auto walk = std::make_shared<TModalWalk>();
  walk->Outer = QApplication::activeModalWidget();
  walk->Visits = visits;
  QTimer watch;
  // The 30-second deadline runs from the start of the whole walk, not from each window's
  // appearance.
  QDeadlineTimer deadline(30000);
  // A window that comes up while a visit's steps run is the steps' own to walk. The steps run
  // from a timer of their own: a timer does not fire again while its handler runs, and steps
  // that open a further window need the watch of that walk to tick.
  QObject::connect(&watch, &QTimer::timeout, [this, walk, &deadline] {
    // Only the active modal widget is looked at, so a window covered by a newer modal window waits
    // its turn.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (walk->Busy || !dialog || dialog == walk->Outer || !dialog->isVisible()) return;
    // A walked window that is on top again is left alone until the deadline passes; after that it
    // is reported as not closed and ended.
    if (walk->Visited.contains(dialog)) {
      if (deadline.hasExpired()) {
        faults_ << QStringLiteral("%1: 没有关闭").arg(Describe(dialog));
        dialog->done(QDialog::Rejected);
      }
      return;
    }
    walk->Visited << dialog;
    // A window beyond the listed visits is reported with its title and closed, so the command can
    // go on.
    if (walk->Visits.isEmpty()) {
      faults_ << QStringLiteral("意外打开的窗口 %1 \"%2\"")
                     .arg(Describe(dialog), dialog->windowTitle());
      CloseDialog(dialog);
      return;
    }
    walk->Busy = true;
    QTimer::singleShot(
        0, qApp, [this, walk, guard = QPointer<QDialog>(dialog), visit = walk->Visits.takeFirst()] {
          if (!walk->Over && guard) {
            Check(visit.Name, guard, visit.Check);
            // The guard is tested again because Check and the steps process events that may
            // destroy the dialog.
            if (visit.Inside && guard) visit.Inside(*guard);
            CloseDialog(guard);
          }
          walk->Busy = false;
        });
  });
  // Polls every 5 ms; the ticks arrive through the event loops that run while open is blocked in a
  // modal window.
  watch.start(5);
  open();
  watch.stop();
  // A visit callback still queued after this point finds Over set and only clears Busy.
  walk->Over = true;
  // Every visit left unmatched was never opened, and each is reported under its name.
  for (const TVisit& missed : std::as_const(walk->Visits))
    faults_ << QStringLiteral("%1: 没有打开窗口").arg(missed.Name);
}

QString TWindowWalk::Report() const {
  return faults_.join(u'\n');
}

// Clicks the first visible button, in findChildren order, whose caption without mnemonic marks and
// surrounding spaces equals the given caption. A disabled match fails the test instead of being
// skipped. The ASSERT and FAIL return from this function.
void ClickButton(QWidget& window, const QString& caption) {
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    if (Caption(button->text()).trimmed() == caption && button->isVisible()) {
      ASSERT_TRUE(button->isEnabled()) << caption.toStdString();
      button->click();
      return;
    }
  FAIL() << "no button " << caption.toStdString() << " in " << Describe(&window).toStdString();
}

void TriggerAction(QWidget& window, const QString& caption) {
  for (QAction* action : window.findChildren<QAction*>())
    if (Caption(action->text()).trimmed() == caption && !action->menu()) {
      ASSERT_TRUE(action->isEnabled()) << caption.toStdString();
      action->trigger();
      return;
    }
  FAIL() << "no action " << caption.toStdString() << " in " << Describe(&window).toStdString();
}
