#include "notebook/Learning.h"

#include "model/Game.h"
#include "notebook/Practice.h"

namespace mojimori {

void ConnectNotebook(Game& game, Notebook& notebook, const SettingSwitch& practice) {
  game.OnPlay = [&game, &notebook](const PlayEvent& event) {
    notebook.Take(event);
    game.ShowReviewAvailable(notebook.LastReview().has_value());
  };
  // With the switch off the deal draws exactly as it always did.
  game.DealFirst = [&game, &notebook, &practice] {
    return practice.On() ? WeakIdiomsToDeal(notebook, game) : std::vector<int>{};
  };
}

}  // namespace mojimori
