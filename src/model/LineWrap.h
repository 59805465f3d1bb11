#pragma once
// Where the lines of a wrapped hint or meaning begin: one rule for both front ends and every
// text the game wraps (the board's hint, the meanings of the 熟語帳 and the 振り返り), written
// without ICU so that the browser's core has it too. The front end measures; the core decides.
//
// A line never starts with a closing mark, a small kana, "ー" or "々", never inside one
// character (a surrogate pair, a combining or variation mark), a run of Latin letters and
// digits or a word carrying a reading, and never right after an opening bracket. And no text
// ends on a line of one character: 「…果たすこ／と」 is set 「…果たす／こと」.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "model/Furigana.h"

namespace mojimori {

// Entry k (0..text.size()) is whether a line may start at unit k, by the marks alone.
std::vector<bool> LineStartAllowed(std::u16string_view text);

// Where phrases (文節) start, from where the words start as a front end's word breaker gives
// them (wordStarts: text.size() + 1 entries; the browser's Intl.Segmenter): a word of hiragana
// alone (a particle, an ending, an auxiliary: を, ます, すると) goes with the word before it, so
// that 「葉っぱを」 and 「動きます」 are one phrase each. For WrapLines' `preferred` where no
// phrase breaker is at hand (the desktop has ICU's).
std::vector<bool> PhraseStarts(std::u16string_view text, const std::vector<bool>& wordStarts);

struct WrapLine {
  std::size_t Begin = 0, End = 0;  // the units [Begin, End) of the text
  friend bool operator==(const WrapLine&, const WrapLine&) = default;
};

// The lines of `text` within `width`. advance[i] is the width of unit i as the front end draws
// it (0 for the units after a character's first, and for those of a word with a reading after
// its first, which carries the word's whole width). keep: the words with readings, never cut.
// preferred (text.size() + 1 entries, or empty): the places a reader expects a break (the
// desktop's phrase breaks), taken when the line is at least half full there. A piece wider
// than the line stands on a line of its own, cut only where nothing else is possible and never
// inside one character or a word with a reading (that line is then wider than asked).
std::vector<WrapLine> WrapLines(std::u16string_view text, std::span<const double> advance, double width,
                                std::span<const RubySpan> keep = {},
                                const std::vector<bool>& preferred = {});

// Where the end of `text` begins that stays on one line where the front end breaks the lines
// itself (the meanings of the browser's 熟語帳 and 振り返り, set by the browser around it): the
// place WrapLines would start the last line at, had the text broken at its last place, so that
// no line holds one lone character (「…果たすこと。」 → 「こと。」); 0 when that takes the whole
// text, text.size() when the text cannot break at all. keep: the words with readings.
std::size_t UnbreakableTail(std::u16string_view text, std::span<const RubySpan> keep = {});

}  // namespace mojimori
