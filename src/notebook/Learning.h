#pragma once
// The learning features beside the game, connected to it: the notebook hears every play
// event, the 振り返り menu item is enabled once a round review exists, and with 苦手を練習 on
// each deal takes the player's weak idioms first. The game itself only reports and deals.
#include "notebook/Notebook.h"
#include "settings/SettingSwitch.h"

namespace mojimori {

class Game;

// Sets the game's play hook and deal hook. notebook and practice must outlive the game's use
// of the hooks.
void ConnectNotebook(Game& game, Notebook& notebook, const SettingSwitch& practice);

// Whether the review should show by itself now: once for each attempt that ended since the
// last call, while 振り返りを自動で表示 is on. A front end asks after each event it forwards.
class ReviewWatch {
 public:
  explicit ReviewWatch(const Notebook& notebook) : seen_(notebook.ReviewsMade()) {}
  bool Due(const Notebook& notebook, const SettingSwitch& autoReview) {
    const bool fresh = notebook.ReviewsMade() != seen_;
    seen_ = notebook.ReviewsMade();
    return fresh && autoReview.On() && notebook.LastReview().has_value();
  }

 private:
  int seen_;
};

}  // namespace mojimori
