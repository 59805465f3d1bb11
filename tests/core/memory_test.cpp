// The memory the notebook keeps of each idiom: every meeting in play is one review, the day
// comes through the notebook's `today` port, older files are read on without losing a count,
// and absurd values are bounded and told.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <iterator>

#include "GameFixture.h"
#include "notebook/Fsrs.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookView.h"

namespace mojimori::testing {
namespace {

std::string Fixture(const char* name) {
  std::ifstream in(std::string(MOJIMORI_SOURCE_DIR) + "/tests/core/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

class MemoryTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string today = "2026-12-01";
  std::vector<std::u16string> reports;
  std::filesystem::path File() const { return dir.path() / "data" / "Jukugocho.txt"; }
  std::unique_ptr<Notebook> Open() {
    auto nb = std::make_unique<Notebook>(File(), [this] { return today; },
                                         [this](const std::u16string& t) { reports.push_back(t); });
    nb->Load();
    return nb;
  }
  // One attempt on `date`: the idioms dealt, those of `right` answered, those of `wrong`
  // answered wrongly (each meant for its idiom), then the attempt fails.
  static void Attempt(Notebook& nb, const std::vector<std::u16string>& dealt,
                      const std::vector<std::u16string>& right,
                      const std::vector<std::u16string>& wrong = {}) {
    nb.Take({PlayEventKind::Dealt, dealt});
    for (const auto& w : wrong) nb.Take({PlayEventKind::AnsweredWrongly, {u"誤誤誤誤", w}});
    for (const auto& r : right) nb.Take({PlayEventKind::Answered, {r}});
    nb.Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});
  }
};

TEST_F(MemoryTest, EachMeetingIsOneReviewRatedByItsFirstOutcome) {
  auto nb = Open();
  const fsrs::Model model;
  const std::u16string right = u"一石二鳥", wrong = u"外交辞令", missed = u"快刀乱麻",
                       wrongThenRight = u"温故知新";
  Attempt(*nb, {right, wrong, missed, wrongThenRight}, {right, wrongThenRight},
          {wrong, wrongThenRight});
  struct Case {
    const std::u16string* idiom;
    fsrs::Rating rating;
  };
  // Not reached is Again, as a wrong answer; answered right after a wrong answer (the game
  // had just revealed it) is still the Again of that meeting.
  const Case cases[] = {{&right, fsrs::Rating::Good},
                        {&wrong, fsrs::Rating::Again},
                        {&missed, fsrs::Rating::Again},
                        {&wrongThenRight, fsrs::Rating::Again}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rating));
    const IdiomRecord* r = nb->Find(*c.idiom);
    ASSERT_TRUE(r);
    const fsrs::Scheduled s = model.Schedule(std::nullopt, 0, c.rating);
    EXPECT_EQ(r->Stability, s.After.Stability);
    EXPECT_EQ(r->Difficulty, s.After.Difficulty);
    EXPECT_EQ(r->Reviewed, "2026-12-01");
    EXPECT_EQ(r->Due, DateOfDay(*DayNumber("2026-12-01") + s.Interval));
  }
  // An attempt given up before any answer taught nothing: no review.
  nb->Take({PlayEventKind::Dealt, {u"花鳥風月"}});
  nb->Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::GivenUp});
  EXPECT_FALSE(nb->Find(u"花鳥風月")->HasMemory());
}

