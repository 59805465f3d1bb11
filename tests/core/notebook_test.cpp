// The idiom notebook (熟語帳): counts that follow real play, its own file, and the views the
// window draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookView.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

constexpr const char* kToday = "2026-12-16";

std::vector<std::u16string> Dealt(const Game& g) { return {g.state().Mondai.begin(), g.state().Mondai.end()}; }

// A record's counts, without its memory (checked on its own, in the memory tests).
IdiomRecord Counts(const IdiomRecord* r) {
  IdiomRecord counts = r ? *r : IdiomRecord{};
  counts.Stability = counts.Difficulty = 0;
  counts.Reviewed.clear();
  counts.Due.clear();
  return counts;
}

class NotebookTest : public GameTest {
 protected:
  std::vector<std::u16string> reports;
  std::unique_ptr<Notebook> notebook;

  std::filesystem::path NotebookFile() const { return dir.path() / "data" / "Jukugocho.txt"; }

  // The notebook as main() sets it up: loaded from the folder of the saved game and told
  // about play through the game's hook.
  Notebook& Watch(Game& g) {
    notebook = std::make_unique<Notebook>(
        NotebookFile(), [] { return std::string(kToday); },
        [this](const std::u16string& text) { reports.push_back(text); });
    notebook->Load();
    g.OnPlay = [this](const PlayEvent& e) { notebook->Take(e); };
    return *notebook;
  }

  IdiomRecord Of(const std::u16string& idiom) const { return Counts(notebook->Find(idiom)); }
};

// A record as the notebook keeps it, not counting towards leaving 苦手.
IdiomRecord Rec(int correct, int wrong, int notReached, std::string lastMet, LastResult last,
                bool weak = false) {
  return {correct, wrong, notReached, std::move(lastMet), last, weak, 0, "", 0, 0, {}, {}};
}
IdiomRecord NotReachedOnce() { return Rec(0, 0, 1, kToday, LastResult::NotReached, true); }
IdiomRecord CorrectOnce() { return Rec(1, 0, 0, kToday, LastResult::Correct); }
IdiomRecord WrongOnce() { return Rec(0, 1, 0, kToday, LastResult::Wrong, true); }
IdiomRecord MetOnly() { return Rec(0, 0, 0, kToday, LastResult::None); }

TEST_F(NotebookTest, AScriptedGameGivesTheReviewAndCountsOfEveryOutcome) {
  Game& g = Start();
  Notebook& nb = Watch(g);
  ASSERT_FALSE(std::filesystem::exists(NotebookFile()));  // a missing file is an empty notebook
  EXPECT_TRUE(nb.Records().empty());
  EXPECT_FALSE(nb.LastReview());

  // Attempt A: slot 5 answered, a wrong answer meant for slot 4, then リセット.
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> a = Dealt(g);
  AnswerSlot(g, 5);
  std::u16string wrong;
  ASSERT_NO_FATAL_FAILURE(SpellWrongly(g, 4, wrong));
  ASSERT_EQ(g.state().KaitoCount, 2);
  ASSERT_EQ(g.state().SeikaiCount, 1);
  ASSERT_EQ(g.state().form.LblSeikaiHantei.Caption, u"×");
  g.BtnCancelClick();  // the next attempt is dealt at once
  ASSERT_TRUE(g.Playing());
  ASSERT_TRUE(nb.LastReview());
  EXPECT_EQ(*nb.LastReview(),
            (RoundReview{AttemptEnding::GivenUp, true,
                         {{a[0]}, {a[1]}, {a[2]}, {a[3]},
                          {a[4], Outcome::Wrong, {wrong}}, {a[5], Outcome::Correct}}}));
  EXPECT_EQ(nb.ReviewsMade(), 1);
  // The file was written when A ended, before B was dealt.
  const auto fileA = Notebook::Parse(dir.Read("data/Jukugocho.txt"));
  ASSERT_TRUE(fileA);
  EXPECT_EQ(fileA->records.size(), 6u);
  EXPECT_TRUE(fileA->open.empty());

  // Attempt B is given up before any answer, C handed to 正解例 before any answer: neither
  // counts, though their idioms were met.
  const std::vector<std::u16string> b = Dealt(g);
  g.BtnCancelClick();
  EXPECT_EQ(nb.LastReview()->Ending, AttemptEnding::GivenUp);
  EXPECT_FALSE(nb.LastReview()->Counted);
  const std::vector<std::u16string> c = Dealt(g);
  g.BtnDemoClick();
  for (int tick = 0; tick < 5000 && g.DemoOn(); ++tick) g.Timer1Timer();
  ASSERT_FALSE(g.DemoOn());
  EXPECT_EQ((std::pair{nb.LastReview()->Ending, nb.LastReview()->Counted}),
            (std::pair{AttemptEnding::Demonstrated, false}));
  EXPECT_EQ(nb.ReviewsMade(), 3);  // the demonstration's own replay is no attempt

  // Attempt D: all six answered, the stage is cleared.
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> d = Dealt(g);
  for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
  ASSERT_TRUE(g.StageClear());
  EXPECT_EQ(nb.LastReview()->Ending, AttemptEnding::Cleared);
  for (const OpenIdiom& o : nb.LastReview()->Idioms) EXPECT_EQ(o.State, Outcome::Correct);
  EXPECT_TRUE(nb.OpenAttempt().empty());

  std::set<std::u16string> all;
  for (const auto* attempt : {&a, &b, &c, &d}) all.insert(attempt->begin(), attempt->end());
  ASSERT_EQ(all.size(), 24u);  // no idiom comes twice until the pool runs out

  struct Expect {
    const std::u16string& idiom;
    IdiomRecord record;
  };
  std::vector<Expect> table = {{a[5], CorrectOnce()}, {a[4], WrongOnce()}};
  for (int s = 0; s < 4; ++s) table.push_back({a[s], NotReachedOnce()});
  for (int s = 0; s < 6; ++s) {
    table.push_back({b[s], MetOnly()});
    table.push_back({c[s], MetOnly()});
    table.push_back({d[s], CorrectOnce()});
  }
  for (const Expect& e : table) {
    SCOPED_TRACE(ToUtf8(e.idiom));
    EXPECT_EQ(Of(e.idiom), e.record);
  }
  EXPECT_EQ(nb.Records().size(), 24u);

  // What is on disk is what the notebook holds, and the next run reads it back.
  const auto onDisk = Notebook::Parse(dir.Read("data/Jukugocho.txt"));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->records, nb.Records());
  Notebook again(NotebookFile());
  EXPECT_EQ(again.Load(), Notebook::LoadResult::Loaded);
  EXPECT_EQ(again.Records(), nb.Records());
  EXPECT_TRUE(reports.empty());
}

