#pragma once
// What a run of attempts dealt, for the tests that hold a learning feature switched off to the
// designed deal: the same seed must give the same idioms, boards and later draws.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayHelpers.h"
#include "ScriptedPlayer.h"
#include "model/Game.h"

namespace mojimori::testing {

inline std::vector<std::u16string> Dealt(const Game& g) {
  return {g.state().Mondai.begin(), g.state().Mondai.end()};
}

struct DealTrace {
  std::vector<std::vector<std::u16string>> rounds;  // each attempt's six idioms
  std::vector<std::vector<std::u16string>> boards;  // each leaf's character and dealt slot
  int nextDraw = 0;                                  // the generator's next draw after them
};

// Starts play from the title and plays `attempts` attempts the same way: slot 5 answered,
// then given up (the next one is dealt at once). `beforeEach(k)` runs before attempt k is
// looked at.
inline DealTrace PlayAttempts(Game& g, int attempts, const std::function<void(int)>& beforeEach = {}) {
  DealTrace t;
  g.FormKeyDown(kVkShift);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (beforeEach) beforeEach(attempt);
    t.rounds.push_back(Dealt(g));
    std::vector<std::u16string> board;
    for (const auto& line : g.state().Map)
      for (const TMap& m : line)
        board.push_back(m.Moji + u"/" + ToU16(m.OrgJukugoNo) + u"/" + ToU16(m.OrgMojiNo));
    t.boards.push_back(std::move(board));
    AnswerSlot(g, 5);
    g.BtnCancelClick();
  }
  t.nextDraw = g.Random(1 << 30);
  return t;
}

inline void ExpectSameDeals(const DealTrace& a, const DealTrace& b) {
  EXPECT_EQ(a.rounds, b.rounds);
  EXPECT_EQ(a.boards, b.boards);
  EXPECT_EQ(a.nextDraw, b.nextDraw);
}

}  // namespace mojimori::testing
