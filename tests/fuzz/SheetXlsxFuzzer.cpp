// A file chosen for import: opening it and reading every sheet either works or is refused with
// a message; every record row then has one cell per label.
#include "FuzzSupport.h"
#include "core/base/Errors.h"
#include "core/transfer/SheetReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = WriteScratchFile(BytesOf(data, size), QStringLiteral("xlsx"));
  try {
    const std::unique_ptr<ISheetReader> reader = OpenSheetReader(path);
    for (const QString& name : reader->SheetNames()) {
      const TSheet sheet = reader->ReadSheet(name);
      for (const TSheetRow& row : sheet.Rows) FUZZ_CHECK(row.Cells.size() == sheet.Labels.size());
    }
  } catch (const EError&) {
  }
  return 0;
}
