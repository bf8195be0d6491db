// An .csv file chosen for import is read or refused with a message, never more.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadEverySheet(data, size, QStringLiteral("csv"));
  return 0;
}
