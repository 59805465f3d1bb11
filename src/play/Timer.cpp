// The 100 ms tick: the game's only loop. Each duty tests its own condition, so one tick may
// run several of them.
#include "model/Game.h"

namespace mojimori {

// One tick is one tenth of a second of the limit; a late tick does not catch up.
void Game::CountDown() {
  --TimeLeft;
  form.LblTimeLimit.Caption = TimeText(TimeLeft);
  if (TimeLeft <= 0) FailStage();  // play is no longer live, so the clock stops at zero
}

// After a new record the score and its message blink together, one tick on, one tick off.
void Game::Blink() {
  ScoreShown = !ScoreShown;
  SeikaiShown = !SeikaiShown;
  DrawFacts();
}

void Game::Timer1Timer() {
  // A stopped timer does not tick: no duty runs, so a paused demonstration stays where it is.
  if (!TimerOn) return;
  if (phase_ == Phase::Title) TitleDuty();
  SpriteStep();
  // The clock stands still while a question about the time limit is open.
  if (phase_ == Phase::Playing && TimeLimitOn && !askingMode_) CountDown();
  if (Blinking) Blink();
  if (IsDemoRunning(phase_)) DemoStep();
}

}  // namespace mojimori
