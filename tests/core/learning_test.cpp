// The learning features beside the game: the two switches of the 設定 menu (the review shown
// by itself, 苦手を練習), the practice deal, and how they are connected to the game, all driven
// through the session as the front ends drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "DealTrace.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "SessionFixture.h"
#include "notebook/Notebook.h"
#include "notebook/Practice.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

constexpr const char* kToday = kSessionToday;

class LearningTest : public SessionTest {
 protected:
  // Makes idioms weak the way a player does: slot 5 answered, the rest not reached when the
  // attempt is given up (the next one is dealt at once). Returns the weak idioms.
  std::vector<std::u16string> MissFive(Game& g) {
    std::vector<std::u16string> dealt = Dealt(g);
    AnswerSlot(g, 5);
    g.BtnCancelClick();
    dealt.pop_back();
    return dealt;
  }
};

TEST_F(LearningTest, EachSwitchIsOffUntilChosenAndKeptInItsOwnSection) {
  struct Case {
    const char* name;
    SwitchId id;
    const char* item;
    const char* section;
    const char* key;
    const char16_t* failure;
  };
  const Case cases[] = {
      {"review", SwitchId::AutoReview, "AutoReview1", "Review", "ShowAtEnd", u"振り返り"},
      {"practice", SwitchId::Practice, "Practice1", "Practice", "WeakFirst", u"苦手を練習"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = "[Sound]\r\nEffects=0\r\n[Font]\r\nName=IPAPMincho\r\n";
    dir.Write("data/Settei2.ini", before);
    platform.messages.clear();
    {
      Session& s = Run();
      EXPECT_FALSE(s.SwitchOn(c.id));
      EXPECT_FALSE(Checked(c.item));
      EXPECT_EQ(MenuEntryOf(s, c.item)->Kind, ItemKind::Check);
      EXPECT_EQ(Settings(), before);  // reading it writes nothing
      EXPECT_EQ(s.Choose(c.item), FrontAction::None);
      EXPECT_TRUE(s.SwitchOn(c.id));
      EXPECT_TRUE(Checked(c.item));
    }
    const IniFile ini(dir.path() / "data" / "Settei2.ini");
    EXPECT_EQ(ini.ReadString(c.section, c.key, u"?"), u"1");
    EXPECT_EQ(ini.ReadString("Sound", "Effects", u"?"), u"0");
    EXPECT_EQ(ini.ReadString("Font", "Name", u"?"), u"IPAPMincho");
    {
      Session& s = Run();  // the next run keeps it
      EXPECT_TRUE(s.SwitchOn(c.id));
      EXPECT_TRUE(Checked(c.item));
      // A choice that cannot be kept is told, and holds for this run.
      SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
      s.Choose(c.item);
      SetFileFaultHook(nullptr);
      EXPECT_FALSE(s.SwitchOn(c.id));
      EXPECT_FALSE(Checked(c.item));
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_NE(platform.messages[0].find(c.failure), std::u16string::npos);
    }
    // Only an explicit 1 switches a feature on.
    dir.Write("data/Settei2.ini", std::string("[") + c.section + "]\r\n" + c.key + "=yes\r\n");
    EXPECT_FALSE(Run().SwitchOn(c.id));
    EXPECT_FALSE(Checked(c.item));
  }
}

TEST_F(LearningTest, TheReviewItemAndTheReviewShownByItselfFollowTheEndedAttempts) {
  Session& s = Run();
  Game& g = s.game();
  EXPECT_FALSE(Enabled("Review1"));
  EXPECT_EQ(MenuEntryOf(s, "Review1")->Shortcut, "Ctrl+R");
  g.FormKeyDown(kVkShift);
  EXPECT_FALSE(s.ReviewDue());
  AnswerSlot(g, 5);
  g.BtnCancelClick();
  EXPECT_TRUE(Enabled("Review1"));
  EXPECT_FALSE(s.ReviewDue()) << "the switch is off";

  s.Choose("AutoReview1");
  AnswerSlot(g, 5);
  g.BtnCancelClick();
  EXPECT_TRUE(s.ReviewDue());
  EXPECT_FALSE(s.ReviewDue()) << "once for each attempt";
  // The time-limit mode changed mid-attempt: the attempt ends at the next deal, and nobody
  // is waiting for its review then.
  AnswerSlot(g, 5);
  platform.answers = {true};
  s.Choose("T1");
  g.FormKeyDown(kVkShift);
  EXPECT_FALSE(s.ReviewDue());
  EXPECT_TRUE(Enabled("Review1"));
}

TEST_F(LearningTest, WithPracticeOffEveryDealIsTheUsualOne) {
  // The same seed for the designed game alone and for a session (the notebook connected,
  // weak idioms in it, 苦手を練習 off): the same rounds, boards and later draws.
  const auto play = [&](bool inSession) {
    TempDir folder;
    if (!inSession) {
      Game g(platform, AppPaths::Beside(folder.path()));
      g.FormCreate();
      g.Seed(97531);
      return PlayAttempts(g, 4);
    }
    Session s(platform, AppPaths::Beside(folder.path()), Host::Desktop,
              [] { return std::string(kToday); });
    s.Start();
    s.game().Seed(97531);
    EXPECT_FALSE(s.SwitchOn(SwitchId::Practice));
    const DealTrace p = PlayAttempts(s.game(), 4);
    EXPECT_EQ(std::count_if(s.notebook().Records().begin(), s.notebook().Records().end(),
                            [](const auto& e) { return e.second.Weak; }),
              20);
    return p;
  };
  ExpectSameDeals(play(true), play(false));
}

TEST_F(LearningTest, APracticeRoundDealsTheWeakIdiomsFirstAndCanBeCleared) {
  Session& s = Run();
  Game& g = s.game();
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> weak = MissFive(g);
  const std::vector<std::u16string> usual = Dealt(g);  // dealt at once, with practice off

  s.Choose("Practice1");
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
  Game& g = Run().game();
  SetTuika(g, {u"自作熟語", u"一石二鳥"});  // the second repeats a built-in idiom
  std::string day;
  Notebook nb(dir.path() / "other.txt", [&day] { return day; });
  const auto miss = [&](const std::u16string& idiom, const char* date) {
    day = date;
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
  for (const char* date : {"2026-12-09", "2026-12-10"}) {
    day = date;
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
    Session& s = Run(1357);
    Game& g = s.game();
    g.FormKeyDown(kVkShift);
    MissFive(g);
    s.Choose("Practice1");
    g.BtnCancelClick();  // a practice round
    AnswerSlot(g, 5);
    EatDealt(g, 4, 1);
    platform.answers = {true};
    ASSERT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
    ASSERT_EQ(platform.messages.back(), u"保存しました。");
  }
  const std::string record = dir.Read("data/record2.dat");
  const std::string settings = Settings();
  const std::string notebook = dir.Read("data/Jukugocho.txt");
  // The next run resumes it at the title.
  const auto resume = [this](std::uint64_t seed) -> Game& {
    Session& s = Run(seed);
    EXPECT_TRUE(s.SwitchOn(SwitchId::Practice));
    platform.answers = {true};
    for (int i = 0; i < 10; ++i) s.game().Timer1Timer();
    EXPECT_FALSE(s.game().NewGame());
    return s.game();
  };
  resume(8642);
  // Saved again at once, the game is the same to the byte, and the notebook took it up as
  // it was.
  platform.answers = {true};
  ASSERT_EQ(session->CloseQuery(), Session::CloseAnswer::Close);
  ASSERT_EQ(platform.messages.back(), u"保存しました。");
  EXPECT_EQ(dir.Read("data/record2.dat"), record);
  EXPECT_EQ(Settings(), settings);
  EXPECT_EQ(dir.Read("data/Jukugocho.txt"), notebook);
  // And it plays on from there: the rest of the board can be cleared.
  Game& g = resume(9753);
  EatDealt(g, 4, 2);
  EatDealt(g, 4, 3);
  EatDealt(g, 4, 4);
  for (int slot = 3; slot >= 0; --slot) AnswerSlot(g, slot);
  EXPECT_TRUE(g.StageClear());
}

}  // namespace
}  // namespace mojimori::testing
