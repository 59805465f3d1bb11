// The phase: an attempt ends once, a failed attempt is never also cleared, a pause never
// resumes into a finished round; every (phase, event) pair does what the game says or
// nothing; saved flags read back into the phase they were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "PersistHelpers.h"
#include "GameAccess.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "model/Messages.h"
#include "persist/RecordCodec.h"

namespace mojimori::testing {
namespace {

class PhaseTest : public PersistTest {
 protected:
  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(platform.sounds.begin(), platform.sounds.end(), sound));
  }
  // A timed stage 1 round of the sample idioms with five answers given, `correct` of them
  // right, and the sixth answer's fourth character (秋 of 一日千秋) shown tentatively.
  Game& SixthAnswerPending(int correct) {
    Game& g = Start();
    DealSampleRound(g);
    Arrange(g, {.Score = 100 + correct * 100, .StageStartScore = 100, .TimeLeft = 1, .KaitoCount = 5, .SeikaiCount = correct, .TimeLimitOn = true});
    FixSlots(g, u"一日千");
    PutChar(g, 2, 2, 2, 4);
    g.UpdateKaito();
    EXPECT_EQ(g.state().form.LblKaito[3].BackColor, clMedGray);
    platform.sounds.clear();
    return g;
  }
};

// ---- an attempt ends once ----

TEST_F(PhaseTest, ATimeOutThenSpaceFailsTheAttemptOnce) {
  Game& g = SixthAnswerPending(2);
  g.Timer1Timer();  // the clock runs out
  ASSERT_EQ(g.phase(), Phase::Failed);
  ASSERT_EQ(g.state().RetryCount, 1);
  g.FormKeyDown(kVkSpace);
  EXPECT_EQ(g.phase(), Phase::Failed);
  EXPECT_EQ(g.state().RetryCount, 1);
  EXPECT_EQ(g.state().KaitoCount, 5);
  EXPECT_EQ(Count("ending1.wav"), 1);
  EXPECT_EQ(g.state().form.LblMissCount.Caption, std::u16string(u"やり直し") + kCR + u"　0回目");
}

TEST_F(PhaseTest, AFailedAttemptIsNeverAlsoCleared) {
  Game& g = SixthAnswerPending(3);  // a fourth correct answer would clear the stage
  g.Timer1Timer();
  ASSERT_EQ(g.phase(), Phase::Failed);
  g.FormKeyDown(kVkSpace);
  EXPECT_EQ(g.phase(), Phase::Failed);
  EXPECT_FALSE(g.StageClear());
  EXPECT_EQ(Count("fanfare4.wav"), 0);
  // Shift plays the failed stage again, with the score it was entered with.
  g.FormKeyDown(kVkShift);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.state().Score, 100);
  EXPECT_EQ(g.state().RetryCount, 1);
}

TEST_F(PhaseTest, APauseNeverResumesIntoAFinishedRound) {
  Game& g = SixthAnswerPending(3);
  Arrange(g, {.TimeLeft = 500});
  g.G1Click();
  ASSERT_EQ(g.phase(), Phase::Paused);
  g.FormKeyDown(kVkSpace);  // the fourth character would finish the round
  EXPECT_EQ(g.phase(), Phase::Paused);
  EXPECT_EQ(g.state().KaitoCount, 5);
  g.FormKeyDown(kVkShift);
  ASSERT_EQ(g.phase(), Phase::Playing);
  EXPECT_EQ(g.state().TimeLeft, 500);
  // Back in live play the same Space judges it, and the round ends as a clear.
  g.FormKeyDown(kVkSpace);
  EXPECT_EQ(g.phase(), Phase::Cleared);
  EXPECT_EQ(g.state().SeikaiCount, 4);
  EXPECT_EQ(Count("fanfare4.wav"), 1);
}

