// Writes seed inputs for the fuzz targets from real games: saved records and their settings
// files after rounds have been dealt and played into different states.
//   seed_writer CORPUS_ROOT
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "model/Game.h"
#include "notebook/Notebook.h"
#include "persist/SaveArchive.h"
#include "platform/NullPlatform.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed_writer CORPUS_ROOT\n");
    return 2;
  }
  const fs::path root = argv[1];
  const fs::path program = fs::temp_directory_path() / "mojimori-seeds";
  using namespace mojimori;
  // Events of fuzz_resume, one byte each: 0-3 arrows, 4 Space, 5 Shift, 6 a tick, 7 ticks
  // of a demonstration step, 8 the demonstration button, 9 reset, 10 a menu, 11/12 time
  // limit on/off (0x80: Yes), 13 save, 14 the next run of the program, 15 a clock running out.
  const unsigned char eventBytes[] = {0, 3, 1, 2,    4, 6,    6, 8, 7, 7, 0x17, 8, 6, 8, 0x77, 10,
                                     5, 0, 4, 13,   14, 9,   0x8B, 5, 0x8C, 15, 5, 3, 4, 13, 14, 6};
  const std::string events(reinterpret_cast<const char*>(eventBytes), sizeof eventBytes);
  struct Scene {
    const char* name;
    std::function<void(Game&)> play;
  };
  const Scene scenes[] = {
      {"saved-round",
       [](Game& g) {
         g.FormKeyDown(kVkShift);
         for (int key : {kVkRight, kVkDown, kVkLeft, kVkUp}) g.FormKeyDown(key);
       }},
      {"paused-demonstration",
       [](Game& g) {
         g.FormKeyDown(kVkShift);
         g.BtnDemoClick();
         for (int i = 0; i < 60; ++i) g.Timer1Timer();
         g.BtnDemoClick();
       }},
      {"finished-demonstration",
       [](Game& g) {
         g.FormKeyDown(kVkShift);
         g.BtnDemoClick();
         for (int i = 0; i < 2000 && g.DemoOn(); ++i) g.Timer1Timer();
       }},
      {"time-limit",
       [](Game& g) {
         g.T1Click();  // the platform answers Yes
         g.FormKeyDown(kVkShift);
         for (int i = 0; i < 25; ++i) g.Timer1Timer();
         g.FormKeyDown(kVkRight);
         g.FormKeyDown(kVkSpace);
       }},
  };
  bool first = true;
  for (const Scene& scene : scenes) {
    fs::remove_all(program);
    fs::create_directories(program / "data");
    NullPlatform platform(true);
    Game game(platform, AppPaths::Beside(program));
    game.FormCreate();
    game.Seed(1);
    scene.play(game);
    if (!game.SaveGame()) return 1;
    const std::string record = ReadAll(program / "data" / "record2.dat");
    const std::string ini = ReadAll(program / "data" / "Settei2.ini");
    if (first) {
      WriteAll(root / "fuzz_record" / "saved-round.dat", record);
      WriteAll(root / "fuzz_ini" / "saved-round.ini", ini);
      first = false;
    }
    std::string seed;
    seed += static_cast<char>(ini.size() & 0xFF);
    seed += static_cast<char>((ini.size() >> 8) & 0xFF);
    WriteAll(root / "fuzz_resume" / (std::string(scene.name) + ".bin"), seed + record + ini + events);
    // The save data as the game carries it, with a style byte and a notebook beside it.
    WriteAll(program / "data" / "Font2.dat", "\x01");
    WriteAll(program / "data" / "Jukugocho.txt", Notebook(program / "unused").ToText());
    const auto files = CollectSaveFiles(game);
    if (!std::holds_alternative<std::vector<ZipEntry>>(files)) return 1;
    WriteAll(root / "fuzz_save_archive" / (std::string(scene.name) + ".zip"),
             WriteStoredZip(std::get<std::vector<ZipEntry>>(files)));
  }
  fs::remove_all(program);
  return 0;
}
