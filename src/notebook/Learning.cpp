#include "notebook/Learning.h"

#include "model/Game.h"
#include "notebook/Practice.h"

namespace mojimori {

void ConnectNotebook(Game& game, Notebook& notebook, std::function<bool()> practiceOn) {
  game.OnPlay = [&notebook](const PlayEvent& event) { notebook.Take(event); };
  // With the switch off the deal draws exactly as it always did.
  game.DealFirst = [&game, &notebook, practiceOn = std::move(practiceOn)] {
    return practiceOn() ? WeakIdiomsToDeal(notebook, game) : std::vector<int>{};
  };
}

}  // namespace mojimori
