#include "core/grid/WidthSharing.h"

#include <algorithm>
#include <numeric>

QList<int> ShareByWanted(const QList<int>& wanted, int room) {
  QList<int> parts;
  if (wanted.isEmpty()) return parts;
  room = std::max(room, 0);
  const qint64 total = std::accumulate(wanted.begin(), wanted.end(), qint64{0},
                                       [](qint64 sum, int w) { return sum + std::max(w, 0); });
  if (total <= 0) {
    for (qsizetype i = 0; i < wanted.size(); ++i) parts << static_cast<int>(room / wanted.size());
  } else {
    for (const int w : wanted) parts << static_cast<int>(qint64{std::max(w, 0)} * room / total);
  }
  // What rounding left over goes to the last grid.
  parts.last() += room - std::accumulate(parts.begin(), parts.end(), 0);
  return parts;
}
