// Writes seed inputs for the fuzz targets from a real game: a saved record and its settings
// file after a round has been dealt and a few characters eaten.
//   seed_writer CORPUS_ROOT
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "model/Game.h"

namespace {

// Everything the game asks of the desktop, answered quietly.
class QuietPlatform : public mojimori::Platform {
 public:
  std::optional<mojimori::PictureSize> LoadPicture(const std::filesystem::path&) override {
    return mojimori::PictureSize{40, 30};
  }
  void PlaySound(const std::filesystem::path&) override {}
  bool AskYesNo(const std::u16string&) override { return true; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<mojimori::Font> ChooseFont(const mojimori::Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {}; }
  void OpenDocument(const std::filesystem::path&) override {}
  void OpenUrl(const std::string&) override {}
  void ShowAboutBox() override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer CORPUS_ROOT\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path root = argv[1];
  const fs::path program = fs::temp_directory_path() / "mojimori-seeds";
  fs::create_directories(program / "data");
  QuietPlatform platform;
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
