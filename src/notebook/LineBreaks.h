#pragma once
// Where a line of Japanese text may end when it is wrapped: between phrases (文節) by
// preference, so that a word stays whole, and never before a small kana, "ー", "、" or "。".
#include <string_view>
#include <vector>

namespace mojimori {

struct BreakPlaces {
  // Both hold text.size() + 1 entries; entry k is whether a line may start at unit k.
  std::vector<bool> Phrase;  // between phrases: the places a reader expects
  std::vector<bool> Any;     // any place Japanese line breaking allows: for a phrase too long
};

BreakPlaces JapaneseBreaks(std::u16string_view text);

}  // namespace mojimori
