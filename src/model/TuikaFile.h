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
// the texts of the saved round, and must stay small. The file's header says the same. So
// does an idiom longer than kMaxTuikaIdiomLength UTF-16 units (four characters need far
// fewer, even with variation selectors).
inline constexpr std::size_t kMaxTuikaEntries = 10000;
inline constexpr std::size_t kMaxTuikaBytes = 4 << 20;
inline constexpr std::size_t kMaxTuikaLineLength = 1000;
inline constexpr std::size_t kMaxTuikaIdiomLength = 64;

struct TuikaEntry {
  std::u16string Jukugo, Imi, Yomi;
  friend bool operator==(const TuikaEntry&, const TuikaEntry&) = default;
};

// What of the file was not used, so that the player can be told and mend it.
struct TuikaDropped {
  std::vector<std::size_t> lines;  // first line (1-based) of each entry not used
  bool pastSizeLimit = false;      // the file is longer than kMaxTuikaBytes
  bool pastEntryLimit = false;     // it has more than kMaxTuikaEntries entries
  bool mixedEncoding = false;      // read as code page 932, yet it holds UTF-8 text too
  bool utf16 = false;              // saved as UTF-16 (a byte-order mark): nothing is read
  bool cutAtNul = false;           // a NUL byte (UTF-16 without a mark, a binary file): the
                                   // text ends there
  bool Any() const { return !lines.empty() || pastSizeLimit || pastEntryLimit || utf16 || cutAtNul; }
};

// The valid entries of the file's bytes, in file order, within the limits above. Entries
// left blank (all three lines empty) are not entries and are not reported.
std::vector<TuikaEntry> ParseTuikaFile(std::string bytes, TuikaDropped* dropped = nullptr);

// The one message that tells the player what was not used; empty when nothing was dropped.
std::u16string TuikaDroppedMessage(const TuikaDropped& dropped);

}  // namespace mojimori
