// The menu bar: the pause taken when a menu opens, switching the time limit, the board font
// with its two setting files, the two text files and the about box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "GameFixture.h"
#include "GameAccess.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori::testing {
namespace {

const std::u16string kPauseMessage = std::u16string(u"一時停止中") + kCR + u"Shiftキーを押すと再開します。";
const std::u16string kShiftMessage = u"Shiftキーを押してください。";
const std::u16string kAskOn = std::u16string(u"最初からのスタートになりますが、") + kCR + u"制限時間を設定しますか？";
const std::u16string kAskOff = std::u16string(u"最初からのスタートになりますが、") + kCR + u"制限時間をなくしますか？";

// An INI file as Windows writes it: code page 932, CR LF.
std::string Ini(const std::u16string& text) {
  std::string bytes = ToCp932(text);
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::vector<Font> TargetFonts(Game& g) {
  std::vector<Font> fonts;
  for (const Label* l : g.state().form.FontTargets()) fonts.push_back(l->LabelFont);
  return fonts;
}

// Clears a file fault hook however the test ends.
struct FaultHookGuard {
  explicit FaultHookGuard(FileFaultHook hook) { SetFileFaultHook(std::move(hook)); }
  ~FaultHookGuard() { SetFileFaultHook(nullptr); }
};

// A game in the middle of a time-limit round, as far as the menus care.
class MenuTest : public GameTest {
 protected:
  Game& StartTimeLimitPlay() {
    Game& g = Start();
    Arrange(g, {.Stage = 3, .Score = 1700, .Life = 2, .TimeLeft = 1234, .TimeLimitMode = true, .TimeLimitOn = true});
    ControlsOf(g).LblTimeLimit.Visible = true;
    EnterPhase(g, Phase::Playing);
    Arrange(g, {.ImiText = u"意味のヒント", .ImiShown = true});
    PutMoji(g, 1, 2, u"温");  // drawn on LblMoji[7]
    g.DrawFacts();
    return g;
  }

  static bool BoardShown(const Game& g) {
    return std::all_of(g.state().form.LblMoji.begin(), g.state().form.LblMoji.end(),
                       [](const Label& l) { return l.Visible; }) &&
           std::all_of(g.state().form.LblKaito.begin(), g.state().form.LblKaito.end(),
                       [](const Label& l) { return l.Visible; });
  }
  static bool BoardHidden(const Game& g) {
    return std::none_of(g.state().form.LblMoji.begin(), g.state().form.LblMoji.end(),
                        [](const Label& l) { return l.Visible; }) &&
           std::none_of(g.state().form.LblKaito.begin(), g.state().form.LblKaito.end(),
                        [](const Label& l) { return l.Visible; });
  }
};

// ---- the pause when a menu opens ----

using MenuPauseTest = MenuTest;

TEST_F(MenuPauseTest, OpeningAMenuInTimeLimitPlayPausesAndHidesTheBoard) {
  Game& g = StartTimeLimitPlay();
  // Opening is enough: the menu may close again with no item chosen.
  g.G1Click();
  EXPECT_FALSE(g.Playing());
  EXPECT_TRUE(g.Paused());
  EXPECT_EQ(g.state().form.LblMsg.Caption, kPauseMessage);
  EXPECT_TRUE(g.state().form.LblMsg.Visible);
  EXPECT_TRUE(g.state().form.ImgFukidashi.Visible);
  EXPECT_TRUE(BoardHidden(g));
  EXPECT_FALSE(g.state().form.LblImi.Visible);
  EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
  EXPECT_FALSE(g.state().form.BtnDemo.Enabled);
  // The clock keeps its value and the round is untouched.
  EXPECT_EQ(g.state().TimeLeft, 1234);
  EXPECT_EQ(g.state().Stage, 3);
  EXPECT_EQ(g.state().Score, 1700);
  EXPECT_EQ(g.state().form.LblMoji[7].Caption, u"温");
  EXPECT_TRUE(platform.questions.empty());
}

TEST_F(MenuPauseTest, NoPauseUnlessPlayingWithTheTimeLimit) {
  struct Case {
    const char* name;
    Phase phase;
    bool timeLimit;
  };
  for (const Case& c : {Case{"play without time limit", Phase::Playing, false},
                        Case{"failed with time limit", Phase::Failed, true},
                        Case{"cleared with time limit", Phase::Cleared, true}}) {
    SCOPED_TRACE(c.name);
    Game& g = StartTimeLimitPlay();
    if (c.phase != Phase::Playing) EnterPhase(g, c.phase, {.quiet = true});
    Arrange(g, {.TimeLimitOn = c.timeLimit});
    const std::u16string bubble = g.state().form.LblMsg.Caption;
    const bool cancel = g.state().form.BtnCancel.Enabled, demo = g.state().form.BtnDemo.Enabled;
    g.G1Click();
    EXPECT_EQ(g.phase(), c.phase);
    EXPECT_EQ(g.state().form.LblMsg.Caption, bubble);
    EXPECT_TRUE(BoardShown(g));
    EXPECT_TRUE(g.state().form.LblImi.Visible);
    EXPECT_EQ(g.state().form.BtnCancel.Enabled, cancel);
    EXPECT_EQ(g.state().form.BtnDemo.Enabled, demo);
    EXPECT_TRUE(g.state().form.Timer1.Enabled);
  }
}

TEST_F(MenuPauseTest, OpeningAMenuPausesARunningDemonstration) {
  Game& g = Start();
  g.FormKeyDown(kVkShift);
  g.BtnDemoClick();
  ASSERT_TRUE(g.DemoRunning());
  g.G1Click();
  EXPECT_FALSE(g.state().form.Timer1.Enabled);
  EXPECT_EQ(g.state().form.BtnDemo.Caption, u"正解例");
  EXPECT_TRUE(g.DemoOn());  // paused, not ended: the button resumes it
  EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
  EXPECT_FALSE(g.Paused());
  g.BtnDemoClick();
  EXPECT_TRUE(g.DemoRunning());
  EXPECT_TRUE(g.state().form.Timer1.Enabled);
}

// ---- switching the time limit ----

using MenuTimeLimitTest = MenuTest;

TEST_F(MenuTimeLimitTest, ChoosingTheCheckedItemAsksNothing) {
  {
    Game& g = Start();  // the time limit starts off
    g.T2Click();
    EXPECT_TRUE(g.state().form.T2.Checked);
    EXPECT_TRUE(g.NewGame());
  }
  Game& g = StartTimeLimitPlay();
  g.T1Click();
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(g.Playing());
  EXPECT_EQ(g.state().Stage, 3);
  EXPECT_EQ(g.state().Score, 1700);
  EXPECT_FALSE(g.NewGame());
}

TEST_F(MenuTimeLimitTest, AnsweringNoToTimeLimitOnChangesNothing) {
  struct Case { const char* when; bool playing; };
  for (const Case c : {Case{"at the title", false}, Case{"during play", true}}) {
    SCOPED_TRACE(c.when);
    platform.questions.clear();
    Game& g = Start();
    if (c.playing) {
      EnterPhase(g, Phase::Playing);
      Arrange(g, {.Stage = 2, .Score = 900, .Life = 3});
    }
    const std::u16string bubble = g.state().form.LblMsg.Caption;
    g.T1Click();  // no answer scripted: No
    ASSERT_EQ(platform.questions, std::vector<std::u16string>{kAskOn});
    EXPECT_EQ(g.Playing(), c.playing);
    EXPECT_FALSE(g.state().form.T1.Checked);
    EXPECT_TRUE(g.state().form.T2.Checked);
    EXPECT_FALSE(g.state().TimeLimitOn);
    EXPECT_FALSE(g.state().form.LblTimeLimit.Visible);
    EXPECT_EQ(g.NewGame(), !c.playing);
    EXPECT_EQ(g.state().Stage, c.playing ? 2 : 0);
    EXPECT_EQ(g.state().Score, c.playing ? 900 : 0);
    EXPECT_EQ(g.state().Life, c.playing ? 3 : 5);
    EXPECT_EQ(g.state().form.LblMsg.Caption, bubble);
    if (!c.playing) {
      EXPECT_TRUE(g.state().form.ImgBanner.Visible);  // the title stays
    }
  }
}

TEST_F(MenuTimeLimitTest, TimeLimitOnResetsTheGameAndAsksForShift) {
  Game& g = Start();
  EnterPhase(g, Phase::Playing);
  Arrange(g, {.Stage = 4, .Score = 3100, .Life = 1});
  platform.answers = {true};
  g.T1Click();
  EXPECT_EQ(platform.questions, std::vector<std::u16string>{kAskOn});
  EXPECT_TRUE(g.state().form.T1.Checked);
  EXPECT_FALSE(g.state().form.T2.Checked);
  EXPECT_TRUE(g.state().TimeLimitOn);
  EXPECT_TRUE(g.state().form.LblTimeLimit.Visible);
  EXPECT_EQ(g.state().Stage, 0);
  EXPECT_EQ(g.state().Life, 5);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_TRUE(g.NewGame());
  EXPECT_FALSE(g.Playing());
  EXPECT_EQ(g.state().form.LblMsg.Caption, kShiftMessage);
  EXPECT_TRUE(g.state().form.LblMsg.Visible);
}

TEST_F(MenuTimeLimitTest, TimeLimitOffDuringAPauseBringsTheBoardBack) {
  Game& g = StartTimeLimitPlay();
  g.G1Click();
  ASSERT_TRUE(BoardHidden(g));
  platform.answers = {true};
  g.T2Click();
  EXPECT_EQ(platform.questions, std::vector<std::u16string>{kAskOff});
  EXPECT_FALSE(g.state().form.T1.Checked);
  EXPECT_TRUE(g.state().form.T2.Checked);
  EXPECT_FALSE(g.state().TimeLimitOn);
  EXPECT_FALSE(g.state().form.LblTimeLimit.Visible);
  EXPECT_FALSE(g.Paused());
  EXPECT_FALSE(g.Playing());
  EXPECT_TRUE(g.NewGame());
  EXPECT_EQ(g.state().Stage, 0);
  EXPECT_EQ(g.state().Life, 5);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_TRUE(BoardShown(g));
  EXPECT_TRUE(g.state().form.LblImi.Visible);
  EXPECT_EQ(g.state().form.LblMoji[7].Caption, u"温");
  EXPECT_EQ(g.state().form.LblMsg.Caption, kShiftMessage);
}

TEST_F(MenuTimeLimitTest, TimeLimitOffLeavesAnEmptyMeaningHidden) {
  Game& g = StartTimeLimitPlay();
  Arrange(g, {.ImiText = u""});
  g.G1Click();
  platform.answers = {true};
  g.T2Click();
  EXPECT_TRUE(BoardShown(g));
  EXPECT_FALSE(g.state().form.LblImi.Visible);
}

// The question about switching the time limit off can come during live timed play (a front
// end that has no menu to open first): the clock stands still while it is open, and a No
// goes on playing where the player was.
TEST_F(MenuTimeLimitTest, AnsweringNoToTimeLimitOffDuringPlayGoesOnPlaying) {
  Game& g = StartTimeLimitPlay();
  platform.whileAsking = [&] {
    for (int i = 0; i < 5; ++i) game->Timer1Timer();
  };
  g.T2Click();  // No
  platform.whileAsking = nullptr;
  EXPECT_EQ(g.state().TimeLeft, 1234) << "the clock must stand still during the question";
  EXPECT_EQ(g.phase(), Phase::Playing);
  g.Timer1Timer();
  EXPECT_EQ(g.state().TimeLeft, 1233);
}

TEST_F(MenuTimeLimitTest, AnsweringNoToTimeLimitOffKeepsThePause) {
  Game& g = StartTimeLimitPlay();
  g.G1Click();
  g.T2Click();  // No
  EXPECT_EQ(platform.questions, std::vector<std::u16string>{kAskOff});
  EXPECT_TRUE(g.Paused());
  EXPECT_FALSE(g.Playing());
  EXPECT_TRUE(g.state().TimeLimitOn);
  EXPECT_TRUE(g.state().form.T1.Checked);
  EXPECT_TRUE(BoardHidden(g));
  EXPECT_EQ(g.state().Stage, 3);
  EXPECT_EQ(g.state().Score, 1700);
  EXPECT_EQ(g.state().form.LblMsg.Caption, kPauseMessage);
}

// ---- with the play and demonstration areas: what the next Shift makes of a menu choice ----

using MenuPlayTest = MenuTest;

// A real round of stage 2 in time-limit mode, some seconds into its clock.
Game& PlayIntoStageTwo(Game& g) {
  Arrange(g, {.TimeLimitMode = true});
  g.FormKeyDown(kVkShift);  // stage 1
  EnterPhase(g, Phase::Cleared, {.quiet = true});
  Arrange(g, {.Score = 600});
  g.FormKeyDown(kVkShift);  // stage 2
  for (int i = 0; i < 35; ++i) g.Timer1Timer();
  return g;
}

TEST_F(MenuPlayTest, ShiftResumesAPauseWithTheSameBoardAndClock) {
  Game& g = PlayIntoStageTwo(Start());
  ASSERT_EQ(g.state().Stage, 2);
  ASSERT_TRUE(g.Playing());
  ASSERT_TRUE(g.state().TimeLimitOn);
  const int timeLeft = g.state().TimeLeft;
  ASSERT_LT(timeLeft, 2100);
  const auto board = g.state().Map;
  g.G1Click();
  for (int i = 0; i < 20; ++i) g.Timer1Timer();
  EXPECT_EQ(g.state().TimeLeft, timeLeft) << "the clock must stand still during a pause";
  g.FormKeyDown(kVkShift);
  EXPECT_TRUE(g.Playing());
  EXPECT_FALSE(g.Paused());
  EXPECT_TRUE(BoardShown(g));
  EXPECT_TRUE(g.state().form.BtnCancel.Enabled);
  EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
  EXPECT_EQ(g.state().Stage, 2);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g.state().Map[r][c].Moji, board[r][c].Moji);
  g.Timer1Timer();
  EXPECT_LT(g.state().TimeLeft, timeLeft) << "the clock runs on from where it stopped";
}

TEST_F(MenuPlayTest, TimeLimitOnStartsStageOneWithAFullClockAtTheNextShift) {
  Game& g = Start();
  g.FormKeyDown(kVkShift);  // a game without a clock
  Arrange(g, {.Score = 400});
  g.G1Click();              // no pause: no time limit
  ASSERT_TRUE(g.Playing());
  platform.answers = {true};
  g.T1Click();
  ASSERT_FALSE(g.Playing());
  g.FormKeyDown(kVkShift);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_TRUE(g.state().TimeLimitOn);
  EXPECT_EQ(g.state().TimeLeft, 2400);
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"4\"00 ");
  EXPECT_TRUE(g.state().form.LblTimeLimit.Visible);
  EXPECT_TRUE(g.Playing());
}

