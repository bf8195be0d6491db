/*
 * Runs a cancellable read, creating a progress window the first time the read has run for at least
 * 400 ms. The lambda passed to TCancellableRead::Run checks the elapsed time, shows that
 * cancelling has begun, and processes events for one wait step each time it runs.
 */
#include "ui/forms/ReadProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <memory>

#include "core/db/Database.h"

namespace {

// How long a read runs before its window shows: a quick one shows none.
constexpr int kShowAfterMilliseconds = 400;

}  // namespace

void RunReadWithProgress(QWidget* parent, const QString& text,
                         const TCancellableRead::TRead& read) {
  QElapsedTimer elapsed;
  elapsed.start();
  std::unique_ptr<QProgressDialog> dialog;
  TCancellableRead::Run(DefaultDatabase().ConnectionString(), read, [&](TCancellableRead& running) {
    if (!dialog && elapsed.elapsed() >= kShowAfterMilliseconds) {
      // A range of 0 to 0 makes a busy indicator. The minimum duration is 0 because the delay has
      // already been counted here.
      dialog = std::make_unique<QProgressDialog>(text, QStringLiteral("取消"), 0, 0, parent);
      dialog->setObjectName(QStringLiteral("ReadProgress"));
      dialog->setWindowTitle(QStringLiteral("请稍候"));
      dialog->setWindowModality(Qt::ApplicationModal);
      dialog->setMinimumDuration(0);
      // The dialog and this connection live only until the function returns, when the unique_ptr
      // destroys the dialog.
      QObject::connect(dialog.get(), &QProgressDialog::canceled, [&running] { running.Cancel(); });
      dialog->show();
    }
    if (dialog && running.Cancelled()) dialog->setLabelText(QStringLiteral("正在取消..."));
    QApplication::processEvents(QEventLoop::AllEvents, TCancellableRead::kWaitStepMilliseconds);
  });
}
