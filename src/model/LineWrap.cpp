#include "model/LineWrap.h"

#include <algorithm>
#include <limits>

namespace mojimori {
namespace {

// Marks no line starts with (Japanese line breaking's closing marks, small kana, the long
// vowel and iteration marks) and marks no line ends with (opening brackets).
constexpr std::u16string_view kNoLineStart =
    u"、。，．,.・：；:;？！?!ー々ゝゞヽヾ〻ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
    u"」』）〕］｝〉》】〙〗〟’”)]}…‥〜～゛゜";
constexpr std::u16string_view kNoLineEnd = u"「『（〔［｛〈《【〘〖〝‘“([{";

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A unit that belongs to the character before it.
bool ContinuesCharacter(std::u16string_view text, std::size_t k) {
  const char16_t c = text[k];
  if (IsLowSurrogate(c)) return true;
  if ((c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A || (c >= 0xFE00 && c <= 0xFE0F) ||
      c == 0x200D)
    return true;
  if (k > 0 && text[k - 1] == 0x200D) return true;  // joined to what precedes it
  // A supplementary variation selector (U+E0100..U+E01EF) is the pair DB40 DD00..DDEF.
  if (c == 0xDB40 && k + 1 < text.size() && text[k + 1] >= 0xDD00 && text[k + 1] <= 0xDDEF) return true;
  return false;
}

bool IsLatinOrDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
         (c >= u'０' && c <= u'９') || (c >= u'Ａ' && c <= u'Ｚ') || (c >= u'ａ' && c <= u'ｚ');
}

// The places a line may start (allowed), and those where not even a forced cut may fall
// (whole: inside one character or a word with its reading).
struct Breaks {
  std::vector<bool> allowed, whole;
};

Breaks BreakPlaces(std::u16string_view text, std::span<const RubySpan> keep) {
  const std::size_t n = text.size();
  Breaks b{LineStartAllowed(text), std::vector<bool>(n + 1, false)};
  for (std::size_t k = 1; k < n; ++k) b.whole[k] = ContinuesCharacter(text, k);
  for (const RubySpan& s : keep)
    for (std::size_t k = s.Begin + 1; k < s.Begin + s.Length && k < n; ++k) b.whole[k] = true;
  for (std::size_t k = 1; k < n; ++k) b.allowed[k] = b.allowed[k] && !b.whole[k];
  return b;
}

// Where a last line that would start at `begin` starts instead: when it holds one character
// (and perhaps closing marks), at the nearest place before it where a line may start (not
// before `floor`), as long as what the last line then holds still fits `width`; else at
// `begin`.
std::size_t LastLineStart(std::u16string_view text, const std::vector<bool>& allowed, std::size_t begin,
                          std::size_t floor, std::span<const double> advance, double width) {
  const std::size_t n = text.size();
  const auto at = [&](std::size_t k) { return k < advance.size() ? advance[k] : 0.0; };
  int characters = 0;
  for (std::size_t k = begin; k < n; ++k)
    if (!ContinuesCharacter(text, k) && kNoLineStart.find(text[k]) == std::u16string_view::npos) ++characters;
  if (characters != 1) return begin;
  double tail = 0;
  for (std::size_t k = begin; k < n; ++k) tail += at(k);
  for (std::size_t p = begin; p-- > floor;) {
    tail += at(p);
    if (tail > width) break;
    if (allowed[p]) return p;
  }
  return begin;
}

}  // namespace

std::vector<bool> LineStartAllowed(std::u16string_view text) {
  std::vector<bool> allowed(text.size() + 1, true);
  for (std::size_t k = 1; k < text.size(); ++k) {
    const char16_t c = text[k], before = text[k - 1];
    if (ContinuesCharacter(text, k) || kNoLineStart.find(c) != std::u16string_view::npos ||
        kNoLineEnd.find(before) != std::u16string_view::npos ||
        (IsLatinOrDigit(c) && IsLatinOrDigit(before)))
      allowed[k] = false;
  }
  return allowed;
}

std::vector<WrapLine> WrapLines(std::u16string_view text, std::span<const double> advance, double width,
                                std::span<const RubySpan> keep, const std::vector<bool>& preferred) {
  const std::size_t n = text.size();
  std::vector<WrapLine> lines;
  if (n == 0) return lines;
  const auto [allowed, whole] = BreakPlaces(text, keep);
  const auto at = [&](std::size_t k) { return k < advance.size() ? advance[k] : 0.0; };
  const bool hasPreferred = preferred.size() == n + 1;

  for (std::size_t start = 0; start < n;) {
    double x = 0, xAtPreferred = 0;
    std::size_t u = start, lastAllowed = 0, lastPreferred = 0;  // 0: none (no line starts at 0 twice)
    for (; u < n; ++u) {
      if (u > start && allowed[u]) {
        lastAllowed = u;
        if (hasPreferred && preferred[u]) lastPreferred = u, xAtPreferred = x;
      }
      if (u > start && x + at(u) > width) break;
      x += at(u);
    }
    std::size_t end = n;
    if (u < n) {
      if (lastPreferred && (xAtPreferred >= width / 2 || lastAllowed <= lastPreferred))
        end = lastPreferred;
      else if (lastAllowed)
        end = lastAllowed;
      else
        // Nothing allows a break before the overflow: cut there, but never inside a character
        // or a word with its reading (the line is then wider than asked).
        for (end = u; end < n && whole[end]; ++end) {
        }
    }
    lines.push_back({start, end});
    start = end;
  }

  // No text ends on a line of one character: the last line takes the character before it
  // along, or more where no line may start in between, when that still fits.
  if (lines.size() >= 2) {
    WrapLine& last = lines.back();
    WrapLine& previous = lines[lines.size() - 2];
    previous.End = last.Begin = LastLineStart(text, allowed, last.Begin, previous.Begin + 1, advance, width);
  }
  return lines;
}

std::size_t UnbreakableTail(std::u16string_view text, std::span<const RubySpan> keep) {
  const std::size_t n = text.size();
  const std::vector<bool> allowed = BreakPlaces(text, keep).allowed;
  for (std::size_t k = n; k-- > 1;)
    // The text broken at the last place a line may start there. The tail is held in no width,
    // and may reach back to the text's start: then the whole text stays on one line.
    if (allowed[k]) return LastLineStart(text, allowed, k, 0, {}, std::numeric_limits<double>::infinity());
  return n;
}

std::vector<bool> PhraseStarts(std::u16string_view text, const std::vector<bool>& wordStarts) {
  const std::size_t n = text.size();
  std::vector<bool> phrase(n + 1, false);
  if (wordStarts.size() != n + 1) return phrase;
  const auto hiragana = [](char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || c == u'ー'; };
  // Marks go with what they close; after a pause (、。, a space) kana start a phrase of their own.
  constexpr std::u16string_view kPause = u"、。，．,.！？!? 　";
  const auto mark = [](char16_t c) { return kNoLineStart.find(c) != std::u16string_view::npos; };
  for (std::size_t k = 1; k < n; ++k) {
    if (!wordStarts[k]) continue;
    std::size_t end = k + 1;
    while (end < n && !wordStarts[end]) ++end;
    bool marks = true, kana = kPause.find(text[k - 1]) == std::u16string_view::npos;
    for (std::size_t j = k; j < end; ++j) {
      marks = marks && mark(text[j]) && !hiragana(text[j]);
      kana = kana && hiragana(text[j]);
    }
    const bool attached = marks || kana;
    phrase[k] = !attached;
  }
  return phrase;
}

}  // namespace mojimori
