#pragma once

#include <QList>
#include <QString>

class TDataSet;

// The rows of the sort dialog: one per field that can be sorted, each with its caption and its
// direction (empty, "ASC" or "DESC"), in the order of their sort priority once sorted. Reads and
// writes the data set's sort text ("Name ASC,CardNo DESC").
class TSortRows {
 public:
  struct TRow {
    QString FieldName;
    QString Caption;
    QString Direction;
  };

  // One row per data field that is no memo, blob or secret, unsorted, in field order; hidden fields
  // only when asked. A paged list offers the fields its database can order by.
  void LoadFields(const TDataSet& dataSet, bool includeHidden);

  // Marks and orders the rows from a sort text: the sorted fields go to the top in their sort
  // priority. Words are split at commas and blanks ("double-quoted words" stay whole); a field
  // name may be followed by ASC or DESC and sorts ascending without one; unknown names are
  // skipped.
  void SetSortString(const QString& text);
  // "Name ASC,CardNo DESC": the sorted rows from top to bottom; empty when none is sorted.
  QString SortString() const;
  // The same with captions and direction labels: "会员姓名 升序,卡号 降序".
  QString SortLabels() const;

  int Count() const { return static_cast<int>(rows_.size()); }
  const TRow& Row(int row) const { return rows_.at(row); }
  // "升序", "降序" or empty.
  QString Label(int row) const;
  // Turns the row's direction from none to ascending, to descending, to none again.
  void Cycle(int row);
  // Moves a row to another place, taking its name, caption and direction along.
  void Move(int from, int to);
  bool CanMoveUp(int row) const { return row > 0 && row < Count(); }
  bool CanMoveDown(int row) const { return row >= 0 && row + 1 < Count(); }

  static QString DirectionLabel(const QString& direction);
  // The words of a sort text: split at commas and blanks, double-quoted words whole.
  static QStringList Words(const QString& text);

 private:
  int IndexOf(const QString& fieldName) const;

  QList<TRow> rows_;
};
