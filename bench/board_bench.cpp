// How long dealing a board and one timer tick take.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/Game.h"
#include "platform/NullPlatform.h"

namespace mojimori {
namespace {

// A program folder that does not exist: no added idioms, no record, no settings.
AppPaths NowherePaths() {
  return AppPaths::Beside(std::filesystem::temp_directory_path() / "mojimori-bench-nowhere");
}

void BM_MakeBoard(benchmark::State& state) {
  NullPlatform platform;
  Game game(platform, NowherePaths());
  game.FormCreate();
  game.Seed(2024);
  for (auto _ : state) {
    state.PauseTiming();
    game.StartRound();  // empties every leaf, as before every deal
    state.ResumeTiming();
    game.MakeBoard(6);
    benchmark::DoNotOptimize(game.state().StartRow);
  }
}
BENCHMARK(BM_MakeBoard);

// One tick in play with the time limit on: sprite step and countdown.
void BM_Timer1TimerInPlay(benchmark::State& state) {
  NullPlatform platform;
  Game game(platform, NowherePaths());
  game.FormCreate();
  game.Seed(2024);
  game.T1Click();              // timed play, chosen at the title
  game.FormKeyDown(kVkShift);  // a round in play
  for (auto _ : state) {
    game.Timer1Timer();
    if (!game.Playing()) {  // the clock ran out: Shift starts the next attempt, off the clock
      state.PauseTiming();
      for (int i = 0; i < 3 && !game.Playing(); ++i) game.FormKeyDown(kVkShift);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(game.state().form.LblTimeLimit.Caption);
  }
}
BENCHMARK(BM_Timer1TimerInPlay);

}  // namespace
}  // namespace mojimori