TEST_F(NotebookTest, EveryWayAnAttemptFailsCountsItsUnansweredIdiomsNotReached) {
  struct Case {
    const char* name;
    AttemptEnding ending;
    std::function<void(Game&)> end;
  };
  const std::vector<Case> cases = {
      {"three wrong answers", AttemptEnding::Failed,
       [](Game& g) {
         for (int i = 0; i < 3; ++i) {
           FixSlots(g, u"誤誤誤誤");
           g.JudgeAnswer();
         }
       }},
      {"lives run out", AttemptEnding::LivesLost,
       [](Game& g) {
         // Stepping onto a character and off it again without eating costs a life.
         for (int n = 0; n < 20 && !g.StageFailed(); ++n) {
           std::optional<int> there, back;
           const std::pair<int, int> steps[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
           const int keys[] = {kVkRight, kVkLeft, kVkDown, kVkUp};
           for (int i = 0; i < 4 && !there; ++i) {
             const int r = g.state().CurRow + steps[i].first, c = g.state().CurCol + steps[i].second;
             if (r >= 0 && r < 5 && c >= 0 && c < 5 && !g.state().Map[r][c].Moji.empty()) {
               there = keys[i];
               back = keys[i ^ 1];
             }
           }
           ASSERT_TRUE(there) << "no character beside the crawler";
           g.FormKeyDown(*there);
           g.FormKeyDown(*back);
         }
       }},
      {"time runs out", AttemptEnding::TimedOut,
       [](Game& g) {
         for (int tick = 0; tick < 10000 && !g.StageFailed(); ++tick) g.Timer1Timer();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Restart();
    Watch(g);
    if (c.ending == AttemptEnding::TimedOut) {
      platform.answers = {true};
      g.T1Click();
    }
    g.FormKeyDown(kVkShift);
    const std::vector<std::u16string> dealt = Dealt(g);
    AnswerSlot(g, 5);
    const int before = g.state().RetryCount;
    c.end(g);
    ASSERT_EQ(g.state().RetryCount, before + 1) << "the attempt did not fail";
    EXPECT_TRUE(notebook->OpenAttempt().empty());
    ASSERT_TRUE(notebook->LastReview());
    EXPECT_EQ(notebook->LastReview()->Ending, c.ending);
    EXPECT_EQ(Of(dealt[5]), CorrectOnce());
    if (c.ending == AttemptEnding::Failed) {
      // Wrong answers without a hint go to the idioms not answered yet, one each.
      for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(Of(dealt[s]), WrongOnce());
        EXPECT_EQ(notebook->LastReview()->Idioms[s].Answers, std::vector<std::u16string>{u"誤誤誤誤"});
      }
      for (int s = 3; s < 5; ++s) EXPECT_EQ(Of(dealt[s]), NotReachedOnce());
    } else {
      for (int s = 0; s < 5; ++s) EXPECT_EQ(Of(dealt[s]), NotReachedOnce());
    }
    // An answer spelled after the end (Space still fixes a shown character) changes nothing.
    notebook->Take({PlayEventKind::Answered, {dealt[0]}});
    notebook->Take({PlayEventKind::AnsweredWrongly, {u"誤誤誤誤", dealt[4]}});
    EXPECT_NE(Of(dealt[0]).Last, LastResult::Correct);
    EXPECT_EQ(Of(dealt[4]), NotReachedOnce());
    std::filesystem::remove(NotebookFile());
  }
}

TEST_F(NotebookTest, AWrongAnswerWithoutAHintGoesToTheIdiomItBeganIn) {
  Notebook nb(NotebookFile(), [] { return std::string(kToday); });
  nb.Take({PlayEventKind::Dealt, {u"一石二鳥", u"花鳥風月", u"温故知新", u"快刀乱麻"}});
  struct Case {
    std::u16string answer, meant, expected;
  };
  const std::vector<Case> cases = {
      {u"風月花鳥", u"", u"花鳥風月"},      // its first character is 花鳥風月's
      {u"新知故温", u"一石二鳥", u"一石二鳥"},  // the hint on show decides
      {u"誤誤乱誤", u"", u"快刀乱麻"},      // only one of its characters is known
      {u"誤誤誤誤", u"", u"温故知新"},      // none is: the first idiom not answered yet
      {u"鳥一石二", u"", u"一石二鳥"},      // both idioms with 鳥 are settled: the first
  };
  for (const Case& c : cases) nb.Take({PlayEventKind::AnsweredWrongly, {c.answer, c.meant}});
  nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
  std::map<std::u16string, std::vector<std::u16string>> got;
  for (const OpenIdiom& o : nb.LastReview()->Idioms) {
    EXPECT_EQ(o.State, Outcome::Wrong) << ToUtf8(o.Idiom);
    got[o.Idiom] = o.Answers;
  }
  std::map<std::u16string, std::vector<std::u16string>> expected;
  for (const Case& c : cases) expected[c.expected].push_back(c.answer);
  EXPECT_EQ(got, expected);
  // Each idiom counts once however many wrong answers it took.
  EXPECT_EQ(nb.Find(u"一石二鳥")->Wrong, 1);
}

TEST_F(NotebookTest, AWeakIdiomLeavesAfterCorrectAnswersOnTwoDifferentDays) {
  std::string today = "2026-12-01";
  Notebook nb(NotebookFile(), [&today] { return today; });
  const std::u16string idiom = u"一石二鳥";
  const auto meet = [&](const char* date, bool correct) {
    today = date;
    nb.Take({PlayEventKind::Dealt, {idiom}});
    if (correct) nb.Take({PlayEventKind::Answered, {idiom}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
    return nb.Find(idiom)->Weak;
  };
  EXPECT_FALSE(meet("2026-12-01", true));
  EXPECT_TRUE(meet("2026-12-01", false));  // not reached makes it weak
  EXPECT_TRUE(meet("2026-12-01", true));
  EXPECT_TRUE(meet("2026-12-01", true));   // the same day again proves little
  EXPECT_TRUE(meet("2026-12-03", false));  // a miss starts the count again
  EXPECT_TRUE(meet("2026-12-04", true));
  EXPECT_EQ(nb.Find(idiom)->RightDay, "2026-12-04");
  EXPECT_FALSE(meet("2026-12-06", true));  // the second day
  EXPECT_EQ(Counts(nb.Find(idiom)), Rec(5, 0, 2, "2026-12-06", LastResult::Correct));
  // A wrong answer makes it weak just the same.
  today = "2026-12-07";
  nb.Take({PlayEventKind::Dealt, {idiom}});
  nb.Take({PlayEventKind::AnsweredWrongly, {u"一石二羽", idiom}});
  EXPECT_TRUE(nb.Find(idiom)->Weak);
}

TEST_F(NotebookTest, ASavedAttemptGoesOnCountingWhenTheGameIsResumed) {
  Game& g = Start();
  Watch(g);
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> dealt = Dealt(g);
  AnswerSlot(g, 5);
  EatDealt(g, 4, 1);  // an answer begun
  platform.answers = {true};  // save the game on closing
  g.FormCloseQuery();
  ASSERT_TRUE(notebook->Save());  // the window's close writes the notebook

  // Next run: the resume offer is accepted on the tenth tick.
  Game& next = Restart();
  Notebook& nb = Watch(next);
  ASSERT_EQ(nb.OpenAttempt().size(), 6u);
  platform.answers = {true};
  for (int i = 0; i < 10; ++i) next.Timer1Timer();
  ASSERT_FALSE(next.NewGame());
  ASSERT_EQ(Dealt(next), dealt);
  for (int pos = 2; pos <= 4; ++pos) EatDealt(next, 4, pos);
  std::u16string wrong;
  ASSERT_NO_FATAL_FAILURE(SpellWrongly(next, 3, wrong));
  next.BtnCancelClick();

  ASSERT_TRUE(nb.LastReview());
  EXPECT_EQ(*nb.LastReview(),
            (RoundReview{AttemptEnding::GivenUp, true,
                         {{dealt[0]}, {dealt[1]}, {dealt[2]}, {dealt[3], Outcome::Wrong, {wrong}},
                          {dealt[4], Outcome::Correct}, {dealt[5], Outcome::Correct}}}));
  EXPECT_EQ(Of(dealt[5]), CorrectOnce());
  EXPECT_EQ(Of(dealt[4]), CorrectOnce());
  EXPECT_EQ(Of(dealt[3]), WrongOnce());
  for (int s = 0; s < 3; ++s) EXPECT_EQ(Of(dealt[s]), NotReachedOnce());
}

TEST_F(NotebookTest, AResumedRoundItNeverSawDealtIsCountedFromTheResume) {
  struct Case {
    const char* name;
    int answeredBeforeSave;  // slots 5, 4, ... answered while nobody watched
  };
  for (const Case& c : {Case{"untouched", 0}, Case{"two answered before the save", 2}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(NotebookFile());
    // A game played and saved where no notebook watched (an older version, another computer).
    Game& g = Restart();
    g.FormKeyDown(kVkShift);
    const std::vector<std::u16string> dealt = Dealt(g);
    for (int k = 0; k < c.answeredBeforeSave; ++k) AnswerSlot(g, 5 - k);
    platform.answers = {true};
    g.FormCloseQuery();

    Game& next = Restart();
    Notebook& nb = Watch(next);
    platform.answers = {true};
    for (int i = 0; i < 10; ++i) next.Timer1Timer();
    ASSERT_EQ(Dealt(next), dealt);
    for (int slot = 5 - c.answeredBeforeSave; slot >= 0; --slot) AnswerSlot(next, slot);
    ASSERT_TRUE(next.StageClear());
    ASSERT_TRUE(nb.LastReview());
    for (int s = 0; s < 6; ++s) {
      const bool before = s > 5 - c.answeredBeforeSave;
      EXPECT_EQ(nb.LastReview()->Idioms[s].State, before ? Outcome::Earlier : Outcome::Correct);
      // What was answered before the save is not the notebook's to count.
      EXPECT_EQ(Of(dealt[s]), before ? MetOnly() : CorrectOnce());
    }
    // And the file holds them all.
    EXPECT_EQ(Notebook::Parse(dir.Read("data/Jukugocho.txt"))->records.size(), 6u);
  }
}

TEST_F(NotebookTest, AnAttemptLeftOpenEndsAtTheNextDealOrADifferentResume) {
  Notebook nb(NotebookFile(), [] { return std::string(kToday); });
  // Closed without saving after one answer: the rest were not reached.
  nb.Take({PlayEventKind::Dealt, {u"一", u"二"}});
  nb.Take({PlayEventKind::Answered, {u"一"}});
  nb.Take({PlayEventKind::Dealt, {u"三", u"四"}});
  EXPECT_EQ(Counts(nb.Find(u"二")), NotReachedOnce());
  EXPECT_EQ(nb.ReviewsMade(), 0);  // no review pops up at a deal
  EXPECT_EQ(nb.LastReview()->Idioms.size(), 2u);
  // A different saved game comes back: the open one, never answered, counts for nothing.
  nb.Take({PlayEventKind::Resumed, {u"甲甲甲甲", u"乙乙乙乙"}, AttemptEnding::None, {4, 2}});
  EXPECT_EQ(Counts(nb.Find(u"三")), MetOnly());
  // Of an idiom with characters gone from the board, only what is answered now counts.
  EXPECT_EQ(nb.OpenAttempt(), (std::vector<OpenIdiom>{{u"甲甲甲甲", Outcome::Open},
                                                      {u"乙乙乙乙", Outcome::Earlier}}));
}

TEST_F(NotebookTest, TheFileReadsBackExactlyAndNamesIdiomsByTheirText) {
  std::string today = "2026-12-15";
  Notebook nb(NotebookFile(), [&today] { return today; });
  // Texts an added-idiom file may hold: a tab, a backslash, characters outside the BMP.
  const std::u16string odd = u"a\tb\\\\n";
  const std::u16string astral = u"𠮷野家族";
  nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
  nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::TimedOut});
  today = kToday;
  nb.Take({PlayEventKind::Dealt, {odd, astral, u"一石二鳥"}});
  nb.Take({PlayEventKind::Answered, {u"一石二鳥"}});
  nb.Take({PlayEventKind::AnsweredWrongly, {u"𠮷野\t家", astral}});
  ASSERT_TRUE(nb.Save());
  const std::string text = dir.Read("data/Jukugocho.txt");
  EXPECT_EQ(text,
            "MojimoriJukugocho\t3\n"
            "J\ta\\tb\\\\\\\\n\t0\t0\t0\t2026-12-16\t-\t0\t0\t-\t0\t0\t-\t-\n"
            // not reached on the 15th, answered on the 16th: Again, then Good a day later
            "J\t一石二鳥\t1\t0\t1\t2026-12-16\to\t1\t1\t2026-12-16"
            "\t1.88678762\t6.40211507\t2026-12-16\t2026-12-18\n"
            "J\t\xF0\xA0\xAE\xB7野家族\t0\t1\t0\t2026-12-16\tx\t1\t0\t-"
            "\t0.212\t6.4133\t2026-12-16\t2026-12-17\n"
            "D\t2026-12-15\t1\t0\t0\n"
            "D\t2026-12-16\t2\t0\t1\n"
            "A\ta\\tb\\\\\\\\n\t-\n"
            "A\t\xF0\xA0\xAE\xB7野家族\tx\t\xF0\xA0\xAE\xB7野\\t家\n"
            "A\t一石二鳥\to\n"
            "End\t3\n");
  Notebook back(NotebookFile());
  ASSERT_EQ(back.Load(), Notebook::LoadResult::Loaded);
  EXPECT_EQ(back.Records(), nb.Records());
  EXPECT_EQ(back.OpenAttempt(), nb.OpenAttempt());
}

TEST_F(NotebookTest, TheFileOfTheFirstVersionIsReadAndWrittenAsTheNewOne) {
  dir.Write("data/Jukugocho.txt",
            "MojimoriJukugocho\t1\n"
            "J\t一石二鳥\t5\t2\t3\t2026-12-01\tx\n"
            "J\t花鳥風月\t3\t2\t0\t2026-12-02\to\n"
            "J\t温故知新\t2\t0\t1\t2026-11-30\t-\n"
            "A\t温故知新\t0\n"
            "A\t花鳥風月\t1\n"
            "End\t3\n");
  Notebook nb(NotebookFile(), [] { return std::string(kToday); });
  ASSERT_EQ(nb.Load(), Notebook::LoadResult::Loaded);
  // Its misses could not tell a wrong answer from a reset: they become not reached, and the
  // idiom is weak when the last meeting was one.
  EXPECT_EQ(*nb.Find(u"一石二鳥"), Rec(2, 0, 3, "2026-12-01", LastResult::NotReached, true));
  EXPECT_EQ(*nb.Find(u"花鳥風月"), Rec(2, 0, 0, "2026-12-02", LastResult::Correct));
  EXPECT_EQ(*nb.Find(u"温故知新"), Rec(0, 0, 1, "2026-11-30", LastResult::None));
  EXPECT_EQ(nb.OpenAttempt(), (std::vector<OpenIdiom>{{u"温故知新", Outcome::Open},
                                                      {u"花鳥風月", Outcome::Correct}}));
  // The open attempt goes on: its end counts the idiom it had not reached.
  nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::GivenUp});
  EXPECT_EQ(nb.Find(u"温故知新")->NotReached, 2);
  const std::string text = dir.Read("data/Jukugocho.txt");
  EXPECT_EQ(text.rfind("MojimoriJukugocho\t3\n", 0), 0u);
  EXPECT_TRUE(Notebook::Parse(text));
}

TEST_F(NotebookTest, AFolderAtTheNotebooksNameIsToldAsSuchAndKeptAside) {
  std::filesystem::create_directories(NotebookFile() / "inside");
  Notebook nb(NotebookFile(), [] { return std::string(kToday); },
              [this](const std::u16string& t) { reports.push_back(t); });
  ASSERT_EQ(nb.Load(), Notebook::LoadResult::KeptAside);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(u"熟語帳のファイルが普通のファイルではなかったため、Jukugocho-damaged-1.txt"),
            std::u16string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "data" / "Jukugocho-damaged-1.txt" / "inside"));
  nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
  nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::TimedOut});
  EXPECT_TRUE(Notebook::Parse(dir.Read("data/Jukugocho.txt")));
}

