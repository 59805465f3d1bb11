// Moving the crawler, eating with Space, and Shift.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "PlayHelpers.h"

namespace mojimori::testing {
namespace {

constexpr int kUnsetFacing = 7;  // a value no key sets, to see whether Facing was touched

class KeysTest : public GameTest {
 protected:
  void SetUp() override {
    DealSampleRound(Start());
  }
  Game& g() { return *game; }
  // The crawler's leaf holds a character the crawler stepped onto: shown tentatively.
  void StandOnCharacter(int slot, int pos) {
    PutChar(g(), g().state().CurRow, g().state().CurCol, slot, pos);
    g().UpdateKaito();
  }
  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(platform.sounds.begin(), platform.sounds.end(), sound));
  }
};

struct MoveCase {
  const char* name;
  bool onCharacter;  // the crawler stands on an unfixed character
  int key;
  bool moves;
  int dRow, dCol;
  int facing;  // Facing afterwards
  bool losesLife;
};

// Board around the crawler at (2, 2): characters right (2,3), left (2,1) and below (3,2);
// the leaf above (1,2) is empty.
TEST_F(KeysTest, ArrowKeysFollowTheMoveRules) {
  const MoveCase cases[] = {
      {"empty leaf, right onto a character", false, kVkRight, true, 0, 1, 0, false},
      {"empty leaf, left onto a character", false, kVkLeft, true, 0, -1, 1, false},
      {"empty leaf, down onto a character", false, kVkDown, true, 1, 0, kUnsetFacing, false},
      {"empty leaf, up onto an empty leaf", false, kVkUp, true, -1, 0, kUnsetFacing, false},
      {"character, right towards a character: refused", true, kVkRight, false, 0, 0, 0, false},
      {"character, left towards a character: refused", true, kVkLeft, false, 0, 0, 1, false},
      {"character, down towards a character: refused", true, kVkDown, false, 0, 0, kUnsetFacing, false},
      {"character, up to an empty leaf: a life lost", true, kVkUp, true, -1, 0, kUnsetFacing, true},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx);
    platform.sounds.clear();
    PutChar(g(), 2, 3, 0, 1);  // 天
    PutChar(g(), 2, 1, 2, 1);  // 一
    PutChar(g(), 3, 2, 3, 1);  // 品
    if (c.onCharacter) StandOnCharacter(5, 2);  // 風: opens nothing
    Arrange(g(), {.KaitoCount = 2, .Facing = kUnsetFacing});
    ControlsOf(g()).LblKaitoJukugoNo.Caption = u"x";
    Arrange(g(), {.Score = 50});
    const int life = g().state().Life;
    const Image sprite = g().state().form.ImgNyoro;

    g().FormKeyDown(c.key);

    const int row = 2 + c.dRow, col = 2 + c.dCol;
    EXPECT_EQ(g().state().CurRow, row);
    EXPECT_EQ(g().state().CurCol, col);
    EXPECT_EQ(g().state().Facing, c.facing);
    EXPECT_EQ(g().state().form.LblKaitoJukugoNo.Caption, u"3");
    // Only the coordinate along the move follows the target leaf.
    if (c.dCol != 0) {
      EXPECT_EQ(g().state().form.ImgNyoro.Left, g().state().Map[row][col].Left - 10);
    } else {
      EXPECT_EQ(g().state().form.ImgNyoro.Left, sprite.Left);
    }
    if (c.dRow != 0) {
      EXPECT_EQ(g().state().form.ImgNyoro.Top, g().state().Map[row][col].Top + 5);
    } else {
      EXPECT_EQ(g().state().form.ImgNyoro.Top, sprite.Top);
    }
    // The tentative slot shows what is under the crawler now.
    EXPECT_EQ(g().state().form.LblKaito[0].Caption, g().state().Map[row][col].Moji);
    EXPECT_EQ(g().state().form.LblKaito[0].BackColor, clMedGray);
    // A left character stays where it was.
    if (c.onCharacter) {
      EXPECT_EQ(g().state().Map[2][2].Moji, u"風");
    }
    EXPECT_EQ(g().state().Life, c.losesLife ? life - 1 : life);
    EXPECT_EQ(g().state().Score, c.losesLife ? 40 : 50);
  }
}

