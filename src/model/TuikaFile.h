#pragma once
// The player's added-idiom file 追加問題.txt: 15 header lines, then idiom, meaning and reading
// on three lines each. Code page 932 as on Windows, or UTF-8 as Linux editors write it.
#include <string>
#include <vector>

namespace mojimori {

struct TuikaEntry {
  std::u16string Jukugo, Imi, Yomi;
  friend bool operator==(const TuikaEntry&, const TuikaEntry&) = default;
};

// The valid entries of the file's bytes, in file order.
std::vector<TuikaEntry> ParseTuikaFile(std::string bytes);

}  // namespace mojimori
