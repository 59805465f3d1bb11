/*
 * Walks a UTF-16 text with an ICU break iterator and hands the begin and end offset of each
 * character to a visitor, which stops the walk by returning false.
 */
#include "platform/CharacterBreaks.h"

#include <unicode/ubrk.h>

#include <memory>
#include <stdexcept>

namespace mojimori::detail {
namespace {

struct BreakCloser {
  void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Opening an iterator loads ICU's rules; one per thread is kept and given each text in turn.
UBreakIterator* CharacterBreaks(std::u16string_view text) {
  // A throw in the initializer leaves the variable unset, so the next call on this thread tries to
  // open it again.
  thread_local std::unique_ptr<UBreakIterator, BreakCloser> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error("ICU character breaks are not available");
    return std::unique_ptr<UBreakIterator, BreakCloser>(it);
  }();
  UErrorCode status = U_ZERO_ERROR;
  // ICU refers to the text instead of copying it, so the text must stay alive and unchanged during
  // the walk.
  ubrk_setText(iterator.get(), text.data(), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) throw std::runtime_error("ICU cannot take the text");
  return iterator.get();
}

}  // namespace

void VisitCharacters(std::u16string_view text, CharacterVisitor visit, void* context) {
  if (text.empty()) return;
  UBreakIterator* it = CharacterBreaks(text);
  int32_t begin = ubrk_first(it);
  // Ranges adjoin: か written as two units (U+304B U+3099) and then "x" give 0 to 2 and 2 to 3.
  for (int32_t end = ubrk_next(it); end != UBRK_DONE; begin = end, end = ubrk_next(it))
    if (!visit(context, static_cast<std::size_t>(begin), static_cast<std::size_t>(end))) return;
}

}  // namespace mojimori::detail
