// The demonstration played through the timer, as the window drives it: whole runs on many
// dealt boards, pause and resume, the reset button and Shift in the middle, damaged boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "GameAccess.h"

namespace mojimori {
namespace {

using testing::Arrange;
using testing::ControlsOf;
using testing::PutCrawler;
using testing::PutDealt;
using testing::PutLeaf;
using Leaf = std::pair<int, int>;
using Board = std::array<std::array<std::u16string, 5>, 5>;

// The bubble text that ExpectEndState looks for. It stands both after a completed run and after a
// run cut short by a damaged board, so it alone does not tell the two apart.
const std::u16string kDemoOver = u"Shiftキーを押すと再開します。";

// Helpers that read the game through its const state() and compare it with expectations. Board and
// Leaf values are copies, so a snapshot taken before a click or a tick stays valid for comparison
// afterwards.
class DemoTest : public testing::GameTest {
 protected:
  // One tick as the window delivers it; a stopped timer runs no duty.
  void Tick() {
    game->Timer1Timer();
  }
  // Ticks until the demonstration is over; returns the number of ticks it took.
  int RunToEnd(int limit = 20000) {
    // The limit keeps a demonstration that stands still from hanging the test. A paused one also
    // runs into it, because DemoOn() stays true during a pause. Callers that ignore the result
    // must check the final state themselves.
    int ticks = 0;
    while (game->DemoOn() && ticks < limit) {
      Tick();
      ++ticks;
    }
    return ticks;
  }
  Leaf Cur() const { return {game->state().CurRow, game->state().CurCol}; }
  Board Moji() const {
    Board b;
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c) b[r][c] = game->state().Map[r][c].Moji;
    return b;
  }
  // A fresh deal gives 24: six idioms of four characters fill the 25 leaves except the start leaf.
  int CharCount() const {
    int n = 0;
    for (const auto& line : game->state().Map)
      for (const auto& leaf : line) n += leaf.Moji.empty() ? 0 : 1;
    return n;
  }
  // Joins the captions of the answer slots in order, so a completed row can be compared directly
  // with an idiom in Mondai.
  std::u16string AnswerRow() const {
    std::u16string row;
    for (const Label& slot : game->state().form.LblKaito) row += slot.Caption;
    return row;
  }
  // The character each leaf was dealt; empty on the start leaf.
  Board Dealt() const {
    Board b;
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        const TMap& leaf = game->state().Map[r][c];
        // OrgMojiNo counts from 1 and substr from 0, hence the subtraction: slot 5, character 1
        // reads index 0 of Mondai[5]. The start leaf has a negative OrgJukugoNo and must be
        // skipped before it is used as an index.
        if (leaf.OrgJukugoNo >= 0) b[r][c] = game->state().Mondai[leaf.OrgJukugoNo].substr(leaf.OrgMojiNo - 1, 1);
      }
    }
    return b;
  }
  // Searches by the dealt values, not by Moji, so a leaf is still found after its character has
  // been eaten. The result {-1, -1} is no valid index into Map; callers that index with it rely on
  // an undamaged deal.
  Leaf Find(int slot, int pos) const {
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        if (game->state().Map[r][c].OrgJukugoNo == slot && game->state().Map[r][c].OrgMojiNo == pos) return {r, c};
    return {-1, -1};
  }
  // The image sits at a fixed offset from its leaf, 10 to the left and 5 down, so a step that
  // changes CurRow or CurCol without moving the picture fails here.
  void ExpectNyoroOnCrawlerLeaf() const {
    const TMap& leaf = game->state().Map[game->state().CurRow][game->state().CurCol];
    EXPECT_EQ(game->state().form.ImgNyoro.Left, leaf.Left - 10);
    EXPECT_EQ(game->state().form.ImgNyoro.Top, leaf.Top + 5);
  }
  // The timer has to be still running here: the end of a demonstration differs from a pause, which
  // keeps DemoOn() true and stops the timer. Both buttons are disabled, and the bubble points to
  // Shift as the way on.
  void ExpectEndState() const {
    EXPECT_FALSE(game->DemoOn());
    EXPECT_FALSE(game->Playing());
    EXPECT_FALSE(game->state().TimeLimitOn);
    EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
    EXPECT_FALSE(game->state().form.BtnDemo.Enabled);
    EXPECT_FALSE(game->state().form.BtnCancel.Enabled);
    EXPECT_TRUE(game->state().form.Timer1.Enabled);
    EXPECT_EQ(game->state().form.LblMsg.Caption, kDemoOver);
    EXPECT_TRUE(game->state().form.LblMsg.Visible);
    EXPECT_TRUE(game->state().form.ImgFukidashi.Visible);
  }
  // A dealt round that is being played.
  void StartPlaying(std::uint64_t seed) {
    // Start leaves the game at the title with no round dealt; Shift deals one. A failed ASSERT
    // below returns from this helper only, and the calling test carries on.
    Start(seed);
    game->FormKeyDown(kVkShift);
    ASSERT_TRUE(game->Playing());
    ASSERT_TRUE(game->state().form.BtnDemo.Enabled);
    ASSERT_EQ(CharCount(), 24);
  }
};

