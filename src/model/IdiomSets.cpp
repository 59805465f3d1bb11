// The sets of idioms: reading a set's file, the choice kept in Settei2.ini, and the set the
// game deals from.
#include "model/IdiomSets.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "model/Game.h"
#include "model/Messages.h"
#include "persist/RecordCodec.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori {

static_assert([] {
  for (std::size_t i = 0; i < kIdiomSets.size(); ++i)
    if (static_cast<std::size_t>(kIdiomSets[i].Id) != i) return false;
  return kIdiomSets[0].Id == IdiomSetId::Standard && kIdiomSets[0].File.empty();
}(), "kIdiomSets is indexed by IdiomSetId, 標準 first and without a file");

const IdiomSetSpec& IdiomSetSpecOf(IdiomSetId id) { return kIdiomSets[static_cast<std::size_t>(id)]; }

const IdiomSetSpec* IdiomSetNamed(std::u16string_view name) {
  for (const IdiomSetSpec& s : kIdiomSets)
    if (s.Name == name) return &s;
  return nullptr;
}

const IdiomSetSpec* IdiomSetOfItem(std::string_view item) {
  for (const IdiomSetSpec& s : kIdiomSets)
    if (s.Item == item) return &s;
  return nullptr;
}

namespace {

std::filesystem::path SetFile(const std::filesystem::path& appDir, const IdiomSetSpec& set) {
  return appDir / std::filesystem::path(set.File);
}

std::u16string FileText(const IdiomSetSpec& set) {
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(set.File.data()), set.File.size()));
}

std::vector<std::u16string_view> Fields(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  for (std::size_t from = 0;;) {
    const std::size_t tab = line.find(u'\t', from);
    fields.push_back(line.substr(from, tab == std::u16string_view::npos ? tab : tab - from));
    if (tab == std::u16string_view::npos) return fields;
    from = tab + 1;
  }
}

bool IsHiragana(char16_t c) { return (c >= u'ぁ' && c <= u'ゖ') || c == u'ー'; }

// A character a label could not show as text: controls and the replacement of a bad byte.
bool IsPlainText(std::u16string_view text) {
  return std::none_of(text.begin(), text.end(),
                      [](char16_t c) { return c < 0x20 || c == 0x7F || c == 0xFFFD; });
}

bool ParseCount(std::u16string_view text, int& count) {
  if (text.empty() || text.size() > 5) return false;
  count = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    count = count * 10 + (c - u'0');
  }
  return true;
}

IdiomSetRead Refused(std::size_t line, std::u16string problem) {
  IdiomSetRead read;
  read.Line = line;
  read.Problem = std::move(problem);
  return read;
}

// Why one idiom's line cannot be used, or empty.
std::u16string EntryProblem(const std::vector<std::u16string_view>& fields) {
  if (fields.size() != 3) return u"熟語、読み、意味の3つがタブで区切られていません。";
  const std::u16string_view jukugo = fields[0], yomi = fields[1], imi = fields[2];
  if (!IsPlainText(jukugo) || CharacterCount(jukugo, 5) != 4) return u"熟語が4文字ではありません。";
  if (yomi.empty() || yomi.size() > static_cast<std::size_t>(kMaxIdiomSetYomi) ||
      !std::all_of(yomi.begin(), yomi.end(), IsHiragana))
    return u"読みがひらがなで書かれていません。";
  if (imi.empty() || !IsPlainText(imi) || CharacterCount(imi, kMaxIdiomSetImi + 1) > kMaxIdiomSetImi)
    return u"意味が書かれていないか、" + ToU16(kMaxIdiomSetImi) + u"文字より長くなっています。";
  return {};
}

}  // namespace

