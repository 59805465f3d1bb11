// The player's added idioms, read once at start-up from 追加問題.txt beside the program.
#include <algorithm>

#include "model/Game.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori {
namespace {

// The file is code page 932 as on Windows; Linux editors save UTF-8, so a file that is valid
// UTF-8 and holds non-ASCII text is read as UTF-8 (without its byte-order mark).
std::u16string (*ChooseDecoder(std::string& bytes))(std::string_view) {
  if (bytes.starts_with("\xEF\xBB\xBF") && IsValidUtf8(bytes)) {
    bytes.erase(0, 3);
    return FromUtf8;
  }
  const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii && IsValidUtf8(bytes)) return FromUtf8;
  return FromCp932;
}

bool IsBlankText(const std::u16string& s) { return s.empty() || s == u" " || s == u"　"; }

bool IsValidEntry(const std::u16string& idiom, const std::u16string& meaning,
                  const std::u16string& reading) {
  return idiom.size() == 4 && !IsBlankText(meaning) && !IsBlankText(reading);
}

}  // namespace

void Game::LoadTuikaFile() {
  const auto file = Paths().TextDir / u8"追加問題.txt";
  std::optional<std::string> bytes = ReadFileBytes(file);
  if (bytes) {
    // A NUL ends the text; cut before deciding on the encoding.
    if (const auto nul = bytes->find('\0'); nul != std::string::npos) bytes->resize(nul);
    const auto decode = ChooseDecoder(*bytes);
    std::vector<std::string> lines = SplitLines(*bytes);
    if (lines.size() >= 18) {
      lines.resize(lines.size() - (lines.size() - 15) % 3);
      std::vector<std::u16string> items;
      items.reserve(lines.size() - 15);
      for (std::size_t i = 15; i < lines.size(); ++i) items.push_back(decode(lines[i]));
      // Entries stand at fixed lines: an invalid one is skipped without shifting the rest.
      for (std::size_t i = 0; i + 2 < items.size(); i += 3) {
        if (!IsValidEntry(items[i], items[i + 1], items[i + 2])) continue;
        TuikaJukugo.push_back(items[i]);
        TuikaImi.push_back(items[i + 1]);
        TuikaYomi.push_back(items[i + 2]);
        TuikaUsed.push_back(false);
      }
      TuikaCount = static_cast<int>(TuikaJukugo.size());
    }
  }
  TuikaUsedCount = 0;
}

}  // namespace mojimori
