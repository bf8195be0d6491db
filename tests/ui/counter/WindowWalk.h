#pragma once

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a window is checked for: all of it, or (Qt's own dialogs, whose columns and labels Qt
// sizes) its language only.
enum class TWindowCheck { All, LanguageOnly };

// The faults an operator would see in one window as it is shown now, each naming the window and
// the widget or column: a text in Latin letters only where a Chinese word belongs; a grid column
// narrower than its caption or the widest value of the rows shown; a label or button narrower than
// its text, or a wrapping label lower than its lines.
QStringList WindowFaults(const QString& name, QWidget* window,
                         TWindowCheck check = TWindowCheck::All);

// Opens windows as the operator does and collects the faults of each one that comes up.
class TWindowWalk {
 public:
  using TInside = std::function<void(QDialog& dialog)>;
  // A modal window expected to come up: the name its faults are reported under, the steps run
  // inside it once it is checked (before it is closed) and what it is checked for.
  struct TVisit {
    QString Name;
    TInside Inside;
    TWindowCheck Check = TWindowCheck::All;
  };

  // Checks a window that is shown (the main window, a list window).
  void Check(const QString& name, QWidget* window, TWindowCheck check = TWindowCheck::All);
  // Runs the command that opens modal windows one after another; each one is checked under the
  // name of its visit once it is up, the visit's steps run inside it and it is closed. A step may
  // walk on into the windows it opens. A visit whose window does not come up, and a window that
  // comes up without a visit, are faults.
  void Modal(const std::function<void()>& open, const QList<TVisit>& visits);
  void Modal(const QString& name, const std::function<void()>& open, const TInside& inside = {},
             TWindowCheck check = TWindowCheck::All) {
    Modal(open, {{name, inside, check}});
  }

  const QStringList& Faults() const { return faults_; }
  // Every fault, one to a line, for the test's failure message.
  QString Report() const;

 private:
  QStringList faults_;
};

// The button with the caption (mnemonic marks left out) among the window's widgets; the test
// fails when there is none.
void ClickButton(QWidget& window, const QString& caption);
// The action with the caption among the window's menus, tool bars and widgets.
void TriggerAction(QWidget& window, const QString& caption);
// Lets the window finish laying itself out and filling its grids.
void Settle(QWidget* window);
