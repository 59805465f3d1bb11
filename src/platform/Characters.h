#pragma once
// Characters as a reader counts them. An idiom's "four characters" are four grapheme
// clusters, not four UTF-16 units: 𠮟 (U+20B9F) takes two units, 葛󠄀 is 葛 followed by a
// variation selector, and a base letter may carry combining marks. Each is one character on
// a leaf, in an answer slot and in every count. The segmentation is Unicode's
// extended grapheme clusters, from ICU or the browser (CharacterBreaks.h). Text that code
// page 932 holds is counted as the original game counts it, one UTF-16 unit a character (a
// half-width voiced mark ﾞ is a character of its own).
#include <string>
#include <string_view>
#include <vector>

namespace mojimori {

// The text cut into its characters, in order.
std::vector<std::u16string> SplitCharacters(std::u16string_view text);
// How many characters the text has; counting stops at `atMost`, so a long line costs no
// more than its first few characters.
int CharacterCount(std::u16string_view text, int atMost = 1 << 30);
// Character `position` (1-based) of the text; empty when the text has no such character.
std::u16string CharacterAt(std::u16string_view text, int position);
// The first `count` characters of the text (all of it when it has fewer).
std::u16string FirstCharacters(std::u16string_view text, int count);

}  // namespace mojimori
