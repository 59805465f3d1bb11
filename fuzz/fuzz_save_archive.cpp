// The save archive's reader on arbitrary bytes: the zip reader never reads outside its input,
// whatever it reads writes out and reads back the same, and an archive the game accepts holds
// files the game accepts again when they are carried once more.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "model/Game.h"
#include "notebook/Notebook.h"
#include "persist/RecordCodec.h"
#include "persist/SaveArchive.h"
#include "platform/NullPlatform.h"
#include "platform/StoredZip.h"

namespace {

// A started game (its idiom and stage tables) in a folder that holds nothing.
const mojimori::Game& StartedGame() {
  static mojimori::NullPlatform platform;
  static mojimori::Game game(platform, mojimori::AppPaths::Beside(
                                           std::filesystem::temp_directory_path() / "mojimori-fuzz-archive-nothing-here"));
  static const bool started = (game.FormCreate(), true);
  (void)started;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mojimori;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto read = ReadStoredZip(bytes, 16);
  if (const auto* entries = std::get_if<std::vector<ZipEntry>>(&read)) {
    const std::string again = WriteStoredZip(*entries);
    const auto reread = ReadStoredZip(again, 16);
    if (!std::holds_alternative<std::vector<ZipEntry>>(reread) ||
        std::get<std::vector<ZipEntry>>(reread) != *entries)
      __builtin_trap();
  }
  const auto checked = CheckSaveArchive(StartedGame(), bytes);
  if (const auto* files = std::get_if<std::array<std::string, 4>>(&checked)) {
    if ((*files)[0].size() != kRecordBytes || (*files)[2].size() != 1 ||
        !Notebook::Parse((*files)[3]))
      __builtin_trap();
    std::vector<ZipEntry> entries;
    for (std::size_t i = 0; i < 4; ++i) entries.push_back({std::string(kSaveFileNames[i]), (*files)[i]});
    const auto carried = CheckSaveArchive(StartedGame(), WriteStoredZip(entries));
    if (!std::holds_alternative<std::array<std::string, 4>>(carried) ||
        std::get<std::array<std::string, 4>>(carried) != *files)
      __builtin_trap();
  }
  return 0;
}
