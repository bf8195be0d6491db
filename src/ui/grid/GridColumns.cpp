/*
 * Manages a table view's column order, visibility and widths through its horizontal header,
 * addressing columns by the model's logical index. Widths of hidden columns are kept in
 * hiddenWidths_, so Width and Resize work whether a column is shown or not. TOwnChange raises
 * ownChanges_ for the span of each internal change, and that count separates the class's own
 * resizes from the operator's; only the operator's set arranged_, which stops fitting to contents.
 * The layout text is captured before a model column rebuild and applied again afterwards.
 */
#include "ui/grid/GridColumns.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <algorithm>

#include "ui/grid/DataSetModel.h"

namespace {

// Rows measured when the view does not know its height yet.
constexpr int kMinMeasuredRows = 40;
// The floor for any default width, even when both caption and values are empty.
constexpr int kMinWidth = 24;

// Marks the changes the columns make themselves, as against the operator's.
class TOwnChange {
 public:
  // It counts rather than flags, so nested own changes (SetLayoutText to ApplyText to Rebuild to
  // SetVisible) keep the count above zero until the outermost one ends.
  explicit TOwnChange(int& count) : count_(count) { ++count_; }
  ~TOwnChange() { --count_; }
  TOwnChange(const TOwnChange&) = delete;
  TOwnChange& operator=(const TOwnChange&) = delete;

 private:
  int& count_;
};

}  // namespace

TGridColumns::TGridColumns(QTableView* view, TDataSetModel* model, bool showsUnlistedFields)
    : view_(view), model_(model), showsUnlisted_(showsUnlistedFields) {
  connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
    // Only a resize made while no own change is running counts as the operator's, and it stops all
    // later fitting.
    if (ownChanges_ == 0) arranged_ = true;
  });
  // Inserted rows, a reset and changed data all call for a refit; FitToContents itself decides
  // whether anything moves.
  connect(model, &QAbstractItemModel::rowsInserted, this, &TGridColumns::FitToContents);
  connect(model, &QAbstractItemModel::modelReset, this, &TGridColumns::FitToContents);
  connect(model, &QAbstractItemModel::dataChanged, this, &TGridColumns::FitToContents);
  connect(model, &TDataSetModel::ColumnsAboutToBeRebuilt, this,
          [this] { layoutBeforeRebuild_ = LayoutText(); });
  connect(model, &TDataSetModel::ColumnsRebuilt, this, &TGridColumns::RestoreAfterRebuild);
}

int TGridColumns::DefaultWidth(int column) const {
  const QHeaderView* header = view_->horizontalHeader();
  QStyleOptionHeader caption;
  caption.initFrom(header);
  caption.section = column;
  caption.text = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int captionWidth =
      header->style()
          ->sizeFromContents(QStyle::CT_HeaderSection, &caption, QSize(), header)
          .width();

  // The floor of 1 keeps the division below from dividing by zero.
  const int rowHeight = std::max(1, view_->verticalHeader()->defaultSectionSize());
  // rowAt(0) is -1 when no row is at the top edge, as with an empty model; measuring then starts
  // at row 0.
  const int top = std::max(0, view_->rowAt(0));
  // Example: a 300-pixel viewport with 20-pixel rows gives 16, so the floor of 40 rows wins; an
  // unsized viewport also measures 40 rows.
  const int screenful = std::max(kMinMeasuredRows, view_->viewport()->height() / rowHeight + 1);
  const int last = std::min(model_->rowCount(), top + screenful);
  int values = 0;
  // Measuring stops once a value reaches kMaxFitWidth, since the cap makes anything wider
  // irrelevant.
  for (int row = top; row < last && values < kMaxFitWidth; ++row)
    values = std::max(values, view_->sizeHintForIndex(model_->index(row, column)).width());
  const int grid = view_->showGrid() ? 1 : 0;
  const int extra = extraWidths_ ? extraWidths_(column) : 0;
  // Example: a caption of 60, values of 500 plus 1 grid pixel capped at 420, and no extra width
  // give 420; a 10-pixel caption over no values gets kMinWidth, 24.
  return std::max({captionWidth, std::min(values + grid, kMaxFitWidth), extra, kMinWidth});
}

void TGridColumns::Rebuild(bool visible) {
  // This covers the whole rebuild, so its many resizeSection calls do not mark the columns as
  // arranged.
  const TOwnChange own(ownChanges_);
  model_->RebuildColumns();
  // Stored hidden widths belong to the old columns, so they are dropped.
  hiddenWidths_.clear();
  // A model that already has rows is measured here, so the next FitToContents does not take them
  // as the first filling.
  filled_ = model_->rowCount() > 0;
  QHeaderView* header = view_->horizontalHeader();
  for (int column = 0; column < model_->columnCount(); ++column) {
    // The header keeps its moved sections through a model reset: back to field order.
    header->moveSection(header->visualIndex(column), column);
    // The section is shown before it is sized, so the width lands on the section; SetVisible can
    // then store that width if the column is to be hidden.
    header->showSection(column);
    header->resizeSection(column, DefaultWidth(column));
    SetVisible(column, visible);
  }
}

