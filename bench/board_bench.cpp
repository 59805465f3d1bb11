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
    benchmark::DoNotOptimize(game.StartRow);
  }
}
BENCHMARK(BM_MakeBoard);

// One tick in play with the time limit on: sprite step and countdown.
void BM_Timer1TimerInPlay(benchmark::State& state) {
  NullPlatform platform;
  Game game(platform, NowherePaths());
  game.FormCreate();
  game.Seed(2024);
  game.TimeLimitMode = true;
  game.FormKeyDown(kVkShift);  // a round in play
  for (auto _ : state) {
    game.Timer1Timer();
    if (game.TimeLeft < 100) game.TimeLeft = 2400;  // never run out
    benchmark::DoNotOptimize(game.form.LblTimeLimit.Caption);
  }
}
BENCHMARK(BM_Timer1TimerInPlay);

}  // namespace
}  // namespace mojimori
