#pragma once
// The memory of one idiom: the FSRS model, version 6 (FSRS-6), with its published default
// weights, as the spaced-repetition flashcard programs schedule their cards. A memory has a
// stability S (the days after which the chance of recalling it has fallen to 90 %) and a
// difficulty D (1 to 10); its retrievability R is that chance after t days. Each review moves S
// and D by the rating the review earned, and the next review is scheduled for the day R falls
// to the desired retention (0.9).
//
// The scheduler counts whole days, like the flashcard programs' day-based scheduling without
// learning steps: a second review on the same day (t = 0) takes the model's short-term rule
// S' = S · e^(w17 · (G − 3 + w18)) · S^(−w19), never lower than S for a pass. So the clock it
// needs is the day, never the hour. Nothing here reads a clock: every call is given the days.
//
// Rounded where the reference implementation (ts-fsrs) rounds, to 8 decimals, so that the
// intervals agree to the day (tests/core/fsrs_test.cpp checks them against its table).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace mojimori {

namespace fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

inline constexpr std::array<double, 21> kDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kMaxInterval = 36500;  // a hundred years
inline constexpr double kMinStability = 0.001;
inline constexpr double kMaxStability = 36500;
inline constexpr double kMinDifficulty = 1;
inline constexpr double kMaxDifficulty = 10;

struct Memory {
  double Stability = 0;
  double Difficulty = 0;
  friend bool operator==(const Memory&, const Memory&) = default;
};

// A review as the scheduler settles it: the memory after it and the days to the next one.
struct Scheduled {
  Memory After;
  int Interval = 1;
};

class Model {
 public:
  explicit Model(const std::array<double, 21>& w = kDefaultWeights);

  // The chance of recalling a memory of stability s after `days` (whole or not).
  double Retrievability(double days, double s) const;
  // Days until a memory of stability s falls to the desired retention, 1 to kMaxInterval.
  int Interval(double s) const;
  // The memory after a review rated g, `days` after the last one; `before` is nullopt for the
  // first review. `days` below 0 (a clock put back) counts as the same day.
  Memory Next(const std::optional<Memory>& before, int days, Rating g) const;
  // The review with its interval. After the first review the scheduler keeps the ratings in
  // order, as the flashcard programs do: Hard never later than Good, Good at least a day later
  // than Hard.
  Scheduled Schedule(const std::optional<Memory>& before, int days, Rating g) const;

  const std::array<double, 21>& Weights() const { return w_; }

 private:
  double InitStability(Rating g) const;
  double InitDifficulty(Rating g) const;
  double NextDifficulty(double d, Rating g) const;
  double RecallStability(double d, double s, double r, Rating g) const;
  double ForgetStability(double d, double s, double r) const;
  double ShortTermStability(double s, Rating g) const;

  std::array<double, 21> w_;
  double decay_, factor_, intervalModifier_;
};

}  // namespace fsrs

// Calendar days: "YYYY-MM-DD" (a real date of the years 1900 to 9999) as days since
// 1970-01-01, and back (a day outside those years gives the first or last of them).
std::optional<int> DayNumber(std::string_view date);
std::string DateOfDay(int day);

}  // namespace mojimori