TEST_F(KeysTest, AKeyAtTheEdgeDoesNothingAtAll) {
  struct EdgeCase {
    const char* name;
    int row, col, key;
  };
  const EdgeCase cases[] = {
      {"right at column 4", 1, 4, kVkRight},
      {"left at column 0", 3, 0, kVkLeft},
      {"down at row 4", 4, 1, kVkDown},
      {"up at row 0", 0, 3, kVkUp},
  };
  for (const EdgeCase& c : cases) {
    for (const bool onCharacter : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (onCharacter ? ", on a character" : ", on an empty leaf"));
      const std::array<int, 6> idx = g().state().MondaiIndex;
      DealByHand(g(), idx, c.row, c.col);
      if (onCharacter) StandOnCharacter(0, 1);
      Arrange(g(), {.Facing = kUnsetFacing});
      ControlsOf(g()).LblKaitoJukugoNo.Caption = u"x";
      const Image sprite = g().state().form.ImgNyoro;
      const std::u16string slot = g().state().form.LblKaito[0].Caption;
      const int life = g().state().Life;

      g().FormKeyDown(c.key);

      EXPECT_EQ(g().state().CurRow, c.row);
      EXPECT_EQ(g().state().CurCol, c.col);
      EXPECT_EQ(g().state().Facing, kUnsetFacing);
      EXPECT_EQ(g().state().form.LblKaitoJukugoNo.Caption, u"x");
      EXPECT_EQ(g().state().form.ImgNyoro.Left, sprite.Left);
      EXPECT_EQ(g().state().form.ImgNyoro.Top, sprite.Top);
      EXPECT_EQ(g().state().form.LblKaito[0].Caption, slot);
      EXPECT_EQ(g().state().Life, life);
    }
  }
}

TEST_F(KeysTest, ArrowKeysAreIgnoredWhilePlayIsNotLive) {
  EnterPhase(g(), Phase::Failed, {.quiet = true});
  PutChar(g(), 2, 3, 0, 1);
  Arrange(g(), {.Facing = 1});
  ControlsOf(g()).LblKaitoJukugoNo.Caption = u"x";
  for (int key : {kVkRight, kVkLeft, kVkDown, kVkUp}) g().FormKeyDown(key);
  EXPECT_EQ(g().state().CurRow, 2);
  EXPECT_EQ(g().state().CurCol, 2);
  EXPECT_EQ(g().state().Facing, 1);
  EXPECT_EQ(g().state().form.LblKaitoJukugoNo.Caption, u"x");
  EXPECT_EQ(g().state().form.LblKaito[0].Caption, u"");
}

TEST_F(KeysTest, LeavingACharacterUpdatesTheRowBeforeTheLifeIsTaken) {
  // The last life: leaving the character fails the attempt. The failure's bubble is placed
  // from the crawler's new leaf, which shows the move and the row update came first.
  Arrange(g(), {.Stage = 5, .Life = 0});
  StandOnCharacter(0, 1);  // 天: the hint of slot 1 is on show
  ASSERT_TRUE(g().state().form.LblImi.Visible);

  g().FormKeyDown(kVkRight);  // to the empty leaf (2, 3)

  EXPECT_EQ(g().state().CurCol, 3);
  EXPECT_EQ(g().state().Life, -1);
  EXPECT_FALSE(g().Playing());
  EXPECT_EQ(g().state().form.LblKaito[0].Caption, u"");
  EXPECT_FALSE(g().state().form.LblImi.Visible);
  EXPECT_TRUE(g().state().form.ImgFukidashi.Visible);
  EXPECT_NE(g().state().form.ImgFukidashi.Picture.find("FukidashiL.bmp"), std::string::npos);
  EXPECT_EQ(Count("ending1.wav"), 1);
}