TEST_F(DemoTest, WholeDemonstrationOnManyBoards) {
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    StartPlaying(seed);
    // Taken before the click, since the demonstration may change none of these but the retry
    // count, and that by exactly one.
    const int score = game->state().Score;
    const int stageStartScore = game->state().StageStartScore;
    const int stage = game->state().Stage;
    const int retries = game->state().RetryCount;
    const auto mondai = game->state().Mondai;
    const auto index = game->state().MondaiIndex;
    const Board dealt = Dealt();
    const Leaf start{game->state().StartRow, game->state().StartCol};
    // The player has eaten a character and walked off before asking for the solution.
    const Leaf eaten = Find(0, 2);
    // Emptying slot 0's second character and moving the crawler there makes the board differ from
    // the deal, so the click has to restore both the character and the start position.
    PutLeaf(*game, eaten.first, eaten.second, u"");
    PutCrawler(*game, eaten.first, eaten.second);
    // The sound list keeps growing over all seeds of this test, so the count at the end begins
    // from this offset.
    const size_t soundsBefore = platform.sounds.size();
    // Hidden labels (as a time-limit pause leaves them) are shown again.
    for (Label& label : ControlsOf(*game).LblMoji) label.Visible = false;
    for (Label& slot : ControlsOf(*game).LblKaito) slot.Visible = false;
    Arrange(*game, {.ImiShown = false});

    game->BtnDemoClick();
    ASSERT_TRUE(game->DemoOn());
    EXPECT_EQ(game->state().form.BtnDemo.Caption, u"停止");
    EXPECT_FALSE(game->Playing());
    EXPECT_FALSE(game->state().TimeLimitOn);
    EXPECT_TRUE(game->StageFailed());
    EXPECT_EQ(game->state().RetryCount, retries + 1);
    EXPECT_EQ(Moji(), dealt);  // the eaten character is back
    EXPECT_EQ(Cur(), start);
    ExpectNyoroOnCrawlerLeaf();
    for (const Label& label : game->state().form.LblMoji) EXPECT_TRUE(label.Visible);
    for (const Label& slot : game->state().form.LblKaito) EXPECT_TRUE(slot.Visible);
    EXPECT_TRUE(game->state().form.LblImi.Visible);

    // Eating order: slot 5 down to slot 0, characters 1 to 4 within each.
    std::vector<Leaf> order;
    // Gives 24 targets, from (5,1), (5,2) to (0,4). They are looked up before the first tick, and
    // eatenCount is the index of the next one due.
    for (int s = 5; s >= 0; --s)
      for (int m = 1; m <= 4; ++m) order.push_back(Find(s, m));
    size_t eatenCount = 0;
    std::vector<int> stepTicks;
    // Runs parallel to stepTicks: entry i of both describes the same step, which the pacing check
    // below depends on.
    std::vector<bool> completedAt;  // per step: an idiom was completed in it
    std::vector<int> numbersShown;
    int tick = 0;
    while (game->DemoOn() && tick < 20000) {
      // One tick can move the crawler, eat a character and complete an idiom together, so all the
      // old values are kept before it runs.
      const Leaf before = Cur();
      const int facingBefore = game->state().Facing;
      const int seikaiBefore = game->state().SeikaiCount;
      const int charsBefore = CharCount();
      Tick();
      ++tick;
      // A tick without movement is part of the wait between steps, and nothing may be eaten in it.
      if (Cur() == before) {
        EXPECT_EQ(CharCount(), charsBefore) << "tick " << tick;
        continue;
      }
      stepTicks.push_back(tick);
      const Leaf now = Cur();
      // The row and column distances must add up to 1, so diagonal moves and jumps fail: (2,3) to
      // (2,4) gives 0 + 1, while (2,3) to (3,4) gives 2.
      ASSERT_EQ(std::abs(now.first - before.first) + std::abs(now.second - before.second), 1)
          << "tick " << tick;
      // 0 faces right and 1 faces left. A vertical step has no facing of its own and keeps the
      // previous one.
      const int expectedFacing = now.second > before.second   ? 0
                                 : now.second < before.second ? 1
                                                              : facingBefore;
      EXPECT_EQ(game->state().Facing, expectedFacing) << "tick " << tick;
      ExpectNyoroOnCrawlerLeaf();
      // Copying char16_t units into a narrow string is enough here because the caption holds plain
      // digits.
      numbersShown.push_back(std::stoi(std::string(game->state().form.LblKaitoJukugoNo.Caption.begin(),
                                                    game->state().form.LblKaitoJukugoNo.Caption.end())));
      // Compared with the count from before the tick: the step that completes the first idiom
      // still shows 1, and the number moves on with a later step.
      EXPECT_EQ(numbersShown.back(), seikaiBefore + 1);
      // The crawler walks over empty leaves only, and eats the one it arrives on.
      EXPECT_TRUE(game->state().Map[now.first][now.second].Moji.empty()) << "tick " << tick;
      // One character fewer means this step ate something, and it must be the next target in the
      // fixed order, not merely any character that lay on the way.
      if (CharCount() == charsBefore - 1) {
        ASSERT_LT(eatenCount, order.size());
        EXPECT_EQ(now, order[eatenCount]) << "eat " << eatenCount;
        EXPECT_EQ(game->state().Map[now.first][now.second].JukugoNo, -1);
        // The labels are a flat row-major list, so leaf (3,2) has label 3 * 5 + 2 = 17.
        EXPECT_TRUE(game->state().form.LblMoji[now.first * 5 + now.second].Caption.empty());
        ++eatenCount;
      } else {
        EXPECT_EQ(CharCount(), charsBefore) << "tick " << tick;
      }
      completedAt.push_back(game->state().SeikaiCount != seikaiBefore);
      if (completedAt.back()) {
        // The count has already gone up, and slots are solved from 5 downwards: a count of 1 means
        // slot 5, a count of 6 means slot 0.
        const int slot = 6 - game->state().SeikaiCount;
        EXPECT_EQ(game->state().SeikaiCount, seikaiBefore + 1);
        EXPECT_EQ(eatenCount, static_cast<size_t>(4 * game->state().SeikaiCount));
        // The finished idiom stays in the answer row during the longer wait, although KaitoPos is
        // already back at 0 for the next one.
        EXPECT_EQ(AnswerRow(), mondai[slot]);
        EXPECT_EQ(game->state().form.LblYomi.Caption, game->IdiomReading(index[slot]));
        EXPECT_TRUE(game->state().form.LblYomi.Visible);
        EXPECT_EQ(game->state().form.LblSeikaiHantei.Caption, u"○");
        EXPECT_TRUE(game->state().form.LblSeikaiHantei.Visible);
        EXPECT_EQ(game->state().form.LblSeikaiCount.Caption, u"正解:" + ToU16(game->state().SeikaiCount));
        EXPECT_EQ(game->state().KaitoPos, 0);
      }
    }
    ASSERT_FALSE(game->DemoOn()) << "the demonstration did not end";

    // Pacing: the first step on the seventh tick, then every 7 ticks, 27 after an idiom.
    ASSERT_FALSE(stepTicks.empty());
    EXPECT_EQ(stepTicks[0], 7);
    // The gap depends on the step before it. If a step on tick 28 completes an idiom, the next
    // comes on tick 55; otherwise on tick 35.
    for (size_t i = 1; i < stepTicks.size(); ++i)
      EXPECT_EQ(stepTicks[i] - stepTicks[i - 1], completedAt[i - 1] ? 27 : 7) << "step " << i;
    // The last step must be the one that completes the last idiom, so the crawler does not wander
    // on after the board is empty.
    EXPECT_TRUE(completedAt.back());
    EXPECT_EQ(std::count(completedAt.begin(), completedAt.end(), true), 6);
    EXPECT_EQ(numbersShown.front(), 1);
    EXPECT_EQ(numbersShown.back(), 6);
    EXPECT_TRUE(std::is_sorted(numbersShown.begin(), numbersShown.end()));

    EXPECT_EQ(eatenCount, 24u);
    EXPECT_EQ(CharCount(), 0);
    EXPECT_EQ(game->state().SeikaiCount, 6);
    EXPECT_EQ(AnswerRow(), mondai[0]);
    for (const Label& slot : game->state().form.LblKaito) EXPECT_EQ(slot.BackColor, clFuchsia);
    EXPECT_EQ(game->state().form.LblSeikaiCount.Caption, u"正解:6");
    EXPECT_EQ(game->state().form.LblYomi.Caption, game->IdiomReading(index[0]));
    EXPECT_EQ(std::count(platform.sounds.begin() + soundsBefore, platform.sounds.end(),
                         "seikai.wav"),
              6);
    // Six idioms were completed and six sounds played, yet the score must be the one from before
    // the click: solutions shown by the demonstration earn nothing.
    EXPECT_EQ(game->state().Score, score);
    EXPECT_EQ(game->state().StageStartScore, stageStartScore);
    EXPECT_EQ(game->state().Stage, stage);
    EXPECT_EQ(game->state().RetryCount, retries + 1);
    EXPECT_TRUE(game->StageFailed());
    ExpectEndState();

    // Nothing moves afterwards; the next Shift replays the stage with the one retry counted.
    const Leaf last = Cur();
    // 40 ticks are longer than the longest wait of 27, so a step still pending would show itself.
    for (int i = 0; i < 40; ++i) Tick();
    EXPECT_EQ(Cur(), last);
    game->FormKeyDown(kVkShift);
    EXPECT_TRUE(game->Playing());
    EXPECT_EQ(game->state().Stage, stage);
    EXPECT_EQ(game->state().RetryCount, retries + 1);
    EXPECT_EQ(CharCount(), 24);
    if (HasFailure()) break;  // one broken seed tells the story
  }
}

