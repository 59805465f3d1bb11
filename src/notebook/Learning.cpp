#include "notebook/Learning.h"

#include "model/Game.h"
#include "notebook/Practice.h"

namespace mojimori {

void ConnectNotebook(Game& game, Notebook& notebook, std::function<bool()> practiceOn,
                     std::function<bool()> dueFirstOn) {
  game.OnPlay = [&notebook](const PlayEvent& event) { notebook.Take(event); };
  // With the switches off the deal draws exactly as it always did.
  game.DealFirst = [&game, &notebook, practiceOn = std::move(practiceOn),
                    dueFirstOn = std::move(dueFirstOn)] {
    const bool weak = practiceOn && practiceOn();
    if (dueFirstOn && dueFirstOn()) return DueIdiomsToDeal(notebook, game, weak);
    return weak ? WeakIdiomsToDeal(notebook, game) : std::vector<int>{};
  };
}

}  // namespace mojimori
