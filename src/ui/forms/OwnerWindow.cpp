/*
 * Records the last activated top-level widget through an application-wide event filter, so that
 * OwnerWindow can fall back to it after the modal widget and the active window. The QPointer turns
 * null when that widget is deleted.
 */
#include "ui/forms/OwnerWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget>& LastActiveWindow() {
  static QPointer<QWidget> window;
  return window;
}

class TActivationFollower : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow()) LastActiveWindow() = widget;
    }
    // Returning false lets every event, the activation included, go on to its widget.
    return false;
  }
};

}  // namespace

QWidget* OwnerWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  QWidget* last = LastActiveWindow();
  return last && last->isVisible() ? last : nullptr;
}

void FollowActiveWindows(QCoreApplication* application) {
  application->installEventFilter(new TActivationFollower(application));
}