TEST_F(MenuPlayTest, TimeLimitOffDuringAPauseStartsStageOneWithoutAClock) {
  Game& g = PlayIntoStageTwo(Start());
  g.G1Click();
  platform.answers = {true};
  g.T2Click();
  g.FormKeyDown(kVkShift);
  EXPECT_EQ(g.state().Stage, 1);
  EXPECT_EQ(g.state().Score, 0);
  EXPECT_FALSE(g.state().TimeLimitOn);
  const int timeLeft = g.state().TimeLeft;
  for (int i = 0; i < 20; ++i) g.Timer1Timer();
  EXPECT_EQ(g.state().TimeLeft, timeLeft);
  EXPECT_TRUE(g.Playing());
}

TEST_F(MenuPlayTest, ConfirmingATimeLimitChangeEndsADemonstration) {
  struct Case { const char* item; bool paused; };
  for (const Case c : {Case{"T1", false}, Case{"T1", true}, Case{"T2", false}, Case{"T2", true}}) {
    SCOPED_TRACE(::testing::Message() << c.item << (c.paused ? " paused" : " running"));
    Game& g = Start();
    if (std::string(c.item) == "T2") {
      Arrange(g, {.TimeLimitMode = true});
    }
    g.FormKeyDown(kVkShift);
    g.BtnDemoClick();
    for (int i = 0; i < 10; ++i) g.Timer1Timer();
    ASSERT_TRUE(g.DemoOn());
    if (c.paused) {
      g.G1Click();
      ASSERT_FALSE(g.state().form.Timer1.Enabled);
    }
    platform.answers = {true};
    if (std::string(c.item) == "T1") g.T1Click(); else g.T2Click();
    EXPECT_FALSE(g.DemoOn());
    EXPECT_EQ(g.state().form.BtnDemo.Caption, u"正解例");
    EXPECT_TRUE(g.state().form.Timer1.Enabled);
    EXPECT_TRUE(g.NewGame());
    EXPECT_EQ(g.state().Stage, 0);
    // Further ticks leave the pending new game alone.
    const auto board = g.state().Map;
    for (int i = 0; i < 60; ++i) g.Timer1Timer();
    for (int r = 0; r < 5; ++r)
      for (int col = 0; col < 5; ++col) EXPECT_EQ(g.state().Map[r][col].Moji, board[r][col].Moji);
    g.FormKeyDown(kVkShift);
    EXPECT_EQ(g.state().Stage, 1);
    EXPECT_EQ(g.state().TimeLimitOn, std::string(c.item) == "T1");
  }
}

