/*
 * Compares two UTF-16 texts by the JavaScript engine's Japanese collation, after rebuilding each
 * as a JavaScript string from the module's memory.
 */
#include "platform/Collation.h"

#include <emscripten.h>

EM_JS(int, mojimori_compare_japanese, (const char16_t* a, int aLength, const char16_t* b, int bLength), {
  function text(p, n) {
    var units = HEAPU16.subarray(p >> 1, (p >> 1) + n);
    var s = "";
    // Each unit becomes one argument of the call, and engines limit their number, so 10000 units
    // go as 8192 and then 1808.
    for (var i = 0; i < n; i += 8192)
      s += String.fromCharCode.apply(null, units.subarray(i, Math.min(n, i + 8192)));
    return s;
  }
  if (!Module.mojimoriCollator) Module.mojimoriCollator = new Intl.Collator("ja");
  return Module.mojimoriCollator.compare(text(a, aLength), text(b, bLength));
});

namespace mojimori {

int CompareJapanese(std::u16string_view a, std::u16string_view b) {
  return mojimori_compare_japanese(a.data(), static_cast<int>(a.size()), b.data(),
                                   static_cast<int>(b.size()));
}

}  // namespace mojimori
