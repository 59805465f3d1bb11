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

std::vector<std::u16string> Dealt(const Game& g) { return {g.Mondai.begin(), g.Mondai.end()}; }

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

  IdiomRecord Of(const std::u16string& idiom) const {
    const IdiomRecord* r = notebook->Find(idiom);
    return r ? *r : IdiomRecord{};
  }
};

TEST_F(NotebookTest, CountsFollowAScriptedGameAndTheDemonstrationDoesNotCount) {
  Game& g = Start();
  Notebook& nb = Watch(g);
  ASSERT_FALSE(std::filesystem::exists(NotebookFile()));  // a missing file is an empty notebook
  EXPECT_TRUE(nb.Records().empty());

  // Attempt A: two idioms answered, then the player gives up with the reset button.
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> a = Dealt(g);
  AnswerSlot(g, 5);
  AnswerSlot(g, 4);
  ASSERT_EQ(g.SeikaiCount, 2);
  g.BtnCancelClick();  // the next attempt is dealt at once
  ASSERT_TRUE(g.Playing);
  // The file was written when A ended, before B was dealt.
  const std::optional<std::string> afterA = ReadFileBytes(NotebookFile(), Notebook::kMaxFileBytes);
  ASSERT_TRUE(afterA);
  const auto fileA = Notebook::Parse(*afterA);
  ASSERT_TRUE(fileA);
  EXPECT_EQ(fileA->records.size(), 6u);
  EXPECT_TRUE(fileA->open.empty());

  // Attempt B: one idiom answered, then the demonstration takes over and spells all six.
  const std::vector<std::u16string> b = Dealt(g);
  AnswerSlot(g, 5);
  g.BtnDemoClick();
  for (int tick = 0; tick < 5000 && g.DemoOn; ++tick) g.Timer1Timer();
  ASSERT_FALSE(g.DemoOn);
  ASSERT_EQ(g.SeikaiCount, 6);  // the game counts the demonstration's answers on screen
  // B ended when the demonstration took over, and was written then.
  EXPECT_TRUE(nb.OpenAttempt().empty());
  EXPECT_EQ(Notebook::Parse(*ReadFileBytes(NotebookFile(), Notebook::kMaxFileBytes))->records.at(b[0]).Missed, 1);

  // Attempt C: all six answered, the stage is cleared.
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> c = Dealt(g);
  for (int slot = 5; slot >= 0; --slot) AnswerSlot(g, slot);
  ASSERT_TRUE(g.StageClear);
  EXPECT_TRUE(nb.OpenAttempt().empty());

  std::set<std::u16string> all(a.begin(), a.end());
  all.insert(b.begin(), b.end());
  all.insert(c.begin(), c.end());
  ASSERT_EQ(all.size(), 18u);  // no idiom comes twice until the pool runs out

  struct Expect {
    const std::vector<std::u16string>* attempt;
    int slot, answered, missed;
    LastResult last;
  };
  std::vector<Expect> table;
  for (int s = 0; s < 6; ++s) {
    table.push_back({&a, s, s >= 4 ? 1 : 0, s >= 4 ? 0 : 1,
                     s >= 4 ? LastResult::Answered : LastResult::Missed});
    table.push_back({&b, s, s == 5 ? 1 : 0, s == 5 ? 0 : 1,
                     s == 5 ? LastResult::Answered : LastResult::Missed});
    table.push_back({&c, s, 1, 0, LastResult::Answered});
  }
  for (const Expect& e : table) {
    const std::u16string& idiom = (*e.attempt)[e.slot];
    SCOPED_TRACE(ToUtf8(idiom));
    EXPECT_EQ(Of(idiom), (IdiomRecord{1, e.answered, e.missed, kToday, e.last}));
  }
  EXPECT_EQ(nb.Records().size(), 18u);

  // What is on disk is what the notebook holds, and the next run reads it back.
  const auto onDisk = Notebook::Parse(*ReadFileBytes(NotebookFile(), Notebook::kMaxFileBytes));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->records, nb.Records());
  Notebook again(NotebookFile());
  EXPECT_EQ(again.Load(), Notebook::LoadResult::Loaded);
  EXPECT_EQ(again.Records(), nb.Records());
  EXPECT_TRUE(reports.empty());
}

