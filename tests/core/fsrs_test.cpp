// The memory model against the reference scheduler: tests/core/data/fsrs_oracle.json was made
// by ts-fsrs (tests/web/fsrs-oracle.mjs) over a table of review histories; every review must
// come to the same interval to the day, and to the same stability and difficulty.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "notebook/Fsrs.h"

namespace mojimori::testing {
namespace {

struct OracleReview {
  std::string date, due;
  int rating = 0, interval = 0;
  double stability = 0, difficulty = 0;
};
struct OracleHistory {
  std::string name;
  std::vector<OracleReview> reviews;
};

// The table's JSON is flat enough to be read key by key in order: a "name" opens a history,
// a "date" a review.
std::vector<OracleHistory> ReadOracle() {
  std::ifstream in(std::string(MOJIMORI_SOURCE_DIR) + "/tests/core/data/fsrs_oracle.json");
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::vector<OracleHistory> histories;
  std::size_t at = 0;
  for (;;) {
    const std::size_t open = text.find('"', at);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('"', open + 1);
    const std::string key = text.substr(open + 1, close - open - 1);
    std::size_t value = text.find_first_not_of(" :", close + 1);
    std::string v;
    if (text[value] == '"') {
      const std::size_t end = text.find('"', value + 1);
      v = text.substr(value + 1, end - value - 1);
      at = end + 1;
    } else {
      const std::size_t end = text.find_first_of(",\n}", value);
      v = text.substr(value, end - value);
      at = end;
    }
    if (key == "name") histories.push_back({v, {}});
    if (histories.empty()) continue;
    std::vector<OracleReview>& reviews = histories.back().reviews;
    if (key == "date") reviews.push_back({v, {}, 0, 0, 0, 0});
    if (reviews.empty()) continue;
    OracleReview& r = reviews.back();
    if (key == "rating") r.rating = std::stoi(v);
    if (key == "stability") r.stability = std::stod(v);
    if (key == "difficulty") r.difficulty = std::stod(v);
    if (key == "interval") r.interval = std::stoi(v);
    if (key == "due") r.due = v;
  }
  return histories;
}

TEST(FsrsTest, AgreesWithTheReferenceSchedulerToTheDay) {
  const std::vector<OracleHistory> histories = ReadOracle();
  ASSERT_GE(histories.size(), 50u) << "the oracle table was not read";
  const fsrs::Model model;
  int checked = 0;
  for (const OracleHistory& h : histories) {
    std::optional<fsrs::Memory> memory;
    std::optional<int> last;
    for (std::size_t i = 0; i < h.reviews.size(); ++i) {
      const OracleReview& r = h.reviews[i];
      const std::optional<int> day = DayNumber(r.date);
      ASSERT_TRUE(day) << r.date;
      const fsrs::Scheduled s =
          model.Schedule(memory, last ? *day - *last : 0, static_cast<fsrs::Rating>(r.rating));
      SCOPED_TRACE(h.name + ", review " + std::to_string(i + 1) + " on " + r.date);
      EXPECT_EQ(s.Interval, r.interval);
      EXPECT_EQ(DateOfDay(*day + s.Interval), r.due);
      EXPECT_NEAR(s.After.Stability, r.stability, 1e-6 * std::max(1.0, r.stability));
      EXPECT_NEAR(s.After.Difficulty, r.difficulty, 1e-6);
      memory = s.After;
      last = day;
      ++checked;
    }
  }
  EXPECT_GE(checked, 300);
}

TEST(FsrsTest, TheSameDayRuleNeverLowersAPassAndLowersALapse) {
  const fsrs::Model model;
  for (const double s : {0.3, 2.3065, 40.0, 900.0}) {
    const fsrs::Memory m{s, 5};
    SCOPED_TRACE(s);
    EXPECT_GE(model.Next(m, 0, fsrs::Rating::Good).Stability, s);
    EXPECT_GE(model.Next(m, 0, fsrs::Rating::Hard).Stability, s);
    EXPECT_LT(model.Next(m, 0, fsrs::Rating::Again).Stability, s);
    // The same day is its own rule: a day later the ordinary growth applies and is larger.
    EXPECT_GT(model.Next(m, 1, fsrs::Rating::Good).Stability, model.Next(m, 0, fsrs::Rating::Good).Stability * 0.999);
  }
  // A clock put back counts as the same day, never as negative time.
  const fsrs::Memory m{10, 5};
  EXPECT_EQ(model.Next(m, -30, fsrs::Rating::Good), model.Next(m, 0, fsrs::Rating::Good));
}

TEST(FsrsTest, RetrievabilityIsTheDesiredRetentionAtTheStabilityAndIntervalsStayBounded) {
  const fsrs::Model model;
  for (const double s : {0.5, 3.0, 100.0}) EXPECT_NEAR(model.Retrievability(s, s), 0.9, 1e-7);
  EXPECT_EQ(model.Retrievability(0, 4), 1);
  EXPECT_EQ(model.Interval(0.001), 1);
  EXPECT_EQ(model.Interval(1e9), fsrs::kMaxInterval);
  // Out-of-range memories (a damaged file) are taken in bounds, never into NaN.
  const fsrs::Memory wild = model.Next(fsrs::Memory{1e12, 99}, 3, fsrs::Rating::Good);
  EXPECT_LE(wild.Stability, fsrs::kMaxStability);
  EXPECT_LE(wild.Difficulty, fsrs::kMaxDifficulty);
  EXPECT_TRUE(std::isfinite(wild.Stability));
}

TEST(FsrsTest, DaysCountAcrossMonthsLeapYearsAndRejectImpossibleDates) {
  struct Case {
    const char* date;
    std::optional<int> day;
  };
  const Case cases[] = {{"1970-01-01", 0},     {"2024-02-29", 19782}, {"2024-03-01", 19783},
                        {"2023-02-29", {}},    {"2026-12-31", 20818}, {"2027-01-01", 20819},
                        {"2026-04-31", {}},    {"2026-13-01", {}},    {"1899-12-31", {}},
                        {"2026-1-01", {}},     {"9999-12-31", 2932896}};
  // Beyond the years read, the nearest day read: a date written always reads back.
  EXPECT_EQ(DateOfDay(2932896 + 36500), "9999-12-31");
  EXPECT_EQ(DateOfDay(-30000), "1900-01-01");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DayNumber(c.date), c.day);
    if (c.day) {
      EXPECT_EQ(DateOfDay(*c.day), c.date);
    }
  }
}

}  // namespace
}  // namespace mojimori::testing