IdiomSetRead ParseIdiomSet(std::string_view bytes, std::u16string_view name) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.find('\0') != std::string_view::npos || !IsValidUtf8(bytes))
    return Refused(0, u"UTF-8 の文字として読めないところがあります。");
  IdiomSetRead read;
  bool headerSeen = false;
  int expected = 0;
  std::set<std::u16string> seen;
  std::size_t lineNo = 0;
  for (std::size_t from = 0; from < bytes.size();) {
    const std::size_t end = std::min(bytes.find('\n', from), bytes.size());
    std::string_view raw = bytes.substr(from, end - from);
    from = end + 1;
    ++lineNo;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    if (raw.empty() || raw.starts_with('#')) continue;
    const std::u16string line = FromUtf8(raw);
    const std::vector<std::u16string_view> fields = Fields(line);
    if (!headerSeen) {
      if (fields.size() != 3 || fields[0] != kIdiomSetMagic)
        return Refused(lineNo, u"最初の行が「" + std::u16string(kIdiomSetMagic) +
                                   u"」、問題集の名前、問題の数になっていません。");
      if (fields[1] != name)
        return Refused(lineNo, u"問題集の名前が「" + std::u16string(name) + u"」ではありません。");
      if (!ParseCount(fields[2], expected) || expected < kMinIdiomSetEntries ||
          expected > kMaxIdiomSetEntries)
        return Refused(lineNo, u"問題の数が正しく書かれていません。");
      headerSeen = true;
      continue;
    }
    if (const std::u16string problem = EntryProblem(fields); !problem.empty())
      return Refused(lineNo, problem);
    if (!seen.insert(std::u16string(fields[0])).second)
      return Refused(lineNo, u"熟語「" + std::u16string(fields[0]) + u"」が2回書かれています。");
    if (static_cast<int>(read.Entries.size()) == expected)
      return Refused(lineNo, u"最初の行に書かれた数より多くの問題があります。");
    read.Entries.push_back({std::u16string(fields[0]), std::u16string(fields[2]), std::u16string(fields[1])});
  }
  if (!headerSeen)
    return Refused(0, u"「" + std::u16string(kIdiomSetMagic) + u"」で始まる最初の行がありません。");
  // A file cut short (a broken copy) has fewer idioms than its first line says.
  if (static_cast<int>(read.Entries.size()) != expected)
    return Refused(0, u"問題が " + ToU16(static_cast<int>(read.Entries.size())) + u" 問しかありません（" +
                          ToU16(expected) + u" 問のはずです）。");
  return read;
}

IdiomSetRead ReadIdiomSet(const std::filesystem::path& appDir, const IdiomSetSpec& set) {
  if (set.File.empty()) return {};
  ReadProblem problem = ReadProblem::None;
  const std::optional<std::string> bytes = ReadFileBytes(SetFile(appDir, set), kMaxIdiomSetBytes, &problem);
  switch (problem) {
    case ReadProblem::None: break;
    case ReadProblem::Missing: return Refused(0, u"ファイルが見つかりません。");
    case ReadProblem::TooLarge: return Refused(0, u"ファイルが大きすぎます。");
    case ReadProblem::NotAFile:
    case ReadProblem::Unreadable: return Refused(0, u"ファイルを読めません。");
  }
  if (!bytes) return Refused(0, u"ファイルを読めません。");
  return ParseIdiomSet(*bytes, set.Name);
}

namespace {

// Where the set's file went wrong, as one line for the player (or whoever installed the game).
std::u16string ProblemLine(const IdiomSetSpec& set, const IdiomSetRead& read) {
  std::u16string where = FileText(set);
  if (read.Line > 0) where += u" の " + ToU16(static_cast<int>(read.Line)) + u" 行目";
  return where + u"：" + read.Problem;
}

}  // namespace

std::u16string IdiomSetFallbackMessage(const IdiomSetSpec& set, const IdiomSetRead& read) {
  return u"問題集「" + std::u16string(set.Name) + u"」を読み込めないため、「" +
         std::u16string(IdiomSetSpecOf(IdiomSetId::Standard).Name) + u"」の問題を出します。" + kCR +
         ProblemLine(set, read);
}

IdiomSetId StoredIdiomSet(const IniFile& settings) {
  const IdiomSetSpec* set = IdiomSetNamed(settings.ReadString(kIdiomSetSection, kIdiomSetKey, u""));
  return set ? set->Id : IdiomSetId::Standard;
}

void WriteSavedIdiomSet(IniFile& ini, IdiomSetId dealtFrom) {
  // A game of 標準 saves the file as designed; only a key an earlier save of another set
  // left is overwritten.
  if (dealtFrom == IdiomSetId::Standard && !ini.HasKey(kSavedSetSection, kSavedSetKey)) return;
  ini.WriteString(kSavedSetSection, kSavedSetKey, IdiomSetSpecOf(dealtFrom).Name);
}

// ---- the game's side ----

void Game::PutSetIntoTables(IdiomSetId id, std::vector<TuikaEntry> entries) {
  // The player's own added idioms stay first; whatever came after them (another set, or
  // idioms a resumed round brought in) belongs to the set being replaced.
  const auto own = static_cast<std::size_t>(std::min(OwnTuikaCount, TuikaCount));
  TuikaJukugo.resize(own);
  TuikaImi.resize(own);
  TuikaYomi.resize(own);
  TuikaUsed.resize(own, false);
  for (TuikaEntry& e : entries) {
    TuikaJukugo.push_back(std::move(e.Jukugo));
    TuikaImi.push_back(std::move(e.Imi));
    TuikaYomi.push_back(std::move(e.Yomi));
    TuikaUsed.push_back(false);
  }
  TuikaCount = static_cast<int>(TuikaJukugo.size());
  TuikaUsedCount = static_cast<int>(std::count(TuikaUsed.begin(), TuikaUsed.end(), true));
  SetInUse = id;
}

