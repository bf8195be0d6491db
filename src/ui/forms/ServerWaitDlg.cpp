/*
 * Retries the server connection from a dialog. A 3-second timer and the 重试 button both call
 * TryNow, which accepts the dialog as soon as tryAgain succeeds. TScreenServerWait runs the dialog
 * modally over OwnerWindow and reports whether it was accepted, and InstallScreenServerWait makes
 * it the program's way of waiting for the server.
 */
#include "ui/forms/ServerWaitDlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/db/ServerWait.h"
#include "ui/forms/OwnerWindow.h"

TServerWaitDlg::TServerWaitDlg(QWidget* parent, TTryAgain tryAgain)
    : QDialog(parent), tryAgain_(std::move(tryAgain)) {
  setObjectName(QStringLiteral("ServerWaitDlg"));
  setWindowTitle(QStringLiteral("连接中断"));
  setMinimumWidth(kMinimumWidth);
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(ConnectionLostText(), this);
  reason_ = new QLabel(this);
  reason_->setWordWrap(true);
  layout->addWidget(text);
  layout->addWidget(reason_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* retry = buttons->addButton(QStringLiteral("重试"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  retry->setDefault(true);
  layout->addWidget(buttons);
  connect(retry, &QPushButton::clicked, this, &TServerWaitDlg::TryNow);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  timer_ = new QTimer(this);
  timer_->setInterval(kRetryMilliseconds);
  connect(timer_, &QTimer::timeout, this, &TServerWaitDlg::TryNow);
  timer_->start();
}

void TServerWaitDlg::TryNow() {
  // The timer stops during an attempt and restarts after a failure, so the 3 s count begins at the
  // end of each failed try.
  timer_->stop();
  QString reason;
  ++attempts_;
  // tryAgain fills in the reason when it fails.
  if (tryAgain_(reason)) {
    accept();
    return;
  }
  // After a second failure this reads "已重试 2 次: " followed by the reason.
  reason_->setText(QStringLiteral("已重试 %1 次: %2").arg(attempts_).arg(reason));
  // Resizes the dialog to fit the wrapped reason.
  adjustSize();
  timer_->start();
}

namespace {

class TScreenServerWait : public IServerWait {
 public:
  bool WaitForServer(const std::function<bool(QString& reason)>& tryAgain) override {
    TServerWaitDlg box(OwnerWindow(), tryAgain);
    return box.exec() == QDialog::Accepted;
  }
};

}  // namespace

void InstallScreenServerWait() {
  InstallServerWait(std::make_unique<TScreenServerWait>());
}
