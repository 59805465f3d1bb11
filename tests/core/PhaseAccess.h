#pragma once
// The one door the tests have into the phase: a hand-made state enters its phase through the
// same transition play or a save uses, with what that transition shows.
#include "model/Game.h"

namespace mojimori {

struct GameTestAccess {
  static void Enter(Game& g, Phase p, PhaseShow show = {}) { g.ChangePhase(p, show); }
};

namespace testing {

// The phase a hand-made state is in, entered as play enters it (Playing shows the board and
// lets both buttons take a click; Failed plays its sound and shows its banner; ...).
inline void EnterPhase(Game& g, Phase p, PhaseShow show = {}) { GameTestAccess::Enter(g, p, show); }

}  // namespace testing
}  // namespace mojimori
