// Text typed into an edit: each conversion either reads a value or refuses with a message, and a
// value that was read writes back as text that reads to the same value.
#include <QDateTime>
#include <cmath>

#include "FuzzSupport.h"
#include "core/base/Errors.h"
#include "core/grid/EditConversions.h"

namespace {

template <typename Read>
void Refusable(Read read) {
  try {
    read();
  } catch (const EError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = TextOf(data, size);
  Refusable([&] {
    const double value = TEditText::ToDouble(text);
    if (std::isfinite(value)) {
      const double back = TEditText::ToDouble(TEditText::FromDouble(value));
      FUZZ_CHECK(back == value || std::fabs(back - value) <= 1e-14 * std::fabs(value));
    }
  });
  Refusable([&] {
    const int value = TEditText::ToInteger(text);
    FUZZ_CHECK(TEditText::ToInteger(TEditText::FromInteger(value)) == value);
  });
  Refusable([&] {
    const QVariant date = TEditText::ToDate(text);
    if (!date.isNull()) FUZZ_CHECK(TEditText::ToDate(TEditText::FromDate(date)) == date);
  });
  Refusable([&] { TEditText::FromDateTime(TEditText::ToDateTime(text)); });
  for (const TEditType type : {etFree, etNumber, etInteger}) {
    Refusable([&] { TEditText::FromVariant(type, TEditText::ToVariant(type, text)); });
    if (!text.isEmpty()) EditAcceptsKey(type, text.back(), text.chopped(1));
  }
  TEditText::TryDateTime(text);
  const QVariant number = TEditText::TryNumber(text);
  if (!number.isNull()) TEditText::GeneralNumber(number.toDouble());
  return 0;
}