// ---- the board font ----

using MenuFontTest = MenuTest;

TEST_F(MenuFontTest, CancellingTheDialogChangesAndWritesNothing) {
  Game& g = Start();
  const std::vector<Font> before = TargetFonts(g);
  platform.fontChoice = std::nullopt;
  g.F1Click();
  // The dialog opens on the board's font: the designed Mincho, bold, at the characters' size.
  ASSERT_EQ(platform.fontDialogsShown.size(), 1u);
  EXPECT_EQ(platform.fontDialogsShown[0], g.state().form.LblMoji[0].LabelFont);
  EXPECT_EQ(platform.fontDialogsShown[0].Name, kMincho);
  EXPECT_EQ(platform.fontDialogsShown[0].Style, fsBold);
  EXPECT_EQ(TargetFonts(g), before);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Settei2.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Font2.dat"));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MenuFontTest, BoldItalicIsAppliedAndStoredBesideTheSavedGame) {
  // The saved game keeps its texts in the same INI file; the font must not disturb them.
  dir.Write("data/Settei2.ini", Ini(u"[RecordData]\nKaitoran0=温\nLblImi=昔のことを学ぶ\n"
                                    u"[TuikaMondai2]\nJukugo=一期一会\n"));
  Game& g = Start();
  const std::vector<Font> designed = TargetFonts(g);
  Font chosen;
  chosen.Name = u"IPAPMincho";
  chosen.Height = 30;
  chosen.FontColor = clRed;
  chosen.Style = fsBold | fsItalic;
  platform.fontChoice = chosen;
  g.F1Click();

  const std::vector<const Label*> targets = g.state().form.FontTargets();
  ASSERT_EQ(targets.size(), 32u);
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i]->Name);
    EXPECT_EQ(targets[i]->LabelFont.Name, u"IPAPMincho");
    EXPECT_EQ(targets[i]->LabelFont.Style, fsBold | fsItalic);
    // Sizes and colours stay as designed.
    EXPECT_EQ(targets[i]->LabelFont.Height, designed[i].Height);
    EXPECT_EQ(targets[i]->LabelFont.FontColor, designed[i].FontColor);
  }
  EXPECT_EQ(g.state().form.LblScore.LabelFont.Name, kGothic);  // not a target

  EXPECT_EQ(dir.Read("data/Font2.dat"), std::string("\x03", 1));
  const IniFile ini(dir.path() / "data" / "Settei2.ini");
  EXPECT_EQ(ini.ReadString("Font", "Name", u""), u"IPAPMincho");
  EXPECT_EQ(ini.ReadString("RecordData", "Kaitoran0", u""), u"温");
  EXPECT_EQ(ini.ReadString("RecordData", "LblImi", u""), u"昔のことを学ぶ");
  EXPECT_EQ(ini.ReadString("TuikaMondai2", "Jukugo", u""), u"一期一会");
  EXPECT_TRUE(platform.messages.empty());

  // The next dialog starts from the choice, at the board's unchanged size.
  platform.fontChoice = std::nullopt;
  g.F1Click();
  ASSERT_EQ(platform.fontDialogsShown.size(), 2u);
  EXPECT_EQ(platform.fontDialogsShown[1].Name, u"IPAPMincho");
  EXPECT_EQ(platform.fontDialogsShown[1].Style, fsBold | fsItalic);
  EXPECT_EQ(platform.fontDialogsShown[1].Height, designed[0].Height);
}