TEST_F(MemoryTest, TheDayComesThroughThePortAndASecondMeetingThatDayTakesTheSameDayRule) {
  auto nb = Open();
  const fsrs::Model model;
  const std::u16string idiom = u"一石二鳥";
  Attempt(*nb, {idiom}, {idiom});
  const fsrs::Memory first{nb->Find(idiom)->Stability, nb->Find(idiom)->Difficulty};
  Attempt(*nb, {idiom}, {idiom});  // the same day
  const fsrs::Scheduled same = model.Schedule(first, 0, fsrs::Rating::Good);
  EXPECT_EQ(nb->Find(idiom)->Stability, same.After.Stability);
  EXPECT_EQ(nb->Find(idiom)->Due, DateOfDay(*DayNumber("2026-12-01") + same.Interval));
  // Nine days later by the port's clock: the ordinary rule over nine days.
  today = "2026-12-10";
  Attempt(*nb, {idiom}, {idiom});
  const fsrs::Scheduled later = model.Schedule(same.After, 9, fsrs::Rating::Good);
  EXPECT_EQ(nb->Find(idiom)->Stability, later.After.Stability);
  EXPECT_EQ(nb->Find(idiom)->Due, DateOfDay(*DayNumber("2026-12-10") + later.Interval));
  EXPECT_GT(later.After.Stability, same.After.Stability);
  // The clock put back a week: counted as the same day, never as negative time.
  today = "2026-12-03";
  Attempt(*nb, {idiom}, {idiom});
  EXPECT_EQ(nb->Find(idiom)->Stability, model.Schedule(later.After, 0, fsrs::Rating::Good).After.Stability);
  EXPECT_EQ(nb->Find(idiom)->Reviewed, "2026-12-03");
}

TEST_F(MemoryTest, TheFileOfVersionTwoIsReadOnWithEveryCountAndWrittenAsVersionThree) {
  // Written by the notebook of version 2 over three days of play, an attempt left open.
  const std::string v2 = Fixture("jukugocho_v2.txt");
  ASSERT_EQ(v2.rfind("MojimoriJukugocho\t2\n", 0), 0u);
  dir.Write("data/Jukugocho.txt", v2);
  today = "2026-11-07";
  auto nb = Open();
  ASSERT_EQ(nb->Records().size(), 9u);
  EXPECT_TRUE(reports.empty());
  const IdiomRecord* r = nb->Find(u"十人十色");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Correct, 1);
  EXPECT_EQ(r->NotReached, 1);
  EXPECT_TRUE(r->Weak);
  EXPECT_EQ(r->RightDay, "2026-11-05");
  EXPECT_FALSE(r->HasMemory());  // no memory until it is met again
  EXPECT_EQ(nb->OpenAttempt().size(), 6u);
  // Written back: every line of version 2 is there as it was, with an empty memory added.
  nb->Take({PlayEventKind::AttemptEnded, {}, AttemptEnding::Failed});  // the open one ends
  ASSERT_TRUE(nb->Save());
  const std::string v3 = dir.Read("data/Jukugocho.txt");
  ASSERT_EQ(v3.rfind("MojimoriJukugocho\t3\n", 0), 0u);
  const std::vector<std::string> before = Lines(v2), after = Lines(v3);
  int kept = 0;
  for (const std::string& line : before) {
    if (line.rfind("J\t", 0) != 0) continue;
    // The idioms of the open attempt have been met since; the others are untouched.
    const bool metSince = line.find("\t2026-11-06\t") != std::string::npos;
    if (metSince) continue;
    EXPECT_NE(std::find(after.begin(), after.end(), line + "\t0\t0\t-\t-"), after.end()) << line;
    ++kept;
  }
  EXPECT_EQ(kept, 3);  // 一石二鳥, 十人十色, 花鳥風月
  // And read again, it is the same notebook.
  auto again = Open();
  EXPECT_EQ(again->Records(), nb->Records());
  EXPECT_EQ(again->Days(), nb->Days());
}

