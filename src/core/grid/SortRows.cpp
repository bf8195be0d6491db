/*
 * Holds the sort dialog's rows and converts between them and a sort text. LoadFields fills the
 * rows first, and SetSortString marks and reorders only those rows. SortString and SortLabels read
 * the marked rows from top to bottom, so row order is the sort priority.
 */
#include "core/grid/SortRows.h"

#include "core/db/DataSet.h"
#include "core/db/PagedList.h"

namespace {

const QString kAscending = QStringLiteral("ASC");
const QString kDescending = QStringLiteral("DESC");

bool Sortable(const TField& field, bool includeHidden) {
  const TFieldType type = field.DataType();
  return !field.Calculated() && !field.Secret() && type != TFieldType::Memo &&
         type != TFieldType::Blob && (includeHidden || field.Visible());
}

// ASC or DESC, whatever the letter case; empty for any other word.
QString DirectionOf(const QString& word) {
  if (word.compare(kAscending, Qt::CaseInsensitive) == 0) return kAscending;
  if (word.compare(kDescending, Qt::CaseInsensitive) == 0) return kDescending;
  return {};
}

}  // namespace

void TSortRows::LoadFields(const TDataSet& dataSet, bool includeHidden) {
  rows_.clear();
  // A paged list is ordered by its database: only what the database can order by is offered.
  const IPagedList* paged =
      dataSet.PagedList() && dataSet.PagedList()->Paging() ? dataSet.PagedList() : nullptr;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    const TField* field = dataSet.Field(i);
    if (Sortable(*field, includeHidden) && !dataSet.IsShadowed(*field) &&
        (!paged || paged->CanOrderBy(field->FieldName())))
      rows_.append({field->FieldName(), field->DisplayLabel(), QString()});
  }
}

QStringList TSortRows::Words(const QString& text) {
  QStringList words;
  QString word;
  bool quoted = false;
  bool started = false;
  const auto finish = [&] {
    if (started) words << word;
    word.clear();
    started = false;
  };
  for (const QChar c : text) {
    // A quote toggles quoting and starts a word even if nothing follows, so "" gives an empty
    // word. Within quotes, commas and blanks are kept: Name "Card No",x gives Name, Card No and x.
    if (c == u'"') {
      quoted = !quoted;
      started = true;
    } else if (!quoted && (c == u',' || c.isSpace())) {
      finish();
    } else {
      word += c;
      started = true;
    }
  }
  finish();
  return words;
}

void TSortRows::SetSortString(const QString& text) {
  // Fields not named end up unsorted; the moves below push them down without changing their order
  // among themselves.
  for (TRow& row : rows_) row.Direction.clear();
  int sorted = 0;
  int last = -1;  // the row of the field name just read, waiting for its direction
  for (const QString& word : Words(text)) {
    const QString direction = DirectionOf(word);
    if (!direction.isEmpty()) {
      // A direction applies only to the field right before it: "Name DESC ASC" gives Name DESC,
      // and the stray ASC is ignored.
      if (last >= 0) rows_[last].Direction = direction;
      last = -1;
      continue;
    }
    const int row = IndexOf(word);
    // Rows above sorted were placed by earlier words. Resetting last means "Name DESC,Name ASC"
    // keeps Name DESC.
    if (row < 0 || row < sorted) {  // unknown, or named twice
      last = -1;
      continue;
    }
    rows_[row].Direction = kAscending;
    // Moving the row to index sorted puts it just below the fields already read; IndexOf matches
    // names ignoring case.
    Move(row, sorted);
    last = sorted++;
  }
}

QString TSortRows::SortString() const {
  QStringList parts;
  for (const TRow& row : rows_)
    if (!row.Direction.isEmpty()) parts << row.FieldName + u' ' + row.Direction;
  return parts.join(u',');
}

QString TSortRows::SortLabels() const {
  QStringList parts;
  for (const TRow& row : rows_)
    if (!row.Direction.isEmpty()) parts << row.Caption + u' ' + DirectionLabel(row.Direction);
  return parts.join(u',');
}

QString TSortRows::Label(int row) const {
  return DirectionLabel(rows_.at(row).Direction);
}

QString TSortRows::DirectionLabel(const QString& direction) {
  if (direction == kAscending) return QStringLiteral("升序");
  if (direction == kDescending) return QStringLiteral("降序");
  return {};
}

void TSortRows::Cycle(int row) {
  if (row < 0 || row >= Count()) return;
  QString& direction = rows_[row].Direction;
  // Any direction other than empty or ASC becomes empty.
  if (direction.isEmpty())
    direction = kAscending;
  else if (direction == kAscending)
    direction = kDescending;
  else
    direction.clear();
}

void TSortRows::Move(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to) return;
  rows_.move(from, to);
}

int TSortRows::IndexOf(const QString& fieldName) const {
  for (int i = 0; i < Count(); ++i)
    if (rows_[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