TEST_F(MenuFontTest, StyleByteCarriesEachStyleBit) {
  struct Case { std::uint8_t style; char byte; };
  for (const Case c : {Case{0, '\x00'}, Case{fsBold, '\x01'}, Case{fsItalic, '\x02'},
                       Case{fsUnderline, '\x04'}, Case{fsStrikeOut, '\x08'},
                       Case{fsBold | fsItalic | fsUnderline | fsStrikeOut, '\x0F'}}) {
    SCOPED_TRACE(static_cast<int>(c.style));
    Game& g = Start();
    Font chosen;
    chosen.Name = u"Noto Sans CJK JP";
    chosen.Style = c.style;
    platform.fontChoice = chosen;
    g.F1Click();
    EXPECT_EQ(dir.Read("data/Font2.dat"), std::string(1, c.byte));
    EXPECT_EQ(g.state().form.LblSeikai.LabelFont.Style, c.style);
  }
}

TEST_F(MenuFontTest, TheChosenFontIsRestoredAtTheNextStart) {
  Game& first = Start();
  const std::vector<Font> designed = TargetFonts(first);
  const Font scoreFont = first.state().form.LblScore.LabelFont;
  Font chosen;
  chosen.Name = u"IPAPGothic";
  chosen.Style = fsBold | fsItalic;
  platform.fontChoice = chosen;
  first.F1Click();

  Game& g = Restart();
  const std::vector<const Label*> targets = g.state().form.FontTargets();
  for (std::size_t i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i]->Name);
    EXPECT_EQ(targets[i]->LabelFont.Name, u"IPAPGothic");
    EXPECT_EQ(targets[i]->LabelFont.Style, fsBold | fsItalic);
    EXPECT_EQ(targets[i]->LabelFont.Height, designed[i].Height);
    EXPECT_EQ(targets[i]->LabelFont.FontColor, designed[i].FontColor);
  }
  EXPECT_EQ(g.state().form.LblScore.LabelFont, scoreFont);
  ASSERT_TRUE(g.ChosenFont());
  EXPECT_EQ(g.ChosenFont()->Name, u"IPAPGothic");
  EXPECT_EQ(g.ChosenFont()->Style, fsBold | fsItalic);
  // The dialog of the next run opens on the restored font, not the designed one.
  platform.fontChoice = std::nullopt;
  g.F1Click();
  ASSERT_FALSE(platform.fontDialogsShown.empty());
  EXPECT_EQ(platform.fontDialogsShown.back().Name, u"IPAPGothic");
  EXPECT_EQ(platform.fontDialogsShown.back().Style, fsBold | fsItalic);
}

