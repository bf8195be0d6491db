/*
 * Divides a splitter's width among side-by-side grids by what their visible columns need. A
 * TWidthSharing object, owned by the splitter, redoes the division when a grid's column is
 * resized, when its column count changes and when the splitter is resized. For each pane it
 * computes a wanted width from ContentsWidth plus the pane's margins. It passes these to
 * ShareByWanted with the width left after the handles. After the operator's first drag of a handle
 * it stops for good.
 */
#include "ui/grid/GridWidthSharing.h"

#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QSplitter>

#include "core/grid/WidthSharing.h"
#include "ui/grid/QdGridcx.h"

namespace {

class TWidthSharing : public QObject {
 public:
  // The object is parented to the splitter and deleted with it. Grids are kept as QPointer, so a
  // deleted grid reads as null instead of dangling.
  TWidthSharing(QSplitter* splitter, const QList<TqdGridcx*>& grids)
      : QObject(splitter), splitter_(splitter) {
    for (TqdGridcx* grid : grids) {
      grids_ << grid;
      connect(grid->View()->horizontalHeader(), &QHeaderView::sectionResized, this,
              &TWidthSharing::Share);
      connect(grid->View()->horizontalHeader(), &QHeaderView::sectionCountChanged, this,
              &TWidthSharing::Share);
    }
    // Only the operator's drags move the splitter's handle with this signal.
    connect(splitter, &QSplitter::splitterMoved, this, [this] { operatorDivided_ = true; });
    splitter->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == splitter_ && event->type() == QEvent::Resize) Share();
    // Returning false lets the splitter handle its own resize as usual.
    return false;
  }

 private:
  void Share() {
    // Nothing is shared while the splitter is hidden; a later Resize event brings a new pass.
    if (operatorDivided_ || !splitter_->isVisible()) return;
    // One slot per splitter pane. A pane with no listed grid wants 0.
    QList<int> wanted(splitter_->count(), 0);
    for (const QPointer<TqdGridcx>& grid : grids_) {
      // A deleted grid, or a grid not inside this splitter, abandons the whole pass and leaves the
      // sizes unchanged.
      if (!grid) return;
      // The pane of the splitter that holds the grid, with the margins it keeps around it.
      QWidget* pane = grid;
      while (pane && pane->parentWidget() != splitter_) pane = pane->parentWidget();
      const int index = splitter_->indexOf(pane);
      if (index < 0) return;
      // Each pane wants its grid's content width plus the margins between pane and grid. For
      // example, content 400, pane 420 and grid 410 give 410.
      wanted[index] = ContentsWidth(grid) + pane->width() - grid->width();
    }
    // The handles come out of the shared space. Three panes with 5-pixel handles share the
    // splitter's width minus 10.
    const int handles = splitter_->handleWidth() * (splitter_->count() - 1);
    const QList<int> sizes = ShareByWanted(wanted, splitter_->width() - handles);
    // Sizes are set only when they differ, which avoids a relayout on every column-resize signal.
    if (sizes != splitter_->sizes()) splitter_->setSizes(sizes);
  }

  QSplitter* splitter_;
  QList<QPointer<TqdGridcx>> grids_;
  bool operatorDivided_ = false;
};

}  // namespace

int ContentsWidth(const TqdGridcx* grid) {
  const QTableView* view = grid->View();
  const QHeaderView* header = view->horizontalHeader();
  int columns = 0;
  for (int section = 0; section < header->count(); ++section)
    if (!header->isSectionHidden(section)) columns += header->sectionSize(section);
  const int rowNumbers = view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0;
  const int frame = 2 * view->frameWidth();
  const QMargins around = grid->contentsMargins();
  // The vertical scroll bar's width is counted whether or not it is shown, so the width still fits
  // once the rows need the bar.
  return columns + rowNumbers + frame + view->verticalScrollBar()->sizeHint().width() +
         around.left() + around.right();
}

void ShareWidthByContents(QSplitter* splitter, const QList<TqdGridcx*>& grids) {
  // The object is not kept here; the splitter, as its parent, owns and deletes it.
  new TWidthSharing(splitter, grids);
}
