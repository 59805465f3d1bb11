/*
 * Orders two UTF-16 texts by ICU's Japanese collation, through one collator that is opened on
 * first use and shared by later calls.
 */
#include "platform/Collation.h"

#include <unicode/ucol.h>

#include <memory>

namespace mojimori {
namespace {

struct CollatorCloser {
  void operator()(UCollator* c) const { ucol_close(c); }
};

UCollator* JapaneseCollator() {
  static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCollator* c = ucol_open("ja", &status);
    // A failed open is kept as null for the rest of the run: it is not tried again, and every
    // comparison uses the same fallback order.
    if (U_FAILURE(status)) c = nullptr;
    return std::unique_ptr<UCollator, CollatorCloser>(c);
  }();
  return collator.get();
}

}  // namespace

int CompareJapanese(std::u16string_view a, std::u16string_view b) {
  UCollator* collator = JapaneseCollator();
  // Without ICU's data the order of the code units is the next best.
  if (!collator) return a.compare(b);
  return ucol_strcoll(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                      static_cast<int32_t>(b.size()));
}

}  // namespace mojimori