TEST_F(MenuFontTest, RestoreNeedsTheExactInstalledName) {
  struct Case { const char* what; std::u16string ini; bool restored; };
  const Case cases[] = {
      {"installed", u"[Font]\nName=IPAPMincho\n", true},
      {"not installed", u"[Font]\nName=ＭＳ Ｐ明朝\n", false},
      {"differs in case", u"[Font]\nName=ipapmincho\n", false},
      {"no Font section", u"[RecordData]\nLblImi=x\n", false},
      {"no Name key", u"[Font]\nSize=12\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    folder.Write("data/Settei2.ini", Ini(c.ini));
    folder.Write("data/Font2.dat", std::string("\x03", 1));
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder.path()));
    Game reference(platform, AppPaths::Beside(folder.path()));
    game->FormCreate();
    const std::vector<const Label*> targets = game->state().form.FontTargets();
    if (c.restored) {
      for (const Label* l : targets) {
        EXPECT_EQ(l->LabelFont.Name, u"IPAPMincho");
        EXPECT_EQ(l->LabelFont.Style, fsBold | fsItalic);
      }
    } else {
      // Not even the style file is applied.
      EXPECT_EQ(game->state().form.LblMoji[0].LabelFont, game->state().form.Label1.LabelFont);
      EXPECT_EQ(game->state().form.LblKaito[0].LabelFont, game->state().form.LblKaito0.LabelFont);
      EXPECT_EQ(game->state().form.LblImi.LabelFont, reference.state().form.LblImi.LabelFont);
      EXPECT_EQ(game->state().form.LblYomi.LabelFont, reference.state().form.LblYomi.LabelFont);
      EXPECT_EQ(game->state().form.LblSeikai.LabelFont, reference.state().form.LblSeikai.LabelFont);
    }
    game.reset();
  }
}

TEST_F(MenuFontTest, RestoredStyleComesFromTheStyleFileAlone) {
  struct Case { const char* what; std::optional<std::string> file; std::optional<std::uint8_t> style; };
  const Case cases[] = {
      {"no style file keeps the designed style", std::nullopt, std::nullopt},
      {"empty style file keeps the designed style", std::string(), std::nullopt},
      {"plain", std::string(1, '\0'), std::uint8_t{0}},
      {"undefined bits are dropped", std::string("\xF6\x01", 2), std::uint8_t{fsItalic | fsUnderline}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir folder;
    folder.Write("data/Settei2.ini", Ini(u"[Font]\nName=Noto Sans CJK JP\n"));
    if (c.file) folder.Write("data/Font2.dat", *c.file);
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder.path()));
    game->FormCreate();
    EXPECT_EQ(game->state().form.LblMoji[12].LabelFont.Name, u"Noto Sans CJK JP");
    EXPECT_EQ(game->state().form.LblMoji[12].LabelFont.Style,
              c.style.value_or(game->state().form.Label1.LabelFont.Style));
    EXPECT_EQ(game->state().form.LblKaito[2].LabelFont.Style,
              c.style.value_or(game->state().form.LblKaito0.LabelFont.Style));
    game.reset();
  }
}

