/*
 * A date or time editor with an optional check box that marks whether the operator has set a
 * value. The settingValue_ flag separates values set by code from the operator's edits, so only
 * the operator's edits tick the box. SetShowCheckbox creates or removes the box, shifts the text
 * past it and recolours the text through ShowCheckState. The As* readers give a null QVariant
 * whenever Open() is false.
 */
#include "ui/controls/QdDateTimePicker.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "core/base/Clock.h"
#include "core/base/Variants.h"
#include "ui/controls/FieldBehaviour.h"

namespace {
// Pixels left at the start of the text for the check box, which is placed at x 3.
constexpr int kCheckBoxRoom = 18;
}

TqdDateTimePicker::TqdDateTimePicker(QWidget* parent) : QDateTimeEdit(parent) {
  SetKind(dtkDate);
  setCalendarPopup(true);
  SetQuietly(TClock::Now());
  // A date the operator changes is a value: typed, stepped or chosen in the calendar.
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (!settingValue_) SetChecked(true);
  });
}

// The previous flag is restored rather than cleared, so a quiet set made while another is running
// leaves the flag true.
void TqdDateTimePicker::SetQuietly(const QDateTime& value) {
  const bool before = settingValue_;
  settingValue_ = true;
  setDateTime(value);
  settingValue_ = before;
}

void TqdDateTimePicker::SetTimeQuietly(const QTime& value) {
  const bool before = settingValue_;
  settingValue_ = true;
  setTime(value);
  settingValue_ = before;
}

void TqdDateTimePicker::SetKind(TKind kind) {
  // The value held before the format change is restored quietly, so switching kind ticks no box.
  const QDateTime kept = dateTime();
  const bool before = settingValue_;
  settingValue_ = true;
  setDisplayFormat(kind == dtkDate ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("hh:mm:ss"));
  setDateTime(kept);
  settingValue_ = before;
}

void TqdDateTimePicker::SetShowCheckbox(bool show) {
  // Does nothing when unchanged, so a second show never creates a second box.
  if (show == ShowCheckbox()) return;
  if (show) {
    checkBox_ = new QCheckBox(this);
    // The box never takes focus; the keyboard toggles it with Space in keyPressEvent.
    checkBox_->setFocusPolicy(Qt::NoFocus);
    connect(checkBox_, &QCheckBox::toggled, this, [this] { ShowCheckState(); });
    lineEdit()->setTextMargins(kCheckBoxRoom, 0, 0, 0);
    checkBox_->move(3, (height() - checkBox_->sizeHint().height()) / 2);
    checkBox_->show();
  } else {
    delete checkBox_;
    checkBox_ = nullptr;
    lineEdit()->setTextMargins(0, 0, 0, 0);
  }
  ShowCheckState();
}

bool TqdDateTimePicker::Checked() const {
  // Without a box this is always false.
  return checkBox_ && checkBox_->isChecked();
}

void TqdDateTimePicker::SetChecked(bool checked) {
  if (checkBox_) checkBox_->setChecked(checked);
}

void TqdDateTimePicker::ShowCheckState() {
  // A cleared picker shows its date greyed, as holding no value.
  QPalette colours = lineEdit()->palette();
  // Uses the widget's own palette: its normal text colour when Open(), its disabled text colour
  // otherwise.
  colours.setColor(QPalette::Text, Open() ? palette().color(QPalette::Text)
                                          : palette().color(QPalette::Disabled, QPalette::Text));
  lineEdit()->setPalette(colours);
}

QVariant TqdDateTimePicker::AsDateTime() const {
  return Open() ? QVariant(dateTime()) : QVariant();
}

QVariant TqdDateTimePicker::AsDate() const {
  // Drops the time: any moment of a day reads as that day's start.
  return Open() ? QVariant(date().startOfDay()) : QVariant();
}

void TqdDateTimePicker::SetAsDate(const QVariant& value) {
  const QDateTime given = VarToDateTime(value);
  // An invalid or empty value shows the current time quietly and clears the box; without a box,
  // only the time shown changes.
  if (!given.isValid()) {
    SetQuietly(TClock::Now());
    SetChecked(false);
    return;
  }
  SetQuietly(given);
  SetChecked(true);
}

QVariant TqdDateTimePicker::AsTime() const {
  return Open() ? QVariant(time()) : QVariant();
}

void TqdDateTimePicker::SetAsTime(const QVariant& value) {
  // A QTime changes only the time and keeps the date shown.
  if (value.typeId() == QMetaType::QTime && value.toTime().isValid()) {
    SetTimeQuietly(value.toTime());
    SetChecked(true);
    return;
  }
  const QDateTime given = VarToDateTime(value);
  if (given.isValid()) {
    SetQuietly(given);
    SetChecked(true);
  } else if (checkBox_) {
    SetChecked(false);
  } else {
    SetQuietly(TClock::Now());
  }
}

void TqdDateTimePicker::keyPressEvent(QKeyEvent* event) {
  // Only an unmodified Space toggles the box; with a modifier, Space goes to QDateTimeEdit.
  if (checkBox_ && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    SetChecked(!Checked());
    event->accept();
    return;
  }
  // A digit typed into a cleared picker gives it a value even when it keeps the date shown. The
  // date shown there is only a placeholder: the digit replaces the part the cursor is in rather
  // than being refused beside it (a click leaves the cursor, not a selection).
  const QString typed = event->text();
  if (checkBox_ && !Checked() && typed.size() == 1 && typed[0].isDigit()) {
    if (!lineEdit()->hasSelectedText()) setSelectedSection(currentSection());
    SetChecked(true);
  }
  QDateTimeEdit::keyPressEvent(event);
}

void TqdDateTimePicker::focusInEvent(QFocusEvent* event) {
  QDateTimeEdit::focusInEvent(event);
  SetFieldColor(this, kColorAqua);
}

void TqdDateTimePicker::focusOutEvent(QFocusEvent* event) {
  QDateTimeEdit::focusOutEvent(event);
  // A focus loss to the calendar popup keeps the highlight while the calendar is open.
  if (event->reason() != Qt::PopupFocusReason) SetFieldColor(this, kColorWhite);
}

void TqdDateTimePicker::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  // Re-centres the box vertically at the same x as when it was created.
  if (checkBox_) checkBox_->move(3, (height() - checkBox_->sizeHint().height()) / 2);
}
