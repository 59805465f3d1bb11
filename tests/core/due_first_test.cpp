// 復習を優先: the deal takes the idioms due for review first, the least likely remembered
// first, then those never met; its boards are cleared as any other; with the switch off the
// deal is exactly the designed one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "DealTrace.h"
#include "PlayHelpers.h"
#include "ScriptedPlayer.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "notebook/Practice.h"
#include "platform/Cp932.h"
#include "shell/Session.h"
#include "shell/Switches.h"

namespace mojimori::testing {
namespace {

class DueFirstTest : public GameTest {
 protected:
  std::string today = "2026-12-01";
  std::unique_ptr<Notebook> nb;
  Notebook& Book() {
    nb = std::make_unique<Notebook>(dir.path() / "data" / "Jukugocho.txt", [this] { return today; });
    nb->Load();
    return *nb;
  }
  // One meeting of the built-in idiom `index` on `date`, answered right or wrong.
  void Meet(const Game& g, int index, const char* date, bool right) {
    today = date;
    const std::u16string& idiom = g.state().Jukugo[index];
    nb->Take({PlayEventKind::Dealt, {idiom}});
    if (right) nb->Take({PlayEventKind::Answered, {idiom}});
    else nb->Take({PlayEventKind::AnsweredWrongly, {u"誤誤誤誤", idiom}});
    nb->Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
  }
};

TEST_F(DueFirstTest, TheSwitchIsAStoredRowOffByDefaultWithAnAltLetterOfItsOwn) {
  const SwitchSpec& s = SpecOf(SwitchId::DueFirst);
  EXPECT_EQ(s.Caption, u"復習を優先(&Y)");
  EXPECT_FALSE(s.Default);
  EXPECT_EQ(SwitchOfItem("DueFirst1"), &s);
  // No other item of 設定 has its letter (the designed ones: 問題の追加(&A), 書体の変更(&F);
  // the browser's: (&D), (&E), (&I)).
  for (const SwitchSpec& other : kSwitches) {
    if (other.Id != s.Id) {
      EXPECT_EQ(other.Caption.find(u"(&Y)"), std::u16string_view::npos);
    }
  }
  for (const char16_t* letter : {u"(&A)", u"(&F)", u"(&D)", u"(&E)", u"(&I)"})
    EXPECT_EQ(s.Caption.find(letter), std::u16string_view::npos);
}

TEST_F(DueFirstTest, TheShellOffersItInSettingsAfterPracticeAndKeepsTheChoice) {
  Session session(platform, AppPaths::Beside(dir.path()), Host::Desktop, [this] { return today; });
  session.Start();
  const auto item = [&session]() -> std::optional<MenuEntry> {
    for (const MenuTop& top : session.Menus()) {
      if (top.Name != "S1") continue;
      for (std::size_t i = 0; i < top.Items.size(); ++i)
        if (top.Items[i].Name == "DueFirst1") {
          EXPECT_GT(i, 0u);
          EXPECT_EQ(top.Items[i - 1].Name, "Practice1");
          return top.Items[i];
        }
    }
    return std::nullopt;
  };
  ASSERT_TRUE(item());
  EXPECT_EQ(item()->Caption, u"復習を優先(&Y)");
  EXPECT_EQ(item()->Kind, ItemKind::Check);
  EXPECT_FALSE(item()->Checked);
  EXPECT_FALSE(session.SwitchOn(SwitchId::DueFirst));
  session.Choose("DueFirst1");
  EXPECT_TRUE(item()->Checked);
  EXPECT_NE(dir.Read("data/Settei2.ini").find("DueFirst=1"), std::string::npos);
  // The next start reads it back.
  Session again(platform, AppPaths::Beside(dir.path()), Host::Desktop, [this] { return today; });
  again.Start();
  EXPECT_TRUE(again.SwitchOn(SwitchId::DueFirst));
  EXPECT_FALSE(again.SwitchOn(SwitchId::Practice));
}

TEST_F(DueFirstTest, DueIdiomsComeFirstLeastLikelyRememberedThenNeverMetThenTheRest) {
  Game& g = Start();
  Notebook& book = Book();
  // On the 1st: 10 and 20 answered (Good, due the 3rd), 30 wrong (Again, due the 2nd).
  Meet(g, 10, "2026-12-01", true);
  Meet(g, 20, "2026-12-01", true);
  Meet(g, 30, "2026-12-01", false);
  // 20 again on the 2nd, a day early: due later than 10 now.
  Meet(g, 20, "2026-12-02", true);
  // 40 met on the 3rd: not due on the 4th.
  Meet(g, 40, "2026-12-03", true);
  today = "2026-12-04";
  ASSERT_EQ(book.MemoryOf(g.state().Jukugo[10]).DueInDays, 0);
  ASSERT_EQ(book.MemoryOf(g.state().Jukugo[30]).DueInDays, 0);
  ASSERT_GT(book.MemoryOf(g.state().Jukugo[20]).DueInDays, 0);
  // 30 (Again, three days ago) is less likely remembered than 10 (Good, three days ago).
  ASSERT_LT(book.MemoryOf(g.state().Jukugo[30]).Retrievability,
            book.MemoryOf(g.state().Jukugo[10]).Retrievability);
  const std::vector<int> order = DueIdiomsToDeal(book, g, false);
  // Due, then two of the never met in table order, then the rest least likely remembered
  // first (40 met the day before, 20 two days before but twice).
  const bool fortyFirst = book.MemoryOf(g.state().Jukugo[40]).Retrievability <
                          book.MemoryOf(g.state().Jukugo[20]).Retrievability;
  EXPECT_EQ(order, fortyFirst ? (std::vector<int>{30, 10, 0, 1, 40, 20})
                              : (std::vector<int>{30, 10, 0, 1, 20, 40}));
  // With everything met, the rest come least likely remembered first.
  for (int i = 0; i < 170; ++i)
    if (i != 10 && i != 20 && i != 30 && i != 40) Meet(g, i, "2026-12-04", true);
  today = "2026-12-05";
  const std::vector<int> later = DueIdiomsToDeal(book, g, false);
  // 10 and 30 were due and still are; then nothing is due: 40 (met the 3rd) before 20.
  EXPECT_EQ(std::vector<int>(later.begin(), later.begin() + 3), (std::vector<int>{30, 10, 40}));
}

TEST_F(DueFirstTest, WithPracticeOnTooTheWeakComeAfterTheDueAndIdiomsOfAnOlderFileAfterThem) {
  Game& g = Start();
  // An older notebook: 50 and 60 met without a memory, 60 weak.
  dir.Write("data/Jukugocho.txt",
            "MojimoriJukugocho\t2\n"
            "J\t" + ToUtf8(g.state().Jukugo[50]) + "\t1\t0\t0\t2026-11-01\to\t0\t0\t-\n"
            "J\t" + ToUtf8(g.state().Jukugo[60]) + "\t0\t1\t0\t2026-11-02\tx\t1\t0\t-\n"
            "End\t2\n");
  Notebook& book = Book();
  Meet(g, 10, "2026-12-01", true);   // due the 3rd
  Meet(g, 20, "2026-12-02", false);  // weak, due the 3rd
  Meet(g, 20, "2026-12-02", true);   // the same day: still weak, due later
  today = "2026-12-03";
  ASSERT_GT(book.MemoryOf(g.state().Jukugo[20]).DueInDays, 0);
  ASSERT_TRUE(book.Find(g.state().Jukugo[20])->Weak);
  const std::vector<int> both = DueIdiomsToDeal(book, g, true);
  EXPECT_EQ(std::vector<int>(both.begin(), both.begin() + 5), (std::vector<int>{10, 20, 60, 50, 0}));
  const std::vector<int> dueOnly = DueIdiomsToDeal(book, g, false);
  EXPECT_EQ(std::vector<int>(dueOnly.begin(), dueOnly.begin() + 4), (std::vector<int>{10, 60, 50, 0}));
}

TEST_F(DueFirstTest, ADueFirstRoundDealsTheDueIdiomsAndIsClearedAsAnyOther) {
  for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    SCOPED_TRACE(seed);
    Game& g = Start(seed);
    Notebook& book = Book();
    bool dueFirst = false;
    ConnectNotebook(g, book, [] { return false; }, [&dueFirst] { return dueFirst; });
    // A first round met on the 1st: slot 5 answered, the rest not reached (given up).
    today = "2026-12-01";
    g.FormKeyDown(kVkShift);
    const std::vector<std::u16string> first = Dealt(g);
    AnswerSlot(g, 5);
    g.BtnCancelClick();  // the next attempt is dealt at once, still the designed deal
    dueFirst = true;
    today = "2026-12-02";
    g.BtnCancelClick();  // given up before any answer (counts nothing): dealt with 復習を優先
    // The five not reached are due on the 2nd (Again); the one answered is not (Good: 2 days).
    std::vector<std::u16string> due(first.begin(), first.begin() + 5);
    std::vector<std::u16string> dealt = Dealt(g);
    std::vector<std::u16string> head(dealt.begin(), dealt.begin() + 5);
    std::sort(due.begin(), due.end());
    std::sort(head.begin(), head.end());
    EXPECT_EQ(head, due);
    EXPECT_EQ(std::set<std::u16string>(dealt.begin(), dealt.end()).size(), 6u);
    for (int s = 0; s < 6; ++s) EXPECT_EQ(g.IdiomText(g.state().MondaiIndex[s]), dealt[s]);
    for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
    EXPECT_TRUE(g.StageClear());
    EXPECT_EQ(g.state().SeikaiCount, 6);
    game.reset();
    std::filesystem::remove_all(dir.path() / "data");
  }
}

TEST_F(DueFirstTest, AnAbsurdNotebookStillDealsSixAndTheBoardIsCleared) {
  Game& g = Start(4242);
  // Every idiom with a memory out of every bound: kept, bounded, and dealt from.
  std::string text = "MojimoriJukugocho\t3\n";
  for (int i = 0; i < 170; ++i)
    text += "J\t" + ToUtf8(g.state().Jukugo[i]) + "\t1\t0\t0\t2026-12-01\to\t0\t0\t-\t" +
            (i % 2 ? "-7\t99\t2026-12-01\t2999-01-01" : "123456789\t-3\t2500-01-01\t2500-01-02") + "\n";
  text += "End\t170\n";
  dir.Write("data/Jukugocho.txt", text);
  today = "2026-12-05";
  Notebook& book = Book();
  ASSERT_EQ(book.Records().size(), 170u);
  EXPECT_GT(book.BoundedAtLoad(), 170);
  ConnectNotebook(g, book, [] { return true; }, [] { return true; });
  g.FormKeyDown(kVkShift);
  EXPECT_EQ(std::set<std::u16string>(g.state().Mondai.begin(), g.state().Mondai.end()).size(), 6u);
  for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
  EXPECT_TRUE(g.StageClear());
}

TEST_F(DueFirstTest, WithTheSwitchesOffTheDealIsExactlyTheDesignedOne) {
  // The same seed with and without the notebook connected (memories due, weak idioms in it),
  // both switches off: the same rounds, boards and later draws.
  const auto play = [this](bool connected) {
    TempDir folder;
    Game g(platform, AppPaths::Beside(folder.path()));
    g.FormCreate();
    g.Seed(97531);
    std::string day = "2026-12-01";
    Notebook book(folder.path() / "data" / "Jukugocho.txt", [&day] { return day; });
    if (connected) ConnectNotebook(g, book, [] { return false; }, [] { return false; });
    const DealTrace t = PlayAttempts(g, 6, [&day](int attempt) {
      day = attempt < 3 ? "2026-12-01" : "2026-12-09";  // by then all are due
    });
    if (connected) {
      EXPECT_GT(book.Summary().DueToday, 10);
    }
    return t;
  };
  ExpectSameDeals(play(true), play(false));
}

}  // namespace
}  // namespace mojimori::testing
