#pragma once
// A player scripted through the real keys: walks to a dealt character over empty leaves and
// eats it, or spells a whole idiom that way.
#include <gtest/gtest.h>

#include <string>

#include "PlayHelpers.h"
#include "model/Game.h"
#include "platform/Characters.h"

namespace mojimori::testing {

// Walks to the leaf dealt character `pos` of slot `slot` and presses Space there.
inline void EatDealt(Game& g, int slot, int pos) {
  const auto leaf = FindDealt(g, slot, pos);
  ASSERT_TRUE(leaf);
  const auto keys = KeysTo(g, leaf->first, leaf->second);
  ASSERT_TRUE(keys);
  for (int key : *keys) g.FormKeyDown(key);
  g.FormKeyDown(kVkSpace);
}

// Spells the idiom of `slot`. Slots are answered from 5 down, the order in which the board
// can always be cleared.
inline void AnswerSlot(Game& g, int slot) {
  for (int pos = 1; pos <= 4; ++pos) EatDealt(g, slot, pos);
}

// Spells a wrong answer meant for the idiom of `slot`: its first three characters (so its
// hint is on show), then the nearest character on the board that is not its fourth. The
// answer spelled is put into `answer`.
inline void SpellWrongly(Game& g, int slot, std::u16string& answer) {
  for (int pos = 1; pos <= 3; ++pos) ASSERT_NO_FATAL_FAILURE(EatDealt(g, slot, pos));
  const std::u16string fourth = CharacterAt(g.state().Mondai[slot], 4);
  std::optional<std::vector<int>> best;
  std::u16string other;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const std::u16string& moji = g.state().Map[r][c].Moji;
      if (moji.empty() || moji == fourth) continue;
      const auto keys = KeysTo(g, r, c);
      if (keys && (!best || keys->size() < best->size())) {
        best = keys;
        other = moji;
      }
    }
  ASSERT_TRUE(best) << "no other character can be reached";
  for (int key : *best) g.FormKeyDown(key);
  g.FormKeyDown(kVkSpace);
  answer = FirstCharacters(g.state().Mondai[slot], 3) + other;
}

}  // namespace mojimori::testing
