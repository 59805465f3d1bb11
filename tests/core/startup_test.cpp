// Start-up: the window's controls and the game state as FormCreate leaves them, and the
// presentation operations (bubble, banner, sprite).
#include <gtest/gtest.h>

#include <algorithm>

#include "GameAccess.h"
#include "GameFixture.h"

namespace mojimori::testing {
namespace {

using StartupTest = GameTest;

TEST_F(StartupTest, StateAfterStartUp) {
  Game& g = Start();
  EXPECT_EQ(g.state().CurRow, 2);
  EXPECT_EQ(g.state().CurCol, 2);
  EXPECT_EQ(g.state().Life, 5);
  EXPECT_EQ(g.state().Facing, 0);
  // Index 0 is a real entry of the idiom table (BuiltInTableIsFilled reads it), so "none" has to
  // be -1 here and in each cell's JukugoNo below.
  EXPECT_EQ(g.state().CurJukugo, -1);
  EXPECT_TRUE(g.NewGame());
  EXPECT_FALSE(g.state().TimeLimitOn);
  EXPECT_FALSE(g.Playing());
  EXPECT_EQ(g.state().Stage, 0);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_EQ(g.TitleTicks(), 0);
  for (const auto& row : g.state().Map)
    for (const TMap& m : row) {
      EXPECT_TRUE(m.Moji.empty());
      EXPECT_EQ(m.JukugoNo, -1);
    }
  // Slot 0 is 0 in both tables; from slot 1 the limits fall by 300 a step and the lives by one.
  // Read as tenths of a second, as TimeText reads its argument, 2400 is four minutes and 1200 is
  // two. The outer parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ((std::array<int, 6>{0, 2400, 2100, 1800, 1500, 1200}), g.state().TimeLimit);
  EXPECT_EQ((std::array<int, 6>{0, 5, 4, 3, 2, 1}), g.state().LifeMax);
  EXPECT_TRUE(g.state().form.Timer1.Enabled);
  EXPECT_EQ(g.state().form.Timer1.Interval, 100);
}

TEST_F(StartupTest, BoardGeometry) {
  Game& g = Start();
  struct Case { int row, col, left, top; };
  // The places follow left = 100 + 100 * col and top = 120 + 68 * row. Row 1, column 3 gives 400
  // and 188; with row and column swapped it would give 200 and 324, which the other three cases,
  // all on the diagonal, could not reveal.
  for (const Case c : {Case{0, 0, 100, 120}, Case{4, 4, 500, 392}, Case{2, 2, 300, 256},
                       Case{1, 3, 400, 188}}) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    EXPECT_EQ(g.state().Map[c.row][c.col].Left, c.left);
    EXPECT_EQ(g.state().Map[c.row][c.col].Top, c.top);
    // Leaves and character labels lie in flat arrays, row by row with five to a row: row 1, column
    // 3 is element 8.
    const Image& leaf = g.state().form.ImgLeaf[c.row * 5 + c.col];
    EXPECT_EQ(leaf.Left, c.left);
    EXPECT_EQ(leaf.Top, c.top);
    EXPECT_EQ(leaf.Width, 70);
    EXPECT_EQ(leaf.Height, 38);
    EXPECT_TRUE(leaf.Transparent);
    const Label& moji = g.state().form.LblMoji[c.row * 5 + c.col];
    EXPECT_EQ(moji.Left, c.left + 25);
    EXPECT_EQ(moji.Top, c.top + 5);
    EXPECT_EQ(moji.Width, 35);
    EXPECT_EQ(moji.Height, 35);
    EXPECT_EQ(moji.Align, Alignment::Left);
    EXPECT_TRUE(moji.Visible);
    EXPECT_TRUE(moji.Caption.empty());
    EXPECT_EQ(moji.LabelFont, g.state().form.Label1.LabelFont);
  }
}

TEST_F(StartupTest, ConnectorLines) {
  Game& g = Start();
  // The 20 horizontal lines come first, so index 20 is the first vertical one. Each line fills the
  // gap between two leaves of 70 by 38: the first starts at the right edge, 100 + 70 = 170, at
  // mid-height, 120 + 19 = 139, and ends at the next leaf, 200. The vertical one at index 20 runs
  // at 100 + 35 = 135 from the leaf's bottom, 158, to the next top, 188.
  const auto& lines = g.state().form.ImgHaikei.Lines;
  ASSERT_EQ(lines.size(), 40u);  // 5 rows x 4 plus 4 x 5 columns
  EXPECT_EQ(lines.front(), (Line{170, 139, 200, 139}));  // row 0, columns 0 and 1
  EXPECT_EQ(lines[20], (Line{135, 158, 135, 188}));      // column 0, rows 0 and 1
  EXPECT_EQ(lines.back(), (Line{535, 362, 535, 392}));   // column 4, rows 3 and 4
}

TEST_F(StartupTest, DesignedControlsTakeTheirStartUpPlaces) {
  Game& g = Start();
  const MainForm& f = g.state().form;
  EXPECT_EQ(f.Caption, u"モジモリ");
  // The crawler on the centre leaf.
  EXPECT_EQ(f.ImgNyoro.Left, 290);
  // The centre leaf's corner is at 300, 256, so the crawler sits 10 to the left of it and 5 below
  // it.
  EXPECT_EQ(f.ImgNyoro.Top, 261);
  // The life display: both numbers on the full bar's end, the maximum on top.
  EXPECT_EQ(f.ProgressBar1.Position, 5);
  EXPECT_EQ(f.ProgressBar1.Max, 5);
  EXPECT_EQ(f.LblLife.Caption, u"5");
  EXPECT_EQ(f.LblLife.Left, 305);
  EXPECT_EQ(f.LblLife.Top, 444);
  EXPECT_EQ(f.LblLifeMax.Left, 305);
  EXPECT_EQ(f.LblLifeMax.Top, 444);
  // The answer row and the labels that follow it.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.LblKaito[i].Left, 50 + 35 * i);
    EXPECT_EQ(f.LblKaito[i].Top, 10);
    EXPECT_EQ(f.LblKaito[i].BackColor, clFuchsia);
    EXPECT_FALSE(f.LblKaito[i].Transparent);
    EXPECT_TRUE(f.LblKaito[i].Visible);
    EXPECT_TRUE(f.LblKaito[i].Caption.empty());
  }
  // The answer cells step by 35 from 50, so a fifth would start at 190. The verdict label stands 5
  // past that, and the reading and answer labels another 35 on, at 230.
  EXPECT_EQ(f.LblSeikaiHantei.Left, 195);
  EXPECT_EQ(f.LblSeikaiHantei.Top, 10);
  EXPECT_EQ(f.LblYomi.Left, 230);
  EXPECT_EQ(f.LblYomi.Top, 10);
  EXPECT_EQ(f.LblSeikai.Left, 230);
  EXPECT_EQ(f.LblImi.Left, 50);
  EXPECT_EQ(f.LblImi.Top, 50);
  EXPECT_EQ(f.LblKaitoJukugoNo.Top, 10);
  EXPECT_EQ(f.LblKaitoJukugoNo.Left, 25);
  // Numbers shown to the player count from 1 while the state counts from 0: Stage is 0 at
  // start-up, yet LblStage reads as the first.
  EXPECT_EQ(f.LblKaitoJukugoNo.Caption, u"1");
  EXPECT_EQ(f.LblMissCount.Caption, u"やり直し\r　0回目");
  EXPECT_EQ(f.LblSetumei.Caption, u"矢印キー...ニョロの移動\rSpaceキー...文字の決定");
  EXPECT_FALSE(f.LblSetumei.Visible);
  EXPECT_EQ(f.LblScore.Caption, u"0 ");
  EXPECT_EQ(f.LblStage.Caption, u"1回目");
  EXPECT_EQ(f.LblSeikaiCount.Caption, u"正解:0");
  EXPECT_FALSE(f.BtnCancel.Enabled);
  EXPECT_FALSE(f.BtnDemo.Enabled);
  EXPECT_TRUE(f.T2.Checked);
  EXPECT_FALSE(f.T1.Checked);
  EXPECT_FALSE(f.LblTimeLimit.Visible);
  // The bubble's text copies the template's font but not its alignment or visibility.
  EXPECT_EQ(f.LblMsg.LabelFont, f.LblMsg0.LabelFont);
  EXPECT_EQ(f.LblMsg.Align, Alignment::Left);
  EXPECT_TRUE(f.LblMsg.WordWrap);
  EXPECT_EQ(f.LblMsg.Width, 180);
  EXPECT_EQ(f.LblMsg.Height, 117);
}

