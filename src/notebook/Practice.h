#pragma once
// 苦手を練習 and 復習を優先: which idioms a round deals first when the player practises the weak
// ones or reviews those due.
#include <vector>

#include "notebook/Notebook.h"

namespace mojimori {

class Game;

// Up to six of the player's weak idioms (苦手) that the game's tables hold, as idiom indices:
// those met longest ago first, so that a player with more than six sees each of them in
// turn; ties in table order. An idiom whose text is in both tables is named by its first
// entry, as the notebook's list names it.
std::vector<int> WeakIdiomsToDeal(const Notebook& notebook, const Game& game);

// 復習を優先: the idioms the game's tables hold, as idiom indices, in the order a round should
// deal them (the deal takes the first six it can place):
//   1. those due for review today or overdue, the least likely to be remembered first;
//   2. with weakToo (苦手を練習 is on as well), the weak idioms not yet due, met longest ago
//      first: the player asked for both, and a due review is the more urgent;
//   3. those met before the notebook kept memories (a file of an older version), weak ones
//      first, then met longest ago first: nothing says they are remembered;
//   4. those never met, in table order, as a flashcard deck brings in its new cards, at most
//      kNewPerRound of them: the player does not know them yet, and a board of more ends at
//      its third wrong answer before the rest are reached (flashcard programs likewise limit
//      the new cards of a day; bench/teaching measures it);
//   5. the rest, the least likely to be remembered first (a review ahead of its day does more
//      than a draw at random).
// Ties in table order. An idiom whose text is in both tables is named by its first entry.
inline constexpr int kNewPerRound = 2;
std::vector<int> DueIdiomsToDeal(const Notebook& notebook, const Game& game, bool weakToo);

}  // namespace mojimori