TEST_F(MenuFontTest, AFailedWriteIsToldAndNeverClaimedAsSaved) {
  for (const char* failing : {"Settei2.ini", "Font2.dat"}) {
    SCOPED_TRACE(failing);
    platform.messages.clear();
    TempDir folder;
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder.path()));
    game->FormCreate();
    FaultHookGuard guard([failing = std::string(failing)](FileStep step, const std::filesystem::path& target) {
      return !(step == FileStep::Rename && target.filename() == failing);
    });
    Font chosen;
    chosen.Name = u"IPAPGothic";
    chosen.Style = fsBold;
    platform.fontChoice = chosen;
    game->F1Click();
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find(u"保存できな"), std::u16string::npos);
    // The choice still shows in this run.
    EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Name, u"IPAPGothic");
    // Neither failure leaves a style file: without its name it would restore a font nobody
    // chose, and a failed replace keeps no half-written file.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "data" / "Font2.dat"));
    game.reset();
  }
}

// The name and the style are one setting: a store that fails anywhere leaves both files as
// they were, and the message says so truthfully.
class FontStoreTest : public MenuTest {
 protected:
  const std::string oldIni = Ini(u"[Font]\nName=IPAPMincho\n[RecordData]\nKaitoran0=温\n");
  const std::string oldStyle = std::string("\x02", 1);  // italic
  const std::u16string kNotSaved = u"書体の設定を保存できなかったため、次回の起動時には今の書体になりません。";

  // A new run in a folder holding the earlier choice; returns the folder.
  // `meanwhile` changes the folder after start-up, before the choice.
  std::unique_ptr<TempDir> Choose(const std::function<void(TempDir&)>& prepare = nullptr,
                                  const std::function<void(TempDir&)>& meanwhile = nullptr) {
    auto folder = std::make_unique<TempDir>();
    folder->Write("data/Settei2.ini", oldIni);
    folder->Write("data/Font2.dat", oldStyle);
    if (prepare) prepare(*folder);
    platform.messages.clear();
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder->path()));
    game->FormCreate();
    if (meanwhile) meanwhile(*folder);
    Font chosen;
    chosen.Name = u"IPAPGothic";
    chosen.Style = fsBold;
    platform.fontChoice = chosen;
    game->F1Click();
    // The choice shows in this run whatever became of the files.
    EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Name, u"IPAPGothic");
    return folder;
  }
  static int Entries(const TempDir& folder) {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder.path() / "data"), {}));
  }
};

TEST_F(FontStoreTest, AnyFailedFileStepLeavesBothFilesAsTheyWere) {
  int steps = 0;
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    int count = 0;
    bool failed = false;
    FaultHookGuard guard([&](FileStep, const std::filesystem::path&) {
      if (++count != failAt) return true;
      failed = true;
      return false;
    });
    const auto folder = Choose();
    // A step after the commit (removing an old file's second name, a last flush) may fail
    // without taking the choice back.
    if (!failed || platform.messages.empty()) {
      EXPECT_TRUE(platform.messages.empty());
      EXPECT_EQ(folder->Read("data/Font2.dat"), std::string("\x01", 1));
      EXPECT_EQ(IniFile(folder->path() / "data" / "Settei2.ini").ReadString("Font", "Name", u""),
                u"IPAPGothic");
    } else {
      EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
      EXPECT_EQ(folder->Read("data/Settei2.ini"), oldIni);
      EXPECT_EQ(folder->Read("data/Font2.dat"), oldStyle);
    }
    RecoverFolder(folder->path() / "data");  // as the next start does
    EXPECT_EQ(Entries(*folder), 2) << "a temporary file was left behind";
    if (!failed) {
      steps = failAt - 1;
      break;
    }
    game.reset();
    ASSERT_LT(failAt, 40);
  }
  EXPECT_GE(steps, 8);  // at least open, write, flush and rename of each file
}

// (A folder there at start-up is told and moved aside; one made while the game runs makes
// the style's write fail.)
TEST_F(FontStoreTest, AFolderWhereTheStyleFileBelongsLeavesTheNameAsItWas) {
  const auto folder = Choose(nullptr, [](TempDir& f) {
    std::filesystem::remove(f.path() / "data" / "Font2.dat");
    std::filesystem::create_directory(f.path() / "data" / "Font2.dat");
  });
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
  EXPECT_EQ(folder->Read("data/Settei2.ini"), oldIni);
  EXPECT_TRUE(std::filesystem::is_directory(folder->path() / "data" / "Font2.dat"));
  // The next start still shows the earlier choice.
  platform.messages.clear();
  Game next(platform, AppPaths::Beside(folder->path()));
  next.FormCreate();
  EXPECT_EQ(next.state().form.LblMoji[0].LabelFont.Name, u"IPAPMincho");
}

