#include "persist/SaveArchive.h"

#include <algorithm>
#include <filesystem>

#include "model/Game.h"
#include "model/Messages.h"
#include "notebook/Notebook.h"
#include "persist/RecordCheck.h"
#include "persist/RecordCodec.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace {

enum FileIndex { kRecord, kSettings, kFontStyle, kNotebook };

// A first run starts with this best score; a missing record reads as it.
constexpr std::int32_t kStartingHighScore = 8100;

// More entries than the four names are read only to say which name is wrong.
constexpr std::size_t kMaxEntries = 16;

std::size_t MaxBytes(int file) {
  switch (file) {
    case kRecord: return kRecordBytes;
    case kSettings: return IniFile::kMaxBytes;
    case kFontStyle: return 1;
    default: return kMaxArchivedNotebookBytes;
  }
}

std::filesystem::path FilePath(const Game& g, int file) {
  return g.Paths().DataDir / std::string(kSaveFileNames[static_cast<std::size_t>(file)]);
}

std::u16string Quoted(std::string_view name) { return u"「" + FromUtf8(name) + u"」"; }

// An entry's name as the player may read it: only printable text, and not too long; a name
// that is neither is spoken of without showing it.
std::optional<std::u16string> ShownName(std::string_view name) {
  if (name.empty() || name.size() > 100 || !IsValidUtf8(name)) return std::nullopt;
  const std::u16string text = FromUtf8(name);
  if (std::any_of(text.begin(), text.end(), [](char16_t c) { return c < 0x20 || c == 0x7F; }))
    return std::nullopt;
  return u"「" + text + u"」";
}

std::u16string ZipFaultText(ZipFault fault) {
  switch (fault) {
    case ZipFault::NotZip: return u"ZIPファイルではないか、ファイルが壊れています。";
    case ZipFault::TooManyFiles:
      return u"ファイルが多すぎます。モジモリのセーブデータは4つまでのファイルです。";
    case ZipFault::Unsupported:
      return u"暗号化や分割をしたZIPファイルには対応していません。";
    case ZipFault::Compressed:
      return u"ZIPファイルの中身が圧縮されています。圧縮しない形（zip -0 など）でまとめてください。";
    case ZipFault::BadCrc: return u"ファイルが壊れています（CRCが合いません）。";
    case ZipFault::Inconsistent: return u"ファイルが壊れています（ZIPの見出しが合いません）。";
  }
  return u"ファイルが壊れています。";
}

// What the game reads as "no file": written in place of a file the archive lacks.
std::string MissingFileBytes(int file) {
  switch (file) {
    case kRecord: {
      RecordBytes record{};
      PutRecordInt(record, rec::kHighScore, kStartingHighScore);
      return std::string(record.begin(), record.end());
    }
    case kSettings: return {};  // an empty settings file has no key, as a missing one
    case kFontStyle:
      // Without the file the board keeps its designed style, that of the template label.
      return std::string(1, static_cast<char>(MainForm().Label1.LabelFont.Style));
    default: return Notebook("unused").ToText();
  }
}