TEST_F(NotebookTest, ADamagedFileIsKeptAsideAndNeverOverwritten) {
  const std::string good =
      "MojimoriJukugocho\t2\nJ\t一石二鳥\t3\t1\t2\t2026-12-01\tx\t1\t1\t2026-12-01\nEnd\t1\n";
  ASSERT_TRUE(Notebook::Parse(good));
  const auto j = [](const std::string& fields) {
    return "MojimoriJukugocho\t2\nJ\t一石二鳥\t" + fields + "\nEnd\t1\n";
  };
  const auto v3 = [](const std::string& memory) {
    return "MojimoriJukugocho\t3\nJ\t一石二鳥\t3\t1\t2\t2026-12-01\tx\t1\t1\t2026-12-01\t" +
           memory + "\nEnd\t1\n";
  };
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"another format", "Something else\n"},
      {"a newer version", "MojimoriJukugocho\t4\nEnd\t0\n"},
      {"a stability that is not a number", v3("x\t5\t2026-12-01\t2026-12-03")},
      {"a stability of too many decimals", v3("2.123456789\t5\t2026-12-01\t2026-12-03")},
      {"a review day that is not a date", v3("2\t5\t2026-02-30\t2026-12-03")},
      {"a memory field missing", v3("2\t5\t2026-12-01")},
      {"version 2 with a memory", "MojimoriJukugocho\t2\nJ\t一石二鳥\t3\t1\t2\t2026-12-01\tx\t1\t1\t2026-12-01\t2\t5\t2026-12-01\t2026-12-03\nEnd\t1\n"},
      {"days out of order", "MojimoriJukugocho\t3\nD\t2026-12-02\t1\t0\t0\nD\t2026-12-01\t1\t0\t0\nEnd\t0\n"},
      {"a day twice", "MojimoriJukugocho\t3\nD\t2026-12-02\t1\t0\t0\nD\t2026-12-02\t1\t0\t0\nEnd\t0\n"},
      {"a day of negative meetings", "MojimoriJukugocho\t3\nD\t2026-12-02\t-1\t0\t0\nEnd\t0\n"},
      {"a day after the open attempt", "MojimoriJukugocho\t3\nA\tx\t-\nD\t2026-12-02\t1\t0\t0\nEnd\t0\n"},
      {"an idiom after the days", "MojimoriJukugocho\t3\nD\t2026-12-02\t1\t0\t0\nJ\tあ\t1\t0\t0\t-\t-\t0\t0\t-\t0\t0\t-\t-\nEnd\t1\n"},
      {"days in version 2", "MojimoriJukugocho\t2\nD\t2026-12-02\t1\t0\t0\nEnd\t0\n"},
      {"cut short", good.substr(0, good.size() - 8)},
      {"a line lost", "MojimoriJukugocho\t2\nEnd\t1\n"},
      {"not a number", j("-1\t0\t0\t-\t-\t0\t0\t-")},
      {"not a date", j("1\t0\t0\tyesterday\t-\t0\t0\t-")},
      {"a field missing", j("1\t0\t0\t-\t-\t0\t0")},
      {"a last result never counted", j("0\t1\t1\t-\to\t1\t0\t-")},
      {"weak without a miss", j("2\t0\t0\t-\to\t1\t0\t-")},
      {"a day counted but not named", j("1\t1\t0\t-\to\t1\t1\t-")},
      {"a day named but not counted", j("1\t1\t0\t-\to\t1\t0\t2026-12-01")},
      {"days counted for an idiom not weak", j("1\t1\t0\t-\to\t0\t1\t2026-12-01")},
      {"two days", j("1\t1\t0\t-\to\t1\t2\t2026-12-01")},
      {"an idiom twice",
       "MojimoriJukugocho\t2\nJ\tあ\t1\t0\t0\t-\t-\t0\t0\t-\nJ\tあ\t1\t0\t0\t-\t-\t0\t0\t-\nEnd\t2\n"},
      {"not UTF-8", "MojimoriJukugocho\t2\nJ\t\x88\xea\t1\t0\t0\t-\t-\t0\t0\t-\nEnd\t1\n"},
      {"seven open idioms", "MojimoriJukugocho\t2\n" + [] {
         std::string s;
         for (int i = 0; i < 7; ++i) s += "A\tx" + std::to_string(i) + "\t-\n";
         return s;
       }() + "End\t0\n"},
      {"seven answers", "MojimoriJukugocho\t2\nA\tx\tx\ta\tb\tc\td\te\tf\tg\nEnd\t0\n"},
      {"an open idiom of an unknown state", "MojimoriJukugocho\t2\nA\tx\t?\nEnd\t0\n"},
      {"version 1 with more answered than dealt",
       "MojimoriJukugocho\t1\nJ\t一石二鳥\t1\t2\t0\t-\to\nEnd\t1\n"},
      {"version 1 with a line of version 2",
       "MojimoriJukugocho\t1\nJ\t一石二鳥\t1\t0\t0\t-\t-\t0\t0\t-\nEnd\t1\n"},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : damaged) {
    SCOPED_TRACE(name);
    reports.clear();
    std::filesystem::remove_all(dir.path() / "data");
    dir.Write("data/Jukugocho.txt", bytes);
    // One put aside by an earlier run is there already and must stay as it is.
    dir.Write("data/Jukugocho-damaged-1.txt", "older");
    Notebook nb(NotebookFile(), [] { return std::string(kToday); },
                [this](const std::u16string& t) { reports.push_back(t); });
    ASSERT_EQ(nb.Load(), Notebook::LoadResult::KeptAside);
    EXPECT_TRUE(nb.Records().empty());
    EXPECT_EQ(nb.KeptAsidePath(), dir.path() / "data" / "Jukugocho-damaged-2.txt");
    EXPECT_EQ(dir.Read("data/Jukugocho-damaged-2.txt"), bytes);
    EXPECT_EQ(dir.Read("data/Jukugocho-damaged-1.txt"), "older");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(u"Jukugocho-damaged-2.txt"), std::u16string::npos);
    // The new notebook starts in the usual place; the kept file is not touched.
    nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::TimedOut});
    EXPECT_EQ(Counts(&Notebook::Parse(dir.Read("data/Jukugocho.txt"))->records.at(u"一石二鳥")),
              NotReachedOnce());
    EXPECT_EQ(dir.Read("data/Jukugocho-damaged-2.txt"), bytes);
  }
}