// Should even putting the name back fail, the next start does it: the choice is never half
// kept.
TEST_F(FontStoreTest, AFileThatCannotBePutBackComesBackAtTheNextStart) {
  FaultHookGuard guard([](FileStep step, const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    return !((step == FileStep::Rename && name == "Font2.dat") || step == FileStep::Restore);
  });
  const auto folder = Choose();
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
  SetFileFaultHook(nullptr);
  Game next(platform, AppPaths::Beside(folder->path()));
  next.FormCreate();
  EXPECT_EQ(next.state().form.LblMoji[0].LabelFont.Name, u"IPAPMincho");
  EXPECT_EQ(folder->Read("data/Settei2.ini"), oldIni);
  EXPECT_EQ(folder->Read("data/Font2.dat"), oldStyle);
  EXPECT_EQ(Entries(*folder), 2);
}

// ---- the two text files ----

using MenuFilesTest = MenuTest;

std::filesystem::path ShippedTuikaFile() {
  // From the build's definition, not __FILE__: a compiler cache may make __FILE__ relative.
  return std::filesystem::path(MOJIMORI_SOURCE_DIR) / "data" / u8"追加問題.txt";
}

TEST_F(MenuFilesTest, AMissingAddedIdiomFileIsCreatedWithTheShippedHeader) {
  Game& g = Start();
  const std::filesystem::path file = dir.path() / u8"追加問題.txt";
  ASSERT_FALSE(std::filesystem::exists(file));
  g.A1Click();
  EXPECT_EQ(platform.documentsOpened, std::vector<std::filesystem::path>{file});
  const std::optional<std::string> made = ReadFileBytes(file, 1 << 20);
  ASSERT_TRUE(made);
  const std::vector<std::string> lines = SplitLines(*made);
  EXPECT_EQ(lines.size(), 15u);
  const auto shipped = ReadFileBytes(ShippedTuikaFile(), 1 << 20);
  ASSERT_TRUE(shipped) << ShippedTuikaFile();
  EXPECT_EQ(lines, SplitLines(*shipped));

  // The header holds no entry, and one entry written under it is the first added idiom.
  Game& again = Restart();
  EXPECT_EQ(again.state().TuikaCount, 0);
  dir.Write(u8"追加問題.txt", *made + "温故知新\n昔のことを学ぶ\nおんこちしん\n");
  Game& third = Restart();
  ASSERT_EQ(third.state().TuikaCount, 1);
  EXPECT_EQ(third.state().TuikaJukugo[0], u"温故知新");
}

TEST_F(MenuFilesTest, AnExistingAddedIdiomFileIsOpenedUntouched) {
  const std::string mine = "my own header\n";
  dir.Write(u8"追加問題.txt", mine);
  Game& g = Start();
  g.A1Click();
  EXPECT_EQ(platform.documentsOpened,
            std::vector<std::filesystem::path>{dir.path() / u8"追加問題.txt"});
  EXPECT_EQ(dir.Read(u8"追加問題.txt"), mine);
}

TEST_F(MenuFilesTest, APerUserFolderGetsACopyOfTheShippedFile) {
  const std::string shipped = "shipped copy\r\nwith its own lines\r\n";
  dir.Write(u8"追加問題.txt", shipped);
  AppPaths paths = AppPaths::Beside(dir.path());
  paths.TextDir = dir.path() / "user";
  paths.DataDir = dir.path() / "user" / "data";
  game = std::make_unique<Game>(platform, paths);
  game->FormCreate();
  game->A1Click();
  const std::filesystem::path copy = dir.path() / "user" / u8"追加問題.txt";
  EXPECT_EQ(platform.documentsOpened, std::vector<std::filesystem::path>{copy});
  EXPECT_EQ(ReadFileBytes(copy, 1 << 20), shipped);
  EXPECT_EQ(dir.Read(u8"追加問題.txt"), shipped);
}

TEST_F(MenuFilesTest, AnAddedIdiomFileThatCannotBeCreatedIsToldNotOpened) {
  Game& g = Start();
  FaultHookGuard guard([](FileStep step, const std::filesystem::path&) {
    return step != FileStep::Write;
  });
  g.A1Click();
  EXPECT_TRUE(platform.documentsOpened.empty());
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / u8"追加問題.txt"));
}

TEST_F(MenuFilesTest, HelpOpensTheTextBesideTheProgram) {
  Game& g = Start();
  g.Help2Click();
  EXPECT_EQ(platform.documentsOpened,
            std::vector<std::filesystem::path>{dir.path() / u8"作品について.txt"});
}

// A desktop that cannot open the help text: the game shows the text itself, whichever
// encoding the file was saved in, and says nothing else.
TEST_F(MenuFilesTest, HelpThatCannotBeOpenedIsShownInsideTheGame) {
  const std::u16string help = u"■ どんなゲーム？\r\nモジモリは、四字熟語で遊びながら覚えるパズルゲームです。\r\n";
  struct Case {
    const char* encoding;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8", ToUtf8(help)},
      {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + ToUtf8(help)},
      {"Shift_JIS", ToCp932(help)},
  };
  Game& g = Start();
  platform.canOpen = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    dir.Write(u8"作品について.txt", c.bytes);
    platform.textsShown.clear();
    g.Help2Click();
    ASSERT_EQ(platform.textsShown.size(), 1u);
    EXPECT_EQ(platform.textsShown[0].title, u"ヘルプ");
    EXPECT_EQ(platform.textsShown[0].text, help);
    EXPECT_TRUE(platform.messages.empty());
  }
}

