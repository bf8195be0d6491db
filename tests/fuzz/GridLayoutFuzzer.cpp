// A grid layout string read from the database: applying any text keeps every column once, and
// the layout written afterwards reads back to the same columns.
#include "FuzzSupport.h"
#include "core/grid/GridLayout.h"

namespace {

QList<TGridColumn> SomeColumns() {
  return {{QStringLiteral("CardNo"), true, 80},
          {QStringLiteral("Name"), true, 60},
          {QStringLiteral("Mobile"), false, 90},
          {QStringLiteral("Balance"), true, 70},
          {QStringLiteral("cardno"), true, 50}};
}

bool SameColumns(const QList<TGridColumn>& a, const QList<TGridColumn>& b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i].FieldName != b[i].FieldName || a[i].Visible != b[i].Visible) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = TextOf(data, size);
  TGridLayout::Lines(text);
  QList<TGridColumn> columns = SomeColumns();
  TGridLayout::Apply(text, columns);
  FUZZ_CHECK(columns.size() == SomeColumns().size());
  for (const TGridColumn& original : SomeColumns()) {
    int found = 0;
    for (const TGridColumn& column : columns) found += column.FieldName == original.FieldName;
    FUZZ_CHECK(found == 1);
  }
  // Columns sharing a field name make the round trip ambiguous; the distinct ones must survive.
  QList<TGridColumn> distinct = columns;
  distinct.removeIf([](const TGridColumn& c) { return c.FieldName == QLatin1String("cardno"); });
  QList<TGridColumn> again = distinct;
  FUZZ_CHECK(TGridLayout::Apply(TGridLayout::Text(distinct), again));
  FUZZ_CHECK(SameColumns(again, distinct));
  return 0;
}
