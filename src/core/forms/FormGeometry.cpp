/*
 * Geometry for forms, with no state kept: KeepInside clamps a span on one axis, and PlaceCentred
 * and FitIntoArea apply it to both axes of a form. BorderlessHitTest maps a point to the resize
 * zone it falls in.
 */
#include "core/forms/FormGeometry.h"

#include <algorithm>

namespace {
constexpr int kCorner = 10;
constexpr int kEdge = 5;
}  // namespace

namespace {

// The position that keeps a span of the given length inside [areaStart, areaStart + areaLength).
int KeepInside(int start, int length, int areaStart, int areaLength) {
  // With start 900, length 200 and an area of 0..1024, the end 1100 overshoots, so start becomes
  // 824. When the span is longer than the area, start goes below areaStart and the max pulls it
  // back to the area's start.
  if (start + length > areaStart + areaLength) start = areaStart + areaLength - length;
  return std::max(start, areaStart);
}

}  // namespace

QPoint PlaceCentred(QRect owner, QSize form, QRect area) {
  // An invalid owner rectangle means no owner to centre on.
  const QPoint centre = owner.isValid() ? owner.center() : area.center();
  const int left = centre.x() - form.width() / 2;
  const int top = centre.y() - form.height() / 2;
  return {KeepInside(left, form.width(), area.left(), area.width()),
          KeepInside(top, form.height(), area.top(), area.height())};
}

QRect FitIntoArea(QRect frame, QRect area) {
  const QSize size = frame.size().boundedTo(area.size());
  return {KeepInside(frame.left(), size.width(), area.left(), area.width()),
          KeepInside(frame.top(), size.height(), area.top(), area.height()), size.width(),
          size.height()};
}

THitZone BorderlessHitTest(QPoint point, QSize form) {
  const int x = point.x();
  const int y = point.y();
  const int w = form.width();
  const int h = form.height();
  // Corners are tested before edges, so a point in a corner square never gets an edge zone. The
  // comparisons are strict: on a form 400 wide, x of 391 and above is in a right corner, and 390
  // is not.
  if (x < kCorner && y < kCorner) return THitZone::TopLeft;
  if (x > w - kCorner && y < kCorner) return THitZone::TopRight;
  if (x > w - kCorner && y > h - kCorner) return THitZone::BottomRight;
  if (x < kCorner && y > h - kCorner) return THitZone::BottomLeft;
  if (x < kEdge) return THitZone::Left;
  if (y < kEdge) return THitZone::Top;
  if (x > w - kEdge) return THitZone::Right;
  if (y > h - kEdge) return THitZone::Bottom;
  return THitZone::Client;
}
