// The hint's line breaking on arbitrary text and widths: it must never crash, and its lines
// must cover the text in order, each holding something, none starting inside a surrogate
// pair or inside a word kept whole; with the phrases made of arbitrary word starts as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/LineWrap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mojimori;
  if (size < 3) return 0;
  const double width = data[0] / 8.0;
  const std::size_t keepAt = data[1];
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  std::vector<double> advance(text.size());
  for (std::size_t k = 0; k < text.size(); ++k)
    advance[k] = (text[k] >= 0xDC00 && text[k] <= 0xDFFF) ? 0.0 : 0.5 + (text[k] % 4) * 0.5;
  std::vector<RubySpan> keep;
  if (keepAt + 2 <= text.size()) keep.push_back({keepAt, 2, u"よみ"});
  // Word starts from the text's own bits, as any word breaker might give them.
  std::vector<bool> words(text.size() + 1);
  for (std::size_t k = 0; k <= text.size(); ++k) words[k] = k < text.size() && (text[k] & 0x100);
  const std::vector<bool> phrases = PhraseStarts(text, words);
  if (phrases.size() != text.size() + 1) __builtin_trap();
  const std::vector<WrapLine> lines = WrapLines(text, advance, width, keep, data[1] & 1 ? phrases : std::vector<bool>{});
  std::size_t at = 0;
  for (const WrapLine& l : lines) {
    if (l.Begin != at || l.End <= l.Begin || l.End > text.size()) __builtin_trap();
    const bool inPair = l.Begin > 0 && text[l.Begin] >= 0xDC00 && text[l.Begin] <= 0xDFFF &&
                        text[l.Begin - 1] >= 0xD800 && text[l.Begin - 1] <= 0xDBFF;
    if (inPair) __builtin_trap();
    if (!keep.empty() && l.Begin > keep[0].Begin && l.Begin < keep[0].Begin + keep[0].Length) __builtin_trap();
    at = l.End;
  }
  if (at != text.size()) __builtin_trap();
  return 0;
}
