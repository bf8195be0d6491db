// The ":Name" marker scanner and the dialect step on any statement text: every marker found is
// a name, and each one became one "?" of the adapted text.
#include "FuzzSupport.h"
#include "core/db/SqlDialect.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString sql = TextOf(data, size);
  for (const TSqlDialect dialect :
       {TSqlDialect::SQLite, TSqlDialect::PostgreSQL, TSqlDialect::SqlServer}) {
    const TPreparedText prepared = PrepareStatementText(sql, dialect);
    for (const QString& marker : prepared.Markers) {
      FUZZ_CHECK(!marker.isEmpty());
      FUZZ_CHECK(marker[0].isLetter() || marker[0] == u'_');
    }
    FUZZ_CHECK(prepared.Text.count(u'?') >= prepared.Markers.size());
  }
  const QString clean = CleanSqlText(sql);
  FUZZ_CHECK(CleanSqlText(clean) == clean);
  SqlLikePattern(sql);
  return 0;
}