TEST_F(KeysTest, SpaceEatsOnlyTheTentativeCharacter) {
  PutChar(g(), 2, 3, 2, 1);  // 一
  // On an empty leaf the slot is grey but empty: nothing to eat.
  g().UpdateKaito();
  g().FormKeyDown(kVkSpace);
  EXPECT_EQ(g().state().KaitoPos, 0);
  EXPECT_EQ(g().state().form.LblKaito[0].BackColor, clMedGray);

  g().FormKeyDown(kVkRight);
  g().FormKeyDown(kVkSpace);
  const TMap& leaf = g().state().Map[2][3];
  EXPECT_EQ(leaf.Moji, u"");
  EXPECT_EQ(leaf.JukugoNo, -1);
  EXPECT_EQ(leaf.OrgJukugoNo, 2);  // the deal is remembered for the demonstration
  EXPECT_EQ(leaf.OrgMojiNo, 1);
  EXPECT_EQ(g().state().form.LblMoji[2 * 5 + 3].Caption, u"");
  EXPECT_EQ(g().state().form.LblKaito[0].Caption, u"一");
  EXPECT_EQ(g().state().form.LblKaito[0].BackColor, clFuchsia);
  EXPECT_EQ(g().state().KaitoPos, 1);
  EXPECT_EQ(g().state().CurCol, 3);
  // The next slot waits for the next move.
  EXPECT_EQ(g().state().form.LblKaito[1].Caption, u"");
  EXPECT_EQ(g().state().form.LblKaito[1].BackColor, clFuchsia);

  // Space again: the slot under KaitoPos is not tentative, nothing happens.
  g().FormKeyDown(kVkSpace);
  EXPECT_EQ(g().state().KaitoPos, 1);
  EXPECT_EQ(g().state().form.LblKaito[1].BackColor, clFuchsia);
  EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(KeysTest, SpaceOnTheFourthCharacterJudgesAtOnce) {
  platform.sounds.clear();
  FixSlots(g(), u"一日千");
  StandOnCharacter(2, 4);  // 秋 spells 一日千秋

  g().FormKeyDown(kVkSpace);

  EXPECT_EQ(g().state().KaitoPos, 0);
  EXPECT_EQ(g().state().KaitoCount, 1);
  EXPECT_EQ(g().state().SeikaiCount, 1);
  EXPECT_EQ(g().state().Map[2][2].Moji, u"");
  EXPECT_EQ(g().state().form.LblKaito[3].Caption, u"秋");
  EXPECT_EQ(g().state().form.LblKaito[3].BackColor, clFuchsia);
  EXPECT_EQ(Count("seikai.wav"), 1);
}

// Outside live play Space still fixes a tentative character, but a fourth one would be judged
// against an attempt that is decided or hidden by a pause: it stays tentative, and nothing is
// judged, scored or ended.
TEST_F(KeysTest, SpaceOutsideLivePlayFixesButNeverJudges) {
  struct Case {
    const char* name;
    Phase phase;
  };
  for (const Case& c : {Case{"failed", Phase::Failed}, Case{"paused", Phase::Paused},
                        Case{"cleared", Phase::Cleared}}) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx);
    FixSlots(g(), u"一日");
    StandOnCharacter(2, 3);  // 千, the third
    EnterPhase(g(), c.phase, {.quiet = true});
    platform.sounds.clear();
    g().FormKeyDown(kVkSpace);
    EXPECT_EQ(g().state().KaitoPos, 3) << "a third character is still fixed";
    EXPECT_EQ(g().state().form.LblKaito[2].BackColor, clFuchsia);

    // The fourth under the crawler, shown tentatively.
    PutLeaf(g(), 2, 2, u"秋", 2, g().state().Map[2][2].MojiNo);
    PutAnswer(g(), 3, u"秋", false);
    const int score = g().state().Score;
    g().FormKeyDown(kVkSpace);
    EXPECT_EQ(g().state().KaitoPos, 3);
    EXPECT_FALSE(g().state().KaitoFixed[3]);
    EXPECT_EQ(g().state().Map[2][2].Moji, u"秋");
    EXPECT_EQ(g().state().KaitoCount, 0);
    EXPECT_EQ(g().state().Score, score);
    EXPECT_EQ(g().phase(), c.phase);
    EXPECT_TRUE(platform.sounds.empty());
  }
}

TEST_F(KeysTest, ShiftWhilePlayingDoesNothing) {
  ControlsOf(g()).ImgBanner.Visible = true;
  ControlsOf(g()).ImgFukidashi.Visible = true;
  Arrange(g(), {.Blinking = true});
  g().FormKeyDown(kVkShift);
  EXPECT_TRUE(g().state().form.ImgBanner.Visible);
  EXPECT_TRUE(g().state().form.ImgFukidashi.Visible);
  EXPECT_TRUE(g().state().Blinking);
  EXPECT_EQ(g().phase(), Phase::Playing);
  EXPECT_EQ(g().state().Stage, 1);
}