TEST_F(StartupTest, RunTimeControlsStackInCreationOrder) {
  Game& g = Start();
  const auto& stack = g.state().form.Stack;
  // The total is 83, and it is asserted so that the fixed indexes below, up to 82, stay in range.
  // The groups follow each other without gaps: 0 to 24 the designed controls, 25 to 49 the leaves,
  // 50 to 74 the characters, 75 the crawler, 76 to 79 the answer cells, 80 to 82 the bubble, its
  // text and the banner.
  ASSERT_EQ(stack.size(), 25u + 25 + 25 + 1 + 4 + 3);
  std::vector<std::string> names;
  for (const Control* c : stack) names.push_back(c->Name);
  EXPECT_EQ(names[0], "ImgHaikei");
  EXPECT_EQ(names[24], "ProgressBar1");
  EXPECT_EQ(names[25], "ImgLeaf0");
  EXPECT_EQ(names[49], "ImgLeaf24");
  EXPECT_EQ(names[50], "LblMoji0");
  EXPECT_EQ(names[74], "LblMoji24");
  EXPECT_EQ(names[75], "ImgNyoro");
  EXPECT_EQ(names[76], "LblKaito0");
  EXPECT_EQ(names[79], "LblKaito3");
  EXPECT_EQ(names[80], "ImgFukidashi");
  EXPECT_EQ(names[81], "LblMsg");
  EXPECT_EQ(names[82], "ImgBanner");
}

