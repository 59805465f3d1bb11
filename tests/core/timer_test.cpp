// The 100 ms tick: the sprite, the countdown with its time-out and the blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "RoundHelpers.h"

namespace mojimori::testing {
namespace {

const std::u16string kResume = u"Shiftキーを押すとゲームを再開します。";
const std::u16string kRestart = u"Shiftキーを押すと最初からゲームを始めます。";

// Each test drives the timer handler by calling it directly, so no real time passes and the number
// of ticks is exact.
class TimerTest : public GameTest {
 protected:
  // A game in play at `stage` in time-limit mode.
  Game& PlayWithTimeLimit(int stage) {
    // The mode is switched on before the stage is entered, so the stage already begins with it
    // set. The reference is to the fixture's current game, the same one Ticks() advances through
    // `game`.
    Game& g = Start();
    Arrange(g, {.TimeLimitMode = true});
    EnterStage(g, stage);
    return g;
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game->Timer1Timer();
  }
};

TEST_F(TimerTest, CountdownShowsMinutesAndSeconds) {
  Game& g = PlayWithTimeLimit(1);
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"4\"00 ");
  // The label shows whole seconds, rounded down from ticks of a tenth. Ticks 1 to 10 leave 2399 to
  // 2390, all 239 seconds or 3"59; the eleventh leaves 2389 and shows 3"58.
  for (int tick = 1; tick <= 10; ++tick) {
    g.Timer1Timer();
    EXPECT_EQ(g.state().TimeLeft, 2400 - tick);
    EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"3\"59 ") << "tick " << tick;
  }
  g.Timer1Timer();
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"3\"58 ");

  struct Case {
    int before;
    std::u16string shown;
  };
  // Values on either side of a change in the text: 601 drops to 600, exactly 1"00, while 600 drops
  // to 599 and shows 0"59. 100 drops to 99, nine seconds, which needs the leading zero.
  for (const Case& c : {Case{600, u"0\"59 "}, Case{601, u"1\"00 "}, Case{1200, u"1\"59 "},
                        Case{110, u"0\"10 "}, Case{100, u"0\"09 "}}) {
    SCOPED_TRACE(c.before);
    Arrange(g, {.TimeLeft = c.before});
    g.Timer1Timer();
    EXPECT_EQ(g.state().TimeLeft, c.before - 1);
    EXPECT_EQ(g.state().form.LblTimeLimit.Caption, c.shown);
  }
}

TEST_F(TimerTest, TimeOutComesOnTheTickThatReachesZero) {
  Game& g = PlayWithTimeLimit(1);
  Arrange(g, {.TimeLeft = 10});
  // With 9 to 1 ticks left the label already reads 0"00, yet play goes on: the time-out depends on
  // the tick count, not on the text shown.
  for (int tick = 1; tick <= 9; ++tick) {
    g.Timer1Timer();
    EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"0\"00 ");
    ASSERT_TRUE(g.Playing()) << "tick " << tick;
    ASSERT_FALSE(g.StageFailed());
  }
  g.Timer1Timer();
  EXPECT_EQ(g.state().TimeLeft, 0);
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"0\"00 ");
  EXPECT_FALSE(g.Playing());
  EXPECT_TRUE(g.StageFailed());
  EXPECT_EQ(g.state().RetryCount, 1);
  EXPECT_EQ(platform.sounds, std::vector<std::string>{"ending1.wav"});
  // The clock stays at zero afterwards.
  Ticks(20);
  EXPECT_EQ(g.state().TimeLeft, 0);
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"0\"00 ");
  // A time-out handled again on one of the 20 later ticks would have raised this count.
  EXPECT_EQ(g.state().RetryCount, 1);
}

TEST_F(TimerTest, EachStageRunsOutAfterItsLimitInTicks) {
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(::testing::Message() << "stage " << stage);
    Game& g = PlayWithTimeLimit(stage);
    int ticks = 0;
    // The bound of 5000 ends the loop if a clock never runs out; the comparison of ticks below
    // then fails instead of the test hanging.
    while (g.Playing() && ticks < 5000) {
      g.Timer1Timer();
      ++ticks;
    }
    EXPECT_EQ(ticks, g.state().TimeLimit[stage]);
    EXPECT_TRUE(g.StageFailed());
  }
}

TEST_F(TimerTest, TimeOutsOfStageTwoUntilTheRetriesAreUsedUp) {
  Game& g = PlayWithTimeLimit(2);
  // The first four time-outs offer to resume and the next attempt stays on stage 2. The fifth
  // offers a restart, and the attempt after it begins at stage 1 with score 0 and that stage's
  // full 2400 ticks.
  for (int timeOut = 1; timeOut <= 5; ++timeOut) {
    SCOPED_TRACE(::testing::Message() << "time-out " << timeOut);
    Ticks(2100);
    EXPECT_TRUE(g.StageFailed());
    EXPECT_EQ(g.state().form.LblMsg.Caption, timeOut <= 4 ? kResume : kRestart);
    EXPECT_TRUE(g.state().form.ImgNyoro.Visible);
    EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
    BeginAttempt(g);
    EXPECT_EQ(g.state().Stage, timeOut <= 4 ? 2 : 1);
  }
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_EQ(g.state().form.LblStage.Caption, u"1回目");
  EXPECT_EQ(g.state().TimeLeft, 2400);
}

