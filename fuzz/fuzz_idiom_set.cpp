// The idiom set reader on arbitrary bytes: it must never crash, and a file it accepts must
// hold exactly what the game may deal: between kMinIdiomSetEntries and kMaxIdiomSetEntries
// distinct idioms of four characters, each with a hiragana reading and a meaning the hint
// line holds.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "model/IdiomSets.h"
#include "platform/Characters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mojimori;
  const IdiomSetRead read =
      ParseIdiomSet(std::string_view(reinterpret_cast<const char*>(data), size), u"小学生");
  if (!read.ok()) {
    if (!read.Entries.empty()) __builtin_trap();
    return 0;
  }
  const auto n = static_cast<int>(read.Entries.size());
  if (n < kMinIdiomSetEntries || n > kMaxIdiomSetEntries) __builtin_trap();
  std::set<std::u16string> seen;
  for (const TuikaEntry& e : read.Entries) {
    if (CharacterCount(e.Jukugo) != 4 || !seen.insert(e.Jukugo).second) __builtin_trap();
    if (e.Yomi.empty() || e.Yomi.size() > static_cast<std::size_t>(kMaxIdiomSetYomi)) __builtin_trap();
    if (e.Imi.empty() || CharacterCount(e.Imi) > kMaxIdiomSetImi) __builtin_trap();
  }
  return 0;
}