TEST_F(DemoTest, RetryIsCountedOnlyForAnUndecidedStage) {
  // With both flags false the stage is undecided. Asking for the solution then turns it into a
  // failed stage and costs one retry; a stage already decided keeps its result and its count.
  struct Case {
    const char* name;
    bool cleared, failed;
    int extraRetry;
  };
  const Case cases[] = {
      {"during play", false, false, 1},
      {"after a failed attempt", false, true, 0},
      {"after a cleared stage", true, false, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    StartPlaying(7);
    if (tc.cleared) testing::EnterPhase(*game, Phase::Cleared);
    if (tc.failed) testing::EnterPhase(*game, Phase::Failed);
    const int retries = game->state().RetryCount;
    game->BtnDemoClick();
    EXPECT_TRUE(game->DemoOn());
    EXPECT_EQ(game->state().RetryCount, retries + tc.extraRetry);
    EXPECT_EQ(game->StageClear(), tc.cleared);
    // Only a cleared stage is not failed afterwards: during play the click itself makes it failed,
    // and an earlier failure stays.
    EXPECT_EQ(game->StageFailed(), tc.failed || !tc.cleared);
    RunToEnd();
    EXPECT_EQ(game->state().SeikaiCount, 6);
    EXPECT_EQ(game->state().RetryCount, retries + tc.extraRetry);
  }
}

TEST_F(DemoTest, PauseAndResumeContinueWhereTheyStopped) {
  // 3 pauses before the first step on tick 7, and 23 pauses two ticks after the third step on tick
  // 21. The later pauses fall further into the run, at points that depend on the board.
  for (const int ticksBeforePause : {3, 23, 40, 90}) {
    SCOPED_TRACE(ticksBeforePause);
    StartPlaying(42);
    game->BtnDemoClick();
    const int retries = game->state().RetryCount;
    for (int i = 0; i < ticksBeforePause; ++i) Tick();

    game->BtnDemoClick();  // "停止"
    EXPECT_TRUE(game->DemoOn());
    EXPECT_FALSE(game->state().form.Timer1.Enabled);
    EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
    const Leaf where = Cur();
    // The planned path is kept along with the position in it, because resuming must go on along
    // the same path and not plan or deal anew.
    const int pathIndex = game->state().PathIndex;
    const int demoTicks = game->DemoTicks();
    const std::vector<int> rows = game->state().PathRows, cols = game->state().PathCols;
    const Board board = Moji();
    const std::u16string row = AnswerRow();
    for (int i = 0; i < 50; ++i) Tick();  // the window sends none while the timer is off

    game->BtnDemoClick();  // "正解例": resume
    EXPECT_TRUE(game->DemoOn());
    EXPECT_TRUE(game->state().form.Timer1.Enabled);
    EXPECT_EQ(game->state().form.BtnDemo.Caption, u"停止");
    EXPECT_EQ(game->state().RetryCount, retries);
    EXPECT_EQ(Cur(), where);
    EXPECT_EQ(game->state().PathIndex, pathIndex);
    EXPECT_EQ(game->state().PathRows, rows);
    EXPECT_EQ(game->state().PathCols, cols);
    EXPECT_EQ(Moji(), board);
    EXPECT_EQ(AnswerRow(), row);

    // The interrupted wait is finished, not restarted.
    int waited = 0;
    while (Cur() == where && waited < 100) {
      Tick();
      ++waited;
    }
    // A pause after 3 ticks leaves 7 - 3 = 4 to wait. The 27 ticks after an idiom fit the same
    // formula when the count starts from -20.
    EXPECT_EQ(waited, 7 - demoTicks);
    RunToEnd();
    EXPECT_EQ(game->state().SeikaiCount, 6);
    EXPECT_EQ(CharCount(), 0);
    EXPECT_EQ(game->state().RetryCount, retries);
    ExpectEndState();
  }
}

TEST_F(DemoTest, ResetButtonEndsTheDemonstrationWithoutAnotherRetry) {
  StartPlaying(99);
  game->BtnDemoClick();
  // Read after the click, which has already counted the retry; the reset must not add a second
  // one.
  const int retries = game->state().RetryCount;
  for (int i = 0; i < 30; ++i) Tick();
  game->BtnCancelClick();
  EXPECT_FALSE(game->DemoOn());
  EXPECT_EQ(game->state().RetryCount, retries);
  EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
  EXPECT_TRUE(game->state().form.BtnDemo.Enabled);
  EXPECT_TRUE(game->Playing());
  EXPECT_EQ(CharCount(), 24);
  const Leaf start = Cur();
  const Board board = Moji();
  // Long enough for several steps, so a demonstration still active behind the reset board would
  // move the crawler or eat something.
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(Cur(), start);
  EXPECT_EQ(Moji(), board);
}

// Shift during a running or a paused demonstration: a clean new round that no later step
// touches.
TEST_F(DemoTest, ShiftDuringDemonstrationStartsACleanRound) {
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused ? "paused" : "running");
    StartPlaying(5);
    const int stage = game->state().Stage;
    game->BtnDemoClick();
    const int retries = game->state().RetryCount;
    for (int i = 0; i < 30; ++i) Tick();
    // The second click pauses and stops the timer, so in this case Shift also has to start it
    // again.
    if (paused) game->BtnDemoClick();

    game->FormKeyDown(kVkShift);
    EXPECT_FALSE(game->DemoOn());
    EXPECT_TRUE(game->Playing());
    EXPECT_TRUE(game->state().form.Timer1.Enabled);
    EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
    EXPECT_TRUE(game->state().form.BtnDemo.Enabled);
    EXPECT_EQ(game->state().Stage, stage);
    EXPECT_EQ(game->state().RetryCount, retries);
    EXPECT_EQ(CharCount(), 24);
    // The extra parentheses keep the comma inside the braces from being taken as a separator of
    // macro arguments.
    EXPECT_EQ(Cur(), (Leaf{game->state().StartRow, game->state().StartCol}));
    EXPECT_TRUE(game->state().Map[game->state().StartRow][game->state().StartCol].Moji.empty());
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        EXPECT_EQ(game->state().form.LblMoji[r * 5 + c].Caption, game->state().Map[r][c].Moji);

    const Board board = Moji();
    const int kaitoPos = game->state().KaitoPos;
    const int seikai = game->state().SeikaiCount;
    for (int i = 0; i < 200; ++i) Tick();
    EXPECT_EQ(Cur(), (Leaf{game->state().StartRow, game->state().StartCol}));
    EXPECT_EQ(Moji(), board);
    EXPECT_EQ(game->state().KaitoPos, kaitoPos);
    EXPECT_EQ(game->state().SeikaiCount, seikai);
    EXPECT_TRUE(game->Playing());
  }
}