TEST_F(NotebookTest, EveryWayAnAttemptEndsCountsItsUnansweredIdiomsMissed) {
  struct Case {
    const char* name;
    std::function<void(Game&)> end;
  };
  const std::vector<Case> cases = {
      {"three wrong answers",
       [](Game& g) {
         for (int i = 0; i < 3; ++i) {
           FixSlots(g, u"誤誤誤誤");
           g.JudgeAnswer();
         }
       }},
      {"lives run out",
       [](Game& g) {
         g.Life = 0;
         g.LoseLife();
       }},
      {"time runs out",
       [](Game& g) {
         g.TimeLimitOn = true;
         g.TimeLeft = 1;
         g.Timer1Timer();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game& g = Restart();
    Watch(g);
    g.FormKeyDown(kVkShift);
    const std::vector<std::u16string> dealt = Dealt(g);
    AnswerSlot(g, 5);
    const int before = g.RetryCount;
    c.end(g);
    ASSERT_EQ(g.RetryCount, before + 1) << "the attempt did not fail";
    EXPECT_TRUE(notebook->OpenAttempt().empty());
    EXPECT_EQ(Of(dealt[5]).Answered, 1);
    for (int s = 0; s < 5; ++s) EXPECT_EQ(Of(dealt[s]), (IdiomRecord{1, 0, 1, kToday, LastResult::Missed}));
    // An answer spelled after the end (Space still fixes a shown character) changes nothing.
    notebook->Take({PlayEventKind::Answered, {dealt[0]}});
    EXPECT_EQ(Of(dealt[0]).Answered, 0);
    std::filesystem::remove(NotebookFile());
  }
}

TEST_F(NotebookTest, ASavedAttemptGoesOnCountingWhenTheGameIsResumed) {
  Game& g = Start();
  Watch(g);
  g.FormKeyDown(kVkShift);
  const std::vector<std::u16string> dealt = Dealt(g);
  AnswerSlot(g, 5);
  platform.answers = {true};  // save the game on closing
  g.FormCloseQuery();
  ASSERT_TRUE(notebook->Save());  // the window's close writes the notebook

  // Next run: the resume offer is accepted on the tenth tick.
  Game& next = Restart();
  Notebook& nb = Watch(next);
  ASSERT_EQ(nb.OpenAttempt().size(), 6u);
  platform.answers = {true};
  for (int i = 0; i < 10; ++i) next.Timer1Timer();
  ASSERT_FALSE(next.NewGame);
  ASSERT_EQ(Dealt(next), dealt);
  AnswerSlot(next, 4);
  next.BtnCancelClick();

  EXPECT_EQ(Of(dealt[5]), (IdiomRecord{1, 1, 0, kToday, LastResult::Answered}));
  EXPECT_EQ(Of(dealt[4]), (IdiomRecord{1, 1, 0, kToday, LastResult::Answered}));
  for (int s = 0; s < 4; ++s) EXPECT_EQ(Of(dealt[s]), (IdiomRecord{1, 0, 1, kToday, LastResult::Missed}));
}

TEST_F(NotebookTest, AResumedAttemptItDidNotKeepIsNotCounted) {
  Notebook nb(NotebookFile(), [] { return std::string(kToday); });
  nb.Take({PlayEventKind::Dealt, {u"一", u"二", u"三", u"四", u"五", u"六"}});
  // A different saved game comes back: the stale attempt ends, the resumed one is not
  // tracked, since what was answered before its save is unknown.
  nb.Take({PlayEventKind::Resumed, {u"甲", u"乙", u"丙", u"丁", u"戊", u"己"}});
  EXPECT_EQ(nb.Find(u"一")->Missed, 1);
  EXPECT_TRUE(nb.OpenAttempt().empty());
  nb.Take({PlayEventKind::Answered, {u"甲"}});
  nb.Take({PlayEventKind::AttemptEnded, {}});
  EXPECT_EQ(nb.Find(u"甲"), nullptr);
  // A deal while an attempt is still open (the time-limit mode changed) ends that one first.
  nb.Take({PlayEventKind::Dealt, {u"甲", u"乙"}});
  nb.Take({PlayEventKind::Dealt, {u"丙"}});
  EXPECT_EQ(*nb.Find(u"甲"), (IdiomRecord{1, 0, 1, kToday, LastResult::Missed}));
  EXPECT_EQ(nb.OpenAttempt(), (std::vector<OpenIdiom>{{u"丙", false}}));
}

TEST_F(NotebookTest, TheFileReadsBackExactlyAndNamesIdiomsByTheirText) {
  Notebook nb(NotebookFile(), [] { return std::string(kToday); });
  // Texts an added-idiom file may hold: a tab, a backslash, characters outside the BMP.
  const std::u16string odd = u"a\tb\\\\n";
  const std::u16string astral = u"𠮷野家族";
  nb.Take({PlayEventKind::Dealt, {odd, astral, u"一石二鳥"}});
  nb.Take({PlayEventKind::Answered, {astral}});
  ASSERT_TRUE(nb.Save());
  const std::string text = *ReadFileBytes(NotebookFile(), Notebook::kMaxFileBytes);
  EXPECT_EQ(text.rfind("MojimoriJukugocho\t1\n", 0), 0u);
  EXPECT_NE(text.find("J\t一石二鳥\t1\t0\t0\t2026-12-16\t-\n"), std::string::npos);
  Notebook back(NotebookFile());
  ASSERT_EQ(back.Load(), Notebook::LoadResult::Loaded);
  EXPECT_EQ(back.Records(), nb.Records());
  EXPECT_EQ(back.OpenAttempt(), nb.OpenAttempt());
  EXPECT_EQ(back.Find(astral)->Answered, 1);
}

TEST_F(NotebookTest, ADamagedFileIsKeptAsideAndNeverOverwritten) {
  const std::string good =
      "MojimoriJukugocho\t1\nJ\t一石二鳥\t3\t1\t2\t2026-12-01\tx\nEnd\t1\n";
  ASSERT_TRUE(Notebook::Parse(good));
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"another format", "Something else\n"},
      {"a newer version", "MojimoriJukugocho\t2\nEnd\t0\n"},
      {"cut short", good.substr(0, good.size() - 8)},
      {"a line lost", "MojimoriJukugocho\t1\nEnd\t1\n"},
      {"more answered than dealt", "MojimoriJukugocho\t1\nJ\t一石二鳥\t1\t2\t0\t-\to\nEnd\t1\n"},
      {"not a number", "MojimoriJukugocho\t1\nJ\t一石二鳥\t-1\t0\t0\t-\t-\nEnd\t1\n"},
      {"not a date", "MojimoriJukugocho\t1\nJ\t一石二鳥\t1\t0\t0\tyesterday\t-\nEnd\t1\n"},
      {"an idiom twice",
       "MojimoriJukugocho\t1\nJ\tあ\t1\t0\t0\t-\t-\nJ\tあ\t1\t0\t0\t-\t-\nEnd\t2\n"},
      {"not UTF-8", "MojimoriJukugocho\t1\nJ\t\x88\xea\t1\t0\t0\t-\t-\nEnd\t1\n"},
      {"seven open idioms", "MojimoriJukugocho\t1\n" + [] {
         std::string s;
         for (int i = 0; i < 7; ++i) s += "A\tx" + std::to_string(i) + "\t0\n";
         return s;
       }() + "End\t0\n"},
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
    nb.Take({PlayEventKind::AttemptEnded, {}});
    EXPECT_EQ(Notebook::Parse(dir.Read("data/Jukugocho.txt"))->records.at(u"一石二鳥"),
              (IdiomRecord{1, 0, 1, kToday, LastResult::Missed}));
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
  nb.Take({PlayEventKind::AttemptEnded, {}});
  const std::string before = dir.Read("data/Jukugocho.txt");
  ASSERT_FALSE(before.empty());
  for (FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    reports.clear();
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    nb.Take({PlayEventKind::Dealt, {u"一石二鳥"}});
    nb.Take({PlayEventKind::AttemptEnded, {}});
    SetFileFaultHook(nullptr);
    EXPECT_EQ(reports, std::vector<std::u16string>{u"熟語帳を保存できませんでした。"});
    EXPECT_EQ(dir.Read("data/Jukugocho.txt"), before);
  }
  // What could not be written is still held and goes out with the next write.
  ASSERT_TRUE(nb.Save());
  EXPECT_EQ(Notebook::Parse(dir.Read("data/Jukugocho.txt"))->records.at(u"一石二鳥").Dealt, 5);
}

// ---- what the window shows ----

class NotebookViewTest : public ::testing::Test {
 protected:
  TempDir dir;
  Notebook nb{dir.path() / "data" / "Jukugocho.txt", [] { return std::string(kToday); }};
  std::vector<IdiomEntry> idioms = {
      {u"一石二鳥", u"いっせきにちょう", u"意味1"},  // answered twice, missed once
      {u"外交辞令", u"がいこうじれい", u"意味2"},  // missed last time only
      {u"快刀乱麻", u"かいとうらんま", u"意味3"},    // missed twice, answered once
      {u"花鳥風月", u"かちょうふうげつ", u"意味4"},  // never dealt
      {u"温故知新", u"おんこちしん", u"意味5"},      // answered once
  };
  void Meet(const std::u16string& idiom, bool answered) {
    nb.Take({PlayEventKind::Dealt, {idiom}});
    if (answered) nb.Take({PlayEventKind::Answered, {idiom}});
    nb.Take({PlayEventKind::AttemptEnded, {}});
  }
  void SetUp() override {
    Meet(u"一石二鳥", true);
    Meet(u"一石二鳥", false);
    Meet(u"一石二鳥", true);
    Meet(u"外交辞令", true);
    Meet(u"外交辞令", true);
    Meet(u"外交辞令", false);
    Meet(u"快刀乱麻", false);
    Meet(u"快刀乱麻", true);
    Meet(u"快刀乱麻", false);
    Meet(u"温故知新", true);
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
  EXPECT_EQ(rows[0].Record, (IdiomRecord{3, 2, 1, kToday, LastResult::Answered}));
  EXPECT_EQ(rows[3].Record, IdiomRecord{});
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

TEST_F(NotebookTest, TheListHoldsEveryIdiomOfTheGameOnce) {
  Game& g = Start();
  SetTuika(g, {u"温故知新", u"一石二鳥", u"自作熟語", u"自作熟語"});
  g.TuikaYomi[2] = u"じさくじゅくご";
  const std::vector<IdiomEntry> list = GameIdioms(g);
  std::set<std::u16string> texts;
  for (const IdiomEntry& e : list) texts.insert(e.Jukugo);
  EXPECT_EQ(texts.size(), list.size());
  EXPECT_EQ(list.front().Jukugo, g.Jukugo[0]);
  EXPECT_EQ(list.front().Imi, g.Imi[0]);
  EXPECT_EQ(list.back().Jukugo, u"自作熟語");
  EXPECT_EQ(list.back().Yomi, u"じさくじゅくご");
  // Built-in texts that an added idiom repeats are not listed twice.
  const std::set<std::u16string> builtIn(g.Jukugo.begin(), g.Jukugo.end());
  EXPECT_EQ(list.size(), builtIn.size() + 1);
}

}  // namespace
}  // namespace mojimori::testing
