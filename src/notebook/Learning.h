#pragma once
// The learning features beside the game, connected to it: the notebook hears every play
// event, and with 苦手を練習 on each deal takes the player's weak idioms first. The game
// itself only reports and deals.
#include <functional>

#include "notebook/Notebook.h"

namespace mojimori {

class Game;

// Sets the game's play hook and deal hook. notebook must outlive the game's use of the
// hooks; practiceOn says whether 苦手を練習 is on at each deal.
void ConnectNotebook(Game& game, Notebook& notebook, std::function<bool()> practiceOn);

}  // namespace mojimori
