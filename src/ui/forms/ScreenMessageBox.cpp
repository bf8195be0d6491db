/*
 * Shows program messages in a QMessageBox placed over OwnerWindow. The kind chooses the caption
 * and icon, the text has its line breaks and tabs normalised, and the buttons get fixed captions
 * with an escape button and a default. Show maps the clicked button, or the closing of the box,
 * back to a TMsgResult.
 */
#include "ui/forms/ScreenMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/base/Product.h"
#include "ui/forms/OwnerWindow.h"

namespace {

QString CaptionOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Information:
      return QStringLiteral("信息");
    case TMsgKind::Warning:
      return QStringLiteral("警告");
    case TMsgKind::Error:
      return QStringLiteral("错误");
    case TMsgKind::Confirmation:
      return QStringLiteral("确认");
    case TMsgKind::Plain:
      // Plain messages carry the program's title.
      return AppTitle;
  }
  // Reached only for a value outside the enumerators.
  return {};
}

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Information:
      return QMessageBox::Information;
    case TMsgKind::Warning:
      return QMessageBox::Warning;
    case TMsgKind::Error:
      return QMessageBox::Critical;
    case TMsgKind::Confirmation:
      return QMessageBox::Question;
    case TMsgKind::Plain:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

QString TScreenMessageBox::DisplayText(const QString& text) {
  QString shown = text;
  // "\r\n" is replaced first, so a Windows line break becomes one newline and not two: "a\r\nb"
  // gives "a\nb". Lone "\r" characters go after that, and each tab becomes four spaces.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(u'\r', u'\n');
  shown.replace(u'\t', QStringLiteral("    "));
  return shown;
}

TMsgResult TScreenMessageBox::Show(TMsgKind kind, const QString& text, TMsgButtons buttons) {
  // Over the window the command runs in, so that the box never hides behind it.
  QWidget* over = OwnerWindow();
  QMessageBox box(IconOf(kind), CaptionOf(kind), DisplayText(text), QMessageBox::NoButton, over);
  // Plain text, so that "<" and "&" in a message show as typed.
  box.setTextFormat(Qt::PlainText);
  const auto add = [&box](const QString& caption, QMessageBox::ButtonRole role) {
    return box.addButton(caption, role);
  };
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* yes = nullptr;
  QPushButton* no = nullptr;
  switch (buttons) {
    case TMsgButtons::Ok:
      ok = add(QStringLiteral("确定"), QMessageBox::AcceptRole);
      box.setEscapeButton(ok);
      break;
    case TMsgButtons::OkCancel:
      ok = add(QStringLiteral("确定"), QMessageBox::AcceptRole);
      cancel = add(QStringLiteral("取消"), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
    case TMsgButtons::YesNo:
      yes = add(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
      no = add(QStringLiteral("否(&N)"), QMessageBox::NoRole);
      box.setEscapeButton(no);
      break;
    case TMsgButtons::YesNoCancel:
      yes = add(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
      no = add(QStringLiteral("否(&N)"), QMessageBox::NoRole);
      cancel = add(QStringLiteral("取消"), QMessageBox::RejectRole);
      box.setEscapeButton(cancel);
      break;
  }
  // Ok is the default where there is one, otherwise Yes.
  box.setDefaultButton(ok ? ok : yes);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  // Only Ok, Yes and No are mapped here; clicking Cancel reaches the last line.
  if (clicked && clicked == ok) return TMsgResult::Ok;
  if (clicked && clicked == yes) return TMsgResult::Yes;
  if (clicked && clicked == no) return TMsgResult::No;
  // When no mapped button was clicked, an Ok box gives Ok, a YesNo box gives No, and the others
  // give Cancel.
  if (buttons == TMsgButtons::Ok) return TMsgResult::Ok;
  return buttons == TMsgButtons::YesNo ? TMsgResult::No : TMsgResult::Cancel;
}
