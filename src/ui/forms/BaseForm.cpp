/*
 * Supplies the behaviour shared by the program's dialog forms: the form font, F1 help, Ctrl+Enter
 * for the default button, Enter moving from field to field, Esc closing a pick panel before
 * cancelling, a prompt before discarding changed input, a window place remembered per operator,
 * and edge resizing for frameless windows. showEvent takes the snapshot of the input and places
 * the form once; hideEvent saves the place; keyPressEvent routes Enter through EnterInField and
 * Esc through CloseOpenPickPanel, then Cancel. The default and cancel buttons, the registered pick
 * panels and the input snapshot are set by subclasses and read by these handlers.
 */
#include "ui/forms/BaseForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QWindow>

#include "core/base/Command.h"
#include "core/base/Errors.h"
#include "core/base/FaultLog.h"
#include "core/base/MessageBox.h"
#include "core/forms/FormGeometry.h"
#include "core/forms/HelpTopics.h"
#include "core/forms/WindowPlaces.h"
#include "core/operators/Operator.h"
#include "ui/forms/FormFont.h"
#include "ui/forms/HelpWindow.h"

namespace {

// The Client zone gives no edges, so mousePressEvent falls back to the ordinary press.
Qt::Edges EdgesOf(THitZone zone) {
  switch (zone) {
    case THitZone::TopLeft:
      return Qt::TopEdge | Qt::LeftEdge;
    case THitZone::TopRight:
      return Qt::TopEdge | Qt::RightEdge;
    case THitZone::BottomRight:
      return Qt::BottomEdge | Qt::RightEdge;
    case THitZone::BottomLeft:
      return Qt::BottomEdge | Qt::LeftEdge;
    case THitZone::Left:
      return Qt::LeftEdge;
    case THitZone::Top:
      return Qt::TopEdge;
    case THitZone::Right:
      return Qt::RightEdge;
    case THitZone::Bottom:
      return Qt::BottomEdge;
    case THitZone::Client:
      break;
  }
  return {};
}

Qt::CursorShape CursorOf(THitZone zone) {
  switch (zone) {
    case THitZone::TopLeft:
    case THitZone::BottomRight:
      return Qt::SizeFDiagCursor;
    case THitZone::TopRight:
    case THitZone::BottomLeft:
      return Qt::SizeBDiagCursor;
    case THitZone::Left:
    case THitZone::Right:
      return Qt::SizeHorCursor;
    case THitZone::Top:
    case THitZone::Bottom:
      return Qt::SizeVerCursor;
    case THitZone::Client:
      break;
  }
  return Qt::ArrowCursor;
}

// Enter moves only to a control that takes tab focus, has no focus proxy, is enabled, is visible
// within the form and belongs to this window rather than to a child window.
bool CanTakeTab(const QWidget* widget, const QWidget* form) {
  return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled() &&
         widget->isVisibleTo(form) && widget->window() == form;
}

// Check boxes and radio buttons are abstract buttons but count as fields here, so Enter stops on
// them instead of passing them over.
bool IsButton(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) && !qobject_cast<const QCheckBox*>(widget) &&
         !qobject_cast<const QRadioButton*>(widget);
}

}  // namespace

// Fields where Enter moves on rather than acting; memos are not listed, so Enter there starts a
// new line.
bool IsSingleLineField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
         qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
         qobject_cast<const QRadioButton*>(widget);
}

TaFrm::TaFrm(QWidget* parent) : QDialog(parent) {
  setFont(FormFont());
  // F1 reaches the form whichever of its controls has the focus.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] { ShowHelp(); });
  // Ctrl+Enter presses the default button from any field, also from a memo, where Enter starts a
  // new line.
  for (const int enter : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* confirm = new QShortcut(QKeySequence(Qt::CTRL | enter), this);
    confirm->setContext(Qt::WindowShortcut);
    connect(confirm, &QShortcut::activated, this, [this] {
      // The default button is clicked only while it is enabled and visible within the form.
      if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisibleTo(this))
        defaultButton_->click();
    });
  }
}

void TaFrm::ShowHelp(const QString& topic) {
  // An empty topic is looked up from the form's object name.
  RunCommand(
      [&] { THelpWindow::Open(topic.isEmpty() ? THelpTopics::TopicOf(objectName()) : topic); });
}

