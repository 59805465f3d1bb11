#include "persist/AppFolders.h"

#include <string>
#include <system_error>

#include "platform/SafeFile.h"

namespace mojimori {
namespace fs = std::filesystem;

AppPaths ChooseAppPaths(const fs::path& appDir, const fs::path& userFolder,
                        const FolderProbe& canWrite) {
  const AppPaths beside = AppPaths::Beside(appDir);
  if (userFolder.empty() || canWrite(beside.DataDir)) return beside;
  std::error_code made;
  fs::create_directories(userFolder, made);
  if (!canWrite(userFolder)) return beside;

  struct Move {
    fs::path from;
    fs::path name;
  };
  const Move moves[] = {
      {beside.DataDir, "record2.dat"},
      {beside.DataDir, "Settei2.ini"},
      {beside.DataDir, "Font2.dat"},
      {beside.TextDir, fs::path(u8"追加問題.txt")},
  };
  for (const Move& m : moves) {
    const fs::path target = userFolder / m.name;
    std::error_code ec;
    // Anything already there is the player's own and stays (a dangling link included).
    if (fs::symlink_status(target, ec).type() != fs::file_type::not_found) continue;
    const std::optional<std::string> bytes = ReadFileBytes(m.from / m.name);
    if (!bytes) continue;  // nothing to carry over
    if (!WriteFileAtomically(target, *bytes)) return beside;
  }
  AppPaths paths = beside;
  paths.DataDir = userFolder;
  paths.TextDir = userFolder;
  return paths;
}

}  // namespace mojimori
