#include "platform/Characters.h"

#include "platform/Cp932.h"

#include <unicode/ubrk.h>

#include <memory>
#include <stdexcept>

namespace mojimori {
namespace {

struct BreakCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening an iterator loads ICU's rules; one per thread is kept and given each text in turn.
UBreakIterator* CharacterBreaks(std::u16string_view text) {
  thread_local std::unique_ptr<UBreakIterator, BreakCloser> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU character breaks are not available");
    return std::unique_ptr<UBreakIterator, BreakCloser>(it);
  }();
  UErrorCode status = U_ZERO_ERROR;
  ubrk_setText(iterator.get(), text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU cannot take the text");
  return iterator.get();
}

// Text that code page 932 holds counts as the original game counts it, one UTF-16 unit a
// character: a half-width voiced mark (ｶﾞ) stands on its own, so an idiom written in
// half-width kana keeps its four units. Only text beyond the code page is cut into clusters.
bool CountsByUnits(std::u16string_view text) { return FromCp932(ToCp932(text)) == text; }

// Calls visit(begin, end) for each character until it returns false.
template <typename Visit>
void ForEachCharacter(std::u16string_view text, Visit visit) {
  if (text.empty()) return;
  if (CountsByUnits(text)) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (!visit(i, i + 1)) return;
    return;
  }
  UBreakIterator* it = CharacterBreaks(text);
  int32_t begin = ubrk_first(it);
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; begin = end, end = ubrk_next(it))
    if (!visit(static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) return;
}

}  // namespace

std::vector<std::u16string> SplitCharacters(std::u16string_view text) {
  std::vector<std::u16string> out;
  ForEachCharacter(text, [&](std::size_t b, std::size_t e) {
    out.emplace_back(text.substr(b, e - b));
    return true;
  });
  return out;
}

int CharacterCount(std::u16string_view text, int atMost) {
  int n = 0;
  if (atMost <= 0) return 0;
  ForEachCharacter(text, [&](std::size_t, std::size_t) { return ++n < atMost; });
  return n;
}

std::u16string CharacterAt(std::u16string_view text, int position) {
  std::u16string out;
  int n = 0;
  ForEachCharacter(text, [&](std::size_t b, std::size_t e) {
    if (++n < position) return true;
    if (n == position) out.assign(text.substr(b, e - b));
    return false;
  });
  return out;
}

std::u16string FirstCharacters(std::u16string_view text, int count) {
  std::size_t cut = 0;
  int n = 0;
  ForEachCharacter(text, [&](std::size_t, std::size_t e) {
    if (n >= count) return false;
    ++n;
    cut = e;
    return true;
  });
  return std::u16string(text.substr(0, cut));
}

}  // namespace mojimori