TEST_F(PhaseTest, WithANewGamePendingSpaceFixesAGreyCharacterButNotAFourth) {
  // The time limit switched in mid-round leaves the board on show under the title; a
  // character shown grey is eaten as after a failure, and a fourth one is never judged.
  struct Case {
    std::u16string fixed;  // the characters already eaten
    int pos;               // the grey one's place in 一日千秋 (slot 2)
    bool eaten;
  };
  const Case cases[] = {{u"一", 2, true}, {u"一日千", 4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    Game& g = Start();
    DealSampleRound(g);
    FixSlots(g, c.fixed);
    PutChar(g, 2, 2, 2, c.pos);
    g.UpdateKaito();
    const int slot = static_cast<int>(c.fixed.size());
    ASSERT_EQ(g.state().form.LblKaito[slot].BackColor, clMedGray);
    platform.answers = {true};
    g.T1Click();
    ASSERT_EQ(g.phase(), Phase::Title);
    platform.sounds.clear();
    g.FormKeyDown(kVkSpace);
    EXPECT_EQ(g.phase(), Phase::Title);
    EXPECT_EQ(g.state().Map[2][2].Moji.empty(), c.eaten);
    EXPECT_EQ(g.state().form.LblKaito[slot].BackColor, c.eaten ? clFuchsia : clMedGray);
    EXPECT_EQ(g.state().KaitoPos, c.eaten ? slot + 1 : slot);
    EXPECT_EQ(g.state().KaitoCount, 0);
    EXPECT_TRUE(platform.sounds.empty());  // nothing judged
    // Shift still starts the new game on a fresh board.
    g.FormKeyDown(kVkShift);
    EXPECT_EQ(g.phase(), Phase::Playing);
    EXPECT_EQ(g.state().Stage, 1);
    EXPECT_EQ(g.state().KaitoPos, 0);
  }
}

TEST_F(PhaseTest, TheMostAGameCanScoreIsTheTopScoreAndNoMore) {
  // Stage 5 entered with the most a saved game may carry into it, five correct, the clock
  // full and no life lost: the sixth correct answer, the perfect bonus and the time bonus
  // bring the score to the top exactly, and the record written with it is taken again.
  Game& g = Start();
  DealSampleRound(g);
  const int entered = kMaxScore - kMostStageGain;
  Arrange(g, {.Stage = 5, .Score = entered + 500, .StageStartScore = entered, .Life = 1,
              .TimeLeft = 2400, .KaitoCount = 5, .SeikaiCount = 5, .TimeLimitOn = true});
  FixSlots(g, u"一日千");
  PutChar(g, 2, 2, 2, 4);
  g.UpdateKaito();
  g.FormKeyDown(kVkSpace);
  ASSERT_EQ(g.phase(), Phase::GameCleared);
  EXPECT_EQ(g.state().Score, kMaxScore);
  EXPECT_EQ(g.state().HighScore, kMaxScore);
  EXPECT_FALSE(RunTitle(false));  // the record the clear wrote holds no game, only the score
  EXPECT_EQ(game->state().HighScore, kMaxScore);
  EXPECT_EQ(game->state().form.LblHighScore.Caption, ToU16(kMaxScore) + u" ");
}

// ---- every (phase, event) pair ----

// The events a player (or the window) can send.
struct Event {
  const char* name;
  std::function<void(Game&, FakePlatform&)> send;
};

const Event kEvents[] = {
    {"Shift", [](Game& g, FakePlatform&) { g.FormKeyDown(kVkShift); }},
    {"Space", [](Game& g, FakePlatform&) { g.FormKeyDown(kVkSpace); }},
    {"arrow", [](Game& g, FakePlatform&) { g.FormKeyDown(g.state().CurCol < 4 ? kVkRight : kVkLeft); }},
    {"tick", [](Game& g, FakePlatform&) { g.Timer1Timer(); }},
    {"reset", [](Game& g, FakePlatform&) { g.BtnCancelClick(); }},
    {"demo button", [](Game& g, FakePlatform&) { g.BtnDemoClick(); }},
    {"menu opens", [](Game& g, FakePlatform&) { g.G1Click(); }},
    {"time limit on, yes", [](Game& g, FakePlatform& p) { p.answers = {true}; g.T1Click(); }},
    {"time limit off, no", [](Game& g, FakePlatform& p) { p.answers = {false}; g.T2Click(); }},
    {"time limit off, yes", [](Game& g, FakePlatform& p) { p.answers = {true}; g.T2Click(); }},
};

// What each event leads to from each phase; the phase itself where the event is not taken.
Phase Expected(Phase from, const std::string& event, bool retriesLeft) {
  const bool demo = IsDemo(from);
  if (event == "Shift") return from == Phase::Playing ? from : Phase::Playing;
  if (event == "reset") {
    if (from == Phase::Playing) return retriesLeft ? Phase::Playing : Phase::Failed;
    if (demo) return AttemptOutcome(from) == Phase::Failed && !retriesLeft ? Phase::Failed : Phase::Playing;
    return from;
  }
  if (event == "demo button") {
    if (demo) return DemoOver(AttemptOutcome(from), !IsDemoRunning(from));
    if (from == Phase::Playing) return Phase::DemoFailed;
    if (IsDecided(from)) return DemoOver(from, true);
    return from;
  }
  if (event == "menu opens") {
    if (from == Phase::Playing) return Phase::Paused;  // the games below are timed
    if (IsDemoRunning(from)) return DemoOver(AttemptOutcome(from), false);
    return from;
  }
  if (event == "time limit on, yes") return from;  // already on: nothing asked
  if (event == "time limit off, yes") return Phase::Title;  // a new game is pending
  return from;  // Space, arrows, a tick and a No change no phase here
}

// Puts a fresh timed game of stage 2 into `p` through play: Shift, the clock, the judge, the
// reset and demonstration buttons and the menu, as a player gets there.
void Reach(Game& g, Phase p, bool retriesLeft) {
  if (p == Phase::Title) return;  // a fresh game is at its title
  g.FormKeyDown(kVkShift);  // stage 1
  EnterPhase(g, Phase::Cleared, {.quiet = true});
  g.FormKeyDown(kVkShift);  // stage 2: four retries
  Arrange(g, {.RetryCount = retriesLeft ? 0 : 4});
  const auto timeOut = [&] {
    Arrange(g, {.TimeLeft = 1});
    g.Timer1Timer();
  };
  const auto clear = [&](bool lastStage) {
    // Five answers given, four right: a correct sixth answer clears the stage.
    if (lastStage) Arrange(g, {.Stage = 5});
    Arrange(g, {.KaitoCount = 5, .SeikaiCount = 4});
    EnterPhase(g, lastStage ? Phase::GameCleared : Phase::Cleared);
  };
  const Phase outcome = AttemptOutcome(p);
  switch (outcome) {
    case Phase::Playing: break;
    case Phase::Paused: g.G1Click(); break;
    case Phase::Failed: timeOut(); break;
    case Phase::Cleared: clear(false); break;
    case Phase::GameCleared: clear(true); break;
    default: break;
  }
  if (IsDemo(p)) {
    g.BtnDemoClick();
    if (!IsDemoRunning(p)) g.BtnDemoClick();
  }
}

TEST_F(PhaseTest, EveryPhaseAndEventDoesWhatTheGameSaysOrNothing) {
  for (const Phase p : kAllPhases) {
    for (const bool retriesLeft : {true, false}) {
      for (const Event& e : kEvents) {
        SCOPED_TRACE(::testing::Message() << PhaseName(p) << (retriesLeft ? "" : " (no retry left)")
                                          << " + " << e.name);
        Game& g = Start(7);
        Arrange(g, {.TimeLimitMode = true});
        platform.answers = {true};
        Reach(g, p, retriesLeft);
        ASSERT_EQ(g.phase(), p);
        platform.answers.clear();
        e.send(g, platform);
        EXPECT_EQ(g.phase(), Expected(p, e.name, retriesLeft));
        // The buttons say what the phase takes.
        if (g.phase() == Phase::Title || g.phase() == Phase::Paused ||
            (IsDecided(g.phase()) && !IsDemo(g.phase()))) {
          EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
        }
        if (g.phase() == Phase::Playing || IsDemo(g.phase())) {
          EXPECT_TRUE(g.state().form.BtnCancel.Enabled);
        }
        EXPECT_EQ(g.state().form.BtnDemo.Caption, IsDemoRunning(g.phase()) ? kStopCaption : kDemoCaption);
        EXPECT_EQ(g.state().form.Timer1.Enabled, !IsDemo(g.phase()) || IsDemoRunning(g.phase()));
      }
    }
  }
}

// ---- saved flags and the phase ----

TEST_F(PhaseTest, EveryPhaseIsWrittenAsItsFlagsAndReadBackAsTheGameGoesOn) {
  struct Case {
    Phase phase;
    PhaseFlags flags;
    Phase resumed;  // a pause goes on at once, a demonstration is not resumed
  };
  const Case cases[] = {
      {Phase::Playing, {true, false, false}, Phase::Playing},
      {Phase::Paused, {false, false, false}, Phase::Playing},
      {Phase::Failed, {false, false, true}, Phase::Failed},
      {Phase::Cleared, {false, true, false}, Phase::Cleared},
      {Phase::DemoFailed, {false, false, true}, Phase::Failed},
      {Phase::DemoFailedPaused, {false, false, true}, Phase::Failed},
      {Phase::DemoCleared, {false, true, false}, Phase::Cleared},
      {Phase::DemoClearedPaused, {false, true, false}, Phase::Cleared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PhaseName(c.phase));
    const PhaseFlags f = FlagsOfPhase(c.phase);
    EXPECT_EQ(f.Playing, c.flags.Playing);
    EXPECT_EQ(f.StageClear, c.flags.StageClear);
    EXPECT_EQ(f.StageFailed, c.flags.StageFailed);
    EXPECT_EQ(PhaseOfFlags(f, 3, true), c.resumed);
  }
  // The game-clear phases are never saved (the close asks nothing), but read alike.
  EXPECT_EQ(PhaseOfFlags(FlagsOfPhase(Phase::GameCleared), 5, false), Phase::GameCleared);
}

// Older versions could save both StageClear and StageFailed (a failed attempt judged
// afterwards), or Playing with a decided stage (a round finished during a pause). Such a
// record resumes in the nearest sound phase: a failure came first and stays one.
TEST_F(PhaseTest, ARecordWithImpossibleFlagsResumesInTheNearestSoundPhase) {
  struct Case {
    int playing, clear, failed;
    Phase phase;
    int stageAfterShift;
  };
  const Case cases[] = {
      {1, 1, 1, Phase::Failed, 3},  {0, 1, 1, Phase::Failed, 3}, {1, 1, 0, Phase::Cleared, 4},
      {1, 0, 1, Phase::Failed, 3},  {0, 0, 0, Phase::Playing, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "flags " << c.playing << c.clear << c.failed);
    SavedGame s;
    s.playing = c.playing;
    s.stageClear = c.clear;
    s.stageFailed = c.failed;
    WriteSaved(s);
    ASSERT_TRUE(RunTitle(true));
    EXPECT_EQ(game->phase(), c.phase);
    // Saved again, the record holds sound flags only.
    platform.answers = {true};
    game->FormCloseQuery();
    const std::string bytes = dir.Read("data/record2.dat");
    const PhaseFlags f = FlagsOfPhase(c.phase);
    EXPECT_EQ(bytes[rec::kPlaying], f.Playing ? 1 : 0);
    EXPECT_EQ(bytes[rec::kStageClear], f.StageClear ? 1 : 0);
    EXPECT_EQ(bytes[rec::kStageFailed], f.StageFailed ? 1 : 0);
    if (c.phase != Phase::Playing) {
      game->FormKeyDown(kVkShift);
      EXPECT_EQ(game->state().Stage, c.stageAfterShift);
    }
  }
}

// ---- what the game wrote, it resumes ----

// Run 1 saves while an added idiom's meaning shows; the player then rewrites that meaning in
// the added-idiom file. Run 2 resumes (the old meaning shows, as saved) and saves again; run
// 3 must still be offered the game.
TEST_F(PhaseTest, ASaveIsOfferedAfterThePlayerRewroteAMeaning) {
  const auto file = [](const std::u16string& meaning) {
    std::vector<std::array<std::u16string, 3>> entries;
    for (const char16_t* idiom : {u"一期一会", u"以心伝心", u"花鳥風月", u"温故知新", u"大器晩成", u"起承転結"})
      entries.push_back({idiom, meaning, u"よみ"});
    return TuikaFile(entries);
  };
  dir.Write(u8"追加問題.txt", file(u"古い意味"));
  Start(3);
  LeaveUndealt(*game, {});  // only the six added idioms are left to deal
  game->FormKeyDown(kVkShift);
  ASSERT_GE(game->state().MondaiIndex[0], 170);
  // The crawler on the first character of an idiom: its meaning shows.
  const auto leaf = FindDealt(*game, 0, 1);
  ASSERT_TRUE(leaf);
  PutCrawler(*game, leaf->first, leaf->second);
  game->PlaceNyoro();
  game->UpdateKaito();
  ASSERT_TRUE(game->state().form.LblImi.Visible);
  ASSERT_EQ(game->state().form.LblImi.Caption, u"古い意味");
  platform.answers = {true};
  game->FormCloseQuery();

  dir.Write(u8"追加問題.txt", file(u"新しい意味"));
  ASSERT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().form.LblImi.Caption, u"古い意味");
  platform.answers = {true};
  game->FormCloseQuery();

  EXPECT_TRUE(RunTitle(true)) << "the game refused a save it wrote itself";
  EXPECT_EQ(game->phase(), Phase::Playing);
}

