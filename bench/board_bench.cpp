// How long dealing a board and one timer tick take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/Game.h"

namespace mojimori {
namespace {

// A desktop that answers everything at once and shows nothing.
class QuietPlatform : public Platform {
 public:
  std::optional<PictureSize> LoadPicture(const std::filesystem::path&) override {
    return PictureSize{70, 38};
  }
  void PlaySound(const std::filesystem::path&) override {}
  bool AskYesNo(const std::u16string&) override { return false; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<Font> ChooseFont(const Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {}; }
  void OpenDocument(const std::filesystem::path&) override {}
  void OpenUrl(const std::string&) override {}
  void ShowAboutBox() override {}
};

// A program folder that does not exist: no added idioms, no record, no settings.
AppPaths NowherePaths() {
  return AppPaths::Beside(std::filesystem::temp_directory_path() / "mojimori-bench-nowhere");
}

// The board clear that precedes every deal, as StartRound does it.
void ClearBoard(Game& g) {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      g.Map[row][col].Moji.clear();
      g.Map[row][col].JukugoNo = -1;
      g.form.LblMoji[row * 5 + col].Caption.clear();
    }
}

void BM_MakeBoard(benchmark::State& state) {
  QuietPlatform platform;
  Game game(platform, NowherePaths());
  game.FormCreate();
  game.Seed(2024);
  for (auto _ : state) {
    state.PauseTiming();
    ClearBoard(game);
    state.ResumeTiming();
    game.MakeBoard(6);
    benchmark::DoNotOptimize(game.StartRow);
  }
}
BENCHMARK(BM_MakeBoard);

// One tick in play with the time limit on: sprite step and countdown.
void BM_Timer1TimerInPlay(benchmark::State& state) {
  QuietPlatform platform;
  Game game(platform, NowherePaths());
  game.FormCreate();
  game.Seed(2024);
  game.form.T1.Checked = true;
  game.StartRound();
  game.MakeBoard(6);
  game.Playing = true;
  for (auto _ : state) {
    game.Timer1Timer();
    if (game.TimeLeft < 100) game.TimeLeft = 2400;  // never run out
    benchmark::DoNotOptimize(game.form.LblTimeLimit.Caption);
  }
}
BENCHMARK(BM_Timer1TimerInPlay);

}  // namespace
}  // namespace mojimori
