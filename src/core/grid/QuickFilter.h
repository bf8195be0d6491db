#pragma once

#include <QList>
#include <QString>

class TDataSet;
class TField;

// The conditions of the grids' quick filters. The typed text is always matched as typed: quotes,
// "%", "_", "*" and "[" are literal characters, never wildcards or a broken expression.
class TQuickFilter {
 public:
  // The text fields (string or wide string, neither calculated nor secret) that the grid's quick
  // filter searches, in field order; only visible ones when asked.
  static QList<TField*> TextFields(const TDataSet& dataSet, bool visibleOnly);
  // Rows where any text field contains the text; empty for an empty text.
  static QString AnyFieldContains(const TDataSet& dataSet, const QString& text);
  // Rows where the field contains the keyword; empty for an empty keyword.
  static QString FieldContains(const QString& fieldName, const QString& keyword);
  // Sets the data set's filter and switches filtering on or off. keepOn: filtering stays on for
  // an empty condition.
  static void Apply(TDataSet& dataSet, const QString& condition, bool keepOn);
  // Keeps the rows where any text field contains the text (every row for an empty text): the
  // rows read, or the whole result of a paged list in its database.
  static void ApplyAnyField(TDataSet& dataSet, const QString& text);
};
