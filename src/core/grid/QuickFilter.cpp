/*
 * Builds the grids' quick-filter conditions over the string fields. It applies them either as the
 * data set's filter or, for a paged list, through the list's own text search.
 */
#include "core/grid/QuickFilter.h"

#include <QStringList>

#include "core/db/DataSet.h"
#include "core/db/PagedList.h"

QList<TField*> TQuickFilter::TextFields(const TDataSet& dataSet, bool visibleOnly) {
  QList<TField*> fields;
  for (int i = 0; i < dataSet.FieldCount(); ++i) {
    TField* field = dataSet.Field(i);
    const bool text =
        field->DataType() == TFieldType::String || field->DataType() == TFieldType::WideString;
    // Calculated and secret fields are never searched; with visibleOnly false, hidden ones are
    // searched too.
    if (text && !field->Calculated() && !field->Secret() && (field->Visible() || !visibleOnly))
      fields << field;
  }
  return fields;
}

QString TQuickFilter::AnyFieldContains(const TDataSet& dataSet, const QString& text) {
  if (text.isEmpty()) return {};
  QStringList conditions;
  for (const TField* field : TextFields(dataSet, false))
    conditions << FilterContains(field->FieldName(), text);
  // A match in any one field keeps the row. With no text fields the condition is empty, and Apply
  // switches filtering off.
  return conditions.join(QStringLiteral(" or "));
}

QString TQuickFilter::FieldContains(const QString& fieldName, const QString& keyword) {
  return keyword.isEmpty() ? QString() : ::FilterContains(fieldName, keyword);
}

void TQuickFilter::ApplyAnyField(TDataSet& dataSet, const QString& text) {
  IPagedList* paged = dataSet.PagedList();
  // Without paging, the local filter covers only the rows the data set has read.
  if (!paged || !paged->Paging()) {
    Apply(dataSet, AnyFieldContains(dataSet, text), false);
    return;
  }
  QStringList fieldNames;
  for (const TField* field : TextFields(dataSet, false)) fieldNames << field->FieldName();
  paged->FilterText(text, fieldNames);
}

void TQuickFilter::Apply(TDataSet& dataSet, const QString& condition, bool keepOn) {
  dataSet.SetFilter(condition);
  dataSet.SetFiltered(keepOn || !condition.isEmpty());
}
