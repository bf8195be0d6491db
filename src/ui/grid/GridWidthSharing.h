#pragma once

#include <QList>

class QSplitter;
class TqdGridcx;

// Keeps the grids of a splitter, side by side, sharing its width by what their columns need, as
// their columns widen to new rows and as the window is resized. Once the operator drags the
// splitter's handle, the operator's division stands.
void ShareWidthByContents(QSplitter* splitter, const QList<TqdGridcx*>& grids);

// The width a grid needs to show its visible columns whole, without a horizontal scroll bar.
int ContentsWidth(const TqdGridcx* grid);
