#pragma once

#include <QList>

// The room of side-by-side grids shared in proportion to what each needs to show its columns
// whole: when all fit, each gets what it needs and more; when they do not, each is cut by the
// same proportion. The parts add up to the room.
QList<int> ShareByWanted(const QList<int>& wanted, int room);
