#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <stdexcept>

#include "ScriptedMessageBox.h"
#include "core/base/Errors.h"
#include "ui/forms/ScreenMessageBox.h"

namespace {

// An object whose event handling fails the way the test asks.
class TFailingObject : public QObject {
 public:
  explicit TFailingObject(std::function<void()> fail) : fail_(std::move(fail)) {}
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) fail_();
    return QObject::event(event);
  }

 private:
  std::function<void()> fail_;
};

void Dispatch(std::function<void()> fail) {
  TFailingObject object(std::move(fail));
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&object, &event);
}

TEST(ApplicationTest, EventDispatchSwallowsTheSilentAbortAndShowsEveryOtherError) {
  TMessageScript messages;
  Dispatch([] { Abort(); });
  EXPECT_TRUE(messages->Boxes.isEmpty());

  Dispatch([] { throw EError("\r\n卡号不能为空."); });
  Dispatch([] { throw std::runtime_error("disk full"); });
  Dispatch([] { throw 42; });
  ASSERT_EQ(messages->Boxes.size(), 3);
  for (const auto& box : messages->Boxes) {
    EXPECT_EQ(box.Kind, TMsgKind::Error);
    EXPECT_EQ(box.Buttons, TMsgButtons::Ok);
  }
  EXPECT_EQ(messages->Boxes[0].Text, "\r\n卡号不能为空.");
  EXPECT_EQ(messages->Boxes[1].Text, "disk full");
  EXPECT_FALSE(messages->Boxes[2].Text.isEmpty());
}

TEST(ApplicationTest, ScreenBoxShowsLineBreaksAndRoomForTabs) {
  EXPECT_EQ(TScreenMessageBox::DisplayText("\r\n列样式保存成功.\t"), "\n列样式保存成功.    ");
  EXPECT_EQ(TScreenMessageBox::DisplayText("\r您确定要删除 当前记录 吗?\t\t"),
            "\n您确定要删除 当前记录 吗?        ");
}

// A view's size hints, public in the base class.
const QAbstractItemView* Hints(const QAbstractItemView* view) {
  return view;
}

// Qt's file dialog shows types and dates in the desktop's locale, not in the program's default:
// a folder is a 文件夹 of a Chinese date, whatever language the desktop speaks; sizes, types and
// dates show whole.
TEST(ApplicationTest, QtsFileDialogShowsAFolderWithAChineseTypeAndDateWhole) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("备份"));
  QFile sheet(dir.filePath("会员.csv"));
  ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
  sheet.write(QByteArray(14000, 'x'));
  sheet.close();
  QFileDialog dialog(nullptr, "选择", dir.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.show();
  auto* model = dialog.findChild<QFileSystemModel*>();
  auto* view = dialog.findChild<QTreeView*>();
  ASSERT_TRUE(model && view);
  const QModelIndex folder = model->index(dir.filePath("备份"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !folder.siblingAtColumn(2).data().isNull(); }));
  EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), "文件夹");
  const QDateTime modified = QFileInfo(dir.filePath("备份")).lastModified();
  EXPECT_EQ(folder.siblingAtColumn(3).data().toString(),
            QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat));
  for (const int column : {1, 2, 3})
    EXPECT_TRUE(QTest::qWaitFor([&] {
      return view->columnWidth(column) >= Hints(view)->sizeHintForColumn(column);
    })) << column
        << ": " << view->columnWidth(column) << " < " << Hints(view)->sizeHintForColumn(column);
}

}  // namespace

TEST(ApplicationTest, TheToolkitsOwnWindowsSpeakChinese) {
  // The file dialogs the exports and imports open, and the print preview, come from Qt.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
  // Texts Qt's catalogue lacks, and QtKeychain's reasons, are the program's own.
  EXPECT_EQ(
      QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
      "文件夹");
  EXPECT_EQ(
      QCoreApplication::translate("QKeychain::ReadPasswordJobPrivate", "Access to keychain denied"),
      "钥匙串拒绝访问");
  EXPECT_EQ(QCoreApplication::translate("QObject", "Unknown error"), "未知错误");
}
