// The bookkeeping around a round: a new attempt, a lost life, a failed attempt and the
// reset button.
#include <algorithm>
#include <string>

#include "model/Game.h"
#include "model/Messages.h"

namespace mojimori {

void Game::ClearBoard() {
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      // An empty leaf never keeps a slot: a resumed game rebuilds the characters from it.
      Map[row][col].Moji.clear();
      Map[row][col].JukugoNo = -1;
    }
}

void Game::ClearAnswerRow() {
  MainForm& f = form;
  KaitoCount = 0;
  KaitoPos = 0;
  CurJukugo = -1;
  f.LblKaitoJukugoNo.Caption = ToU16(KaitoCount + 1);
  SeikaiCount = 0;
  ShowSeikaiCount();
  for (int i = 0; i < 4; ++i) {
    Kaitoran[i].clear();
    KaitoFixed[i] = true;
  }
  f.LblSeikaiHantei.Visible = false;
  ImiText.clear();
  YomiText.clear();
  SeikaiText.clear();
  ImiShown = YomiShown = SeikaiShown = false;
}

void Game::StartGameOver() {
  TakeChosenSet();
  Stage = 1;
  Score = 0;
  StageStartScore = 0;
}

// After a cleared stage, or when a new game is pending.
void Game::AdvanceStage() {
  RetryCount = 0;
  ResetMissCount();
  if (Stage >= 5) {
    StartGameOver();
    form.LblHighScore.Caption = ToU16(HighScore) + u" ";
  } else {
    if (Stage == 0) TakeChosenSet();  // the first stage of a new game
    ++Stage;
    StageStartScore = Score;
  }
}

// After a failed attempt: the same stage again while retries are left, else a new game.
void Game::ApplyRetryRule() {
  if (RetryCount <= CurLifeMax()) {
    Score = StageStartScore;  // what the failed attempt won or lost does not count
    ShowMissCount();
  } else {
    StartGameOver();
    RetryCount = 0;
    ResetMissCount();
  }
}

void Game::StartRound() {
  ClearBoard();
  form.ImgNyoro.Visible = true;
  ClearAnswerRow();
  // A demonstration replays the attempt; the stage and the score are not its business. The
  // phase that follows (play, or a demonstration) is entered by the caller.
  if (!DemoOn() && (StageClear() || NewGame())) AdvanceStage();
  if (!DemoOn() && StageFailed()) ApplyRetryRule();
  ShowStage();
  Life = CurLifeMax();
  form.ProgressBar1.Max = Life;
  ShowLife();
  ShowScore();
  if (TimeLimitMode) TimeLimitOn = true;
  if (TimeLimitOn) {
    TimeLeft = CurTimeLimit();
    form.LblTimeLimit.Caption = TimeText(TimeLeft);
  }
  TimerOn = true;
  DrawFacts();
}

void Game::LoseLife() {
  --Life;
  if (Life >= 0) {
    ShowLife();
  } else {
    // The label keeps its "0"; only the bar follows.
    form.ProgressBar1.Position = Life;
    FailStage(true);
  }
  // The penalty is taken even when this life was the last one.
  Score = std::max(Score - 10, 0);
  ShowScore();
}

void Game::FailStage(bool lifeLoss) {
  // An attempt ends once: a time-out, the last life and the judge cannot fail it twice.
  if (phase_ != Phase::Playing) return;
  ++RetryCount;
  Tell({PlayEventKind::AttemptEnded, {},
        lifeLoss                       ? AttemptEnding::LivesLost
        : TimeLimitOn && TimeLeft <= 0 ? AttemptEnding::TimedOut
                                       : AttemptEnding::Failed});
  ChangePhase(Phase::Failed, {.lifeLoss = lifeLoss});
}

void Game::BtnCancelClick() {
  // A disabled button is not clicked: only an open attempt or a demonstration is given up.
  if (!resetAllowed_ || !(phase_ == Phase::Playing || IsDemo(phase_))) return;
  Tell({PlayEventKind::AttemptEnded, {}, AttemptEnding::GivenUp});
  // A demonstration counted its own failed attempt when it started, and a demonstration of a
  // cleared stage leaves it cleared: the next round is the one its Shift would start.
  if (!IsDemo(phase_)) ++RetryCount;
  ChangePhase(IsDemo(phase_) ? AttemptOutcome(phase_) : Phase::Failed, {.passing = true});
  if (RetryCount <= CurLifeMax() || phase_ != Phase::Failed) {
    StartRound();
    MakeBoard(6);
    ChangePhase(Phase::Playing);  // the next attempt starts at once, without Shift
  } else {
    ChangePhase(Phase::Failed, {.givenUp = true});
  }
  DrawFacts();
}

}  // namespace mojimori
