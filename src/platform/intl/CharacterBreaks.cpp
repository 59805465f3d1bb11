// Character breaks from the browser (or Node.js): Intl.Segmenter with grapheme granularity,
// the same Unicode rules ICU follows on the desktop. The text crosses as UTF-16 units and comes
// back as the offsets where characters end.
#include "platform/CharacterBreaks.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

// One segmenter is made on first use and kept.
EM_JS(int, mojimori_character_ends,
      (const char16_t* text, int length, std::int32_t* ends, int capacity), {
  var units = HEAPU16.subarray(text >> 1, (text >> 1) + length);
  var s = "";
  for (var i = 0; i < length; i += 8192)
    s += String.fromCharCode.apply(null, units.subarray(i, Math.min(length, i + 8192)));
  if (!Module.mojimoriSegmenter)
    Module.mojimoriSegmenter = new Intl.Segmenter("ja", {granularity: "grapheme"});
  var n = 0;
  for (var piece of Module.mojimoriSegmenter.segment(s)) {
    if (n >= capacity) break;
    HEAP32[(ends >> 2) + n] = piece.index + piece.segment.length;
    n++;
  }
  return n;
});

namespace mojimori::detail {

void VisitCharacters(std::u16string_view text, CharacterVisitor visit, void* context) {
  if (text.empty()) return;
  // A text has at most as many characters as UTF-16 units.
  std::vector<std::int32_t> ends(text.size());
  const int n = mojimori_character_ends(text.data(), static_cast<int>(text.size()), ends.data(),
                                        static_cast<int>(ends.size()));
  std::size_t begin = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t end = static_cast<std::size_t>(ends[static_cast<std::size_t>(i)]);
    if (!visit(context, begin, end)) return;
    begin = end;
  }
}

}  // namespace mojimori::detail
