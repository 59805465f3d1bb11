#pragma once
// Where one character of a text ends and the next begins: the one piece of Characters.cpp that
// comes from outside. The build picks the implementation: ICU's character breaks on the desktop
// (icu/), the browser's Intl.Segmenter with grapheme granularity under WebAssembly (intl/).
// Both follow Unicode's extended grapheme clusters; everything built on them is shared.
#include <cstddef>
#include <string_view>

namespace mojimori::detail {

// Called with each character's [begin, end) in UTF-16 units, in order; returning false stops.
using CharacterVisitor = bool (*)(void* context, std::size_t begin, std::size_t end);
void VisitCharacters(std::u16string_view text, CharacterVisitor visit, void* context);

}  // namespace mojimori::detail
