#pragma once

#include <QObject>

class QFileDialog;

// Qt's file dialog sizes its size, type and date columns for English texts ("128.88 GB",
// "mp3Folder", "10/29/81 02:02PM"), and Chinese ones ("13.68 KiB", "应用程序日志", "2026/12/13
// 13:14") show cut. Watching the application's windows, it widens those columns of every file
// dialog that opens (the program's own and those Qt opens, as from its print dialog) to their
// values each time a folder is listed.
class TFileDialogColumns : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  static void Follow(QFileDialog* dialog);
};
