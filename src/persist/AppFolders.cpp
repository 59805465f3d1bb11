#include "persist/AppFolders.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/SafeFile.h"

namespace mojimori {
namespace fs = std::filesystem;

namespace {

// Written into the per-user folder when the game moves there: the program folder it came
// from. A program folder that could not be written only for a while (a full disk) is not
// gone back to, as that would hide what the player saved in the per-user folder since.
const char* const kMovedFrom = ".moved-from";

// Above every limit the game reads its own files with (the notebook's is the largest).
constexpr std::size_t kMaxMovedBytes = 64 << 20;

bool MovedFrom(const fs::path& userFolder, const fs::path& appDir) {
  const std::optional<std::string> from = ReadFileBytes(userFolder / kMovedFrom, 4096);
  return from && *from == appDir.string();
}

AppPaths InUserFolder(AppPaths paths, const fs::path& userFolder) {
  paths.DataDir = userFolder;
  paths.TextDir = userFolder;
  return paths;
}

}  // namespace

AppPaths ChooseAppPaths(const fs::path& appDir, const fs::path& userFolder,
                        const FolderProbe& canWrite, const std::vector<fs::path>& moreDataFiles) {
  const AppPaths beside = AppPaths::Beside(appDir);
  if (userFolder.empty()) return beside;
  if (canWrite(beside.DataDir)) {
    if (MovedFrom(userFolder, appDir) && canWrite(userFolder)) return InUserFolder(beside, userFolder);
    return beside;
  }
  std::error_code made;
  fs::create_directories(userFolder, made);
  if (!canWrite(userFolder)) return beside;

  struct Move {
    fs::path from;
    fs::path name;
  };
  std::vector<Move> moves = {
      {beside.DataDir, "record2.dat"},
      {beside.DataDir, "Settei2.ini"},
      {beside.DataDir, "Font2.dat"},
      {beside.TextDir, fs::path(u8"追加問題.txt")},
  };
  for (const fs::path& name : moreDataFiles) moves.push_back({beside.DataDir, name});
  for (const Move& m : moves) {
    const fs::path target = userFolder / m.name;
    std::error_code ec;
    // Anything already there is the player's own and stays (a dangling link included).
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
    ReadProblem problem = ReadProblem::None;
    const std::optional<std::string> bytes = ReadFileBytes(m.from / m.name, kMaxMovedBytes, &problem);
    if (!bytes) continue;  // nothing to carry over
    if (problem == ReadProblem::TooLarge) return beside;  // never a cut-off copy
    if (!WriteFileAtomically(target, *bytes)) return beside;
  }
  if (!MovedFrom(userFolder, appDir) &&
      !WriteFileAtomically(userFolder / kMovedFrom, appDir.string()))
    return beside;
  return InUserFolder(beside, userFolder);
}

}  // namespace mojimori
