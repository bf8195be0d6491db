/*
 * Shows figures as text and reads them back: writing Null gives an empty caption, and reading uses
 * the Try conversions, so unreadable text reads as Null. In eliding mode the label stops asking
 * for width: the horizontal size policy becomes Ignored and both size hints report only
 * minimumWidth. paintEvent then draws the text cut to TextRoom, and event shows the whole text as
 * a tooltip when IsElided finds it cut and no tooltip of its own is set.
 */
#include "ui/controls/QdLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include "core/base/Formats.h"
#include "core/base/Variants.h"
#include "core/grid/EditConversions.h"

QVariant TqdLabel::AsDateTime() const {
  return TEditText::TryDateTime(text());
}

void TqdLabel::SetAsDateTime(const QVariant& value) {
  setText(VarIsNull(value) ? QString() : FormatDateTime(VarToDateTime(value)));
}

QVariant TqdLabel::AsFloat() const {
  return TEditText::TryNumber(text());
}

void TqdLabel::SetAsFloat(const QVariant& value) {
  setText(VarIsNull(value) ? QString() : TEditText::GeneralNumber(VarToFloat(value)));
}

TqdLabel* NewFigureLabel(const char* name, const char* colour, QWidget* parent) {
  auto* label = new TqdLabel(parent);
  label->setObjectName(QLatin1String(name));
  if (colour) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  return label;
}

void TqdLabel::SetElides(bool elides) {
  elides_ = elides;
  // Only the horizontal policy is switched; the vertical one is kept. updateGeometry makes the
  // layout ask for the new hints.
  setSizePolicy(elides ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                sizePolicy().verticalPolicy());
  updateGeometry();
  update();
}

QSize TqdLabel::sizeHint() const {
  if (!elides_) return QLabel::sizeHint();
  // The width comes from minimumWidth alone, so text length never widens the label; the height
  // still follows the font.
  return {minimumWidth(), QLabel::sizeHint().height()};
}

QSize TqdLabel::minimumSizeHint() const {
  if (!elides_) return QLabel::minimumSizeHint();
  return {minimumWidth(), QLabel::minimumSizeHint().height()};
}

QRect TqdLabel::TextRoom() const {
  // The contents rectangle less the margin on every side; IsElided and paintEvent use the same
  // rectangle, so the tooltip appears exactly when the painted text was cut.
  return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool TqdLabel::IsElided() const {
  return elides_ && fontMetrics().horizontalAdvance(text()) > TextRoom().width();
}

bool TqdLabel::event(QEvent* event) {
  // A tooltip set on the label wins; returning true marks the tooltip event handled so the base
  // class shows nothing else.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && IsElided()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    return true;
  }
  return QLabel::event(event);
}

void TqdLabel::paintEvent(QPaintEvent* event) {
  if (!elides_) {
    QLabel::paintEvent(event);
    return;
  }
  const QRect room = TextRoom();
  // Text wider than room.width() pixels loses its end to "…"; text that fits is drawn unchanged.
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
  QPainter painter(this);
  style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()),
                        palette(), isEnabled(), shown, foregroundRole());
}
