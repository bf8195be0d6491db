// Data set filters typed into the quick filter: any text is either refused with a message or
// evaluated against a row.
#include <QDateTime>
#include <QVariant>

#include "FuzzSupport.h"
#include "core/base/Errors.h"
#include "core/db/FilterExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = TextOf(data, size);
  try {
    const TFilterExpression filter(text);
    filter.FieldNames();
    // Each field name reads as a text, a number, a date and Null in turn.
    int reads = 0;
    const auto row = [&reads](const QString& name) -> QVariant {
      switch (reads++ % 4) {
        case 0:
          return name;
        case 1:
          return 12.5;
        case 2:
          return QDateTime(QDate(2013, 1, 15), QTime(10, 0));
        default:
          return QVariant();
      }
    };
    for (int round = 0; round < 4; ++round) filter.Matches(row);
  } catch (const EError&) {
  }
  const qsizetype half = text.size() / 2;
  LikeMatches(text.left(half), text.mid(half));
  return 0;
}
