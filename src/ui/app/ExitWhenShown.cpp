#include "ui/app/ExitWhenShown.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class TExitWhenShown : public QObject {
 public:
  TExitWhenShown(const QString& windowName, QObject* parent)
      : QObject(parent), windowName_(windowName) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window()->objectName() == windowName_) {
      painted_ = true;
      // The paint goes to the screen once this event's whole repaint is done: end after it.
      QTimer::singleShot(0, this, [] {
        QGuiApplication::sync();
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  QString windowName_;
  bool painted_ = false;
};

}  // namespace

void InstallExitWhenShown(const QString& windowName) {
  if (qEnvironmentVariableIsEmpty("HARMOZ_EXIT_WHEN_SHOWN")) return;
  qApp->installEventFilter(new TExitWhenShown(windowName, qApp));
}
