// Where the game stands, and the one function that moves it. Each handler decides which phase
// comes next; what entering that phase shows (banner, bubble, sound, which buttons take a
// click, whether the timer runs) is done here, once.
#include "model/Game.h"
#include "model/Messages.h"

namespace mojimori {
namespace {

void ShowBoard(MainForm& f, bool visible) {
  for (Label& l : f.LblMoji) l.Visible = visible;
  for (Label& l : f.LblKaito) l.Visible = visible;
}

void HideBubble(MainForm& f) {
  f.ImgFukidashi.Visible = false;
  f.LblMsg.Visible = false;
}

}  // namespace

const char* PhaseName(Phase p) {
  switch (p) {
    case Phase::Title: return "Title";
    case Phase::Playing: return "Playing";
    case Phase::Paused: return "Paused";
    case Phase::Failed: return "Failed";
    case Phase::Cleared: return "Cleared";
    case Phase::GameCleared: return "GameCleared";
    case Phase::DemoFailed: return "DemoFailed";
    case Phase::DemoFailedPaused: return "DemoFailedPaused";
    case Phase::DemoCleared: return "DemoCleared";
    case Phase::DemoClearedPaused: return "DemoClearedPaused";
    case Phase::DemoGameCleared: return "DemoGameCleared";
    case Phase::DemoGameClearedPaused: return "DemoGameClearedPaused";
  }
  return "?";
}

PhaseFlags FlagsOfPhase(Phase p) {
  PhaseFlags f;
  f.Playing = p == Phase::Playing;
  const Phase o = AttemptOutcome(p);
  f.StageFailed = o == Phase::Failed;
  f.StageClear = o == Phase::Cleared || o == Phase::GameCleared;
  return f;
}

Phase PhaseOfFlags(PhaseFlags flags, int stage, bool timeLimitOn) {
  static_cast<void>(timeLimitOn);  // a paused timed game and a live one resume alike
  if (flags.StageFailed) return Phase::Failed;
  if (flags.StageClear) return stage >= 5 ? Phase::GameCleared : Phase::Cleared;
  return Phase::Playing;
}

void Game::ChangePhase(Phase next, PhaseShow show) {
  const Phase from = phase_;
  phase_ = next;
  MainForm& f = form;

  // Leaving the title, by Shift or by resuming a saved game.
  if (from == Phase::Title && next != Phase::Title) {
    HideBubble(f);
    f.ImgBanner.Visible = false;
    f.ImgRogo.Visible = false;
    f.LblSetumei.Visible = true;
  }
  // A step on the way to the next phase (a demonstration ended by Shift, the reset button or
  // a change of the time limit): nothing to show yet.
  if (show.passing) {
    if (IsDemo(from) && !IsDemo(next)) {
      demoAllowed_ = true;
      TimerOn = true;
    }
    DrawFacts();
    return;
  }

  switch (next) {
    case Phase::Title:
      // A new game is pending; nothing of the old one can be given up or demonstrated.
      resetAllowed_ = false;
      demoAllowed_ = false;
      TimerOn = true;
      if (from == Phase::Paused) {
        ShowBoard(f, true);  // without a clock there is nothing to hide the board for
        if (!ImiText.empty()) ImiShown = true;
      }
      ShowFukidashi(kShiftPrompt);
      break;

    case Phase::Playing:
      HideBubble(f);
      f.ImgBanner.Visible = false;
      f.ImgRogo.Visible = false;
      f.LblSetumei.Visible = true;
      if (from == Phase::Paused) {
        // The same board comes back and the clock runs on.
        ShowBoard(f, true);
        if (!ImiText.empty()) ImiShown = true;
      }
      resetAllowed_ = true;
      demoAllowed_ = true;
      break;

    case Phase::Paused:
      ShowFukidashi(u"一時停止中" + std::u16string(1, kCR) + kGoOnMessage);
      ShowBoard(f, false);
      ImiShown = false;
      resetAllowed_ = false;
      demoAllowed_ = false;
      break;

    case Phase::Failed:
    case Phase::Cleared:
    case Phase::GameCleared:
      resetAllowed_ = false;
      if (IsDemo(from)) {
        // The demonstration ended by itself; the next round needs Shift.
        demoAllowed_ = false;
        TimerOn = true;
        ShowFukidashi(kGoOnMessage);
        break;
      }
      // A resumed decided stage is only looked at until Shift.
      if (show.quiet) demoAllowed_ = false;
      if (next == Phase::Failed) {
        if (show.givenUp) {
          // The reset button with the retries used up: no sound, no banner.
          ShowFukidashi(kRestartMessage);
          break;
        }
        if (!show.quiet) PlayWave("ending1.wav");
        if (show.lifeLoss) f.ImgNyoro.Visible = false;
        if (RetryCount <= CurLifeMax())
          ShowFukidashi(kResumeMessage);
        else
          ShowFukidashi(show.lifeLoss ? kRestartAfterLifeMessage : kRestartMessage);
        ShowBanner(MediaPath("GameOver.bmp"));
      } else if (next == Phase::Cleared) {
        ShowFukidashi(kShiftPrompt);
        if (!show.quiet) PlayWave(show.perfect ? "fanfare2.wav" : "fanfare4.wav");
        ShowBanner(MediaPath(show.perfect ? "Perfect.bmp" : "StageClear.bmp"));
      } else {
        if (!show.quiet) PlayWave("fanfare5.wav");
        ShowFukidashi(kRestartAfterLifeMessage);
        ShowBanner(MediaPath("GameClear.bmp"));
      }
      break;

    case Phase::DemoFailed:
    case Phase::DemoCleared:
    case Phase::DemoGameCleared:
      // Started or resumed.
      TimerOn = true;
      HideBubble(f);
      f.ImgBanner.Visible = false;
      resetAllowed_ = true;
      demoAllowed_ = true;
      break;

    case Phase::DemoFailedPaused:
    case Phase::DemoClearedPaused:
    case Phase::DemoGameClearedPaused:
      // The stopped timer halts the steps; everything else stays where it is.
      TimerOn = false;
      break;
  }
  DrawFacts();
}

}  // namespace mojimori
