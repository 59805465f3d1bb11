#include "notebook/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace mojimori {

namespace fsrs {
namespace {

// Half up, as the reference rounds (its Math.round).
double Round8(double x) { return std::floor(x * 1e8 + 0.5) / 1e8; }
int RoundDays(double x) {
  return static_cast<int>(std::min(std::floor(x + 0.5), static_cast<double>(kMaxInterval)));
}
double G(Rating g) { return static_cast<double>(g); }

}  // namespace

Model::Model(const std::array<double, 21>& w) : w_(w) {
  decay_ = -w_[20];
  // The curve passes through R = 0.9 at t = S whatever its decay.
  factor_ = Round8(std::exp(std::log(0.9) / decay_) - 1);
  intervalModifier_ = Round8((std::pow(kDesiredRetention, 1 / decay_) - 1) / factor_);
}

double Model::Retrievability(double days, double s) const {
  if (s <= 0) return 0;
  return Round8(std::pow(1 + factor_ * std::max(days, 0.0) / s, decay_));
}

int Model::Interval(double s) const {
  return std::clamp(RoundDays(s * intervalModifier_), 1, kMaxInterval);
}

double Model::InitStability(Rating g) const {
  return std::max(w_[static_cast<std::size_t>(g) - 1], 0.1);
}

double Model::InitDifficulty(Rating g) const {
  return Round8(w_[4] - std::exp((G(g) - 1) * w_[5]) + 1);
}

double Model::NextDifficulty(double d, Rating g) const {
  const double delta = -w_[6] * (G(g) - 3);
  // Linear damping: the nearer to 10, the smaller a step up.
  const double next = d + Round8(delta * (10 - d) / 9);
  // Mean reversion towards the difficulty of a first Easy.
  const double reverted = Round8(w_[7] * InitDifficulty(Rating::Easy) + (1 - w_[7]) * next);
  return std::clamp(reverted, kMinDifficulty, kMaxDifficulty);
}

double Model::RecallStability(double d, double s, double r, Rating g) const {
  const double hard = g == Rating::Hard ? w_[15] : 1;
  const double easy = g == Rating::Easy ? w_[16] : 1;
  const double grown = s * (1 + std::exp(w_[8]) * (11 - d) * std::pow(s, -w_[9]) *
                                    (std::exp((1 - r) * w_[10]) - 1) * hard * easy);
  return Round8(std::clamp(grown, kMinStability, kMaxStability));
}

double Model::ForgetStability(double d, double s, double r) const {
  const double after = w_[11] * std::pow(d, -w_[12]) * (std::pow(s + 1, w_[13]) - 1) *
                       std::exp((1 - r) * w_[14]);
  return Round8(std::clamp(after, kMinStability, kMaxStability));
}

double Model::ShortTermStability(double s, Rating g) const {
  const double sinc = std::pow(s, -w_[19]) * std::exp(w_[17] * (G(g) - 3 + w_[18]));
  // A pass on the same day never lowers stability.
  const double grown = g >= Rating::Hard ? std::max(sinc, 1.0) : sinc;
  return Round8(std::clamp(s * grown, kMinStability, kMaxStability));
}

Memory Model::Next(const std::optional<Memory>& before, int days, Rating g) const {
  if (!before || before->Stability <= 0)
    return {InitStability(g), std::clamp(InitDifficulty(g), kMinDifficulty, kMaxDifficulty)};
  const double s = std::clamp(before->Stability, kMinStability, kMaxStability);
  const double d = std::clamp(before->Difficulty, kMinDifficulty, kMaxDifficulty);
  const int t = std::max(days, 0);
  double next;
  if (t == 0) {
    next = ShortTermStability(s, g);
  } else {
    const double r = Retrievability(t, s);
    if (g == Rating::Again) {
      // A lapse never leaves more than the short-term rule's floor below the old stability.
      const double floor = Round8(s / std::exp(w_[17] * w_[18]));
      next = std::min(std::max(floor, kMinStability), ForgetStability(d, s, r));
    } else {
      next = RecallStability(d, s, r, g);
    }
  }
  return {next, NextDifficulty(d, g)};
}

Scheduled Model::Schedule(const std::optional<Memory>& before, int days, Rating g) const {
  const Memory after = Next(before, days, g);
  if (!before || before->Stability <= 0 || g == Rating::Again) return {after, Interval(after.Stability)};
  const int hard = std::min(Interval(Next(before, days, Rating::Hard).Stability),
                            Interval(Next(before, days, Rating::Good).Stability));
  if (g == Rating::Hard) return {after, hard};
  const int good = std::max(Interval(Next(before, days, Rating::Good).Stability), hard + 1);
  if (g == Rating::Good) return {after, std::min(good, kMaxInterval)};
  return {after, std::min(std::max(Interval(after.Stability), good + 1), kMaxInterval)};
}

}  // namespace fsrs

namespace {

// Howard Hinnant's days_from_civil.
int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<int> DayNumber(std::string_view date) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (date[i] < '0' || date[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (date[i] - '0');
    }
  const int y = parts[0], m = parts[1], d = parts[2];
  if (y < 1900 || m < 1 || m > 12 || d < 1) return std::nullopt;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
  return DaysFromCivil(y, m, d);
}

std::string DateOfDay(int day) {
  // Kept to the days DayNumber reads, so that every date written reads back.
  static const int kFirst = DaysFromCivil(1900, 1, 1), kLast = DaysFromCivil(9999, 12, 31);
  day = std::clamp(day, kFirst, kLast);
  // civil_from_days
  const int z = day + 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const int y = yoe + era * 400 + (m <= 2);
  const int year = y;
  const char text[] = {static_cast<char>('0' + year / 1000), static_cast<char>('0' + year / 100 % 10),
                       static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10),
                       '-', static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10),
                       '-', static_cast<char>('0' + d / 10), static_cast<char>('0' + d % 10)};
  return std::string(text, sizeof text);
}

}  // namespace mojimori
