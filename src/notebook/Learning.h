#pragma once
// The learning features beside the game, connected to it: the notebook hears every play
// event, and each deal takes first the player's weak idioms with 苦手を練習 on, or the idioms
// due for review with 復習を優先 on (both on: the due ones, then the weak ones; see
// DueIdiomsToDeal). The game itself only reports and deals.
#include <functional>

#include "notebook/Notebook.h"

namespace mojimori {

class Game;

// Sets the game's play hook and deal hook. notebook must outlive the game's use of the
// hooks; practiceOn and dueFirstOn say whether 苦手を練習 and 復習を優先 are on at each deal
// (no dueFirstOn: never). With both off the deal draws exactly as designed.
void ConnectNotebook(Game& game, Notebook& notebook, std::function<bool()> practiceOn,
                     std::function<bool()> dueFirstOn = {});

}  // namespace mojimori