namespace {

QString PlaceUser() {
  // Places are stored under the operator's login id; with no operator logged in the id is empty.
  return gOperator ? gOperator->LoginId : QString();
}

QRect FreeAreaAround(const QWidget* form, const QWidget* owner) {
  // The owner's screen is preferred, then the screen under the form's frame centre, then the
  // primary one; with no screen at all the rect is invalid and placing is skipped.
  QScreen* screen = owner ? owner->screen() : nullptr;
  if (!screen) screen = QGuiApplication::screenAt(form->frameGeometry().center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void TaFrm::Place() {
  if (placement_ == TPlacement::Own) return;
  if (placement_ == TPlacement::Remembered && RestoreRememberedPlace()) return;
  CentreOnOwner();
}

void TaFrm::CentreOnOwner() {
  const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  // An owner that is not visible counts as none, and an empty rect is passed to PlaceCentred.
  if (owner && !owner->isVisible()) owner = nullptr;
  const QRect area = FreeAreaAround(this, owner);
  if (!area.isValid()) return;
  // The frame (title bar and borders) is what has to fit; the window manager may not have
  // framed a form that was never shown yet, then the client size stands for it.
  const QSize frame = frameGeometry().size().expandedTo(size());
  const QPoint client = pos() - frameGeometry().topLeft();
  move(PlaceCentred(owner ? owner->frameGeometry() : QRect(), frame, area) + client);
}

bool TaFrm::RestoreRememberedPlace() {
  const auto place = TWindowPlaces().Load(PlaceUser(), PlaceKey());
  if (!place) return false;
  const QRect area = FreeAreaAround(this, nullptr);
  // The stored frame is fitted into today's screen area, so a place saved on a larger or absent
  // screen comes back within view.
  setGeometry(area.isValid() ? FitIntoArea(place->Frame, area) : place->Frame);
  if (place->Maximized) setWindowState(windowState() | Qt::WindowMaximized);
  return true;
}

void TaFrm::RememberPlace() const {
  if (placement_ != TPlacement::Remembered || PlaceKey().isEmpty()) return;
  const bool maximized = windowState() & Qt::WindowMaximized;
  // A place that cannot be kept costs the operator nothing but the place: closing the window
  // goes on, and the reason is logged rather than shown at every close.
  try {
    // A maximized form saves its normal geometry with the flag, so restoring brings back both the
    // unmaximized size and the maximized state.
    TWindowPlaces().Save(PlaceUser(), PlaceKey(),
                         {maximized ? normalGeometry() : geometry(), maximized});
  } catch (const EError& error) {
    TFaultLog::Write(QStringLiteral("窗口位置没有保存"), error.Message());
  }
}

void TaFrm::SetCancelButton(QAbstractButton* button) {
  cancelButton_ = button;
}

void TaFrm::SetDefaultButton(QAbstractButton* button) {
  // Only one push button at a time carries the default mark.
  if (auto* previous = qobject_cast<QPushButton*>(defaultButton_.data()))
    previous->setDefault(false);
  defaultButton_ = button;
  if (auto* push = qobject_cast<QPushButton*>(button)) push->setDefault(true);
}

void TaFrm::AddPickPanel(QWidget* panel, std::function<void()> close) {
  pickPanels_.append({panel, std::move(close)});
}

QStringList TaFrm::InputState() const {
  QStringList state;
  // Every line edit, combo, spin box, checkable button (as 1 or 0), memo and editable rich text
  // adds one entry in findChildren order; the comparison is by position, so the same controls in
  // the same order compare equal.
  for (const QWidget* field : findChildren<QWidget*>()) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(field))
      state << edit->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(field))
      state << combo->currentText();
    else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
      state << spin->text();
    else if (const auto* check = qobject_cast<const QAbstractButton*>(field);
             check && check->isCheckable())
      state << (check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(field))
      state << memo->toPlainText();
    else if (const auto* rich = qobject_cast<const QTextEdit*>(field); rich && !rich->isReadOnly())
      state << rich->toPlainText();
  }
  return state;
}

void TaFrm::MarkUnchanged() {
  unchangedInput_ = InputState();
}

bool TaFrm::HasUnsavedChanges() const {
  // False until MarkUnchanged has run and whenever askBeforeDiscarding_ is off.
  return askBeforeDiscarding_ && unchangedInput_ && InputState() != *unchangedInput_;
}

