#pragma once
// Helpers for the board, round and tick tests.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "PhaseAccess.h"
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
  while (g.Stage < stage) {
    g.Score += scorePerStage;
    EnterPhase(g, Phase::Cleared);  // what judging enters after four correct answers
    BeginAttempt(g);
  }
}

inline int CountMoji(const Game& g) {
  int n = 0;
  for (const auto& line : g.Map)
    for (const TMap& leaf : line) n += leaf.Moji.empty() ? 0 : 1;
  return n;
}

inline std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Adds idioms of the player's own as the added-idiom file would, all undealt.
inline void SetTuika(Game& g, const std::vector<std::u16string>& idioms) {
  g.TuikaCount = static_cast<int>(idioms.size());
  g.TuikaJukugo = idioms;
  g.TuikaImi.assign(idioms.size(), u"意味");
  g.TuikaYomi.assign(idioms.size(), u"よみ");
  g.TuikaUsed.assign(idioms.size(), false);
  g.TuikaUsedCount = 0;
}

// Marks every built-in idiom dealt except those listed.
inline void LeaveUndealt(Game& g, const std::vector<int>& undealt) {
  g.JukugoUsed.fill(true);
  for (int i : undealt) g.JukugoUsed[i] = false;
  g.JukugoUsedCount = 170 - static_cast<int>(undealt.size());
}

}  // namespace mojimori::testing
