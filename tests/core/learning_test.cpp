// The learning features beside the game: the two switches of the 設定 menu (the review shown
// by itself, 苦手を練習), the practice deal, and how they are connected to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "notebook/Practice.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "settings/SettingSwitch.h"

namespace mojimori::testing {
namespace {

constexpr const char* kToday = "2026-12-16";

std::vector<std::u16string> Dealt(const Game& g) { return {g.state().Mondai.begin(), g.state().Mondai.end()}; }

// A run of the program in one folder, set up as main() sets it up.
struct LearningRun {
  LearningRun(const TempDir& dir, FakePlatform& platform, std::uint64_t seed)
      : game(platform, AppPaths::Beside(dir.path())),
        notebook(dir.path() / "data" / "Jukugocho.txt", [] { return std::string(kToday); }),
        autoReview(SettingSwitch::kAutoReview, dir.path() / "data" / "Settei2.ini", platform),
        practice(SettingSwitch::kPractice, dir.path() / "data" / "Settei2.ini", platform) {
    game.FormCreate();
    game.Seed(seed);
    notebook.Load();
    game.ShowSwitch(Game::SideSwitch::AutoReview, autoReview.Restore());
    game.ShowSwitch(Game::SideSwitch::Practice, practice.Restore());
    ConnectNotebook(game, notebook, practice);
  }
  Game game;
  Notebook notebook;
  SettingSwitch autoReview, practice;
};

class LearningTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakePlatform platform;
  std::unique_ptr<LearningRun> run;