void TaFrm::reject() {
  // With changed input, any answer but Ok keeps the form open.
  if (HasUnsavedChanges() &&
      MessageBox().Show(TMsgKind::Confirmation,
                        QStringLiteral("\r\n所做的修改还没有保存, 确定要放弃吗?\t"),
                        TMsgButtons::OkCancel) != TMsgResult::Ok)
    return;
  QDialog::reject();
}

void TaFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The snapshot is taken at the first show, after the form was filled, so the loaded values count
  // as unchanged.
  if (askBeforeDiscarding_ && !unchangedInput_) MarkUnchanged();
  // Placed once: a form hidden and shown again (a list window brought back) stays where it is.
  if (!placed_ && isWindow() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    placed_ = true;
    Place();
  }
  // Mouse tracking lets a frameless form get moves without a pressed button, to set the resize
  // cursor.
  setMouseTracking(Borderless());
}

void TaFrm::hideEvent(QHideEvent* event) {
  // Hides the system makes on its own, such as minimizing, do not save the place.
  if (isWindow() && !event->spontaneous()) RememberPlace();
  QDialog::hideEvent(event);
}

void TaFrm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Esc first closes a visible pick panel; only with none open does it cancel the form.
      if (!CloseOpenPickPanel()) Cancel();
      event->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      QWidget* focused = focusWidget();
      if (focused && IsSingleLineField(focused))
        EnterInField(focused);
      else if (auto* button = qobject_cast<QAbstractButton*>(focused))
        button->click();
      event->accept();
      return;
    }
    default:
      QWidget::keyPressEvent(event);
  }
}

bool TaFrm::CloseOpenPickPanel() {
  // The first visible registered panel is closed, by its own close function when it has one; null
  // panels are skipped.
  for (const TPickPanel& pick : pickPanels_) {
    if (!pick.Panel || !pick.Panel->isVisible()) continue;
    if (pick.Close)
      pick.Close();
    else
      pick.Panel->hide();
    return true;
  }
  return false;
}

void TaFrm::Cancel() {
  // A disabled cancel button makes Esc do nothing; without one a modal form rejects, and a
  // modeless one closes only when closeOnEsc_ is set.
  if (cancelButton_) {
    if (cancelButton_->isEnabled()) cancelButton_->click();
  } else if (isModal()) {
    reject();
  } else if (closeOnEsc_) {
    close();
  }
}

void TaFrm::EnterInField(QWidget* field) {
  // The fields after this one in tab order, counted from the default button (the tab order
  // runs round: the fields, then the buttons, then the fields again); buttons on the way are
  // passed over.
  QWidget* start = defaultButton_ ? static_cast<QWidget*>(defaultButton_.data()) : this;
  // Example: fields A, B, C, then buttons OK (default) and Cancel; from OK the chain runs Cancel,
  // A, B, C. Enter in B sets after at B and focuses C; Enter in C finds nothing after it, so the
  // loop ends back at OK.
  bool after = false;
  for (QWidget* next = start->nextInFocusChain(); next != start; next = next->nextInFocusChain()) {
    if (next == field) {
      after = true;
    } else if (after && CanTakeTab(next, this) && !IsButton(next)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
  // Enter in the last field presses the default button, when it is enabled and visible.
  if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisibleTo(this))
    defaultButton_->click();
}

bool TaFrm::Borderless() const {
  return windowFlags() & Qt::FramelessWindowHint;
}

void TaFrm::mousePressEvent(QMouseEvent* event) {
  // A left press in a border zone hands resizing to the window system instead of the form.
  if (Borderless() && event->button() == Qt::LeftButton && windowHandle()) {
    const Qt::Edges edges = EdgesOf(BorderlessHitTest(event->position().toPoint(), size()));
    if (edges) {
      windowHandle()->startSystemResize(edges);
      return;
    }
  }
  QDialog::mousePressEvent(event);
}

void TaFrm::mouseMoveEvent(QMouseEvent* event) {
  // The cursor shows the resize direction of the zone under the mouse, or the arrow inside the
  // client area.
  if (Borderless()) setCursor(CursorOf(BorderlessHitTest(event->position().toPoint(), size())));
  QDialog::mouseMoveEvent(event);
}
