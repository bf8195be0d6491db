#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTimer;

// The box shown while the database server is away: "与数据库服务器的连接中断, 正在重试…". It
// tries again every few seconds by itself; 重试 tries at once, 取消 gives the command up. It
// closes by itself as soon as the server answers.
class TServerWaitDlg : public QDialog {
  Q_OBJECT
 public:
  using TTryAgain = std::function<bool(QString& reason)>;
  TServerWaitDlg(QWidget* parent, TTryAgain tryAgain);

  static constexpr int kRetryMilliseconds = 3000;
  static constexpr int kMinimumWidth = 460;

 private:
  void TryNow();

  TTryAgain tryAgain_;
  QLabel* reason_;
  QTimer* timer_;
  int attempts_ = 0;
};

// Installs the box as the program's way of waiting for the server.
void InstallScreenServerWait();