TEST_F(KeysTest, ShiftAtTheTitleStartsTheGame) {
  Game& fresh = Start();
  ASSERT_TRUE(fresh.state().form.ImgBanner.Visible);
  Arrange(fresh, {.Blinking = true});
  ASSERT_FALSE(fresh.state().form.BtnCancel.Enabled);
  ASSERT_FALSE(fresh.state().form.BtnDemo.Enabled);
  ControlsOf(fresh).ImgFukidashi.Visible = ControlsOf(fresh).LblMsg.Visible = true;
  ControlsOf(fresh).LblSetumei.Visible = false;
  Arrange(fresh, {.ScoreShown = false});

  fresh.FormKeyDown(kVkShift);

  EXPECT_TRUE(fresh.Playing());
  EXPECT_FALSE(fresh.state().Blinking);
  EXPECT_TRUE(fresh.state().form.BtnCancel.Enabled);
  EXPECT_TRUE(fresh.state().form.BtnDemo.Enabled);
  EXPECT_FALSE(fresh.state().form.ImgBanner.Visible);
  EXPECT_FALSE(fresh.state().form.ImgRogo.Visible);
  EXPECT_FALSE(fresh.state().form.ImgFukidashi.Visible);
  EXPECT_FALSE(fresh.state().form.LblMsg.Visible);
  EXPECT_TRUE(fresh.state().form.LblSetumei.Visible);
  EXPECT_TRUE(fresh.state().form.LblScore.Visible);
  // StartRound and MakeBoard(6) ran: stage 1 on a dealt board.
  EXPECT_EQ(fresh.state().Stage, 1);
  EXPECT_FALSE(fresh.NewGame());
  int characters = 0;
  for (const auto& row : fresh.state().Map)
    for (const TMap& m : row) characters += !m.Moji.empty();
  EXPECT_EQ(characters, 24);
  EXPECT_EQ(fresh.state().Map[fresh.state().CurRow][fresh.state().CurCol].Moji, u"");
}

TEST_F(KeysTest, ShiftEndsAPauseOnTheSameBoard) {
  PutChar(g(), 2, 3, 0, 1);
  g().FormKeyDown(kVkRight);  // 天 tentative, hint B on show
  const auto board = g().state().Map;
  const auto mondai = g().state().Mondai;
  // A pause hides the board and the row (opening a menu does this in time-limit mode).
  Arrange(g(), {.Stage = 3, .TimeLimitOn = true});
  g().G1Click();
  ASSERT_TRUE(g().Paused());
  ASSERT_FALSE(g().state().form.LblMoji[0].Visible);

  g().FormKeyDown(kVkShift);

  EXPECT_TRUE(g().Playing());
  EXPECT_FALSE(g().Paused());
  for (const Label& l : g().state().form.LblMoji) EXPECT_TRUE(l.Visible);
  for (const Label& l : g().state().form.LblKaito) EXPECT_TRUE(l.Visible);
  EXPECT_TRUE(g().state().form.LblImi.Visible);
  EXPECT_EQ(g().state().Stage, 3);
  EXPECT_EQ(g().state().Mondai, mondai);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g().state().Map[r][c].Moji, board[r][c].Moji);
  EXPECT_EQ(g().state().form.LblKaito[0].Caption, u"天");
  EXPECT_EQ(g().state().form.LblKaito[0].BackColor, clMedGray);

  // Without a hint text the hint line stays hidden after the pause.
  g().G1Click();
  Arrange(g(), {.ImiText = u""});
  g().FormKeyDown(kVkShift);
  EXPECT_FALSE(g().state().form.LblImi.Visible);
}

TEST_F(KeysTest, ShiftDuringADemonstrationEndsItFirst) {
  // A demonstration of a stage 2 attempt: the demonstration counts it as failed.
  Game& g = Start(5);
  g.FormKeyDown(kVkShift);
  EnterPhase(g, Phase::Cleared, {.quiet = true});
  g.FormKeyDown(kVkShift);
  ASSERT_EQ(g.state().Stage, 2);
  Arrange(g, {.Score = 300, .StageStartScore = 100});
  g.BtnDemoClick();
  ASSERT_TRUE(g.DemoRunning());
  ASSERT_EQ(g.state().RetryCount, 1);

  g.FormKeyDown(kVkShift);

  EXPECT_FALSE(g.DemoOn());
  EXPECT_EQ(g.state().form.BtnDemo.Caption, u"正解例");
  EXPECT_TRUE(g.Playing());
  // The demonstration was over before the round started, so the retry rule applied.
  EXPECT_FALSE(g.StageFailed());
  EXPECT_EQ(g.state().Stage, 2);
  EXPECT_EQ(g.state().Score, 100);
  EXPECT_EQ(g.state().RetryCount, 1);
}

}  // namespace
}  // namespace mojimori::testing