TEST_F(MemoryTest, AbsurdValuesAreBoundedAndToldNeverTrusted) {
  const std::string head = "MojimoriJukugocho\t3\n";
  const std::string counts = "\t3\t1\t2\t2026-12-01\tx\t1\t0\t-\t";
  struct Case {
    const char* name;
    std::string memory;
    double stability, difficulty;
    const char* reviewed;
    const char* due;
  };
  const Case cases[] = {
      {"negative stability", "-5\t5\t2026-12-01\t2026-12-03", fsrs::kMinStability, 5, "2026-12-01", "2026-12-03"},
      {"stability beyond a century", "99999999\t5\t2026-12-01\t2026-12-03", fsrs::kMaxStability, 5, "2026-12-01", "2026-12-03"},
      {"difficulty above ten", "3\t42\t2026-12-01\t2026-12-04", 3, 10, "2026-12-01", "2026-12-04"},
      {"negative difficulty", "3\t-2\t2026-12-01\t2026-12-04", 3, 1, "2026-12-01", "2026-12-04"},
      // Due centuries away: put back to its stability's interval (3 days).
      {"due in another century", "3\t5\t2026-12-01\t2626-12-01", 3, 5, "2026-12-01", "2026-12-04"},
      {"due before its review", "3\t5\t2026-12-01\t2020-01-01", 3, 5, "2026-12-01", "2026-12-04"},
      // Reviewed on a day still to come (the clock went back): taken as today, the interval kept.
      {"reviewed in the future", "3\t5\t2027-03-01\t2027-03-04", 3, 5, "2026-12-10", "2026-12-13"},
      // Nothing to count from: the memory starts again at the next meeting.
      {"a memory without its day", "3\t5\t-\t-", 0, 0, "", ""},
  };
  today = "2026-12-10";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    std::filesystem::remove_all(dir.path() / "data");
    dir.Write("data/Jukugocho.txt", head + "J\t一石二鳥" + counts + c.memory + "\nEnd\t1\n");
    auto nb = Open();
    ASSERT_EQ(nb->Records().size(), 1u) << "kept aside instead of bounded";
    const IdiomRecord& r = nb->Records().begin()->second;
    EXPECT_EQ(r.Correct, 3);
    EXPECT_EQ(r.Stability, c.stability);
    EXPECT_EQ(r.Difficulty, c.difficulty);
    EXPECT_EQ(r.Reviewed, c.reviewed);
    EXPECT_EQ(r.Due, c.due);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_GT(nb->BoundedAtLoad(), 0);
    // What it shows is in range, and the next meeting reviews it without trouble.
    const MemoryNow m = nb->MemoryOf(u"一石二鳥");
    EXPECT_GE(m.Retrievability, 0);
    EXPECT_LE(m.Retrievability, 1);
    EXPECT_LE(m.DueInDays, fsrs::kMaxInterval);
    Attempt(*nb, {u"一石二鳥"}, {u"一石二鳥"});
    EXPECT_TRUE(nb->Find(u"一石二鳥")->HasMemory());
    EXPECT_GE(*DayNumber(nb->Find(u"一石二鳥")->Due), *DayNumber(today));
    // The bounded values were written back: the file reads cleanly now.
    reports.clear();
    auto again = Open();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(again->BoundedAtLoad(), 0);
  }
}

TEST_F(MemoryTest, SummaryAndSeriesOverDaysFollowPlay) {
  auto nb = Open();
  const std::u16string a = u"一石二鳥", b = u"外交辞令", c = u"快刀乱麻";
  // Three days in a row, then a gap of two days, then today.
  today = "2026-12-01";
  Attempt(*nb, {a, b, c}, {a, b}, {c});
  today = "2026-12-02";
  Attempt(*nb, {c}, {c});
  today = "2026-12-03";
  Attempt(*nb, {a, b}, {a, b});
  EXPECT_EQ(nb->Summary().DaysInARow, 3);
  // a and b were due on the 3rd (Good on the 1st: 2 days), c on the 4th... and every one is
  // due by some day; none has a stability of three weeks yet.
  today = "2026-12-06";
  const NotebookSummary idle = nb->Summary();
  EXPECT_EQ(idle.Met, 3);
  EXPECT_EQ(idle.Learned, 0);
  EXPECT_EQ(idle.DaysInARow, 0);  // neither yesterday nor today was played
  const std::vector<DayCount> series = nb->Series(7);
  ASSERT_EQ(series.size(), 7u);
  EXPECT_EQ(series.front().Date, "2026-11-30");
  EXPECT_EQ(series.back().Date, "2026-12-06");
  EXPECT_EQ(series[0], (DayCount{"2026-11-30", 0, 0, 0}));  // before the first day kept
  EXPECT_EQ(series[1].Meetings, 3);
  EXPECT_EQ(series[1].Due, 0);
  EXPECT_EQ(series[2].Meetings, 1);
  EXPECT_EQ(series[2].Due, 1);  // c, answered wrongly on the 1st, due the next day
  EXPECT_EQ(series[3].Meetings, 2);
  EXPECT_EQ(series[3].Due, 2);  // a and b, two days after their Good
  // The days after the last one played: what is due then, from the memories as they are.
  for (int i = 4; i < 7; ++i) {
    EXPECT_EQ(series[i].Meetings, 0);
    int due = 0;
    for (const auto* idiom : {&a, &b, &c})
      due += *DayNumber(nb->Find(*idiom)->Due) <= *DayNumber(series[i].Date);
    EXPECT_EQ(series[i].Due, due) << series[i].Date;
  }
  EXPECT_EQ(idle.DueToday, series[6].Due);
  // Playing today keeps the two days missed as days of no meetings, and starts a new streak.
  Attempt(*nb, {a}, {a});
  const std::vector<DayCount>& days = nb->Days();
  ASSERT_EQ(days.size(), 6u);
  EXPECT_EQ(days[3], (DayCount{"2026-12-04", 0, 0, series[4].Due}));
  EXPECT_EQ(days[5].Date, "2026-12-06");
  EXPECT_EQ(nb->Summary().DaysInARow, 1);
  // The 熟語帳's columns: a was just reviewed, so it is due later and well remembered today.
  const MemoryNow m = nb->MemoryOf(a);
  EXPECT_TRUE(m.Met);
  EXPECT_GE(m.DueInDays, 1);
  EXPECT_EQ(m.Retrievability, 1);
  EXPECT_FALSE(nb->MemoryOf(u"花鳥風月").Met);
}