TEST_F(DemoTest, EndDemoActsOnlyOnADemonstration) {
  StartPlaying(3);
  game->BtnDemoClick();
  for (int i = 0; i < 20; ++i) Tick();
  game->BtnDemoClick();  // paused
  const Board board = Moji();
  const int retries = game->state().RetryCount;
  // Called on a paused demonstration, it must restart the timer and release the button, but it
  // leaves the half-eaten board as it is and deals nothing.
  game->EndDemo();
  EXPECT_FALSE(game->DemoOn());
  EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
  EXPECT_TRUE(game->state().form.BtnDemo.Enabled);
  EXPECT_TRUE(game->state().form.Timer1.Enabled);
  EXPECT_EQ(Moji(), board);
  EXPECT_EQ(game->state().RetryCount, retries);
  const Leaf where = Cur();
  for (int i = 0; i < 50; ++i) Tick();
  EXPECT_EQ(Cur(), where);
  EXPECT_EQ(Moji(), board);

  // With no demonstration there is nothing to end: the button keeps its state.
  Start(3);
  // At the title the button is disabled, which shows whether EndDemo would wrongly enable it when
  // no demonstration is on.
  ASSERT_FALSE(game->state().form.BtnDemo.Enabled);
  game->EndDemo();
  EXPECT_FALSE(game->state().form.BtnDemo.Enabled);
  EXPECT_FALSE(game->DemoOn());
}

