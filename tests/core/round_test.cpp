// Rounds, stages, lives and retries: StartRound, LoseLife, FailStage and the reset button.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "RoundHelpers.h"

namespace mojimori::testing {
namespace {

// FailStage's message tells the player what Shift will do next: resume while the raised retry
// count is still within the stage's allowance, start over once it is past it.
const std::u16string kResume = u"Shiftキーを押すとゲームを再開します。";
const std::u16string kRestart = u"Shiftキーを押すと最初からゲームを始めます。";
// Takes the place of kRestart when the failure that goes past the allowance came from losing a
// life. With a retry left, both kinds of failure show kResume.
const std::u16string kRestartAfterLife = u"Shiftキーを押すと最初からゲームが始まります。";

// The label has two lines joined by kCR, the second one indented by a full-width space, so
// MissText(2) has 2回目 on its second line.
std::u16string MissText(int retries) {
  return std::u16string(u"やり直し") + kCR + u"　" + ToU16(retries) + u"回目";
}

class RoundTest : public GameTest {
 protected:
  // The life label's left edge for a number of lives on a bar of `max`.
  int LifeLabelLeft(int life, int max) const {
    // The multiplication comes first because the division is done in integers: on a bar 100 wide,
    // 4 of 5 lives gives 80, while 4 / 5 taken first would give 0. Zero lives puts the label at
    // the bar's left edge.
    const ProgressBar& bar = game->state().form.ProgressBar1;
    return bar.Left + bar.Width * life / max;
  }
  // Checks the life count together with the bar and the labels that mirror it. It does not fit a
  // stage failed by losing lives: Life is then -1 while the label still reads 0, so LosingLives
  // checks that case by itself.
  void ExpectLives(int life, int max) {
    const MainForm& f = game->state().form;
    EXPECT_EQ(game->state().Life, life);
    EXPECT_EQ(f.ProgressBar1.Max, max);
    EXPECT_EQ(f.ProgressBar1.Position, life);
    EXPECT_EQ(f.LblLife.Caption, ToU16(life));
    EXPECT_EQ(f.LblLife.Left, LifeLabelLeft(life, max));
    EXPECT_EQ(f.LblLifeMax.Caption, ToU16(max));
  }
};

TEST_F(RoundTest, FirstRoundOfANewGame) {
  Game& g = Start();
  // Left-overs of an earlier round that StartRound must clear.
  Arrange(g, {.KaitoPos = 2, .KaitoCount = 3, .SeikaiCount = 2, .CurJukugo = 17});
  ControlsOf(g).ImgNyoro.Visible = false;
  PutAnswer(g, 1, u"字", false);
  Arrange(g, {.ImiText = u"何か", .ImiShown = true, .YomiText = u"何か", .YomiShown = true,
              .SeikaiText = u"何か", .SeikaiShown = true});
  ControlsOf(g).LblSeikaiHantei.Caption = u"何か";
  ControlsOf(g).LblSeikaiHantei.Visible = true;
  g.DrawFacts();
  PutLeaf(g, 1, 1, u"字", 4, g.state().Map[1][1].MojiNo);
  ControlsOf(g).LblMoji[6].Caption = u"字";
  Arrange(g, {.TimerOn = false});

  g.StartRound();

  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.phase(), Phase::Title);  // the phase that follows is the caller's to enter
  EXPECT_EQ(g.state().RetryCount, 0);
  EXPECT_EQ(g.state().form.LblStage.Caption, u"1回目");
  EXPECT_EQ(g.state().form.LblMissCount.Caption, MissText(0));
  ExpectLives(5, 5);
  // Checks the label's place without LifeLabelLeft, so a mistake in the helper's formula cannot
  // hide one in the game: with all lives left the label stands at the bar's right edge.
  EXPECT_EQ(g.state().form.LblLife.Left, g.state().form.ProgressBar1.Left + g.state().form.ProgressBar1.Width);
  EXPECT_EQ(g.state().form.LblScore.Caption, u"0 ");
  EXPECT_EQ(CountMoji(g), 0);
  // No idiom is written as -1, not 0, both in an emptied cell and in CurJukugo, which held 17
  // before the round.
  EXPECT_EQ(g.state().Map[1][1].JukugoNo, -1);
  EXPECT_TRUE(g.state().form.LblMoji[6].Caption.empty());
  EXPECT_TRUE(g.state().form.ImgNyoro.Visible);
  EXPECT_EQ(g.state().KaitoCount, 0);
  EXPECT_EQ(g.state().KaitoPos, 0);
  EXPECT_EQ(g.state().SeikaiCount, 0);
  EXPECT_EQ(g.state().CurJukugo, -1);
  // This label counts from one, so it reads 1 while KaitoCount is 0.
  EXPECT_EQ(g.state().form.LblKaitoJukugoNo.Caption, u"1");
  EXPECT_EQ(g.state().form.LblSeikaiCount.Caption, u"正解:0");
  for (const Label& slot : g.state().form.LblKaito) {
    EXPECT_TRUE(slot.Caption.empty());
    EXPECT_EQ(slot.BackColor, clFuchsia);
  }
  EXPECT_FALSE(g.state().form.LblSeikaiHantei.Visible);
  for (const Label* l : {&g.state().form.LblImi, &g.state().form.LblYomi, &g.state().form.LblSeikai}) {
    EXPECT_TRUE(l->Caption.empty());
    EXPECT_FALSE(l->Visible);
  }
  // TimerOn was arranged as false above, so a running timer here is StartRound's own work.
  EXPECT_TRUE(g.state().form.Timer1.Enabled);
  EXPECT_FALSE(g.state().TimeLimitOn);
}

TEST_F(RoundTest, StageAdvance) {
  struct Case {
    const char* name;
    int stage;
    Phase phase;
    int score, retries, highScore;
    // after
    int stageAfter, scoreAfter, stageStartAfter, lives;
    std::u16string missText;
  };
  // From a cleared stage the score is carried over and also becomes the new StageStartScore: stage
  // 3 with 1234 points leads to stage 4 with 1234 in both and 2 lives. A new game, or Shift after
  // the cleared stage 5, begins stage 1 at zero with 5 lives.
  const Case cases[] = {
      {"new game", 0, Phase::Title, 0, 0, 8100, 1, 0, 0, 5, MissText(0)},
      {"stage 3 cleared", 3, Phase::Cleared, 1234, 2, 8100, 4, 1234, 1234, 2, MissText(0)},
      {"stage 1 cleared", 1, Phase::Cleared, 400, 5, 8100, 2, 400, 400, 4, MissText(0)},
      {"game cleared", 5, Phase::GameCleared, 9050, 0, 9050, 1, 0, 0, 5, MissText(0)},
      // A new game pending with retries counted (the time limit switched after a failure).
      {"new game after a failure", 0, Phase::Title, 0, 3, 8100, 1, 0, 0, 5, MissText(0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Start();
    Arrange(g, {.Stage = c.stage});
    // Start already leaves the game in Title, so that phase is not entered again. The case's
    // numbers are arranged after this step, so nothing that entering a phase does can replace
    // them.
    if (c.phase != Phase::Title) EnterPhase(g, c.phase);
    // 77 equals none of the expected stage-start scores, so a StageStartScore that Shift leaves
    // untouched fails the case.
    Arrange(g, {.Score = c.score, .StageStartScore = 77, .RetryCount = c.retries, .HighScore = c.highScore});
    // Emptied so that the last check can tell a redrawn caption from an untouched one: of these
    // cases, only the cleared game writes the high score again on Shift.
    ControlsOf(g).LblHighScore.Caption.clear();
    g.FormKeyDown(kVkShift);
    EXPECT_EQ(g.phase(), Phase::Playing);
    EXPECT_EQ(g.state().Stage, c.stageAfter);
    EXPECT_EQ(g.state().Score, c.scoreAfter);
    EXPECT_EQ(g.state().StageStartScore, c.stageStartAfter);
    EXPECT_EQ(g.state().RetryCount, 0);
    EXPECT_FALSE(g.StageClear());
    EXPECT_FALSE(g.NewGame());
    EXPECT_FALSE(g.StageFailed());
    EXPECT_EQ(g.state().form.LblStage.Caption, ToU16(c.stageAfter) + u"回目");
    EXPECT_EQ(g.state().form.LblScore.Caption, ToU16(c.scoreAfter) + u" ");
    EXPECT_EQ(g.state().form.LblMissCount.Caption, c.missText);
    ExpectLives(c.lives, c.lives);
    if (c.stage == 5) {
      EXPECT_EQ(g.state().form.LblHighScore.Caption, ToU16(c.highScore) + u" ");
    } else {
      EXPECT_TRUE(g.state().form.LblHighScore.Caption.empty());
    }
  }
}

TEST_F(RoundTest, EachStageAllowsAsManyRetriesAsLives) {
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(::testing::Message() << "stage " << stage);
    Game& g = Start(stage);
    EnterStage(g, stage, 300);
    const int entered = g.state().StageStartScore;
    // The last argument of EnterStage is the score won in each earlier stage, so stage 3 is
    // entered with 300 * 2 = 600. The checks after each retry rely on this number.
    ASSERT_EQ(entered, 300 * (stage - 1));
    const int retries = 6 - stage;
    // Runs one pass past the allowance: in stage 4, failures 1 and 2 resume and failure 3 starts a
    // new game. That pass has to be the last, because it leaves the game in stage 1.
    for (int failure = 1; failure <= retries + 1; ++failure) {
      SCOPED_TRACE(::testing::Message() << "failure " << failure);
      Arrange(g, {.Score = entered + 150});  // won in the failed attempt, and lost again by the retry
      g.FailStage();
      // The failure is counted by FailStage, not by the attempt that follows, so after the last
      // one the count stands one above the allowance until the new game resets it.
      EXPECT_EQ(g.state().RetryCount, failure);
      EXPECT_TRUE(g.state().form.LblMsg.Visible);
      EXPECT_EQ(g.state().form.LblMsg.Caption, failure <= retries ? kResume : kRestart);
      BeginAttempt(g);
      if (failure <= retries) {
        EXPECT_EQ(g.state().Stage, stage);
        EXPECT_EQ(g.state().Score, entered);
        EXPECT_EQ(g.state().StageStartScore, entered);
        EXPECT_EQ(g.state().form.LblMissCount.Caption, MissText(failure));
      } else {
        EXPECT_EQ(g.state().Stage, 1);
        EXPECT_EQ(g.state().Score, 0);
        EXPECT_EQ(g.state().StageStartScore, 0);
        EXPECT_EQ(g.state().RetryCount, 0);
        EXPECT_EQ(g.state().form.LblStage.Caption, u"1回目");
        EXPECT_EQ(g.state().form.LblMissCount.Caption, MissText(0));
      }
      EXPECT_FALSE(g.StageFailed());
      // LifeMax is indexed by the stage the game is in now, not by the loop's stage, because the
      // last failure has moved it to stage 1.
      ExpectLives(g.state().LifeMax[g.state().Stage], g.state().LifeMax[g.state().Stage]);
    }
  }
}

TEST_F(RoundTest, FailStageAnnouncesTheFailure) {
  struct Case {
    const char* name;
    bool lifeLoss;
    int retriesBefore;
    // The count is raised before it is compared with the allowance of four: 3 becomes 4 and still
    // resumes, 4 becomes 5 and starts over. A lost life changes the wording only in the second
    // case, but hides the crawler in both.
    std::u16string message;
    bool crawlerVisible;
  };
  // Stage 2 allows four retries.
  const Case cases[] = {
      {"plain, retry left", false, 0, kResume, true},
      {"plain, last retry", false, 3, kResume, true},
      {"plain, retries used up", false, 4, kRestart, true},
      {"life lost, retry left", true, 3, kResume, false},
      {"life lost, retries used up", true, 4, kRestartAfterLife, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Start();
    EnterStage(g, 2);
    Arrange(g, {.RetryCount = c.retriesBefore});
    // The sounds are compared as a whole list below, so anything recorded while entering the stage
    // must go first.
    platform.sounds.clear();
    const int row = g.state().CurRow, col = g.state().CurCol;
    const int characters = CountMoji(g);
    g.FailStage(c.lifeLoss);
    EXPECT_EQ(platform.sounds, std::vector<std::string>{"ending1.wav"});
    EXPECT_FALSE(g.Playing());
    EXPECT_TRUE(g.StageFailed());
    EXPECT_EQ(g.state().form.ImgNyoro.Visible, c.crawlerVisible);
    EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
    EXPECT_EQ(g.state().RetryCount, c.retriesBefore + 1);
    EXPECT_TRUE(g.state().form.ImgFukidashi.Visible);
    EXPECT_EQ(g.state().form.LblMsg.Caption, c.message);
    EXPECT_TRUE(g.state().form.ImgBanner.Visible);
    EXPECT_EQ(FileName(g.state().form.ImgBanner.Picture), "GameOver.bmp");
    // The board and the crawler's place stay as they were.
    EXPECT_EQ(CountMoji(g), characters);
    EXPECT_EQ(g.state().CurRow, row);
    EXPECT_EQ(g.state().CurCol, col);
  }
}

TEST_F(RoundTest, LosingLives) {
  struct Case {
    const char* name;
    int stage;
    int livesLost;  // before the one under test
    int score;
    int lifeAfter;
    int scoreAfter;
    bool failed;
  };
  // A Life of 0 can still be played; -1 is the failure. Stage 5 has one life, so its first loss
  // leaves 0 and its second fails. Stage 2 has four, so the fifth loss fails. A loss costs 10
  // points but stops at zero: 100 becomes 90, 7 becomes 0.
  const Case cases[] = {
      {"first life of stage 1", 1, 0, 100, 4, 90, false},
      {"score floored at zero", 1, 0, 7, 4, 0, false},
      {"score already zero", 3, 1, 0, 1, 0, false},
      {"stage 5 survives one loss", 5, 0, 50, 0, 40, false},
      {"stage 5 fails on the second", 5, 1, 50, -1, 40, true},
      {"last life, score 7", 2, 4, 7, -1, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Start();
    EnterStage(g, c.stage);
    for (int i = 0; i < c.livesLost; ++i) g.LoseLife();
    // Set after the earlier losses, which take points of their own, so that the loss under test
    // starts from exactly the case's score.
    Arrange(g, {.Score = c.score});
    platform.sounds.clear();
    const int max = g.state().LifeMax[c.stage];
    g.LoseLife();
    EXPECT_EQ(g.state().Life, c.lifeAfter);
    EXPECT_EQ(g.state().form.ProgressBar1.Position, c.lifeAfter);
    EXPECT_EQ(g.state().Score, c.scoreAfter);
    EXPECT_EQ(g.state().form.LblScore.Caption, ToU16(c.scoreAfter) + u" ");
    EXPECT_EQ(g.StageFailed(), c.failed);
    EXPECT_EQ(g.Playing(), !c.failed);
    EXPECT_EQ(g.state().form.ImgNyoro.Visible, !c.failed);
    if (c.failed) {
      // The label stays at the last life it showed.
      EXPECT_EQ(g.state().form.LblLife.Caption, u"0");
      EXPECT_EQ(g.state().form.LblLife.Left, LifeLabelLeft(0, max));
      EXPECT_EQ(platform.sounds, std::vector<std::string>{"ending1.wav"});
      // A failure reached through LoseLife is counted as a retry too. One retry is within the
      // allowance of even stage 5, so the message is the resuming one.
      EXPECT_EQ(g.state().RetryCount, 1);
      EXPECT_EQ(g.state().form.LblMsg.Caption, kResume);
    } else {
      ExpectLives(c.lifeAfter, max);
      EXPECT_TRUE(platform.sounds.empty());
      EXPECT_FALSE(g.state().form.LblMsg.Visible);
    }
  }
}

TEST_F(RoundTest, LastLifeWithoutRetriesUsesTheLifeLossWording) {
  Game& g = Start();
  EnterStage(g, 5);
  Arrange(g, {.RetryCount = 1});  // the one retry of stage 5 is used
  Arrange(g, {.Score = 5});
  // The first loss takes the single life to 0, the second takes it to -1 and fails the stage.
  // RetryCount then goes from 1 to 2, past the one retry allowed, which selects the life-loss
  // wording.
  g.LoseLife();
  g.LoseLife();
  EXPECT_EQ(g.state().Life, -1);
  EXPECT_EQ(g.state().form.LblLife.Caption, u"0");
  EXPECT_FALSE(g.state().form.ImgNyoro.Visible);
  EXPECT_EQ(g.state().form.LblMsg.Caption, kRestartAfterLife);
  EXPECT_EQ(g.state().Score, 0);
  BeginAttempt(g);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_TRUE(g.state().form.ImgNyoro.Visible);
}

TEST_F(RoundTest, StartRoundDuringADemonstrationKeepsTheBookkeeping) {
  for (bool failed : {false, true}) {
    SCOPED_TRACE(failed ? "after a failure" : "after a clear");
    Game& g = Start();
    EnterStage(g, 3, 200);
    Arrange(g, {.Score = 555, .RetryCount = 2});
    // Leaves 2 of 3 lives and takes 10 points from 555. The refill to 3 is therefore visible
    // below, and 545 shows that StartRound did not put the score back to the 400 the stage began
    // with.
    g.LoseLife();
    EnterPhase(g, failed ? Phase::DemoFailed : Phase::DemoCleared);
    g.StartRound();
    // StartRound leaves the board empty, so it is filled here: six idioms of four characters make
    // the 24 counted below.
    g.MakeBoard(6);
    EXPECT_EQ(g.state().Stage, 3);
    EXPECT_EQ(g.state().Score, 545);
    EXPECT_EQ(g.state().StageStartScore, 400);
    EXPECT_EQ(g.state().RetryCount, 2);
    EXPECT_EQ(g.StageClear(), !failed);
    EXPECT_EQ(g.StageFailed(), failed);
    EXPECT_FALSE(g.NewGame());
    ExpectLives(3, 3);
    EXPECT_EQ(CountMoji(g), 24);
  }
}

TEST_F(RoundTest, TimeLimitIsSetFromTheMenuAndNeverClearedByARound) {
  Game& g = Start();
  Arrange(g, {.TimeLimitMode = true});
  EnterStage(g, 2);
  EXPECT_TRUE(g.state().TimeLimitOn);
  // The clock counts tenths of a second: 3 minutes 30 seconds are 210 seconds, held as 2100.
  EXPECT_EQ(g.state().TimeLeft, 2100);
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"3\"30 ");
  // Taking the mode back does not switch off a limit that a round has already set: TimeLimitOn
  // stays true, and the next attempt refills the clock from 5 to 2100.
  Arrange(g, {.TimeLeft = 5, .TimeLimitMode = false});
  BeginAttempt(g);
  EXPECT_TRUE(g.state().TimeLimitOn);
  EXPECT_EQ(g.state().TimeLeft, 2100);
  // Without the mode the clock is left alone.
  Game& h = Start();
  Arrange(h, {.TimeLeft = 33});
  BeginAttempt(h);
  EXPECT_FALSE(h.state().TimeLimitOn);
  EXPECT_EQ(h.state().TimeLeft, 33);
}

TEST_F(RoundTest, ResetButtonWithARetryLeftStartsTheNextAttemptAtOnce) {
  Game& g = Start();
  EnterStage(g, 2, 300);
  Arrange(g, {.Score = 450, .RetryCount = 1});
  // Shown by hand so that the reset has something to hide.
  ControlsOf(g).ImgFukidashi.Visible = ControlsOf(g).LblMsg.Visible = true;
  const auto board = g.state().MondaiIndex;
  platform.sounds.clear();
  // The click raises the count from 1 to 2, within stage 2's four retries, so play starts again
  // without Shift. The 150 points won since the stage was entered are lost.
  g.BtnCancelClick();
  EXPECT_EQ(g.state().RetryCount, 2);
  EXPECT_TRUE(g.Playing());
  EXPECT_FALSE(g.Paused());
  EXPECT_FALSE(g.StageFailed());
  EXPECT_EQ(g.state().Stage, 2);
  EXPECT_EQ(g.state().Score, 300);
  EXPECT_EQ(g.state().form.LblMissCount.Caption, MissText(2));
  EXPECT_EQ(CountMoji(g), 24);
  EXPECT_NE(g.state().MondaiIndex, board);
  EXPECT_EQ(g.state().form.BtnDemo.Caption, u"正解例");
  EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
  EXPECT_FALSE(g.state().form.ImgFukidashi.Visible);
  EXPECT_FALSE(g.state().form.LblMsg.Visible);
  EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(RoundTest, ResetButtonWithTheRetriesUsedUpWaitsForShift) {
  Game& g = Start();
  EnterStage(g, 2, 300);
  Arrange(g, {.Score = 450, .RetryCount = 4});
  const auto board = g.state().MondaiIndex;
  platform.sounds.clear();
  // The count goes from 4 to 5, past the allowance, so the old board stays until Shift starts a
  // new game. Unlike a direct FailStage, the button plays no sound and shows no banner.
  g.BtnCancelClick();
  EXPECT_EQ(g.state().RetryCount, 5);
  EXPECT_FALSE(g.Playing());
  EXPECT_TRUE(g.StageFailed());
  EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
  EXPECT_TRUE(g.state().form.LblMsg.Visible);
  EXPECT_EQ(g.state().form.LblMsg.Caption, kRestart);
  EXPECT_TRUE(platform.sounds.empty());
  EXPECT_FALSE(g.state().form.ImgBanner.Visible);
  EXPECT_EQ(g.state().MondaiIndex, board);
  EXPECT_EQ(CountMoji(g), 24);
  BeginAttempt(g);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.state().Score, 0);
}

TEST_F(RoundTest, ResetButtonDuringADemonstration) {
  struct Case {
    int retries;
    bool newAttempt;
  };
  // The demonstration counted its own failed attempt when it started.
  for (const Case c : {Case{1, true}, Case{4, true}, Case{5, false}}) {
    SCOPED_TRACE(::testing::Message() << "retries " << c.retries);
    Game& g = Start();
    EnterStage(g, 2);
    // One lower than the case says, because starting the demonstration adds one. The reset must
    // not count the same attempt again: 4 would become 5 and the last retry would be lost.
    Arrange(g, {.RetryCount = c.retries - 1});
    g.BtnDemoClick();  // counts the attempt it gives up
    ASSERT_EQ(g.state().RetryCount, c.retries);
    g.BtnCancelClick();
    EXPECT_FALSE(g.DemoOn());
    EXPECT_EQ(g.state().RetryCount, c.retries);
    EXPECT_EQ(g.state().form.BtnDemo.Caption, u"正解例");
    EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
    EXPECT_EQ(g.Playing(), c.newAttempt);
    // Holds with the retries used up as well: the return to stage 1 comes with Shift, not with the
    // click.
    EXPECT_EQ(g.state().Stage, 2);
    if (c.newAttempt) {
      EXPECT_EQ(g.state().form.LblMissCount.Caption, MissText(c.retries));
    } else {
      EXPECT_EQ(g.state().form.LblMsg.Caption, kRestart);
    }
  }
}

// The time limit switched on during play makes a new game pending with Stage 0. Nothing of the
// old game's board can be given up or demonstrated any more: both buttons refuse until Shift
// starts stage 1 with its lives and clock.
TEST_F(RoundTest, WhileANewGameIsPendingTheButtonsTakeNoClick) {
  // The two counts lie on either side of stage 3's three retries. The reset button takes a
  // different path for each during play, and neither may run here.
  for (int retries : {0, 5}) {
    SCOPED_TRACE(::testing::Message() << "retries " << retries);
    Game& g = Start();
    EnterStage(g, 3);
    Arrange(g, {.RetryCount = retries});
    platform.answers = {true};
    g.T1Click();
    ASSERT_EQ(g.phase(), Phase::Title);
    ASSERT_EQ(g.state().Stage, 0);
    EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
    EXPECT_FALSE(g.state().form.BtnDemo.Enabled);
    const auto board = g.state().MondaiIndex;
    g.BtnCancelClick();
    g.BtnDemoClick();
    EXPECT_EQ(g.phase(), Phase::Title);
    EXPECT_EQ(g.state().RetryCount, retries);
    EXPECT_EQ(g.state().MondaiIndex, board);
    g.FormKeyDown(kVkShift);
    EXPECT_EQ(g.state().Stage, 1);
    EXPECT_EQ(g.state().RetryCount, 0);
    ExpectLives(5, 5);
    // Stage 1's clock is four minutes, in tenths of a second.
    EXPECT_EQ(g.state().TimeLeft, 2400);
  }
}

}  // namespace
}  // namespace mojimori::testing
