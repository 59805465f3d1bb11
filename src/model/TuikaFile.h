#pragma once
// The player's added-idiom file 追加問題.txt: 15 header lines, then idiom, meaning and reading
// on three lines each. Code page 932 as on Windows, or UTF-8 as Linux editors write it.
#include <cstddef>
#include <string>
#include <vector>

namespace mojimori {

// How much of the file is read: the first kMaxTuikaEntries entries, and no more than
// kMaxTuikaBytes bytes (an entry cut off by either limit is not used). A meaning or reading
// longer than kMaxTuikaLineLength characters makes its entry invalid: the settings file keeps
// the texts of the saved round, and must stay small. The file's header says the same.
inline constexpr std::size_t kMaxTuikaEntries = 10000;
inline constexpr std::size_t kMaxTuikaBytes = 4 << 20;
inline constexpr std::size_t kMaxTuikaLineLength = 1000;

struct TuikaEntry {
  std::u16string Jukugo, Imi, Yomi;
  friend bool operator==(const TuikaEntry&, const TuikaEntry&) = default;
};

// The valid entries of the file's bytes, in file order, within the limits above.
std::vector<TuikaEntry> ParseTuikaFile(std::string bytes);

}  // namespace mojimori