// The two text files and the address, on a desktop that can and one that cannot open them:
// a failure is told in one sentence naming what the player can open by hand.
TEST_F(MenuFilesTest, WhatTheDesktopCannotOpenIsNamedToThePlayer) {
  struct Case {
    const char* item;
    void (*click)(Game&);
    std::u16string named;  // the full path or the address, as the message must show it
  };
  const std::filesystem::path folder = std::filesystem::absolute(dir.path()).lexically_normal();
  const Case cases[] = {
      {"A1", [](Game& g) { g.A1Click(); }, FromUtf8((folder / u8"追加問題.txt").string())},
      {"Help2", [](Game& g) { g.Help2Click(); }, FromUtf8((folder / u8"作品について.txt").string())},
      {"Label2", [](Game& g) { g.About1Click(); g.Label2Click(); }, u"https://mojimori.example.jp/"},
  };
  Game& g = Start();
  for (const Case& c : cases)
    for (bool canOpen : {true, false}) {
      SCOPED_TRACE(std::string(c.item) + (canOpen ? " opens" : " cannot be opened"));
      platform.canOpen = canOpen;
      platform.messages.clear();
      const std::size_t asked = platform.documentsOpened.size() + platform.urlsOpened.size();
      c.click(g);
      EXPECT_EQ(platform.documentsOpened.size() + platform.urlsOpened.size(), asked + 1);
      if (canOpen) {
        EXPECT_TRUE(platform.messages.empty());
        continue;
      }
      ASSERT_EQ(platform.messages.size(), 1u);
      const std::u16string& m = platform.messages[0];
      EXPECT_NE(m.find(u"「" + c.named + u"」"), std::u16string::npos) << ToUtf8(m);
      EXPECT_EQ(std::count(m.begin(), m.end(), u'。'), 1) << ToUtf8(m);
      EXPECT_EQ(m.back(), u'。');
    }
}

// ---- the about box ----

using MenuAboutTest = MenuTest;

TEST_F(MenuAboutTest, TheAboutBoxShowsTheBuiltInAddressAndItsPictures) {
  Game& g = Start();
  g.About1Click();
  EXPECT_EQ(platform.aboutBoxes, 1);
  EXPECT_EQ(g.state().about.Label2.Caption, u"https://mojimori.example.jp/");
  EXPECT_EQ(g.state().about.ImgHaikei.Picture, (dir.path() / "data" / "AboutHaikei.jpg").string());
  EXPECT_EQ(g.state().about.Image1.Picture, (dir.path() / "data" / "AboutTitle.bmp").string());
  EXPECT_EQ(g.state().about.ImgRogo.Picture, (dir.path() / "data" / "AboutRogo.jpg").string());
  g.Label2Click();
  EXPECT_EQ(platform.urlsOpened, std::vector<std::string>{"https://mojimori.example.jp/"});
  // The address is the game's, not read back from the label it is drawn on.
  AboutControlsOf(g).Label2.Caption = u"javascript:alert(1)";
  g.Label2Click();
  EXPECT_EQ(platform.urlsOpened, (std::vector<std::string>{"https://mojimori.example.jp/",
                                                           "https://mojimori.example.jp/"}));
}

TEST_F(MenuAboutTest, OnlyWebAddressesAreOpened) {
  struct Case { std::string setting, url; bool opened; };
  const Case cases[] = {
      {"https://example.org/mojimori/", "https://example.org/mojimori/", true},
      {"http://example.org/", "http://example.org/", true},
      {"HTTPS://EXAMPLE.ORG/", "HTTPS://EXAMPLE.ORG/", true},
      {"", "https://mojimori.example.jp/", true},  // an emptied setting is no setting
      {"file:///etc/passwd", "file:///etc/passwd", false},
      {"javascript:alert(1)", "javascript:alert(1)", false},
      {"https://", "https://", false},
      {"https://example.org/ --new-window", "https://example.org/ --new-window", false},
      {"ftp://example.org/", "ftp://example.org/", false},
      {"example.org", "example.org", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    platform.urlsOpened.clear();
    TempDir folder;
    folder.Write("data/Settei2.ini",
                 Ini(u"[Font]\nName=x\n[About]\nURL=" + FromUtf8(c.setting) + u"\n"));
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder.path()));
    game->FormCreate();
    EXPECT_EQ(game->AboutUrl(), c.url);
    game->About1Click();
    EXPECT_EQ(game->state().about.Label2.Caption, FromUtf8(c.url));
    game->Label2Click();
    if (c.opened) {
      EXPECT_EQ(platform.urlsOpened, std::vector<std::string>{c.url});
    } else {
      EXPECT_TRUE(platform.urlsOpened.empty());
    }
    EXPECT_TRUE(platform.messages.empty());  // refused silently
    game.reset();
  }
}

}  // namespace
}  // namespace mojimori::testing