// A notebook of n idioms in the file's own format, every line valid.
std::string NotebookOf(std::size_t n) {
  std::string text = "MojimoriJukugocho\t1\n";
  for (std::size_t i = 0; i < n; ++i)
    text += "J\t熟語" + std::to_string(i) + "\t3\t1\t2\t2026-12-16\tx\n";
  return text + "End\t" + std::to_string(n) + "\n";
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The file is read only up to a limit far above any real notebook (every built-in idiom and
// the most an added-idiom file can hold, many times over), so that start-up never spends
// seconds and hundreds of megabytes on it; up to the limit, reading takes time in proportion.
TEST_F(NotebookTest, AFileFarBeyondAnyRealNotebookIsNotReadWhole) {
  struct Case {
    std::size_t idioms;
    Notebook::LoadResult result;
    double cpuSeconds;
  };
  const Case cases[] = {
      {20'000, Notebook::LoadResult::Loaded, 1.0},      // twice the largest real one
      {100'000, Notebook::LoadResult::Loaded, 5.0},     // some 3.5 MB, just below the limit
      {600'000, Notebook::LoadResult::KeptAside, 0.5},  // some 20 MB, valid throughout
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.idioms) + " idioms");
    std::filesystem::remove(NotebookFile());
    dir.Write("data/Jukugocho.txt", NotebookOf(c.idioms));
    Notebook nb(NotebookFile());
    const double start = CpuSeconds();
    EXPECT_EQ(nb.Load(), c.result);
    EXPECT_LT(CpuSeconds() - start, c.cpuSeconds);
    if (c.result == Notebook::LoadResult::Loaded) {
      EXPECT_EQ(nb.Records().size(), c.idioms);
    }
  }
}

TEST_F(NotebookTest, AFailedWriteIsReportedAndTheOldFileStays) {
  Notebook nb(NotebookFile(), [] { return std::string(kToday); },
              [this](const std::u16string& t) { reports.push_back(t); });
  nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
  nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
  const std::string before = dir.Read("data/Jukugocho.txt");
  ASSERT_FALSE(before.empty());
  for (FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    reports.clear();
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
    SetFileFaultHook(nullptr);
    EXPECT_EQ(reports, std::vector<std::u16string>{u"熟語帳を保存できませんでした。"});
    EXPECT_EQ(dir.Read("data/Jukugocho.txt"), before);
  }
  // What could not be written is still held and goes out with the next write.
  ASSERT_TRUE(nb.Save());
  EXPECT_EQ(Notebook::Parse(dir.Read("data/Jukugocho.txt"))->records.at(u"一石二鳥").NotReached, 5);
}

// ---- what the window shows ----

class NotebookViewTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string today = "2026-12-10";
  Notebook nb{dir.path() / "data" / "Jukugocho.txt", [this] { return today; }};
  std::vector<IdiomEntry> idioms = {
      {u"一石二鳥", u"いっせきにちょう", u"意味1"},  // missed, then right on two days
      {u"外交辞令", u"がいこうじれい", u"意味2"},    // answered wrongly last
      {u"快刀乱麻", u"かいとうらんま", u"意味3"},    // not reached, then right once
      {u"花鳥風月", u"かちょうふうげつ", u"意味4"},  // never dealt
      {u"温故知新", u"おんこちしん", u"意味5"},      // answered once
  };
  void Meet(const std::u16string& idiom, const char* date, LastResult result) {
    today = date;
    nb.Take({PlayEventKind::Dealt, {idiom}});
    if (result == LastResult::Correct) nb.Take({PlayEventKind::Answered, {idiom}});
    if (result == LastResult::Wrong) nb.Take({PlayEventKind::AnsweredWrongly, {u"誤", idiom}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
  }
  void SetUp() override {
    Meet(u"一石二鳥", "2026-12-01", LastResult::NotReached);
    Meet(u"一石二鳥", "2026-12-02", LastResult::Correct);
    Meet(u"一石二鳥", "2026-12-03", LastResult::Correct);
    Meet(u"外交辞令", "2026-12-04", LastResult::Correct);
    Meet(u"外交辞令", "2026-12-05", LastResult::Wrong);
    Meet(u"快刀乱麻", "2026-12-03", LastResult::NotReached);
    Meet(u"快刀乱麻", "2026-12-06", LastResult::Correct);
    Meet(u"温故知新", "2026-12-02", LastResult::Correct);
  }
  std::vector<std::u16string> Shown(NotebookFilter f, std::u16string_view search = u"",
                                    NotebookOrder order = NotebookOrder::Table) {
    std::vector<std::u16string> texts;
    for (const NotebookRow& r : NotebookRows(nb, idioms, f, search, order))
      texts.push_back(r.Entry.Jukugo);
    return texts;
  }
};

TEST_F(NotebookViewTest, EachViewPicksItsIdioms) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ(Shown(NotebookFilter::All), (V{u"一石二鳥", u"外交辞令", u"快刀乱麻", u"花鳥風月", u"温故知新"}));
  EXPECT_EQ(Shown(NotebookFilter::Met), (V{u"一石二鳥", u"外交辞令", u"快刀乱麻", u"温故知新"}));
  EXPECT_EQ(Shown(NotebookFilter::Weak), (V{u"外交辞令", u"快刀乱麻"}));
  EXPECT_EQ(Shown(NotebookFilter::NotYet), (V{u"花鳥風月"}));
  const auto rows = NotebookRows(nb, idioms, NotebookFilter::All, u"", NotebookOrder::Table);
  EXPECT_EQ(Counts(&rows[0].Record), Rec(2, 0, 1, "2026-12-03", LastResult::Correct));
  EXPECT_EQ(rows[3].Record, IdiomRecord{});
}

TEST_F(NotebookViewTest, LastMetOrderPutsTheMostRecentFirstAndTheNeverMetLast) {
  EXPECT_EQ(Shown(NotebookFilter::All, u"", NotebookOrder::LastMet),
            (std::vector<std::u16string>{u"快刀乱麻", u"外交辞令", u"一石二鳥", u"温故知新",
                                         u"花鳥風月"}));
}

TEST_F(NotebookViewTest, SearchFindsKanjiAndReadingsInEitherKana) {
  using V = std::vector<std::u16string>;
  const std::vector<std::pair<std::u16string, V>> cases = {
      {u"鳥", {u"一石二鳥", u"花鳥風月"}},
      {u"いっせき", {u"一石二鳥"}},
      {u"イッセキ", {u"一石二鳥"}},
      {u"　かい ", {u"快刀乱麻"}},  // spaces around the words do not count
      {u"ちょう", {u"一石二鳥", u"花鳥風月"}},
      {u"ガイコウ", {u"外交辞令"}},
      {u"ぞう", {}},
      {u"", {u"一石二鳥", u"外交辞令", u"快刀乱麻", u"花鳥風月", u"温故知新"}},
  };
  for (const auto& [search, expected] : cases) {
    SCOPED_TRACE(ToUtf8(search));
    EXPECT_EQ(Shown(NotebookFilter::All, search), expected);
  }
  // Search and view together.
  EXPECT_EQ(Shown(NotebookFilter::Weak, u"かい"), (V{u"快刀乱麻"}));
}

TEST_F(NotebookViewTest, ReadingOrderIsTheDictionaryOrderOfKana) {
  // Dictionary order sets a voiced kana beside its plain one: がいこう comes before かいとう
  // and かちょう, where the order of code points would put it after both.
  EXPECT_EQ(Shown(NotebookFilter::All, u"", NotebookOrder::Reading),
            (std::vector<std::u16string>{u"一石二鳥", u"温故知新", u"外交辞令", u"快刀乱麻",
                                         u"花鳥風月"}));
  EXPECT_EQ(Shown(NotebookFilter::Met, u"", NotebookOrder::Reading),
            (std::vector<std::u16string>{u"一石二鳥", u"温故知新", u"外交辞令", u"快刀乱麻"}));
}

TEST_F(NotebookViewTest, TheReviewRowsCarryReadingMeaningAndWhatBecameOfEach) {
  const RoundReview review{AttemptEnding::Failed, true,
                           {{u"一石二鳥", Outcome::Correct},
                            {u"外交辞令", Outcome::Wrong, {u"外交辞書", u"外交令辞"}},
                            {u"快刀乱麻", Outcome::Open},
                            {u"自作熟語", Outcome::Earlier}}};
  const std::vector<ReviewRow> rows = ReviewRows(review, idioms);
  ASSERT_EQ(rows.size(), 4u);
  struct Expect {
    std::u16string yomi, imi, mark, text;
  };
  const Expect expected[] = {
      {u"いっせきにちょう", u"意味1", u"○", u"正解"},
      {u"がいこうじれい", u"意味2", u"×", u"不正解：外交辞書、外交令辞"},
      {u"かいとうらんま", u"意味3", u"－", u"未回答"},
      {u"", u"", u"…", u"中断前に解答済み"},  // an idiom the tables no longer hold
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].Entry.Jukugo, review.Idioms[i].Idiom);
    EXPECT_EQ(rows[i].Entry.Yomi, expected[i].yomi);
    EXPECT_EQ(rows[i].Entry.Imi, expected[i].imi);
    EXPECT_EQ(ResultMarkText(rows[i].Result), expected[i].mark);
    EXPECT_EQ(ResultText(rows[i]), expected[i].text);
  }
  // The answers given stand whole in the text, each found after the one before.
  EXPECT_EQ(AnswerSpans(rows[1]), (std::vector<RubySpan>{{4, 4, {}}, {9, 4, {}}}));
  EXPECT_TRUE(AnswerSpans(rows[0]).empty());
  EXPECT_EQ(ReviewHeading(review, rows), u"失敗　正解 1／4");
  RoundReview uncounted = review;
  uncounted.Counted = false;
  EXPECT_EQ(ReviewHeading(uncounted, rows), u"失敗　正解 1／4（熟語帳には数えていません）");
  EXPECT_EQ(EndingText(AttemptEnding::TimedOut), u"時間切れ");
}

TEST_F(NotebookTest, TheListHoldsEveryIdiomOfTheGameOnce) {
  Game& g = Start();
  SetTuika(g, {u"温故知新", u"一石二鳥", u"自作熟語", u"自作熟語"},
           {u"よみ", u"よみ", u"じさくじゅくご", u"よみ"});
  const std::vector<IdiomEntry> list = GameIdioms(g);
  std::set<std::u16string> texts;
  for (const IdiomEntry& e : list) texts.insert(e.Jukugo);
  EXPECT_EQ(texts.size(), list.size());
  EXPECT_EQ(list.front().Jukugo, g.state().Jukugo[0]);
  EXPECT_EQ(list.front().Imi, g.state().Imi[0]);
  EXPECT_EQ(list.back().Jukugo, u"自作熟語");
  EXPECT_EQ(list.back().Yomi, u"じさくじゅくご");
  // Built-in texts that an added idiom repeats are not listed twice.
  const std::set<std::u16string> builtIn(g.state().Jukugo.begin(), g.state().Jukugo.end());
  EXPECT_EQ(list.size(), builtIn.size() + 1);
}

}  // namespace
}  // namespace mojimori::testing
