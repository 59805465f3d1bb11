// The player's added idioms, read once at start-up from 追加問題.txt.
#include "model/TuikaFile.h"

#include <algorithm>

#include "model/Game.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori {
namespace {

// The file is code page 932 as on Windows; Linux editors save UTF-8, so a file that is valid
// UTF-8 and holds non-ASCII text is read as UTF-8 (without its byte-order mark).
using Decoder = std::u16string (*)(std::string_view);
Decoder ChooseDecoder(std::string& bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF") && IsValidUtf8(bytes)) {
    bytes.erase(0, 3);
    return FromUtf8;
  }
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && IsValidUtf8(bytes)) return FromUtf8;
  return FromCp932;
}

// Editors and players leave spaces at the ends of a line without meaning them: ASCII
// spaces, tabs and full-width spaces there are not part of the text.
std::u16string Trimmed(const std::u16string& s) {
  constexpr std::u16string_view kWhite = u" \t\u3000";
  const std::size_t first = s.find_first_not_of(kWhite);
  if (first == std::u16string::npos) return {};
  return s.substr(first, s.find_last_not_of(kWhite) - first + 1);
}

// A meaning or reading of nothing but white space tells the player nothing.
bool IsHintText(const std::u16string& s) { return !s.empty() && s.size() <= kMaxTuikaLineLength; }

// Keeps the part of the file within the limits: whole lines only, up to the last entry.
void CutToLimits(std::string& bytes) {
  if (bytes.size() > kMaxTuikaBytes) {
    // A line cut off by the size limit is incomplete; it goes with the rest.
    bytes.resize(kMaxTuikaBytes);
    const std::size_t lastBreak = bytes.find_last_of("\r\n");
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  bytes.resize(LinesPrefixSize(bytes, 15 + 3 * kMaxTuikaEntries));
}

}  // namespace

std::vector<TuikaEntry> ParseTuikaFile(std::string bytes) {
  // A NUL ends the text; cut before deciding on the encoding.
  if (const auto nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  CutToLimits(bytes);
  const Decoder decode = ChooseDecoder(bytes);
  std::vector<std::string> lines = SplitLines(bytes);
  std::vector<TuikaEntry> entries;
  if (lines.size() < 18) return entries;
  lines.resize(lines.size() - (lines.size() - 15) % 3);
  // Entries stand at fixed lines: an invalid one is skipped without shifting the rest.
  for (std::size_t i = 15; i + 2 < lines.size(); i += 3) {
    TuikaEntry e{Trimmed(decode(lines[i])), Trimmed(decode(lines[i + 1])),
                 Trimmed(decode(lines[i + 2]))};
    // Four characters as a reader counts them; a meaning or reading of nothing but white
    // space tells the player nothing.
    if (CharacterCount(e.Jukugo, 5) == 4 && IsHintText(e.Imi) && IsHintText(e.Yomi))
      entries.push_back(std::move(e));
  }
  return entries;
}

void Game::LoadTuikaFile() {
  // An unreadable file is treated like a missing one.
  // One byte past the limit tells a file that is too long from one that just fits.
  if (std::optional<std::string> bytes =
          ReadFileBytes(Paths().TextDir / u8"追加問題.txt", kMaxTuikaBytes + 1)) {
    for (TuikaEntry& e : ParseTuikaFile(std::move(*bytes))) {
      TuikaJukugo.push_back(std::move(e.Jukugo));
      TuikaImi.push_back(std::move(e.Imi));
      TuikaYomi.push_back(std::move(e.Yomi));
      TuikaUsed.push_back(false);
    }
    TuikaCount = static_cast<int>(TuikaJukugo.size());
  }
  TuikaUsedCount = 0;
}

}  // namespace mojimori
