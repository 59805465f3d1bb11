// The player's added idioms, read once at start-up from 追加問題.txt.
#include "model/TuikaFile.h"

#include <algorithm>

#include "model/Game.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori {

// What the settings file leaves room for is what this file lets in.
static_assert(kMaxTuikaLineLength <= IniFile::kMaxTextUnits);
static_assert(kMaxTuikaIdiomLength <= IniFile::kMaxIdiomUnits);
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
void CutToLimits(std::string& bytes, TuikaDropped& dropped) {
  if (bytes.size() > kMaxTuikaBytes) {
    // A line cut off by the size limit is incomplete; it goes with the rest.
    dropped.pastSizeLimit = true;
    bytes.resize(kMaxTuikaBytes);
    const std::size_t lastBreak = bytes.find_last_of("\r\n");
    bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
  }
  const std::size_t kept = LinesPrefixSize(bytes, 15 + 3 * kMaxTuikaEntries);
  if (bytes.find_first_not_of(" \t\r\n", kept) != std::string::npos) dropped.pastEntryLimit = true;
  bytes.resize(kept);
}

// Hiragana, katakana and most kanji are three bytes in UTF-8, lead byte E3 to E9. A file that
// is not valid UTF-8 as a whole but holds such sequences was most likely pasted together
// from files saved in the two encodings.
bool HoldsUtf8Text(std::string_view bytes) {
  for (std::size_t i = 0; i + 2 < bytes.size(); ++i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
    if (b(0) >= 0xE3 && b(0) <= 0xE9 && (b(1) & 0xC0) == 0x80 && (b(2) & 0xC0) == 0x80 &&
        IsValidUtf8(bytes.substr(i, 3)))
      return true;
  }
  return false;
}

bool IsBlank(const std::u16string& s) { return Trimmed(s).empty(); }

}  // namespace

std::vector<TuikaEntry> ParseTuikaFile(std::string bytes, TuikaDropped* dropped) {
  TuikaDropped ignored;
  TuikaDropped& out = dropped ? *dropped : ignored;
  // UTF-16, as some editors save "Unicode": neither of the two encodings the file may have.
  // Its mark, and a NUL in every line break (the mark's two bytes alone may well start a
  // code page 932 file whose header is broken).
  if ((bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) &&
      bytes.find('\0') != std::string::npos) {
    out.utf16 = true;
    return {};
  }
  // A NUL ends the text; cut before deciding on the encoding.
  if (const auto nul = bytes.find('\0'); nul != std::string::npos) {
    bytes.resize(nul);
    out.cutAtNul = true;
  }
  CutToLimits(bytes, out);
  const Decoder decode = ChooseDecoder(bytes);
  if (decode == FromCp932 && HoldsUtf8Text(bytes)) out.mixedEncoding = true;
  std::vector<std::string> lines = SplitLines(bytes);
  std::vector<TuikaEntry> entries;
  if (lines.size() <= 15) return entries;
  // An entry without its three lines is not used, unless it is only blank lines at the end.
  const std::size_t whole = lines.size() - (lines.size() - 15) % 3;
  for (std::size_t i = whole; i < lines.size(); ++i)
    if (!IsBlank(decode(lines[i]))) {
      out.lines.push_back(whole + 1);
      break;
    }
  lines.resize(whole);
  // Entries stand at fixed lines: an invalid one is skipped without shifting the rest.
  for (std::size_t i = 15; i + 2 < lines.size(); i += 3) {
    TuikaEntry e{Trimmed(decode(lines[i])), Trimmed(decode(lines[i + 1])),
                 Trimmed(decode(lines[i + 2]))};
    // Four characters as a reader counts them; a meaning or reading of nothing but white
    // space tells the player nothing.
    if (e.Jukugo.size() <= kMaxTuikaIdiomLength && CharacterCount(e.Jukugo, 5) == 4 &&
        IsHintText(e.Imi) && IsHintText(e.Yomi))
      entries.push_back(std::move(e));
    else if (!(e.Jukugo.empty() && e.Imi.empty() && e.Yomi.empty()))
      out.lines.insert(std::lower_bound(out.lines.begin(), out.lines.end(), i + 1), i + 1);
  }
  return entries;
}

std::u16string TuikaDroppedMessage(const TuikaDropped& dropped) {
  if (!dropped.Any()) return {};
  if (dropped.utf16)
    return u"追加問題.txt は UTF-16 で保存されているため、読み込めませんでした。\r"
           u"UTF-8 か Shift_JIS で保存し直してください。";
  std::u16string text = u"追加問題.txt の一部を読み込めませんでした。";
  const auto line = [&](const std::u16string& s) { text += u'\r'; text += s; };
  if (!dropped.lines.empty()) {
    std::u16string where;
    const std::size_t shown = std::min<std::size_t>(dropped.lines.size(), 5);
    for (std::size_t i = 0; i < shown; ++i)
      where += (i ? u"、" : u"") + ToU16(static_cast<int>(dropped.lines[i]));
    if (dropped.lines.size() > shown) where += u" ほか";
    line(ToU16(static_cast<int>(dropped.lines.size())) + u" 問が使えません（" + where +
         u" 行目から）。熟語は4文字、意味と読みは1行に書いてください。");
  }
  if (dropped.mixedEncoding)
    line(u"UTF-8 と Shift_JIS が混ざっているようです。どちらか一方で保存してください。");
  if (dropped.cutAtNul)
    line(u"文字ではないデータ（NUL）があるため、そこから後ろは読みませんでした。"
         u"テキストファイルとして UTF-8 か Shift_JIS で保存してください。");
  if (dropped.pastSizeLimit) line(u"ファイルが大きすぎるため、先頭の" + ToU16(static_cast<int>(kMaxTuikaBytes >> 20)) +
         u"MBだけを読みました。");
  if (dropped.pastEntryLimit) line(u"問題が多すぎるため、最初の" + ToU16(static_cast<int>(kMaxTuikaEntries)) +
         u"問だけを読みました。");
  return text;
}

void Game::LoadTuikaFile() {
  // One byte past the limit tells a file that is too long from one that just fits. A file
  // that is there but cannot be read adds no idioms, and the player is told why; it is the
  // player's own file, so it stays where it is.
  ReadProblem problem = ReadProblem::None;
  if (std::optional<std::string> bytes =
          ReadFileBytes(Paths().TextDir / kTuikaFileName, kMaxTuikaBytes + 1, &problem)) {
    TuikaDropped dropped;
    for (TuikaEntry& e : ParseTuikaFile(std::move(*bytes), &dropped)) {
      TuikaJukugo.push_back(std::move(e.Jukugo));
      TuikaImi.push_back(std::move(e.Imi));
      TuikaYomi.push_back(std::move(e.Yomi));
      TuikaUsed.push_back(false);
    }
    TuikaCount = static_cast<int>(TuikaJukugo.size());
    if (const std::u16string told = TuikaDroppedMessage(dropped); !told.empty())
      platform().ReportProblem(told);
  } else if (problem == ReadProblem::NotAFile) {
    platform().ReportProblem(u"追加問題.txt は普通のファイルではない（フォルダなどの）ため、読み込めませんでした。");
  } else if (problem == ReadProblem::Unreadable) {
    platform().ReportProblem(u"追加問題.txt を読み込めませんでした（読み込む権限がないなど）。");
  }
  TuikaUsedCount = 0;
  OwnTuikaCount = TuikaCount;
}

}  // namespace mojimori