// The reason a file of the archive is refused, or nothing. Each is checked as the game checks
// it when it reads it, and the record and the settings as the pair the title duty offers.
std::optional<std::u16string> CheckFiles(const Game& g, const std::array<std::string, 4>& f) {
  const std::u16string record = Quoted(kSaveFileNames[kRecord]);
  if (f[kRecord].size() != kRecordBytes)
    return record + u"が688バイトではありません。";
  RecordBytes bytes{};
  std::copy(f[kRecord].begin(), f[kRecord].end(), bytes.begin());
  const std::int32_t highScore = GetRecordInt(bytes, rec::kHighScore);
  if (highScore < 0 || highScore > kMaxScore) return record + u"の最高得点が壊れています。";
  const std::int32_t stage = GetRecordInt(bytes, rec::kStage);
  if (stage < 0 || stage > 5) return record + u"の続きのゲームが壊れています。";
  const IniFile settings = IniFile::FromBytes(f[kSettings]);
  // Read back from the folder it would be set aside: it leaves no room for the game's saves.
  if (settings.Problem() == IniFile::ReadProblem::TooLarge)
    return Quoted(kSaveFileNames[kSettings]) + u"が大きすぎます。";
  if (stage > 0) {
    if (!CheckRecordGame(DecodeRecord(bytes), g.state().LifeMax, g.state().TimeLimit).empty())
      return record + u"の続きのゲームが壊れています。";
    if (!SavedGameResumes(g, bytes, settings))
      return record + u"と" + Quoted(kSaveFileNames[kSettings]) +
             u"の続きのゲームが合わないため、再開できません。";
  }
  if (f[kFontStyle].size() != 1)
    return Quoted(kSaveFileNames[kFontStyle]) + u"が1バイトではありません。";
  if (!Notebook::Parse(f[kNotebook]))
    return Quoted(kSaveFileNames[kNotebook]) + u"（熟語帳）が壊れています。";
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<ZipEntry>, std::u16string> CollectSaveFiles(const Game& g) {
  std::vector<ZipEntry> entries;
  for (int file = 0; file < 4; ++file) {
    const std::size_t limit = MaxBytes(file);
    // One byte past the limit tells a file too large from one that just fits.
    std::optional<std::string> bytes = ReadFileBytes(FilePath(g, file), limit + 1);
    if (!bytes) continue;
    if (bytes->size() > limit)
      return Quoted(kSaveFileNames[static_cast<std::size_t>(file)]) +
             u"が大きすぎるため、書き出せません。";
    entries.push_back({std::string(kSaveFileNames[static_cast<std::size_t>(file)]), std::move(*bytes)});
  }
  return entries;
}

std::variant<std::array<std::string, 4>, std::u16string> CheckSaveArchive(const Game& g,
                                                                          std::string_view archive) {
  if (archive.size() > kMaxSaveArchiveBytes)
    return u"ファイルが大きすぎます（" + ToU16(static_cast<int>(kMaxSaveArchiveBytes >> 20)) +
           u"MBまで）。";
  auto read = ReadStoredZip(archive, kMaxEntries);
  if (const ZipFault* fault = std::get_if<ZipFault>(&read)) return ZipFaultText(*fault);
  const std::vector<ZipEntry>& entries = std::get<std::vector<ZipEntry>>(read);
  if (entries.empty()) return u"モジモリのセーブデータが入っていません。";

  std::array<std::optional<std::string>, 4> found;
  for (const ZipEntry& e : entries) {
    // Names only from the list, compared whole: no folder, no path, no other file.
    const auto known = std::find(kSaveFileNames.begin(), kSaveFileNames.end(), e.name);
    if (known == kSaveFileNames.end()) {
      const std::optional<std::u16string> shown = ShownName(e.name);
      return shown ? *shown + u"はモジモリのセーブデータのファイルではありません。"
                   : std::u16string(u"モジモリのセーブデータではないファイルが入っています。");
    }
    const auto file = static_cast<std::size_t>(known - kSaveFileNames.begin());
    if (found[file]) return Quoted(*known) + u"が2つ入っています。";
    // The record and the style byte have a size of their own, checked with their contents.
    if ((file == kSettings || file == kNotebook) && e.bytes.size() > MaxBytes(static_cast<int>(file)))
      return Quoted(*known) + u"が大きすぎます。";
    found[file] = e.bytes;
  }
  std::array<std::string, 4> files;
  for (int file = 0; file < 4; ++file) {
    const auto i = static_cast<std::size_t>(file);
    files[i] = found[i] ? std::move(*found[i]) : MissingFileBytes(file);
  }
  if (std::optional<std::u16string> why = CheckFiles(g, files)) return *why;
  return files;
}

std::optional<std::string> ExportSaveArchive(Game& g, DosTime now) {
  // A game in progress is offered to be saved first, exactly as closing the game would; the
  // clock stands still while the question is open, as it does then.
  if (!g.OfferSaveFirst()) return std::nullopt;
  auto files = CollectSaveFiles(g);
  if (const std::u16string* why = std::get_if<std::u16string>(&files)) {
    g.platform().ShowMessage(u"セーブデータを書き出せませんでした。" + std::u16string(1, kCR) + *why);
    return std::nullopt;
  }
  const auto& entries = std::get<std::vector<ZipEntry>>(files);
  if (entries.empty()) {
    g.platform().ShowMessage(u"書き出すセーブデータがまだありません。");
    return std::nullopt;
  }
  return WriteStoredZip(entries, now);
}

bool ImportSaveArchive(Game& g, std::string_view archive) {
  auto checked = CheckSaveArchive(g, archive);
  if (const std::u16string* why = std::get_if<std::u16string>(&checked)) {
    g.platform().ShowMessage(u"このセーブデータは読み込めません。" + std::u16string(1, kCR) + *why);
    return false;
  }
  const bool inGame = g.HasGameToSave();
  std::u16string question = u"今のセーブデータ（続きのゲーム、最高得点、書体、熟語帳）を、";
  question += u"読み込んだセーブデータに置き換えますか？";
  if (inGame) question += kCR + std::u16string(u"遊んでいるゲームは保存されません。");
  if (!g.platform().AskYesNo(question)) return false;

  const std::array<std::string, 4>& files = std::get<std::array<std::string, 4>>(checked);
  std::error_code ec;
  std::filesystem::create_directories(g.Paths().DataDir, ec);
  std::array<FileWrite, 4> writes;
  for (int file = 0; file < 4; ++file)
    writes[static_cast<std::size_t>(file)] = {FilePath(g, file), files[static_cast<std::size_t>(file)]};
  const WriteResult result = WriteFilesTogether(writes);
  if (result != WriteResult::Written) {
    g.platform().ShowMessage(u"セーブデータを書き込めなかったため、読み込みをやめました。" +
                             std::u16string(1, kCR) + u"今のセーブデータはそのままです。");
    return false;
  }
  g.platform().ShowMessage(u"セーブデータを読み込みました。" + std::u16string(1, kCR) +
                           u"ゲームを最初の画面から始め直します。");
  return true;
}

}  // namespace mojimori
