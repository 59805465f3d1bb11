// The resume path on arbitrary files: a record and a settings file are put into a program
// folder, the game starts with its own tables, the title offers the saved game and the
// player accepts; then keys, ticks, demonstration steps, buttons, menus and saves follow.
// Whatever the files held, nothing may read out of bounds (the sanitizers watch), and after
// every event the numbers the game uses as indices stay in range and the controls show the
// game's own fields.
//
// Input: two bytes (little-endian) giving the length n of the settings file, then the 688
// record bytes, then n bytes of the settings file, then one byte per event.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "model/Game.h"

namespace {

namespace fs = std::filesystem;
using mojimori::Game;

// Answers each question as the current event byte says.
class FuzzPlatform : public mojimori::Platform {
 public:
  bool answer = true;
  std::optional<mojimori::PictureSize> LoadPicture(const fs::path&) override {
    return mojimori::PictureSize{70, 38};
  }
  void PlaySound(const fs::path&) override {}
  bool AskYesNo(const std::u16string&) override { return answer; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<mojimori::Font> ChooseFont(const mojimori::Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {}; }
  bool OpenDocument(const fs::path&) override { return true; }
  bool OpenUrl(const std::string&) override { return true; }
  void ShowText(const std::u16string&, const std::u16string&) override {}
  void ShowAboutBox() override {}
};

// Removes the program folder when the fuzzing process ends.
struct FolderRemover {
  fs::path folder;
  ~FolderRemover() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

// The program folder, one per fuzzing process, with a fixed added-idiom file so that the
// settings file's added idioms are matched against real entries as well as appended.
const fs::path& ProgramFolder() {
  static FolderRemover remover;
  static const fs::path folder = [] {
    // In memory where the system offers it: every save flushes its files to the disk.
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path p = base / ("mojimori-fuzz-resume-" + std::to_string(getpid()));
    fs::create_directories(p / "data");
    std::string tuika;
    for (int i = 0; i < 15; ++i) tuika += "header\n";
    tuika += "森羅文字\n森にあるすべての文字\nしんらもじ\n";
    tuika += "葉上遊戯\n葉の上で遊ぶこと\nようじょうゆうぎ\n";
    std::ofstream(p / u8"追加問題.txt", std::ios::binary) << tuika;
    remover.folder = p;
    return p;
  }();
  return folder;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// What must hold between any two events, whatever the files held.
void Check(const Game& g) {
  bool ok = In(g.state().CurRow, 0, 4) && In(g.state().CurCol, 0, 4) && In(g.state().KaitoPos, 0, 3) &&
            In(g.state().KaitoCount, 0, 6) && In(g.state().SeikaiCount, 0, 6) && In(g.state().Facing, 0, 1) &&
            In(g.state().Stage, 0, 5) && g.state().Life >= -1 && g.state().Life <= g.CurLifeMax() &&
            (g.state().CurJukugo == -1 || g.IsIdiomIndex(g.state().CurJukugo)) &&
            static_cast<int>(g.state().TuikaJukugo.size()) == g.state().TuikaCount &&
            static_cast<int>(g.state().TuikaUsed.size()) >= 0;
  for (int n = 0; n < 6 && ok; ++n) ok = g.IsIdiomIndex(g.state().MondaiIndex[n]);
  if (g.DemoOn() && ok)
    ok = g.state().PathLength >= 1 && g.state().PathLength <= static_cast<int>(g.state().PathRows.size()) &&
         In(g.state().PathIndex, 0, g.state().PathLength - 1);
  // The controls are output only: they show the fields.
  const mojimori::MainForm& f = g.state().form;
  for (int i = 0; i < 4 && ok; ++i)
    ok = f.LblKaito[i].Caption == g.state().Kaitoran[i] &&
         (f.LblKaito[i].BackColor == mojimori::clMedGray) == !g.state().KaitoFixed[i];
  ok = ok && f.LblImi.Visible == g.state().ImiShown && f.LblImi.Caption == g.state().ImiText &&
       f.T1.Checked == g.state().TimeLimitMode && f.Timer1.Enabled == g.state().TimerOn &&
       (!g.DemoRunning() || g.DemoOn());
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t iniLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 2);
  std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string_view record = rest.substr(0, std::min<std::size_t>(rest.size(), mojimori::kRecordSize));
  rest.remove_prefix(record.size());
  const std::string_view ini = rest.substr(0, std::min(rest.size(), iniLength));
  rest.remove_prefix(ini.size());
  const std::string_view events = rest.substr(0, 64);

  const fs::path& folder = ProgramFolder();
  WriteFile(folder / "data" / "record2.dat", record);
  WriteFile(folder / "data" / "Settei2.ini", ini);
  // Font2.dat may be left by a save of an earlier input; the font step reads it.
  std::error_code ec;
  fs::remove(folder / "data" / "Font2.dat", ec);

  FuzzPlatform platform;
  std::unique_ptr<Game> g;
  // A run of the program in the folder: the tenth tick at the title offers the saved game,
  // and the player takes it.
  const auto run = [&] {
    g.reset();
    g = std::make_unique<Game>(platform, mojimori::AppPaths::Beside(folder));
    g->FormCreate();
    g->Seed(1);
    platform.answer = true;
    for (int i = 0; i < 10; ++i) g->Timer1Timer();
    Check(*g);
  };
  run();

  using mojimori::kVkDown, mojimori::kVkLeft, mojimori::kVkRight, mojimori::kVkShift,
      mojimori::kVkSpace, mojimori::kVkUp;
  for (const char c : events) {
    Game& game = *g;
    const auto e = static_cast<std::uint8_t>(c);
    platform.answer = (e & 0x80) != 0;
    switch (e & 0x0F) {
      case 0: game.FormKeyDown(kVkRight); break;
      case 1: game.FormKeyDown(kVkLeft); break;
      case 2: game.FormKeyDown(kVkUp); break;
      case 3: game.FormKeyDown(kVkDown); break;
      case 4: game.FormKeyDown(kVkSpace); break;
      case 5: game.FormKeyDown(kVkShift); break;
      case 6: game.Timer1Timer(); break;
      case 7:  // a demonstration step, or up to 7 x 8 ticks of anything else
        for (int i = 0; i < 7 * (1 + ((e >> 4) & 7)); ++i) game.Timer1Timer();
        break;
      case 8: game.BtnDemoClick(); break;
      case 9: game.BtnCancelClick(); break;
      case 10: game.G1Click(); break;
      case 11: game.T1Click(); break;
      case 12: game.T2Click(); break;
      case 13: (void)game.SaveGame(); break;
      case 14: run(); continue;  // the next run of the program, from what was saved
      default:
        for (int i = 0; i < 600 && game.Playing(); ++i) game.Timer1Timer();  // a clock running out
        break;
    }
    Check(game);
  }
  return 0;
}