TEST_F(MemoryTest, WhateverThePlayAndTheClockTheFileWrittenReadsBackAsTheSameNotebook) {
  // Seeded random play over twelve idioms with a clock that goes on, stands, goes back, jumps
  // a century or to the end of the calendar: after every ended attempt the file's text must
  // read back whole (a writer that makes what its reader refuses would lose every count).
  std::mt19937 rng(20261216);
  const std::vector<std::u16string> pool = {u"一石二鳥", u"外交辞令", u"快刀乱麻", u"花鳥風月",
                                            u"温故知新", u"一期一会", u"以心伝心", u"十人十色",
                                            u"七転八起", u"自業自得", u"四面楚歌", u"起承転結"};
  auto nb = Open();
  int day = *DayNumber("2026-12-01");
  for (int step = 0; step < 3000; ++step) {
    const unsigned r = rng() % 100;
    if (r < 50) day += 0;
    else if (r < 80) day += 1 + static_cast<int>(rng() % 20);
    else if (r < 95) day -= static_cast<int>(rng() % 500);
    else if (r < 98) day += 36524;
    else day = *DayNumber("9999-12-20");
    day = std::clamp(day, *DayNumber("1900-01-01"), *DayNumber("9999-12-31"));
    today = DateOfDay(day);
    std::vector<std::u16string> dealt;
    for (int k = 0; k < 6; ++k) dealt.push_back(pool[rng() % pool.size()]);
    nb->Take({PlayEventKind::Dealt, dealt});
    for (const auto& idiom : dealt) {
      const unsigned what = rng() % 3;
      if (what == 0) nb->Take({PlayEventKind::Answered, {idiom}});
      if (what == 1) nb->Take({PlayEventKind::AnsweredWrongly, {u"誤誤誤誤", idiom}});
    }
    nb->Take({PlayEventKind::AttemptEnded, {}, static_cast<AttemptEnding>(1 + rng() % 6)});
    const auto back = Notebook::Parse(nb->ToText());
    ASSERT_TRUE(back) << "step " << step << " on " << today;
    ASSERT_EQ(back->records, nb->Records()) << "step " << step;
    ASSERT_EQ(back->days, nb->Days()) << "step " << step;
    ASSERT_EQ(back->bounded, 0) << "step " << step;
    ASSERT_LE(nb->Days().size(), Notebook::kMaxDays);
  }
  // And through the file and a new start on the day the clock last said.
  ASSERT_TRUE(nb->Save());
  reports.clear();
  auto again = Open();
  EXPECT_EQ(again->Records().size(), nb->Records().size());
}

