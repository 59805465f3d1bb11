#pragma once
// Helpers for the board, round and tick tests.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "GameAccess.h"
#include "model/Game.h"

namespace mojimori::testing {

// What Shift does to start an attempt: the banner goes, a new round on a fresh board, and
// play is live.
inline void BeginAttempt(Game& g) {
  g.StartRound();
  g.MakeBoard(6);
  EnterPhase(g, Phase::Playing);
}

// Plays rounds from the title until `stage` is the one in play; each earlier stage is
// cleared with `scorePerStage` points won in it.
inline void EnterStage(Game& g, int stage, int scorePerStage = 0) {
  BeginAttempt(g);
  while (g.state().Stage < stage) {
    Arrange(g, {.Score = g.state().Score + scorePerStage});
    EnterPhase(g, Phase::Cleared);  // what judging enters after four correct answers
    BeginAttempt(g);
  }
}

inline int CountMoji(const Game& g) {
  int n = 0;
  for (const auto& line : g.state().Map)
    for (const TMap& leaf : line) n += leaf.Moji.empty() ? 0 : 1;
  return n;
}

inline std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Adds idioms of the player's own as the added-idiom file would, all undealt; each reads
// "よみ" unless its reading is given.
inline void SetTuika(Game& g, const std::vector<std::u16string>& idioms,
                     const std::vector<std::u16string>& readings = {}) {
  GameState& s = GameTestAccess::State(g);
  s.TuikaCount = static_cast<int>(idioms.size());
  s.TuikaJukugo = idioms;
  s.TuikaImi.assign(idioms.size(), u"意味");
  s.TuikaYomi = readings.empty() ? std::vector<std::u16string>(idioms.size(), u"よみ") : readings;
  s.TuikaUsed.assign(idioms.size(), false);
  s.TuikaUsedCount = 0;
}

// Marks added idiom k dealt, as dealing it in a round does.
inline void MarkTuikaDealt(Game& g, int k) {
  GameState& s = GameTestAccess::State(g);
  if (!s.TuikaUsed.at(static_cast<std::size_t>(k))) ++s.TuikaUsedCount;
  s.TuikaUsed.at(static_cast<std::size_t>(k)) = true;
}

// Marks every built-in idiom dealt except those listed.
inline void LeaveUndealt(Game& g, const std::vector<int>& undealt) {
  GameState& s = GameTestAccess::State(g);
  s.JukugoUsed.fill(true);
  for (int i : undealt) s.JukugoUsed[i] = false;
  s.JukugoUsedCount = 170 - static_cast<int>(undealt.size());
}

}  // namespace mojimori::testing
