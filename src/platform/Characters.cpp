#include "platform/Characters.h"

#include "platform/CharacterBreaks.h"
#include "platform/Cp932.h"

namespace mojimori {
namespace {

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
  detail::VisitCharacters(
      text,
      [](void* context, std::size_t begin, std::size_t end) {
        return (*static_cast<Visit*>(context))(begin, end);
      },
      &visit);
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