TEST_F(MemoryTest, TheRowsCarryEachIdiomsMemoryWithTheTextsBothFrontEndsShow) {
  auto nb = Open();
  const std::vector<IdiomEntry> idioms = {
      {u"一石二鳥", u"いっせきにちょう", u"意味1"}, {u"外交辞令", u"がいこうじれい", u"意味2"},
      {u"花鳥風月", u"かちょうふうげつ", u"意味3"}};
  Attempt(*nb, {u"一石二鳥", u"外交辞令"}, {u"一石二鳥"}, {u"外交辞令"});
  today = "2026-12-02";
  const auto rows = NotebookRows(*nb, idioms, NotebookFilter::All, u"", NotebookOrder::Table);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(NextReviewText(rows[0].Memory), u"明日");  // Good on the 1st: due the 3rd
  EXPECT_EQ(NextReviewText(rows[1].Memory), u"今日");  // Again on the 1st: due the 2nd
  EXPECT_EQ(NextReviewText(rows[2].Memory), u"");      // never met
  EXPECT_EQ(rows[0].Memory.Retrievability, nb->MemoryOf(u"一石二鳥").Retrievability);
  EXPECT_LT(rows[1].Memory.Retrievability, rows[0].Memory.Retrievability);
  struct Case {
    MemoryNow memory;
    const char16_t* next;
    const char16_t* recall;
  };
  const Case cases[] = {
      {{true, 0, 4, 0.4271, 1.2, false}, u"今日", u"42%"},
      {{true, 1, 0, 0.999, 3, false}, u"明日", u"99%"},
      {{true, 36, 0, 1, 40, true}, u"36日後", u"100%（覚えた）"},
      {{false, 0, 0, 0, 0, false}, u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextReviewText(c.memory), c.next);
    EXPECT_EQ(RecallText(c.memory), c.recall);
  }
  EXPECT_EQ(SummaryText({12, 30, 80, 5}), u"今日の復習 12語　覚えた 30語　出会った 80語　5日連続");
  EXPECT_EQ(SummaryText({0, 0, 3, 0}), u"今日の復習 0語　覚えた 0語　出会った 3語");
}

TEST_F(MemoryTest, AClockThatJumpsAheadKeepsProgressAndTheDaysKeptStayBounded) {
  auto nb = Open();
  Attempt(*nb, {u"一石二鳥"}, {u"一石二鳥"});
  today = "2126-12-01";  // a wrong system date a century on
  const MemoryNow m = nb->MemoryOf(u"一石二鳥");
  EXPECT_EQ(m.DueInDays, 0);
  EXPECT_GT(m.OverdueDays, 36000);
  EXPECT_EQ(nb->Summary().DueToday, 1);
  Attempt(*nb, {u"一石二鳥"}, {u"一石二鳥"});
  EXPECT_EQ(nb->Days().size(), Notebook::kMaxDays);
  EXPECT_EQ(nb->Days().back().Date, "2126-12-01");
  EXPECT_GT(nb->Find(u"一石二鳥")->Stability, 0);
  // Back to the real date: the review "in the future" is taken as today's, nothing lost.
  ASSERT_TRUE(nb->Save());
  today = "2026-12-02";
  auto back = Open();
  ASSERT_EQ(back->Records().size(), 1u);
  EXPECT_EQ(back->Find(u"一石二鳥")->Reviewed, "2026-12-02");
  EXPECT_EQ(back->Find(u"一石二鳥")->Correct, 2);
  EXPECT_EQ(reports.size(), 1u);
  // Played on the real date, a day before the 400 kept: the file still holds no more days
  // than it may, and reads back.
  Attempt(*back, {u"一石二鳥"}, {u"一石二鳥"});
  ASSERT_TRUE(back->Save());
  EXPECT_EQ(back->Days().size(), Notebook::kMaxDays);
  reports.clear();
  auto third = Open();
  EXPECT_EQ(third->Days(), back->Days());
  EXPECT_EQ(third->Find(u"一石二鳥")->Correct, 3);
  EXPECT_TRUE(reports.empty());
  // An unusable date from the port (no such day) falls back to the computer's own.
  today = "2026-02-30";
  EXPECT_EQ(third->TodayNumber(), *DayNumber(LocalDate()));
}

}  // namespace
}  // namespace mojimori::testing