void TGridColumns::FitToContents() {
  // A rebuild measures the rows it finds itself.
  if (ownChanges_ > 0 || model_->rowCount() == 0) return;
  const bool first = !filled_;
  filled_ = true;
  // Once a layout is stored or the operator has resized a column, rows only mark the model as
  // filled.
  if (!FitsContents()) return;
  // Later rows only widen a column, so that nothing is cut and nothing jumps back and forth.
  const TOwnChange own(ownChanges_);
  for (int column = 0; column < model_->columnCount(); ++column) {
    const int width = DefaultWidth(column);
    // Example: on the first filling every column takes its measured width, even a narrower one.
    // Later, a column at 120 measured at 90 stays at 120, and one measured at 150 grows to 150.
    if (first || width > Width(column)) Resize(column, width);
  }
}

bool TGridColumns::IsVisible(int column) const {
  return !view_->horizontalHeader()->isSectionHidden(column);
}

void TGridColumns::SetVisible(int column, bool visible) {
  if (visible == IsVisible(column)) return;
  const TOwnChange own(ownChanges_);
  QHeaderView* header = view_->horizontalHeader();
  if (visible) {
    header->showSection(column);
    // take both reads and forgets the width that was stored when the column was hidden.
    header->resizeSection(column, hiddenWidths_.take(column));
  } else {
    // The width at hiding is kept, so Width and Columns can report it while the column is hidden
    // and showing the column can restore it.
    hiddenWidths_[column] = header->sectionSize(column);
    header->hideSection(column);
  }
}

int TGridColumns::Width(int column) const {
  return IsVisible(column) ? view_->horizontalHeader()->sectionSize(column)
                           : hiddenWidths_.value(column);
}

void TGridColumns::SetWidth(int column, int width) {
  // This is set here because resizing a hidden column only writes hiddenWidths_ and fires no
  // sectionResized.
  arranged_ = true;
  Resize(column, width);
}

void TGridColumns::Resize(int column, int width) {
  // A hidden column gets its width stored, and SetVisible applies it when the column is shown.
  if (IsVisible(column))
    view_->horizontalHeader()->resizeSection(column, width);
  else
    hiddenWidths_[column] = width;
}

int TGridColumns::FirstVisible() const {
  const QHeaderView* header = view_->horizontalHeader();
  // Visual positions are walked, so the leftmost column on screen wins, not the lowest logical
  // index.
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    if (!header->isSectionHidden(column)) return column;
  }
  return -1;
}

QList<TGridColumn> TGridColumns::Columns() const {
  QList<TGridColumn> columns;
  const QHeaderView* header = view_->horizontalHeader();
  for (int position = 0; position < header->count(); ++position) {
    const int column = header->logicalIndex(position);
    // Hidden columns are listed too, with their remembered widths.
    columns.append({model_->FieldNameOf(column), IsVisible(column), Width(column)});
  }
  return columns;
}

void TGridColumns::SetColumns(const QList<TGridColumn>& columns) {
  const TOwnChange own(ownChanges_);
  QHeaderView* header = view_->horizontalHeader();
  for (int position = 0; position < columns.size(); ++position) {
    const int column = model_->ColumnOf(columns[position].FieldName);
    // A field the model no longer has is skipped, but the list index still advances, so entry i
    // always goes to visual position i.
    if (column < 0) continue;
    header->moveSection(header->visualIndex(column), position);
    SetVisible(column, columns[position].Visible);
    Resize(column, columns[position].Width);
  }
}

void TGridColumns::SetLayoutText(const QString& text) {
  // An empty text means no stored layout, which lets fitting to contents resume.
  layoutStored_ = !text.isEmpty();
  arranged_ = false;
  ApplyText(text);
  emit Arranged();
}

void TGridColumns::ApplyText(const QString& text) {
  const TOwnChange own(ownChanges_);
  if (text.isEmpty()) {
    Rebuild(true);
    ApplyPreferredOrder();
    return;
  }
  // Unlisted fields start shown or hidden according to showsUnlisted_; TGridLayout::Apply edits
  // the current column list from the text, and SetColumns puts that list back on the header.
  Rebuild(showsUnlisted_);
  QList<TGridColumn> columns = Columns();
  TGridLayout::Apply(text, columns);
  SetColumns(columns);
}

void TGridColumns::RestoreAfterRebuild() {
  // Columns that still follow their contents start afresh; a stored or arranged layout is kept.
  ApplyText(FitsContents() ? QString() : layoutBeforeRebuild_);
  emit Arranged();
}

void TGridColumns::SetPreferredOrder(const QStringList& fieldNames, const QStringList& hidden) {
  preferred_ = fieldNames;
  hiddenByDefault_ = hidden;
  // A stored layout wins, but the lists are still kept for a later empty layout.
  if (layoutStored_) return;
  ApplyPreferredOrder();
  emit Arranged();
}

void TGridColumns::ApplyPreferredOrder() {
  QHeaderView* header = view_->horizontalHeader();
  int position = 0;
  for (const QString& name : preferred_) {
    const int column = model_->ColumnOf(name);
    if (column < 0) continue;
    // Example: with preferred names [Code, Name], Code moves to position 0 and Name to 1, and the
    // other columns keep their relative order after them; a missing name takes no position.
    header->moveSection(header->visualIndex(column), position++);
  }
  for (const QString& name : hiddenByDefault_)
    if (const int column = model_->ColumnOf(name); column >= 0) SetVisible(column, false);
}