  LearningRun& Run(std::uint64_t seed = 2468) {
    run.reset();
    run = std::make_unique<LearningRun>(dir, platform, seed);
    return *run;
  }
  // Makes idioms weak the way a player does: slot 5 answered, the rest not reached when the
  // attempt is given up (the next one is dealt at once). Returns the weak idioms.
  std::vector<std::u16string> MissFive(Game& g) {
    std::vector<std::u16string> dealt = Dealt(g);
    AnswerSlot(g, 5);
    g.BtnCancelClick();
    dealt.pop_back();
    return dealt;
  }
  std::string Settings() const { return dir.Read("data/Settei2.ini"); }
};

TEST_F(LearningTest, EachSwitchIsOffUntilChosenAndKeptInItsOwnSection) {
  struct Case {
    const char* name;
    SettingSwitch LearningRun::*member;
    MenuItem MainForm::*item;
    Game::SideSwitch which;
    const char* section;
    const char* key;
    const char16_t* failure;
  };
  const Case cases[] = {
      {"review", &LearningRun::autoReview, &MainForm::AutoReview1, Game::SideSwitch::AutoReview, "Review", "ShowAtEnd", u"振り返り"},
      {"practice", &LearningRun::practice, &MainForm::Practice1, Game::SideSwitch::Practice, "Practice", "WeakFirst", u"苦手を練習"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = "[Sound]\r\nEffects=0\r\n[Font]\r\nName=IPAPMincho\r\n";
    dir.Write("data/Settei2.ini", before);
    platform.messages.clear();
    {
      LearningRun& r = Run();
      EXPECT_FALSE((r.*c.member).On());
      EXPECT_FALSE((r.game.state().form.*c.item).Checked);
      EXPECT_TRUE((r.game.state().form.*c.item).CheckItem);
      EXPECT_EQ(Settings(), before);  // reading it writes nothing
      r.game.ShowSwitch(c.which, (r.*c.member).Toggle());
      EXPECT_TRUE((r.*c.member).On());
      EXPECT_TRUE((r.game.state().form.*c.item).Checked);
    }
    const IniFile ini(dir.path() / "data" / "Settei2.ini");
    EXPECT_EQ(ini.ReadString(c.section, c.key, u"?"), u"1");
    EXPECT_EQ(ini.ReadString("Sound", "Effects", u"?"), u"0");
    EXPECT_EQ(ini.ReadString("Font", "Name", u"?"), u"IPAPMincho");
    {
      LearningRun& r = Run();  // the next run keeps it
      EXPECT_TRUE((r.*c.member).On());
      EXPECT_TRUE((r.game.state().form.*c.item).Checked);
      // A choice that cannot be kept is told, and holds for this run.
      SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
      r.game.ShowSwitch(c.which, (r.*c.member).Toggle());
      SetFileFaultHook(nullptr);
      EXPECT_FALSE((r.*c.member).On());
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_NE(platform.messages[0].find(c.failure), std::u16string::npos);
    }
    // Only an explicit 1 switches a feature on.
    dir.Write("data/Settei2.ini", std::string("[") + c.section + "]\r\n" + c.key + "=yes\r\n");
    EXPECT_FALSE((Run().*c.member).On());
  }
}

TEST_F(LearningTest, TheReviewItemAndTheReviewShownByItselfFollowTheEndedAttempts) {
  LearningRun& r = Run();
  Game& g = r.game;
  ReviewWatch watch(r.notebook);
  EXPECT_FALSE(g.state().form.Review1.Enabled);
  EXPECT_EQ(g.state().form.Review1.Shortcut, "Ctrl+R");
  g.FormKeyDown(kVkShift);
  EXPECT_FALSE(watch.Due(r.notebook, r.autoReview));
  AnswerSlot(g, 5);
  g.BtnCancelClick();
  EXPECT_TRUE(g.state().form.Review1.Enabled);
  EXPECT_FALSE(watch.Due(r.notebook, r.autoReview)) << "the switch is off";

  g.ShowSwitch(Game::SideSwitch::AutoReview, r.autoReview.Toggle());
  AnswerSlot(g, 5);
  g.BtnCancelClick();
  EXPECT_TRUE(watch.Due(r.notebook, r.autoReview));
  EXPECT_FALSE(watch.Due(r.notebook, r.autoReview)) << "once for each attempt";
  // The time-limit mode changed mid-attempt: the attempt ends at the next deal, and nobody
  // is waiting for its review then.
  AnswerSlot(g, 5);
  platform.answers = {true};
  g.T1Click();
  g.FormKeyDown(kVkShift);
  EXPECT_FALSE(watch.Due(r.notebook, r.autoReview));
  EXPECT_TRUE(g.state().form.Review1.Enabled);
}

TEST_F(LearningTest, WithPracticeOffEveryDealIsTheUsualOne) {
  // The same seed with and without the notebook connected (and weak idioms in it): the same
  // rounds, boards and later draws.
  struct Played {
    std::vector<std::vector<std::u16string>> rounds;
    std::vector<std::vector<std::u16string>> boards;  // each leaf's character and dealt slot
    int nextDraw = 0;
  };
  const auto play = [this](bool connected) {
    TempDir folder;
    Game g(platform, AppPaths::Beside(folder.path()));
    g.FormCreate();
    g.Seed(97531);
    Notebook nb(folder.path() / "data" / "Jukugocho.txt", [] { return std::string(kToday); });
    SettingSwitch practice(SettingSwitch::kPractice, folder.path() / "data" / "Settei2.ini",
                           platform);
    if (connected) ConnectNotebook(g, nb, practice);
    Played p;
    g.FormKeyDown(kVkShift);
    for (int attempt = 0; attempt < 4; ++attempt) {
      p.rounds.push_back(Dealt(g));
      std::vector<std::u16string> board;
      for (const auto& line : g.state().Map)
        for (const TMap& m : line)
          board.push_back(m.Moji + u"/" + ToU16(m.OrgJukugoNo) + u"/" + ToU16(m.OrgMojiNo));
      p.boards.push_back(board);
      AnswerSlot(g, 5);
      g.BtnCancelClick();
    }
    if (connected) {
      EXPECT_EQ(std::count_if(nb.Records().begin(), nb.Records().end(),
                              [](const auto& e) { return e.second.Weak; }),
                20);
    }
    p.nextDraw = g.Random(1 << 30);
    return p;
  };
  const Played plain = play(false);
  const Played connected = play(true);
  EXPECT_EQ(connected.rounds, plain.rounds);
  EXPECT_EQ(connected.boards, plain.boards);
  EXPECT_EQ(connected.nextDraw, plain.nextDraw);
}

TEST_F(LearningTest, APracticeRoundDealsTheWeakIdiomsFirstAndCanBeCleared) {
  LearningRun& r = Run();
  Game& g = r.game;
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> weak = MissFive(g);
  const std::vector<std::u16string> usual = Dealt(g);  // dealt at once, with practice off

  g.ShowSwitch(Game::SideSwitch::Practice, r.practice.Toggle());
  g.BtnCancelClick();  // given up before any answer: no idiom more is weak
  const std::vector<std::u16string> practised = Dealt(g);
  // All were met on the same day: in table order.
  std::vector<std::u16string> expected = weak;
  const auto index = [&g](const std::u16string& t) {
    return std::find(g.state().Jukugo.begin(), g.state().Jukugo.end(), t) - g.state().Jukugo.begin();
  };
  std::sort(expected.begin(), expected.end(),
            [&index](const auto& a, const auto& b) { return index(a) < index(b); });
  EXPECT_EQ(std::vector<std::u16string>(practised.begin(), practised.begin() + 5), expected);
  // The sixth is drawn from the pool as always: no idiom dealt since its last refresh.
  EXPECT_EQ(std::find(weak.begin(), weak.end(), practised[5]), weak.end());
  EXPECT_EQ(std::find(usual.begin(), usual.end(), practised[5]), usual.end());
  const std::set<std::u16string> distinct(practised.begin(), practised.end());
  EXPECT_EQ(distinct.size(), 6u);
  // Every slot's index names its idiom, and the pool counts it dealt.
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(g.IdiomText(g.state().MondaiIndex[s]), practised[s]);
    EXPECT_TRUE(g.state().JukugoUsed[g.state().MondaiIndex[s]]);
  }
  EXPECT_EQ(g.state().JukugoUsedCount, static_cast<int>(std::count(g.state().JukugoUsed.begin(), g.state().JukugoUsed.end(), true)));
  // The board follows the usual rules: answered from slot 5 down it is cleared.
  for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
  EXPECT_TRUE(g.StageClear());
  EXPECT_EQ(g.state().SeikaiCount, 6);
}

TEST_F(LearningTest, PracticeTakesTheSixMetLongestAgoAndFillsUpFromThePool) {
  LearningRun& r = Run();
  Game& g = r.game;
  SetTuika(g, {u"自作熟語", u"一石二鳥"});  // the second repeats a built-in idiom
  std::string today;
  Notebook nb(dir.path() / "other.txt", [&today] { return today; });
  const auto miss = [&](const std::u16string& idiom, const char* date) {
    today = date;
    nb.Take({PlayEventKind::Dealt, {idiom}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::TimedOut});
  };
  // Eight weak idioms on different days, one answered correctly since (still weak), one
  // mended, one no table holds any more.
  const std::vector<std::pair<int, const char*>> built = {
      {10, "2026-12-08"}, {20, "2026-12-01"}, {30, "2026-12-05"}, {40, "2026-12-02"},
      {50, "2026-12-07"}, {60, "2026-12-03"}};
  for (const auto& [index, date] : built) miss(g.state().Jukugo[index], date);
  miss(u"自作熟語", "2026-12-04");
  miss(u"一石二鳥", "2026-12-06");
  miss(u"消えた熟語", "2026-11-01");
  miss(g.state().Jukugo[70], "2026-11-02");
  for (const char* day : {"2026-12-09", "2026-12-10"}) {
    today = day;
    nb.Take({PlayEventKind::Dealt, {g.state().Jukugo[70]}});
    nb.Take({PlayEventKind::Answered, {g.state().Jukugo[70]}});
  }
  ASSERT_FALSE(nb.Find(g.state().Jukugo[70])->Weak);
  const int ichiseki = static_cast<int>(std::find(g.state().Jukugo.begin(), g.state().Jukugo.end(), u"一石二鳥") -
                                        g.state().Jukugo.begin());
  ASSERT_LT(ichiseki, 170);
  EXPECT_EQ(WeakIdiomsToDeal(nb, g), (std::vector<int>{20, 40, 60, 170, 30, ichiseki}));

  // Requests the deal cannot honour are passed over: unknown indices, an idiom twice, one
  // that has not four characters.
  SetTuika(g, {u"自作熟語", u"三文字"});
  g.DealFirst = [] { return std::vector<int>{-1, 170, 170, 171, 999, 5}; };
  g.FormKeyDown(kVkShift);
  EXPECT_EQ(g.state().MondaiIndex[0], 170);
  EXPECT_EQ(g.state().MondaiIndex[1], 5);
  std::set<std::u16string> distinct(g.state().Mondai.begin(), g.state().Mondai.end());
  EXPECT_EQ(distinct.size(), 6u);
  for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
  EXPECT_TRUE(g.StageClear());
}

TEST_F(LearningTest, AGameSavedInPracticeResumesExactly) {
  {
    LearningRun& r = Run(1357);
    Game& g = r.game;
    g.FormKeyDown(kVkShift);
    MissFive(g);
    g.ShowSwitch(Game::SideSwitch::Practice, r.practice.Toggle());
    g.BtnCancelClick();  // a practice round
    AnswerSlot(g, 5);
    EatDealt(g, 4, 1);
    platform.answers = {true};
    g.FormCloseQuery();
    ASSERT_EQ(platform.messages.back(), u"保存しました。");
    ASSERT_TRUE(r.notebook.Save());
  }
  const std::string record = dir.Read("data/record2.dat");
  const std::string settings = Settings();
  const std::string notebook = dir.Read("data/Jukugocho.txt");

  LearningRun& r = Run(8642);
  Game& g = r.game;
  ASSERT_TRUE(r.practice.On());
  platform.answers = {true};
  for (int i = 0; i < 10; ++i) g.Timer1Timer();
  ASSERT_FALSE(g.NewGame());
  // Saved again at once, the game is the same to the byte, and the notebook took it up as
  // it was.
  platform.answers = {true};
  g.FormCloseQuery();
  ASSERT_EQ(platform.messages.back(), u"保存しました。");
  EXPECT_EQ(dir.Read("data/record2.dat"), record);
  EXPECT_EQ(Settings(), settings);
  ASSERT_TRUE(r.notebook.Save());
  EXPECT_EQ(dir.Read("data/Jukugocho.txt"), notebook);
  // And it plays on from there: the rest of the board can be cleared.
  EatDealt(g, 4, 2);
  EatDealt(g, 4, 3);
  EatDealt(g, 4, 4);
  for (int slot = 3; slot >= 0; --slot) AnswerSlot(g, slot);
  EXPECT_TRUE(g.StageClear());
}

}  // namespace
}  // namespace mojimori::testing
