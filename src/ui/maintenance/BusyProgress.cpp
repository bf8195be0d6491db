/*
 * Drives a QProgressDialog from the percentage reports of a backup or restore. The dialog stays
 * hidden until the work has run kShowAfterMilliseconds. It then shows a 0 to 100 bar, or a busy
 * bar while the reports are negative. A report pumps events at most once every
 * kRepaintEveryMilliseconds, so the window repaints while the caller's work holds the thread.
 */
#include "ui/maintenance/BusyProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <limits>

namespace {
// Shorter runs show no window at all.
constexpr int kShowAfterMilliseconds = 400;
// Reports that come closer together than this only update the value; they do not pump events.
constexpr int kRepaintEveryMilliseconds = 50;
}  // namespace

TBusyProgress::TBusyProgress(QWidget* parent, const QString& text)
    : dialog_(new QProgressDialog(text, QString(), 0, 0, parent)) {
  dialog_->setWindowTitle(QStringLiteral("请稍候"));
  dialog_->setWindowModality(Qt::ApplicationModal);
  // Shown by Report once the work has run a moment, not by the dialog's own timer.
  dialog_->setMinimumDuration(std::numeric_limits<int>::max());
  dialog_->setCancelButton(nullptr);
  dialog_->setAutoClose(false);
  dialog_->setAutoReset(false);
  sinceStart_.start();
  sinceRepaint_.start();
}

TBusyProgress::~TBusyProgress() {
  // QPointer reads null if the parent already deleted the dialog, and deleting null does nothing.
  delete dialog_.data();
}

TBackupProgress TBusyProgress::Callback() {
  // The lambda captures this, so the callback must not be called after this TBusyProgress is
  // destroyed.
  return [this](int percent) { Report(percent); };
}

void TBusyProgress::Report(int percent) {
  if (!dialog_) return;
  // A negative percent means the total is unknown. A 0..0 range gives the busy bar, and bumping
  // the value keeps it moving.
  if (percent < 0) {
    dialog_->setRange(0, 0);
    dialog_->setValue(dialog_->value() + 1);
  } else {
    dialog_->setRange(0, 100);
    dialog_->setValue(percent);
  }
  if (!dialog_->isVisible() && sinceStart_.elapsed() >= kShowAfterMilliseconds) dialog_->show();
  if (sinceRepaint_.elapsed() < kRepaintEveryMilliseconds) return;
  sinceRepaint_.restart();
  // User input is excluded, so clicks cannot start other work mid-backup; paint and other events
  // are still handled.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
