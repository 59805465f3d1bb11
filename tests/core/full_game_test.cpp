// A whole game played as a player would: keys and timer ticks only.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFixture.h"
#include "PlayHelpers.h"

namespace mojimori::testing {
namespace {

class FullGameTest : public GameTest {
 protected:
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) game->Timer1Timer();
  }
  void Press(int key) {
    game->FormKeyDown(key);
    Tick();
  }

  // Eats the 24 characters in the reverse of their placement, each reached over empty leaves.
  void PlayStage() {
    Game& g = *game;
    for (int slot = 5; slot >= 0; --slot) {
      for (int pos = 1; pos <= 4; ++pos) {
        const auto dealt = FindDealt(g, slot, pos);
        ASSERT_TRUE(dealt) << "no leaf was dealt slot " << slot << " position " << pos;
        const auto [row, col] = *dealt;
        const auto keys = KeysTo(g, row, col);
        ASSERT_TRUE(keys) << "no walk over empty leaves to slot " << slot << " position " << pos;
        for (int key : *keys) Press(key);
        ASSERT_EQ(g.state().CurRow, row);
        ASSERT_EQ(g.state().CurCol, col);
        ASSERT_EQ(g.state().form.LblKaito[pos - 1].Caption, g.state().Mondai[slot].substr(pos - 1, 1));
        Press(kVkSpace);
      }
      EXPECT_EQ(g.state().form.LblSeikaiHantei.Caption, u"○") << "slot " << slot;
      if (!(g.state().Stage == 5 && slot == 0 && g.state().Blinking)) {
        EXPECT_EQ(g.state().form.LblYomi.Caption, g.IdiomReading(g.state().MondaiIndex[slot]));
        EXPECT_TRUE(g.state().form.LblYomi.Visible);
      }
    }
  }

  // Five perfect stages from the title; ends on the game clear.
  void PlayWholeGame() {
    Game& g = *game;
    Tick(12);  // the title duty
    Press(kVkShift);
    for (int stage = 1; stage <= 5; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      ASSERT_EQ(g.state().Stage, stage);
      ASSERT_TRUE(g.Playing());
      platform.sounds.clear();
      PlayStage();
      if (HasFatalFailure()) return;
      EXPECT_EQ(g.state().SeikaiCount, 6);
      EXPECT_EQ(g.state().KaitoCount, 6);
      EXPECT_EQ(g.state().Life, g.state().LifeMax[stage]);  // the walks never left a character uneaten
      EXPECT_TRUE(g.StageClear());
      EXPECT_FALSE(g.Playing());
      EXPECT_EQ(g.state().Score, 1600 * stage);
      EXPECT_EQ(std::count(platform.sounds.begin(), platform.sounds.end(), "seikai.wav"), 6);
      for (const auto& row : g.state().Map)
        for (const TMap& m : row) EXPECT_EQ(m.Moji, u"");
      if (stage < 5) {
        EXPECT_EQ(platform.sounds.back(), "fanfare2.wav");
        EXPECT_TRUE(g.state().form.ImgBanner.Visible);
        EXPECT_TRUE(g.state().form.ImgBanner.Picture.ends_with("Perfect.bmp"));
        EXPECT_EQ(g.state().form.LblMsg.Caption, u"Shiftキーを押してください。");
        // Arrow keys do nothing once the round is over.
        const int row = g.state().CurRow, col = g.state().CurCol;
        for (int key : {kVkRight, kVkLeft, kVkDown, kVkUp}) Press(key);
        EXPECT_EQ(g.state().CurRow, row);
        EXPECT_EQ(g.state().CurCol, col);
        Press(kVkShift);
        EXPECT_FALSE(g.state().form.ImgBanner.Visible);
      }
    }
    EXPECT_EQ(platform.sounds.back(), "fanfare5.wav");
    EXPECT_TRUE(g.state().form.ImgBanner.Visible);
    EXPECT_TRUE(g.state().form.ImgBanner.Picture.ends_with("GameClear.bmp"));
    EXPECT_EQ(g.state().form.LblMsg.Caption, u"Shiftキーを押すと最初からゲームが始まります。");
    EXPECT_TRUE(platform.messages.empty());
  }
};

TEST_F(FullGameTest, FivePerfectStagesSetANewRecord) {
  dir.Write("data/record2.dat", RecordBytes(0, 100));
  Game& g = Start(2024);
  // The saved high score; the perfect game (8000) beats it.
  Arrange(g, {.HighScore = 100});
  PlayWholeGame();
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_EQ(g.state().Score, 8000);
  EXPECT_EQ(g.state().HighScore, 8000);
  EXPECT_EQ(g.state().form.LblSeikai.Caption, u"記録更新！！");
  EXPECT_FALSE(g.state().form.LblYomi.Visible);
  EXPECT_TRUE(g.state().Blinking);
  // The clear showed both labels and one tick has passed since: the blink has hidden them.
  // They blink together, one tick on and one off.
  EXPECT_FALSE(g.state().form.LblSeikai.Visible);
  EXPECT_FALSE(g.state().form.LblScore.Visible);
  Tick();
  EXPECT_TRUE(g.state().form.LblSeikai.Visible);
  EXPECT_TRUE(g.state().form.LblScore.Visible);
  Tick();
  EXPECT_FALSE(g.state().form.LblSeikai.Visible);
  EXPECT_FALSE(g.state().form.LblScore.Visible);

  const std::string record = dir.Read("data/record2.dat");
  ASSERT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(GetInt32(record, 472), 0);
  EXPECT_EQ(GetInt32(record, 480), 8000);

  // Shift, with the score hidden by the blink, stops the blink and starts a new game.
  Press(kVkShift);
  EXPECT_FALSE(g.state().Blinking);
  EXPECT_TRUE(g.state().form.LblScore.Visible);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_EQ(g.state().form.LblHighScore.Caption, u"8000 ");

  // The next run of the program starts with the new high score.
  Game& next = Restart();
  EXPECT_EQ(next.state().HighScore, 8000);
}

TEST_F(FullGameTest, FivePerfectStagesBelowTheHighScoreSetNoRecord) {
  Game& g = Start(99);
  Arrange(g, {.HighScore = 9000});
  PlayWholeGame();
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_EQ(g.state().Score, 8000);
  EXPECT_EQ(g.state().HighScore, 9000);
  EXPECT_FALSE(g.state().Blinking);
  EXPECT_FALSE(g.state().form.LblSeikai.Visible);
  EXPECT_TRUE(g.state().form.LblYomi.Visible);
  Tick(2);
  EXPECT_TRUE(g.state().form.LblScore.Visible);

  const std::string record = dir.Read("data/record2.dat");
  ASSERT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(GetInt32(record, 472), 0);
  EXPECT_EQ(GetInt32(record, 480), 9000);
}

}  // namespace
}  // namespace mojimori::testing
