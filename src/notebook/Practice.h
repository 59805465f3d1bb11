#pragma once
// 苦手を練習: which idioms a round deals first when the player practises the weak ones.
#include <vector>

#include "notebook/Notebook.h"

namespace mojimori {

class Game;

// Up to six of the player's weak idioms (苦手) that the game's tables hold, as idiom indices:
// those met longest ago first, so that a player with more than six sees each of them in
// turn; ties in table order. An idiom whose text is in both tables is named by its first
// entry, as the notebook's list names it.
std::vector<int> WeakIdiomsToDeal(const Notebook& notebook, const Game& game);

}  // namespace mojimori
