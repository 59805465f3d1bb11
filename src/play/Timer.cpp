// The 100 ms tick: the game's only loop. Each duty tests its own condition, so one tick may
// run several of them.
#include "model/Game.h"

namespace mojimori {
namespace {

// One tick is one tenth of a second of the limit; a late tick does not catch up.
void CountDown(Game& g) {
  --g.TimeLeft;
  g.form.LblTimeLimit.Caption = TimeText(g.TimeLeft);
  if (g.TimeLeft <= 0) g.FailStage();  // play is no longer live, so the clock stops at zero
}

// After a new record the score and its message blink together, one tick on, one tick off.
void Blink(Game& g) {
  g.ScoreShown = !g.ScoreShown;
  g.SeikaiShown = !g.SeikaiShown;
  g.DrawFacts();
}

}  // namespace

void Game::Timer1Timer() {
  // A stopped timer does not tick: no duty runs, so a paused demonstration stays where it is.
  if (!TimerOn) return;
  if (phase_ == Phase::Title) TitleDuty();
  SpriteStep();
  // The clock stands still while a question about the time limit is open.
  if (phase_ == Phase::Playing && TimeLimitOn && !askingMode_) CountDown(*this);
  if (Blinking) Blink(*this);
  if (IsDemoRunning(phase_)) DemoStep();
}

}  // namespace mojimori