TEST_F(TimerTest, ClockRunsOnlyInTimeLimitModeDuringPlay) {
  struct Case {
    const char* name;
    bool pause, timeLimitOn;
    bool counts;
  };
  for (const Case& c : {Case{"play with time limit", false, true, true},
                        Case{"paused", true, true, false},
                        Case{"play without time limit", false, false, false}}) {
    SCOPED_TRACE(c.name);
    Game& g = PlayWithTimeLimit(3);
    if (c.pause) g.G1Click();
    Arrange(g, {.TimeLeft = 500, .TimeLimitOn = c.timeLimitOn});
    // A marker text shows whether the label was written at all, even with an unchanged time. In
    // the counting case 500 - 30 = 470 ticks, so it reads 0"47.
    ControlsOf(g).LblTimeLimit.Caption = u"unchanged";
    Ticks(30);
    EXPECT_EQ(g.state().TimeLeft, c.counts ? 470 : 500);
    EXPECT_EQ(g.state().form.LblTimeLimit.Caption, c.counts ? u"0\"47 " : u"unchanged");
  }
}

TEST_F(TimerTest, SpriteShowsTheNextFrameEveryTick) {
  Game& g = Start();
  // The frame advances before it is shown, so the first tick gives frame 1, and frame 4 is
  // followed by 0.
  const std::vector<std::string> expected = {"Nyoro0_1.bmp", "Nyoro0_2.bmp", "Nyoro0_3.bmp",
                                             "Nyoro0_4.bmp", "Nyoro0_0.bmp", "Nyoro0_1.bmp"};
  for (const std::string& frame : expected) {
    g.Timer1Timer();
    EXPECT_EQ(FileName(g.state().form.ImgNyoro.Picture), frame);
  }
  // Facing left, in play, and after a failure alike.
  Arrange(g, {.Facing = 1});
  // The frame number carries over: six ticks ended on 1, so the next two show 2 and 3, with
  // neither the new attempt nor the failure resetting it.
  BeginAttempt(g);
  g.Timer1Timer();
  EXPECT_EQ(FileName(g.state().form.ImgNyoro.Picture), "Nyoro1_2.bmp");
  g.FailStage();
  g.Timer1Timer();
  EXPECT_EQ(FileName(g.state().form.ImgNyoro.Picture), "Nyoro1_3.bmp");
}

TEST_F(TimerTest, BlinkTogglesScoreAndRecordMessage) {
  struct Case {
    const char* name;
    bool blinking;
    bool scoreVisible, seikaiVisible;
  };
  // In the out of step case the labels start with opposite visibility and must stay opposite,
  // which proves each is flipped by itself and not set to a shared value.
  for (const Case& c : {Case{"after a new record", true, true, true},
                        Case{"out of step", true, true, false},
                        Case{"not blinking", false, true, false}}) {
    SCOPED_TRACE(c.name);
    Game& g = Start();
    BeginAttempt(g);
    Arrange(g, {.Blinking = c.blinking, .ScoreShown = c.scoreVisible, .SeikaiShown = c.seikaiVisible});
    for (int tick = 1; tick <= 4; ++tick) {
      g.Timer1Timer();
      // Odd ticks flip the starting visibility and even ticks restore it. Comparing with != works
      // as exclusive or: a label that starts visible is expected hidden on ticks 1 and 3.
      const bool toggled = c.blinking && tick % 2 == 1;
      EXPECT_EQ(g.state().form.LblScore.Visible, toggled != c.scoreVisible) << "tick " << tick;
      EXPECT_EQ(g.state().form.LblSeikai.Visible, toggled != c.seikaiVisible) << "tick " << tick;
    }
  }
}

TEST_F(TimerTest, TitleDutyAndDemonstrationStepRunWhileTheirFlagsAreSet) {
  Game& g = Start();
  Ticks(3);
  EXPECT_EQ(g.TitleTicks(), 3);
  BeginAttempt(g);  // no new game pending any more
  Ticks(3);
  EXPECT_EQ(g.TitleTicks(), 3);
  // Six ticks of a demonstration count towards its first step, which comes on the seventh.
  g.BtnDemoClick();
  ASSERT_EQ(g.DemoTicks(), 0);
  Ticks(6);
  EXPECT_EQ(g.DemoTicks(), 6);
  g.BtnDemoClick();  // paused
  // The flag is forced on so that the unchanged count comes from the pause itself and not merely
  // from a stopped timer.
  Arrange(g, {.TimerOn = true});  // even with the timer running, a paused demonstration takes no step
  Ticks(6);
  EXPECT_EQ(g.DemoTicks(), 6);
}

}  // namespace
}  // namespace mojimori::testing
