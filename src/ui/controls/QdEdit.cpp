/*
 * Reads and writes the edit's text as typed values through TEditText, choosing the conversion by
 * the current edit kind. Single printable key presses and input-method commits both pass
 * EditAcceptsKey before QLineEdit sees them. Focus-in saves the field's colour and paints the
 * focus or read-only colour; focus-out restores it. The focusPainted_ flag pairs the two, so a
 * colour is saved once and restored once, even when a popup takes and returns focus.
 */
#include "ui/controls/QdEdit.h"

#include <QKeyEvent>

#include "core/base/Formats.h"
#include "ui/controls/FieldBehaviour.h"

TqdEdit::TqdEdit(QWidget* parent)
    : QLineEdit(parent), colorOnEnter_(kColorAqua), colorOnReadOnly_(kColorYellow) {}

// Only the input-method hint changes here; text already in the edit is not re-checked against the
// new kind.
void TqdEdit::SetEditType(TEditType type) {
  editType_ = type;
  switch (type) {
    case etNumber:
      setInputMethodHints(Qt::ImhFormattedNumbersOnly);
      break;
    case etInteger:
      setInputMethodHints(Qt::ImhDigitsOnly);
      break;
    case etFree:
      setInputMethodHints(Qt::ImhNone);
      break;
  }
}

double TqdEdit::AsDouble() const {
  return TEditText::ToDouble(text());
}
void TqdEdit::SetAsDouble(double value) {
  // With minDecimals_ at 2, 5 is written with two decimals; 0 always takes the shortest notation,
  // so an empty amount does not show as padded zeros.
  setText(minDecimals_ > 0 && value != 0 ? FormatDecimals(value, minDecimals_)
                                         : TEditText::FromDouble(value));
}
int TqdEdit::AsInteger() const {
  return TEditText::ToInteger(text());
}
void TqdEdit::SetAsInteger(int value) {
  setText(TEditText::FromInteger(value));
}
QVariant TqdEdit::AsDate() const {
  return TEditText::ToDate(text());
}
void TqdEdit::SetAsDate(const QVariant& value) {
  setText(TEditText::FromDate(value));
}
QVariant TqdEdit::AsDateTime() const {
  return TEditText::ToDateTime(text());
}
void TqdEdit::SetAsDateTime(const QVariant& value) {
  setText(TEditText::FromDateTime(value));
}
QVariant TqdEdit::AsVariant() const {
  return TEditText::ToVariant(editType_, text());
}
void TqdEdit::SetAsVariant(const QVariant& value) {
  setText(TEditText::FromVariant(editType_, value));
}

void TqdEdit::keyPressEvent(QKeyEvent* event) {
  // Enter moves focus only when tabOnEnter_ is set and there is a parent to move within;
  // focusNextPrevChild(true) goes forward, so Shift+Enter passes false and goes back.
  if (tabOnEnter_ && IsEnterKey(event) && parentWidget()) {
    QWidget::focusNextPrevChild(!IsShiftEnter(event));
    event->accept();
    return;
  }
  const QString typed = event->text();
  // Only a single printable character is checked; control keys, shortcuts and pastes reach
  // QLineEdit unfiltered. Accepting the event without passing it on swallows the refused key.
  if (typed.size() == 1 && typed[0].isPrint() && !EditAcceptsKey(editType_, typed[0], text())) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TqdEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Characters composed by an input method are typed keys too.
  if (editType_ != etFree && !event->commitString().isEmpty()) {
    QString accepted;
    for (const QChar c : event->commitString())
      if (EditAcceptsKey(editType_, c, text() + accepted)) accepted += c;
    event->setCommitString(accepted);
  }
  QLineEdit::inputMethodEvent(event);
}

void TqdEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Skipped when already painted (focus back from a popup) or when the edit keeps its parent's
  // colour.
  if (focusPainted_ || parentColor_) return;
  colorBeforeFocus_ = FieldColor(this);
  SetFieldColor(this, isReadOnly() ? colorOnReadOnly_ : colorOnEnter_);
  focusPainted_ = true;
}

void TqdEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // "5" typed for an amount reads "5.00" once the operator moves on; text that is no number stays
  // as typed, for the check on saving to name it.
  if (minDecimals_ > 0 && !isReadOnly() && event->reason() != Qt::PopupFocusReason) {
    const QVariant number = TEditText::TryNumber(text());
    if (!text().trimmed().isEmpty() && !number.isNull())
      setText(FormatDecimals(number.toDouble(), minDecimals_));
  }
  // Restores only a colour this edit painted, and not while a popup holds focus, so the saved
  // colour is kept for the real focus-out.
  if (!focusPainted_ || event->reason() == Qt::PopupFocusReason) return;
  SetFieldColor(this, colorBeforeFocus_);
  focusPainted_ = false;
}

TqdEdit* NewFormEntry(const char* name, int maxLength, QWidget* parent) {
  auto* edit = new TqdEdit(parent);
  edit->setObjectName(QLatin1String(name));
  // Enter is left to the dialog instead of being turned into a field move by the edit itself.
  edit->SetTabOnEnter(false);
  edit->setMaxLength(maxLength);
  return edit;
}
