#pragma once
// A player scripted through the real keys: walks to a dealt character over empty leaves and
// eats it, or spells a whole idiom that way.
#include <gtest/gtest.h>

#include "PlayHelpers.h"
#include "model/Game.h"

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

}  // namespace mojimori::testing