TEST_F(StartupTest, TitleBannerAtTop150) {
  Game& g = Start();
  const Image& banner = g.state().form.ImgBanner;
  EXPECT_TRUE(banner.Visible);
  // The title has a height of its own: with the crawler on row 2, where it starts, the ShowBanner
  // test below expects 250.
  EXPECT_EQ(banner.Top, 150);
  EXPECT_EQ(banner.Width, 400);
  // Centred in a width of 748: (748 - 400) / 2 = 174.
  EXPECT_EQ(banner.Left, 174);
  // Only the file name is compared, so the test does not depend on the folder the pictures are in.
  EXPECT_EQ(std::filesystem::path(banner.Picture).filename(), "Title.bmp");
}

TEST_F(StartupTest, HighScoreWithoutRecordIs8100) {
  Game& g = Start();
  EXPECT_EQ(g.state().HighScore, 8100);
  EXPECT_EQ(g.state().form.LblHighScore.Caption, u"8100 ");
}

TEST_F(StartupTest, HighScoreComesFromTheRecord) {
  std::string record(688, '\0');
  const int score = 12345;
  // The score is stored as four bytes, lowest first, from offset 480. 12345 is 0x3039, so byte 480
  // becomes 0x39, byte 481 becomes 0x30 and the next two stay 0.
  for (int i = 0; i < 4; ++i) record[480 + i] = static_cast<char>((score >> (8 * i)) & 0xFF);
  // The record has to be in place before Start, because the high score is read while the game
  // starts up.
  dir.Write("data/record2.dat", record);
  Game& g = Start();
  EXPECT_EQ(g.state().HighScore, 12345);
  EXPECT_EQ(g.state().form.LblHighScore.Caption, u"12345 ");
}

TEST_F(StartupTest, BuiltInTableIsFilled) {
  Game& g = Start();
  EXPECT_EQ(g.state().Jukugo[0], u"挙措進退");
  // Meaning and reading are parallel arrays under one index. Entry 169 pairs a life of ease with
  // the reading of the idiom that means it, so a shift in either array shows here.
  EXPECT_EQ(g.state().Imi[169], u"悠々自適の生活");
  EXPECT_EQ(g.state().Yomi[169], u"せいこううどく");
  EXPECT_EQ(g.state().TuikaCount, 0);
}

