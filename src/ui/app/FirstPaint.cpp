#include "ui/app/FirstPaint.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QTimer>
#include <QWidget>

namespace {

// One filter on the application for all waiting works, so that they run in the order given.
class TFirstPaintWatch : public QObject {
 public:
  explicit TFirstPaintWatch(QObject* parent) : QObject(parent) {}

  void Add(const QString& windowName, std::function<void()> work) {
    if (waiting_.isEmpty()) qApp->installEventFilter(this);
    waiting_.append({windowName, std::move(work)});
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    const QString window = static_cast<QWidget*>(watched)->window()->objectName();
    QList<std::function<void()>> due;
    for (auto entry = waiting_.begin(); entry != waiting_.end();) {
      if (entry->WindowName.isEmpty() || entry->WindowName == window) {
        due.append(std::move(entry->Work));
        entry = waiting_.erase(entry);
      } else {
        ++entry;
      }
    }
    if (waiting_.isEmpty()) qApp->removeEventFilter(this);
    // The paint reaches the screen once this event's whole repaint is done: run after it.
    if (!due.isEmpty())
      QTimer::singleShot(0, this, [due] {
        for (const std::function<void()>& work : due) work();
      });
    return false;
  }

 private:
  struct TWaiting {
    QString WindowName;
    std::function<void()> Work;
  };
  QList<TWaiting> waiting_;
};

TFirstPaintWatch& Watch() {
  static TFirstPaintWatch* watch = new TFirstPaintWatch(qApp);
  return *watch;
}

}  // namespace

void AfterFirstPaint(const QString& windowName, std::function<void()> work) {
  Watch().Add(windowName, std::move(work));
}