TEST_F(DemoTest, DisabledButtonStartsNothing) {
  Start(11);  // the title: no round has been dealt
  ASSERT_FALSE(game->state().form.BtnDemo.Enabled);
  // The handler is called directly, past the disabled control, so the game itself has to refuse.
  game->BtnDemoClick();
  EXPECT_FALSE(game->DemoOn());
  EXPECT_EQ(game->state().RetryCount, 0);
  EXPECT_EQ(game->state().form.BtnDemo.Caption, u"正解例");
  EXPECT_EQ(CharCount(), 0);
}

// A board the generator cannot make (only a damaged saved game has one) ends the
// demonstration with the end bubble instead of leaving it standing still.
TEST_F(DemoTest, DamagedBoardEndsTheDemonstration) {
  // The first target is walled in: the start leaf's neighbours both hold characters.
  {
    SCOPED_TRACE("first target unreachable");
    StartPlaying(21);
    // The loop below fills the board row by row, so the corner (4,4) has slot 4's fourth character
    // above it and slot 5's fourth to its left. Neither is the first target, and the crawler may
    // not cross them.
    Arrange(*game, {.StartRow = 4, .StartCol = 4});
    // Slot 5 character 1 lands on (4,0).
    for (int i = 0; i < 25; ++i) PutDealt(*game, i / 5, i % 5, i < 24 ? i / 4 : -1, i % 4 + 1);
    const int retries = game->state().RetryCount;
    game->BtnDemoClick();
    // No tick has run yet: the click itself finds no path and goes straight to the end state, with
    // the retry counted all the same.
    ExpectEndState();
    EXPECT_EQ(game->state().RetryCount, retries + 1);
    EXPECT_EQ(CharCount(), 24);
    EXPECT_EQ(Cur(), (Leaf{4, 4}));
    for (int i = 0; i < 60; ++i) Tick();
    EXPECT_EQ(Cur(), (Leaf{4, 4}));
    EXPECT_EQ(CharCount(), 24);
  }
  // Dealt values out of range: those leaves are rebuilt empty; the missing next target ends
  // the demonstration after the first idiom.
  {
    SCOPED_TRACE("values out of range");
    StartPlaying(22);
    // Both leaves are looked up before either is damaged, since Find goes by the very values that
    // are overwritten below.
    const Leaf badPos = Find(4, 1);
    const Leaf badSlot = Find(0, 4);
    const TMap& pos = game->state().Map[badPos.first][badPos.second];
    // Characters run from 1 to 4 and slots from 0 to 5, so 9 is out of range for both.
    PutDealt(*game, badPos.first, badPos.second, pos.OrgJukugoNo, 9);
    const TMap& slot = game->state().Map[badSlot.first][badSlot.second];
    PutDealt(*game, badSlot.first, badSlot.second, 9, slot.OrgMojiNo);
    game->BtnDemoClick();
    // Slot 5 is undamaged, so there is a first target and the demonstration begins normally.
    EXPECT_TRUE(game->DemoOn());
    EXPECT_TRUE(game->state().Map[badPos.first][badPos.second].Moji.empty());
    EXPECT_TRUE(game->state().Map[badSlot.first][badSlot.second].Moji.empty());
    EXPECT_EQ(CharCount(), 22);
    // It ends in the step that completes the first idiom, not on a later tick.
    int ticks = 0;
    while (game->state().SeikaiCount == 0 && ticks < 20000) {
      Tick();
      ++ticks;
    }
    EXPECT_FALSE(game->DemoOn());
    EXPECT_EQ(game->state().SeikaiCount, 1);
    // 24 dealt characters less the 2 damaged leaves make 22, and the four of slot 5 leave 18. Slot
    // 4's first character, the next target, is one of the missing two.
    EXPECT_EQ(CharCount(), 18);
    ExpectEndState();
  }
}

}  // namespace
}  // namespace mojimori