TEST(TimeTextTest, Format) {
  // Tenths are cut off, not rounded: 2399 is 239 whole seconds, shown as 3 minutes 59, and 9 is
  // still 0. Seconds take two digits, as in 1234, which is 123 seconds or 2"03, and a blank ends
  // the text.
  struct Case { int tenths; std::u16string text; };
  for (const Case& c : {Case{2400, u"4\"00 "}, Case{2399, u"3\"59 "}, Case{0, u"0\"00 "},
                        Case{599, u"0\"59 "}, Case{9, u"0\"00 "}, Case{1234, u"2\"03 "}}) {
    EXPECT_EQ(TimeText(c.tenths), c.text) << c.tenths;
  }
}

// ---- presentation ----

using PresentationTest = GameTest;

TEST_F(PresentationTest, BubbleOpensAwayFromTheEdge) {
  Game& g = Start();
  struct Case { int col; const char* file; };
  // Columns 2 and 3 are the two sides of the switch from a bubble opening right to one opening
  // left. Both kinds hang on the same point, 85 right of the crawler's left edge: the first with
  // its left edge, the second with its right. Row 1 is used because the top row places the bubble
  // differently.
  for (const Case c : {Case{0, "FukidashiR.bmp"}, Case{2, "FukidashiR.bmp"},
                       Case{3, "FukidashiL.bmp"}, Case{4, "FukidashiL.bmp"}}) {
    SCOPED_TRACE(c.col);
    PutCrawler(g, 1, c.col);
    g.ShowFukidashi(u"テスト");
    const Image& b = g.state().form.ImgFukidashi;
    EXPECT_EQ(std::filesystem::path(b.Picture).filename(), c.file);
    if (c.col <= 2)
      EXPECT_EQ(b.Left, g.state().form.ImgNyoro.Left + 85);
    else
      EXPECT_EQ(b.Left + b.Width, g.state().form.ImgNyoro.Left + 85);
    EXPECT_EQ(b.Top + b.Height, g.state().form.ImgNyoro.Top);
    EXPECT_TRUE(b.Visible);
    EXPECT_EQ(g.state().form.LblMsg.Left, b.Left + 65);
    EXPECT_EQ(g.state().form.LblMsg.Top, b.Top + 15);
    EXPECT_EQ(g.state().form.LblMsg.Caption, u"テスト");
    EXPECT_TRUE(g.state().form.LblMsg.Visible);
  }
}

// On every leaf the whole bubble, text included, lies in the game area and touches the
// crawler: above it as designed, and below it (tail up) on the top row, where above there
// is no room.
TEST_F(PresentationTest, BubbleStaysInTheGameAreaNextToTheCrawlerOnEveryLeaf) {
  // The sizes are set before Start because a picture is loaded only once, so a size given later
  // might not be taken up.
  for (const char* name : {"FukidashiR.bmp", "FukidashiL.bmp", "FukidashiUpR.bmp", "FukidashiUpL.bmp"})
    platform.pictureSizes[name] = {270, 164};  // the generated pictures' size
  platform.pictureSizes["Nyoro0_1.bmp"] = {36, 33};
  Game& g = Start();
  // The first step shows Nyoro0_1.bmp, the frame given a size above; the top row's check needs the
  // crawler's height.
  g.SpriteStep();
  const MainForm& f = g.state().form;
  const Image& b = f.ImgFukidashi;
  const Image& nyoro = f.ImgNyoro;
  const Label& text = f.LblMsg;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 5; ++col) {
      SCOPED_TRACE("row " + std::to_string(row) + " col " + std::to_string(col));
      PutCrawler(g, row, col);
      g.ShowFukidashi(u"Shiftキーを押すとゲームを再開します。");
      const std::string side = col <= 2 ? "R" : "L";
      if (col <= 2)
        EXPECT_EQ(b.Left, nyoro.Left + 85);
      else
        EXPECT_EQ(b.Left + b.Width, nyoro.Left + 85);
      if (row > 0) {  // as designed
        EXPECT_EQ(std::filesystem::path(b.Picture).filename(), "Fukidashi" + side + ".bmp");
        EXPECT_EQ(b.Top + b.Height, nyoro.Top);
        EXPECT_EQ(text.Top, b.Top + 15);
      } else {
        EXPECT_EQ(std::filesystem::path(b.Picture).filename(), "FukidashiUp" + side + ".bmp");
        EXPECT_EQ(b.Top, nyoro.Top + nyoro.Height);
        EXPECT_EQ(text.Top, b.Top + 32);  // where the picture's body holds the text
      }
      EXPECT_EQ(text.Left, b.Left + 65);
      EXPECT_GE(b.Left, 0);
      EXPECT_GE(b.Top, 0);
      EXPECT_LE(b.Left + b.Width, f.ClientWidth);
      EXPECT_LE(b.Top + b.Height, f.ClientHeight);
      EXPECT_GE(text.Top, b.Top);
      // LblMsg is 180 by 117, so in a bubble of 270 by 164 the text ends at 65 + 180 = 245 across,
      // and at 15 + 117 = 132 down, or 32 + 117 = 149 when the tail points up.
      EXPECT_LE(text.Top + text.Height, b.Top + b.Height);
      EXPECT_LE(text.Left + text.Width, b.Left + b.Width);
      EXPECT_TRUE(b.Visible && text.Visible);
    }
}

