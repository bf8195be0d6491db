#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QList>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FormKeys.h"

// Plays the operator at the counter's modal windows. Each step names the class of the window it
// works on and runs once that window is the active modal one; a step may open a further modal
// window, whose own step then runs inside it. A window that waits with no step for it is left
// alone until the time runs out: then it is cancelled and the test fails, so that a wrong
// refusal cannot hang the run.
class TCounterScript {
 public:
  struct TStep {
    const char* Window;
    std::function<void(QDialog& dialog)> Run;
  };

  explicit TCounterScript(QList<TStep> steps) : steps_(std::move(steps)), deadline_(20000) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(5);
  }

  bool Done() const { return steps_.isEmpty(); }

 private:
  void Tick() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    if (deadline_.hasExpired()) {
      ADD_FAILURE() << "window still open: " << dialog->metaObject()->className();
      dialog->reject();
      return;
    }
    if (starting_ || steps_.isEmpty() || !dialog->inherits(steps_.first().Window)) return;
    // The step runs from a timer of its own: a timer does not fire again while its handler runs,
    // and a step that opens a further window needs this one to go on ticking.
    starting_ = true;
    QTimer::singleShot(0, dialog, [this, dialog, step = steps_.takeFirst()] {
      starting_ = false;
      dialog->activateWindow();
      QApplication::setActiveWindow(dialog);
      EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
      step.Run(*dialog);
    });
  }

  QList<TStep> steps_;
  bool starting_ = false;
  QDeadlineTimer deadline_;
  QTimer timer_;
};

// The operator's keyboard: keys go where the focus is. Every key but typed text is counted.
struct TKeyboard {
  int Keys = 0;

  void Press(Qt::Key key) {
    ++Keys;
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no focus for key " << key;
    QTest::keyClick(target, key);
  }
  void Type(const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr) << "no focus for " << text.toStdString();
    TypeText(target, text);
  }
};
