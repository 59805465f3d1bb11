#include "notebook/LineBreaks.h"

#include <unicode/ubrk.h>

namespace mojimori {
namespace {

// Marks every place the ICU line breaker of `locale` offers; false if it cannot be opened.
bool Mark(const char* locale, std::u16string_view text, std::vector<bool>& places) {
  UErrorCode status = U_ZERO_ERROR;
  UBreakIterator* it = ubrk_open(UBRK_LINE, locale, reinterpret_cast<const UChar*>(text.data()),
                                 static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return false;
  for (int32_t p = ubrk_first(it); p != UBRK_DONE; p = ubrk_next(it))
    if (p >= 0 && static_cast<std::size_t>(p) < places.size()) places[static_cast<std::size_t>(p)] = true;
  ubrk_close(it);
  return true;
}

}  // namespace

BreakPlaces JapaneseBreaks(std::u16string_view text) {
  BreakPlaces b{std::vector<bool>(text.size() + 1, false), std::vector<bool>(text.size() + 1, false)};
  // Strict breaking keeps small kana and "ー" with what precedes them.
  if (!Mark("ja@lb=strict", text, b.Any)) {
    for (std::size_t k = 0; k <= text.size(); ++k) b.Any[k] = true;
  }
  // Phrase breaking (ICU's Japanese phrase model); without it, words fall back to Any.
  if (!Mark("ja@lb=strict;lw=phrase", text, b.Phrase)) b.Phrase = b.Any;
  // A phrase break is only taken where strict breaking allows one as well.
  for (std::size_t k = 0; k <= text.size(); ++k) b.Phrase[k] = b.Phrase[k] && b.Any[k];
  return b;
}

}  // namespace mojimori