// The time limit switched off in a timed stage 1, play goes on into stage 2 and is saved;
// the next run switches the limit on at the title before the offer and resumes; the run after
// must be offered the game that run saved.
TEST_F(PhaseTest, ATimeLeftFromAnotherStageIsResumed) {
  Start(5);
  Arrange(*game, {.TimeLimitMode = true});
  game->FormKeyDown(kVkShift);
  for (int i = 0; i < 30; ++i) game->Timer1Timer();
  platform.answers = {true};
  game->T2Click();
  game->FormKeyDown(kVkShift);  // stage 1 untimed: TimeLeft keeps 2370
  EnterPhase(*game, Phase::Cleared, {.quiet = true});
  game->FormKeyDown(kVkShift);  // stage 2, whose limit is 2100
  ASSERT_EQ(game->state().Stage, 2);
  ASSERT_GT(game->state().TimeLeft, 2100);
  platform.answers = {true};
  game->FormCloseQuery();

  platform.questions.clear();
  platform.answers = {true, true};  // the time limit, then the offer
  Restart(6);
  game->T1Click();
  Tick(10);
  ASSERT_EQ(game->state().Stage, 2);
  platform.answers = {true};
  game->FormCloseQuery();

  EXPECT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().Stage, 2);
}

// A perfect stage saved while a demonstration of it runs (the demonstration recounts the
// answers) resumes with the banner live play showed.
TEST_F(PhaseTest, APerfectClearSavedDuringADemonstrationResumesAsPerfect) {
  for (const bool perfect : {true, false}) {
    SCOPED_TRACE(perfect ? "perfect" : "a plain clear");
    Start(11);
    game->FormKeyDown(kVkShift);
    Arrange(*game, {.KaitoCount = 5, .SeikaiCount = perfect ? 6 : 4});
    if (perfect) Arrange(*game, {.Score = game->state().StageStartScore + 600 + kPerfectBonus});
    EnterPhase(*game, Phase::Cleared);
    ASSERT_EQ(FileName(game->state().form.ImgBanner.Picture), perfect ? "Perfect.bmp" : "StageClear.bmp");
    game->BtnDemoClick();
    for (int i = 0; i < 40; ++i) game->Timer1Timer();
    ASSERT_TRUE(game->DemoOn());
    platform.answers = {true};
    game->FormCloseQuery();
    ASSERT_TRUE(RunTitle(true));
    EXPECT_EQ(game->phase(), Phase::Cleared);
    EXPECT_EQ(FileName(game->state().form.ImgBanner.Picture), perfect ? "Perfect.bmp" : "StageClear.bmp");
  }
}

}  // namespace
}  // namespace mojimori::testing
