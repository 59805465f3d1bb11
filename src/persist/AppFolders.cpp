#include "persist/AppFolders.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "persist/KeepAside.h"
#include "model/FileNames.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace fs = std::filesystem;

namespace {

// Above every limit the game reads its own files with (the added-idiom file's and the
// notebook's are the largest).
constexpr std::size_t kMaxMovedBytes = 64 << 20;

// Written into the per-user folder when the game moves there: the program folder it came
// from. A program folder that could not be written only for a while (a full disk) is not
// gone back to, as that would hide what the player saved in the per-user folder since.
const char* const kMovedFrom = ".moved-from";

bool MovedFrom(const fs::path& userFolder, const fs::path& appDir) {
  const std::optional<std::string> from = ReadFileBytes(userFolder / kMovedFrom, 4096);
  return from && *from == appDir.string();
}

AppPaths InUserFolder(AppPaths paths, const fs::path& userFolder) {
  paths.DataDir = userFolder;
  paths.TextDir = userFolder;
  return paths;
}

// The saved game is two files that only make sense together.
bool NewerRecord(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  const auto ta = fs::last_write_time(a, ea), tb = fs::last_write_time(b, eb);
  return !ea && (eb || ta > tb);
}

// Whether `folder` holds a saved game at least as new as the one in `other` (or `other` none).
bool SaveNoOlder(const fs::path& folder, const fs::path& other) {
  std::error_code ec;
  if (!fs::is_regular_file(folder / kRecordFileName, ec)) return false;
  return !NewerRecord(other / kRecordFileName, folder / kRecordFileName);
}

std::u16string FolderText(const fs::path& folder) {
  const std::u8string s = folder.u8string();
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

std::u16string CannotSaveIn(const fs::path& userFolder) {
  return u"保存用のフォルダ " + FolderText(userFolder) +
         u" に書き込めないため、今回はゲームを保存できません。";
}

// Moves the saved game (record2.dat with its Settei2.ini) as one set when the per-user folder
// has none or an older one; what it replaces is kept aside. False when the copy failed.
bool MoveSavedGame(const fs::path& from, const fs::path& to, std::u16string& notice) {
  const fs::path record = to / kRecordFileName;
  std::error_code ec;
  if (!fs::is_regular_file(from / kRecordFileName, ec)) return true;
  const bool theirs = fs::symlink_status(record, ec).type() != fs::file_type::not_found;
  if (theirs && !NewerRecord(from / kRecordFileName, record)) return true;
  std::vector<std::pair<fs::path, std::string>> bytes;
  for (const char* name : {kSettingsFileName, kRecordFileName})
    if (std::optional<std::string> b = ReadFileBytes(from / name, kMaxMovedBytes + 1)) {
      if (b->size() > kMaxMovedBytes) return false;  // never a cut-off copy
      bytes.emplace_back(to / name, *b);
    }
  std::u16string kept;
  for (const auto& [target, b] : bytes)
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) {
      const std::optional<fs::path> aside = KeepFileAside(target, "old");
      if (!aside) return false;
      kept += (kept.empty() ? u"" : u"、") + FileNameText(*aside);
    }
  std::vector<FileWrite> writes;
  for (const auto& [target, b] : bytes) writes.push_back({target, b});
  if (WriteFilesTogether(writes) != WriteResult::Written) return false;
  notice = u"ゲームのフォルダに書き込めないため、保存したゲームを " + FolderText(to) + u" に移しました。";
  if (!kept.empty()) notice += u"\rそこにあった前の保存データは " + kept + u" という名前で残しました。";
  return true;
}

}  // namespace

AppPaths ChooseAppPaths(const fs::path& appDir, const fs::path& userFolder,
                        const FolderProbe& canWrite, std::u16string* notice) {
  std::u16string told;
  const AppPaths chosen = [&] {
    const AppPaths beside = AppPaths::Beside(appDir);
    if (userFolder.empty()) return beside;
    // Once moved, the game stays with the per-user folder even while that cannot be written:
    // going back would show the older save the program folder still holds.
    const bool moved = MovedFrom(userFolder, appDir);
    if (canWrite(beside.DataDir)) {
      if (!moved) return beside;
      if (!canWrite(userFolder)) told = CannotSaveIn(userFolder);
      return InUserFolder(beside, userFolder);
    }
    std::error_code made;
    fs::create_directories(userFolder, made);
    if (!canWrite(userFolder)) {
      // Nothing can be saved anywhere: the game goes where the player's latest saved game
      // is, so that it is at least offered and its high score shown. That is the per-user
      // folder once moved, or when it holds a save no older than the one beside the program
      // (an install that never wrote the marker, a folder restored from a save archive).
      if (!moved && !SaveNoOlder(userFolder, beside.DataDir)) return beside;
      told = CannotSaveIn(userFolder);
      return InUserFolder(beside, userFolder);
    }
    if (!MoveSavedGame(beside.DataDir, userFolder, told)) return beside;
    // The rest of the stored files (the font's style, the notebook, the added idioms) come
    // along where the per-user folder lacks them.
    const fs::path tuika(kTuikaFileName);
    std::vector<std::pair<fs::path, fs::path>> others;
    for (std::string_view stored : kStoredFiles) {
      const fs::path name(stored);
      if (name == kRecordFileName || name == kSettingsFileName) continue;  // moved as one above
      others.push_back({name == tuika ? beside.TextDir : beside.DataDir, name});
    }
    for (const auto& [from, name] : others) {
      const fs::path target = userFolder / name;
      std::error_code ec;
      // Anything already there is the player's own and stays (a dangling link included).
      if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
      const std::optional<std::string> bytes = ReadFileBytes(from / name, kMaxMovedBytes + 1);
      if (!bytes) continue;  // nothing to carry over
      if (bytes->size() > kMaxMovedBytes) {  // never a cut-off copy
        told.clear();
        return beside;
      }
      if (!WriteFileAtomically(target, *bytes)) {
        told.clear();
        return beside;
      }
    }
    if (!moved && !WriteFileAtomically(userFolder / kMovedFrom, appDir.string())) {
      told.clear();
      return beside;
    }
    return InUserFolder(beside, userFolder);
  }();
  if (notice) *notice = told;
  return chosen;
}

}  // namespace mojimori