bool Game::LoadIdiomSet(IdiomSetId id) {
  const IdiomSetSpec& set = IdiomSetSpecOf(id);
  IdiomSetRead read = ReadIdiomSet(Paths().AppDir, set);
  if (!read.ok()) {
    platform().ReportProblem(IdiomSetFallbackMessage(set, read));
    PutSetIntoTables(IdiomSetId::Standard, {});
    return false;
  }
  PutSetIntoTables(id, std::move(read.Entries));
  return true;
}

void Game::RestoreIdiomSet(const IniFile& settings) {
  OwnTuikaCount = TuikaCount;
  ChosenSet = StoredIdiomSet(settings);
  IdiomSetId want = ChosenSet;
  // A saved game waiting to be resumed goes on with the set it was dealt from; the choice
  // takes over at the next new game.
  bool forSavedGame = false;
  if (GetRecordInt(SaveRecord, rec::kStage) > 0) {
    const std::u16string name = settings.ReadString(
        kSavedSetSection, kSavedSetKey, std::u16string(IdiomSetSpecOf(IdiomSetId::Standard).Name));
    if (const IdiomSetSpec* set = IdiomSetNamed(name)) {
      want = set->Id;
      forSavedGame = true;
    } else {
      RefuseSavedGame(u"このゲームにない問題集「" + name + u"」から出題した");
    }
  }
  if (want == IdiomSetId::Standard) return;  // the tables stay exactly as designed
  if (LoadIdiomSet(want)) return;
  if (forSavedGame) {
    RefuseSavedGame(u"問題集「" + std::u16string(IdiomSetSpecOf(want).Name) +
                    u"」から出題したもので、その問題集を読み込めない");
    if (ChosenSet != want && ChosenSet != IdiomSetId::Standard) LoadIdiomSet(ChosenSet);
  }
}

void Game::TakeChosenSet() {
  if (SetInUse == ChosenSet) {
    chosenEntries_.reset();
    return;
  }
  if (ChosenSet == IdiomSetId::Standard) {
    PutSetIntoTables(IdiomSetId::Standard, {});
  } else if (chosenEntries_) {
    PutSetIntoTables(ChosenSet, std::move(*chosenEntries_));
  } else {
    // The choice was kept from an earlier run, while a saved game of another set was resumed.
    LoadIdiomSet(ChosenSet);
  }
  chosenEntries_.reset();
}

bool Game::ResumeOfferPending() const {
  return phase_ == Phase::Title && titleTicks_ < 10 && GetRecordInt(SaveRecord, rec::kStage) > 0;
}

bool Game::ChooseIdiomSet(IdiomSetId id) {
  if (id == ChosenSet) return false;
  const IdiomSetSpec& set = IdiomSetSpecOf(id);
  // A set that cannot be read is told before anything changes.
  IdiomSetRead read = ReadIdiomSet(Paths().AppDir, set);
  if (!read.ok()) {
    platform().ShowMessage(u"問題集「" + std::u16string(set.Name) + u"」を読み込めないため、選べません。" +
                           kCR + ProblemLine(set, read));
    return false;
  }
  if (HasGameToSave()) {
    // As a switch of the time limit: the game in progress ends, a new one is pending.
    askingMode_ = true;
    const bool yes = platform().AskYesNo(kRestartWarning + std::u16string(1, kCR) + u"問題集を「" +
                                         std::u16string(set.Name) + u"」にしますか？");
    askingMode_ = false;
    if (!yes) return false;
    if (IsDemo(phase_)) EndDemo();
    PendNewGame();
  }
  ChosenSet = id;
  chosenEntries_ = std::move(read.Entries);
  std::error_code ec;
  std::filesystem::create_directories(Paths().DataDir, ec);
  IniFile ini(SettingsFile(Paths().DataDir));
  ini.WriteString(kIdiomSetSection, kIdiomSetKey, set.Name);
  if (!ini.Save())
    platform().ShowMessage(u"問題集の設定を保存できなかったため、次回の起動時には今の設定になりません。");
  // Nothing is dealt at the title, so the tables change at once (the 熟語帳 lists the new
  // set), unless a saved game still waits for its offer: it resumes with its own set.
  if (phase_ == Phase::Title && !ResumeOfferPending()) TakeChosenSet();
  DrawFacts();
  return true;
}

}  // namespace mojimori