TEST_F(PresentationTest, BannerIsCentredAndAvoidsTheCrawlersRow) {
  struct Case { int width, row, left, top; };
  // The odd width shows the rounding: (748 - 401) / 2 is 173.5 and becomes 173. A banner of the
  // full 748 starts at 0.
  for (const Case c : {Case{400, 2, 174, 250}, Case{401, 3, 173, 70}, Case{400, 0, 174, 250},
                       Case{748, 4, 0, 70}}) {
    platform.pictureSizes["GameOver.bmp"] = {c.width, 100};
    // The picture's size changes with each case, so the game is restarted after setting it; a
    // picture already loaded would keep the previous case's size.
    Game& g = Restart();
    PutCrawler(g, c.row, g.state().CurCol);
    g.ShowBanner(g.MediaPath("GameOver.bmp"));
    EXPECT_EQ(g.state().form.ImgBanner.Left, c.left) << c.width;
    EXPECT_EQ(g.state().form.ImgBanner.Top, c.top) << c.row;
    EXPECT_TRUE(g.state().form.ImgBanner.Visible);
  }
}

TEST_F(PresentationTest, SpriteFramesCycleFromFrameOne) {
  Game& g = Start();
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    g.SpriteStep();
    shown.push_back(std::filesystem::path(g.state().form.ImgNyoro.Picture).filename().string());
  }
  // The step moves on before it shows, so frame 0 appears only after frame 4, and the cycle has
  // five frames.
  EXPECT_EQ(shown, (std::vector<std::string>{"Nyoro0_1.bmp", "Nyoro0_2.bmp", "Nyoro0_3.bmp",
                                             "Nyoro0_4.bmp", "Nyoro0_0.bmp", "Nyoro0_1.bmp"}));
  // Turning does not restart the cycle: the sixth step showed frame 1, so the next shows frame 2
  // of the new direction.
  Arrange(g, {.Facing = 1});
  g.SpriteStep();
  EXPECT_EQ(std::filesystem::path(g.state().form.ImgNyoro.Picture).filename(), "Nyoro1_2.bmp");
}

TEST_F(PresentationTest, PicturesAreLoadedOnceAndAMissingOneIsReportedOnce) {
  platform.missingPictures.insert("Nyoro0_1.bmp");
  Game& g = Start();
  // Fifty steps over five frames ask for each picture ten times. The count of 1 for the missing
  // one means that a failed load is remembered too, and not tried or reported again.
  for (int i = 0; i < 50; ++i) g.SpriteStep();
  EXPECT_EQ(std::count(platform.picturesLoaded.begin(), platform.picturesLoaded.end(),
                       "Nyoro0_1.bmp"),
            1);
  EXPECT_EQ(std::count(platform.picturesLoaded.begin(), platform.picturesLoaded.end(),
                       "Nyoro0_3.bmp"),
            1);
  ASSERT_EQ(platform.problems.size(), 1u);
  EXPECT_NE(platform.problems[0].find(u"Nyoro0_1.bmp"), std::u16string::npos);
}

TEST_F(PresentationTest, SoundsPlayFromTheMediaFolder) {
  Game& g = Start();
  g.PlayWave("seikai.wav");
  g.PlayWave("fanfare4.wav");
  // The whole list is compared, so the order counts and an extra sound would fail the test.
  EXPECT_EQ(platform.sounds, (std::vector<std::string>{"seikai.wav", "fanfare4.wav"}));
}

}  // namespace
}  // namespace mojimori::testing
