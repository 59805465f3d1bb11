// Writes seed inputs for the fuzz targets from a real game: a saved record and its settings
// file after a round has been dealt and a few characters eaten.
//   seed_writer CORPUS_ROOT
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "model/Game.h"
#include "platform/NullPlatform.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer CORPUS_ROOT\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path root = argv[1];
  const fs::path program = fs::temp_directory_path() / "mojimori-seeds";
  fs::create_directories(program / "data");
  mojimori::NullPlatform platform(true);
  mojimori::Game game(platform, mojimori::AppPaths::Beside(program));
  game.FormCreate();
  game.Seed(1);
  game.FormKeyDown(mojimori::kVkShift);
  for (int key : {mojimori::kVkRight, mojimori::kVkDown, mojimori::kVkLeft, mojimori::kVkUp})
    game.FormKeyDown(key);
  if (!game.SaveGame()) return 1;
  fs::create_directories(root / "fuzz_record");
  fs::create_directories(root / "fuzz_ini");
  fs::copy_file(program / "data" / "record2.dat", root / "fuzz_record" / "saved-round.dat",
                fs::copy_options::overwrite_existing);
  fs::copy_file(program / "data" / "Settei2.ini", root / "fuzz_ini" / "saved-round.ini",
                fs::copy_options::overwrite_existing);
  fs::remove_all(program);
  return 0;
}
