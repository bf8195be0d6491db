#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a form opens: centred on the window it belongs to (or on the screen's free area when it
// belongs to none that shows), kept inside the free area; a form larger than the area starts at
// its top left corner.
QPoint PlaceCentred(QRect owner, QSize form, QRect area);

// A remembered frame brought back onto the screen's free area: shrunk to the area when the screen
// became smaller, then moved inside it.
QRect FitIntoArea(QRect frame, QRect area);

// The parts of a borderless form that resize it: 10-pixel corner squares, 5-pixel edge strips.
enum class THitZone {
  Client,  // the toolkit's own answer
  TopLeft,
  TopRight,
  BottomRight,
  BottomLeft,
  Left,
  Top,
  Right,
  Bottom,
};

// The zone of a point in client coordinates of a form of the given size; first match wins.
THitZone BorderlessHitTest(QPoint point, QSize form);
