#include "notebook/Notebook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <set>
#include <system_error>

#include "persist/KeepAside.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"

namespace mojimori {
namespace {

// The file, UTF-8 with LF line ends:
//   MojimoriJukugocho<TAB>3
//   J<TAB>idiom<TAB>correct<TAB>wrong<TAB>not reached<TAB>last met: YYYY-MM-DD or -
//     <TAB>last result: - o x n<TAB>weak: 0 or 1<TAB>days answered correctly since: 0 or 1
//     <TAB>the last of those days: YYYY-MM-DD or -
//     <TAB>stability<TAB>difficulty<TAB>last review: YYYY-MM-DD or -<TAB>due: YYYY-MM-DD or -
//                                                   (0 0 - - before the first review)
//   D<TAB>YYYY-MM-DD<TAB>meetings<TAB>learned at its end<TAB>due at its start   (oldest first)
//   A<TAB>idiom<TAB>- o x e<TAB>wrong answer ...   (the open attempt, in dealing order; at most
//                                                    six idioms of at most six answers each)
//   End<TAB>number of J lines
// Version 2 had the J lines without the memory and no D lines; version 1 had
// J<TAB>idiom<TAB>dealt<TAB>answered<TAB>missed<TAB>date<TAB>- o x and A<TAB>idiom<TAB>0 or 1.
// Both are read and written back as version 3, every count kept; their idioms have no memory
// until they are met again.
// A memory out of its bounds (a negative stability, a difficulty beyond 1 to 10, a due day
// further than the longest interval) is brought back into them and the player told; only a
// line that cannot be read makes the file damaged.
// Idioms are named by their text, so that an added idiom keeps its counts however the
// added-idiom file is reordered. A tab, a line break or a backslash in a text is escaped.
constexpr std::string_view kMagic = "MojimoriJukugocho";
constexpr int kVersion = 3;
constexpr int kMaxCount = 999'999'999;
constexpr std::size_t kMaxOpen = 6;
constexpr std::size_t kMaxAnswers = 6;  // a round has six answers

std::string Escape(std::u16string_view text) {
  std::string out;
  for (char c : ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::optional<std::u16string> Unescape(std::string_view field) {
  std::string bytes;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      bytes += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': bytes += '\\'; break;
      case 't': bytes += '\t'; break;
      case 'n': bytes += '\n'; break;
      case 'r': bytes += '\r'; break;
      default: return std::nullopt;
    }
  }
  if (bytes.empty() || !IsValidUtf8(bytes)) return std::nullopt;
  return FromUtf8(bytes);
}

std::vector<std::string_view> Split(std::string_view line, char sep) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = line.find(sep, start);
    fields.push_back(line.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                     : at - start));
    if (at == std::string_view::npos) return fields;
    start = at + 1;
  }
}

std::optional<int> Count(std::string_view field) {
  if (field.empty() || field.size() > 9) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (ec != std::errc() || end != field.data() + field.size() || value < 0) return std::nullopt;
  return value;
}

bool IsDate(std::string_view d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (d[i] < '0' || d[i] > '9') return false;
  const int month = (d[5] - '0') * 10 + (d[6] - '0');
  const int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

char ResultMark(LastResult r) {
  switch (r) {
    case LastResult::Correct: return 'o';
    case LastResult::Wrong: return 'x';
    case LastResult::NotReached: return 'n';
    case LastResult::None: break;
  }
  return '-';
}

std::optional<LastResult> ParseResult(std::string_view f) {
  if (f == "-") return LastResult::None;
  if (f == "o") return LastResult::Correct;
  if (f == "x") return LastResult::Wrong;
  if (f == "n") return LastResult::NotReached;
  return std::nullopt;
}

char OutcomeMark(Outcome o) {
  switch (o) {
    case Outcome::Correct: return 'o';
    case Outcome::Wrong: return 'x';
    case Outcome::Earlier: return 'e';
    case Outcome::Open: break;
  }
  return '-';
}

std::optional<Outcome> ParseOutcome(std::string_view f) {
  if (f == "-") return Outcome::Open;
  if (f == "o") return Outcome::Correct;
  if (f == "x") return Outcome::Wrong;
  if (f == "e") return Outcome::Earlier;
  return std::nullopt;
}

std::optional<std::string> DateField(std::string_view f) {
  if (f == "-") return std::string();
  if (!IsDate(f)) return std::nullopt;
  return std::string(f);
}

std::string DateText(const std::string& date) { return date.empty() ? "-" : date; }

const fsrs::Model& MemoryModel() {
  static const fsrs::Model model;
  return model;
}

// Numbers with up to eight decimals (the model keeps no more), written and read by hand so
// that no locale's decimal comma can change the file. Read as a count of 10^-8 and divided
// once, a number comes back as the very double that was written.
std::optional<double> Real(std::string_view field) {
  if (field.empty() || field.size() > 32) return std::nullopt;
  const bool negative = field.front() == '-';
  if (negative) field.remove_prefix(1);
  const std::size_t point = field.find('.');
  const std::string_view whole = field.substr(0, point);
  const std::string_view part =
      point == std::string_view::npos ? std::string_view() : field.substr(point + 1);
  if (whole.empty() || (point != std::string_view::npos && (part.empty() || part.size() > 8)))
    return std::nullopt;
  double wholeValue = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    wholeValue = wholeValue * 10 + (c - '0');
  }
  long long units = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (i < part.size() && (part[i] < '0' || part[i] > '9')) return std::nullopt;
    units = units * 10 + (i < part.size() ? part[i] - '0' : 0);
  }
  // Beyond 10^9 no value is in bounds; it need not come back exactly.
  const double value = wholeValue < 1e9 ? (static_cast<double>(static_cast<long long>(wholeValue) *
                                                                100000000LL + units)) / 1e8
                                        : wholeValue;
  return negative ? -value : value;
}

std::string RealText(double value) {
  const double bounded = std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0;
  const long long units = std::llround(std::fabs(bounded) * 1e8);
  std::string text = (bounded < 0 && units != 0 ? "-" : "") + std::to_string(units / 100000000);
  long long frac = units % 100000000;
  if (frac == 0) return text;
  std::string digits = std::to_string(frac);
  digits.insert(0, 8 - digits.size(), '0');
  while (digits.back() == '0') digits.pop_back();
  return text + "." + digits;
}

// The memory fields of a J line, brought into their bounds. Returns how many values were
// out of them; nullopt when a field is not a number or a date at all.
std::optional<int> TakeMemory(const std::vector<std::string_view>& f, IdiomRecord& r) {
  const std::optional<double> s = Real(f[10]), d = Real(f[11]);
  const std::optional<std::string> reviewed = DateField(f[12]), due = DateField(f[13]);
  if (!s || !d || !reviewed || !due) return std::nullopt;
  if (*s == 0 && *d == 0 && reviewed->empty() && due->empty()) return 0;  // no memory yet
  const std::optional<int> reviewedDay = DayNumber(*reviewed);
  if (!reviewed->empty() && !reviewedDay) return std::nullopt;  // no day of any calendar
  // A memory without the day it was reviewed has nothing to count from: the idiom starts its
  // memory again at its next meeting.
  if (!reviewedDay) return 1;
  int bounded = 0;
  r.Stability = *s;
  if (!(r.Stability >= fsrs::kMinStability && r.Stability <= fsrs::kMaxStability)) {
    r.Stability = std::clamp(r.Stability, fsrs::kMinStability, fsrs::kMaxStability);
    ++bounded;
  }
  r.Difficulty = *d;
  if (!(r.Difficulty >= fsrs::kMinDifficulty && r.Difficulty <= fsrs::kMaxDifficulty)) {
    r.Difficulty = std::clamp(r.Difficulty, fsrs::kMinDifficulty, fsrs::kMaxDifficulty);
    ++bounded;
  }
  r.Reviewed = *reviewed;
  const std::optional<int> dueDay = DayNumber(*due);
  if (!dueDay || *dueDay < *reviewedDay || *dueDay > *reviewedDay + fsrs::kMaxInterval) {
    r.Due = DateOfDay(*reviewedDay + MemoryModel().Interval(r.Stability));
    ++bounded;
  } else {
    r.Due = *due;
  }
  return bounded;
}

// A J line of this version.
std::optional<std::pair<std::u16string, IdiomRecord>> ParseRecord(
    const std::vector<std::string_view>& f, int version, int& bounded) {
  if (f.size() != (version == 3 ? 14u : 10u)) return std::nullopt;
  const std::optional<std::u16string> idiom = Unescape(f[1]);
  const std::optional<int> correct = Count(f[2]), wrong = Count(f[3]), notReached = Count(f[4]);
  const std::optional<std::string> met = DateField(f[5]), rightDay = DateField(f[9]);
  const std::optional<LastResult> last = ParseResult(f[6]);
  if (!idiom || !correct || !wrong || !notReached || !met || !rightDay || !last) return std::nullopt;
  if ((f[7] != "0" && f[7] != "1") || (f[8] != "0" && f[8] != "1")) return std::nullopt;
  IdiomRecord r{*correct, *wrong, *notReached, *met, *last, f[7] == "1", f[8] == "1" ? 1 : 0,
                *rightDay, 0, 0, {}, {}};
  // The last result was counted; only a miss makes an idiom weak; the day of a correct answer
  // is kept exactly while one is counted towards leaving 苦手.
  const bool lastCounted = (r.Last != LastResult::Correct || r.Correct > 0) &&
                           (r.Last != LastResult::Wrong || r.Wrong > 0) &&
                           (r.Last != LastResult::NotReached || r.NotReached > 0);
  if (!lastCounted || (r.Weak && r.Wrong + r.NotReached == 0) || (!r.Weak && r.RightDays != 0) ||
      (r.RightDays == 1) != !r.RightDay.empty())
    return std::nullopt;
  if (version == 3) {
    const std::optional<int> out = TakeMemory(f, r);
    if (!out) return std::nullopt;
    bounded += *out;
  }
  return std::pair{*idiom, std::move(r)};
}

// A J line of version 1. Its misses did not tell a wrong answer from an idiom not reached or
// a board given up, so they become not reached; the idiom is weak when its last meeting was
// a miss.
std::optional<std::pair<std::u16string, IdiomRecord>> ParseRecordV1(
    const std::vector<std::string_view>& f) {
  if (f.size() != 7) return std::nullopt;
  const std::optional<std::u16string> idiom = Unescape(f[1]);
  const std::optional<int> dealt = Count(f[2]), answered = Count(f[3]), missed = Count(f[4]);
  const std::optional<std::string> met = DateField(f[5]);
  if (!idiom || !dealt || !answered || !missed || !met) return std::nullopt;
  // Every answer and every miss was a deal first.
  if (*answered > *dealt || *missed > *dealt - *answered) return std::nullopt;
  IdiomRecord r;
  r.Correct = *answered;
  r.NotReached = *missed;
  r.LastMet = *met;
  if (f[6] == "o" && *answered > 0) {
    r.Last = LastResult::Correct;
  } else if (f[6] == "x" && *missed > 0) {
    r.Last = LastResult::NotReached;
    r.Weak = true;
  } else if (f[6] != "-") {
    return std::nullopt;
  }
  return std::pair{*idiom, std::move(r)};
}

std::optional<DayCount> ParseDay(const std::vector<std::string_view>& f) {
  if (f.size() != 5 || !DayNumber(f[1])) return std::nullopt;
  const std::optional<int> meetings = Count(f[2]), learned = Count(f[3]), due = Count(f[4]);
  if (!meetings || !learned || !due) return std::nullopt;
  return DayCount{std::string(f[1]), *meetings, *learned, *due};
}

std::optional<OpenIdiom> ParseOpen(const std::vector<std::string_view>& f, int version) {
  if (f.size() < 3) return std::nullopt;
  const std::optional<std::u16string> idiom = Unescape(f[1]);
  if (!idiom) return std::nullopt;
  OpenIdiom o(*idiom);
  if (version == 1) {
    if (f.size() != 3 || (f[2] != "0" && f[2] != "1")) return std::nullopt;
    o.State = f[2] == "1" ? Outcome::Correct : Outcome::Open;
    return o;
  }
  const std::optional<Outcome> state = ParseOutcome(f[2]);
  if (!state || f.size() - 3 > kMaxAnswers) return std::nullopt;
  o.State = *state;
  for (std::size_t i = 3; i < f.size(); ++i) {
    const std::optional<std::u16string> answer = Unescape(f[i]);
    if (!answer) return std::nullopt;
    o.Answers.push_back(*answer);
  }
  return o;
}

}  // namespace

std::string LocalDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

Notebook::Notebook(std::filesystem::path file, std::function<std::string()> today,
                   std::function<void(const std::u16string&)> report)
    : file_(std::move(file)), today_(std::move(today)), report_(std::move(report)) {}

Notebook::LoadResult Notebook::Load() {
  records_.clear();
  open_.clear();
  days_.clear();
  boundedAtLoad_ = 0;
  keptAside_.reset();
  writable_ = true;
  dirty_ = false;
  std::error_code ec;
  const bool exists = std::filesystem::exists(file_, ec);
  if (!exists && !ec) return LoadResult::Missing;
  ReadProblem problem = ReadProblem::None;
  const std::optional<std::string> bytes = ReadFileBytes(file_, kMaxFileBytes, &problem);
  if (bytes && problem != ReadProblem::TooLarge) {
    if (std::optional<Contents> contents = Parse(*bytes)) {
      records_ = std::move(contents->records);
      open_ = std::move(contents->open);
      days_ = std::move(contents->days);
      boundedAtLoad_ = contents->bounded;
      if (boundedAtLoad_ > 0 && report_)
        report_(u"熟語帳の覚え具合に範囲を外れた値があったため、範囲内に直しました。");
      if (const int ahead = BoundDates(); ahead > 0) {
        boundedAtLoad_ += ahead;
        if (report_)
          report_(u"熟語帳に今日より後の復習の日付がありました。パソコンの日付が戻ったか、"
                  u"違っているようです。その復習は今日のものとして続けます。");
      }
      // Bounded values are written back at the next save.
      dirty_ = boundedAtLoad_ > 0;
      return LoadResult::Loaded;
    }
  }
  // Damaged or unreadable: the player's old counts may still be rescued by hand, so the
  // file is moved out of the way rather than written over.
  if (const std::optional<std::filesystem::path> aside = FreeAsideName(file_)) {
    std::filesystem::rename(file_, *aside, ec);
    if (!ec) {
      keptAside_ = aside;
      if (report_)
        report_(std::u16string(problem == ReadProblem::NotAFile ? u"熟語帳のファイルが普通のファイルではなかった"
                                                                : u"熟語帳のファイルが壊れていた") +
                u"ため、" + FileNameText(*aside) + u" という名前で残し、新しい熟語帳を始めます。");
      return LoadResult::KeptAside;
    }
  }
  writable_ = false;
  if (report_)
    report_(u"熟語帳のファイルが壊れていて別の名前で残すこともできないため、"
            u"今回の記録は保存しません。");
  return LoadResult::Unusable;
}

std::string Notebook::ToText() const {
  std::string text = std::string(kMagic) + "\t" + std::to_string(kVersion) + "\n";
  for (const auto& [idiom, r] : records_) {
    text += "J\t" + Escape(idiom) + "\t" + std::to_string(r.Correct) + "\t" +
            std::to_string(r.Wrong) + "\t" + std::to_string(r.NotReached) + "\t" +
            DateText(r.LastMet) + "\t" + ResultMark(r.Last) + "\t" + (r.Weak ? "1" : "0") +
            "\t" + std::to_string(r.RightDays) + "\t" + DateText(r.RightDay) + "\t" +
            RealText(r.Stability) + "\t" + RealText(r.Difficulty) + "\t" +
            DateText(r.Reviewed) + "\t" + DateText(r.Due) + "\n";
  }
  for (const DayCount& d : days_)
    text += "D\t" + d.Date + "\t" + std::to_string(d.Meetings) + "\t" +
            std::to_string(d.Learned) + "\t" + std::to_string(d.Due) + "\n";
  for (const OpenIdiom& o : open_) {
    text += "A\t" + Escape(o.Idiom) + "\t" + OutcomeMark(o.State);
    for (const std::u16string& answer : o.Answers) text += "\t" + Escape(answer);
    text += "\n";
  }
  text += "End\t" + std::to_string(records_.size()) + "\n";
  return text;
}

std::optional<Notebook::Contents> Notebook::Parse(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;  // cut short
  text.remove_suffix(1);
  const std::vector<std::string_view> lines = Split(text, '\n');
  if (lines.size() < 2) return std::nullopt;
  const std::vector<std::string_view> head = Split(lines.front(), '\t');
  if (head.size() != 2 || head[0] != kMagic || head[1].size() != 1 || head[1][0] < '1' ||
      head[1][0] > '3')
    return std::nullopt;
  const int version = head[1][0] - '0';
  const std::vector<std::string_view> end = Split(lines.back(), '\t');
  if (end.size() != 2 || end[0] != "End") return std::nullopt;

  Contents c;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> f = Split(lines[i], '\t');
    if (f[0] == "J") {
      // The days follow the idioms, and the open attempt comes last.
      if (!c.open.empty() || !c.days.empty()) return std::nullopt;
      auto record = version == 1 ? ParseRecordV1(f) : ParseRecord(f, version, c.bounded);
      if (!record || !c.records.emplace(std::move(*record)).second) return std::nullopt;
    } else if (f[0] == "D" && version == 3) {
      std::optional<DayCount> day = ParseDay(f);
      if (!day || !c.open.empty() || c.days.size() == kMaxDays ||
          (!c.days.empty() && c.days.back().Date >= day->Date))
        return std::nullopt;
      c.days.push_back(std::move(*day));
    } else if (f[0] == "A") {
      std::optional<OpenIdiom> open = ParseOpen(f, version);
      if (!open || c.open.size() == kMaxOpen) return std::nullopt;
      c.open.push_back(std::move(*open));
    } else {
      return std::nullopt;
    }
  }
  if (end[1] != std::to_string(c.records.size())) return std::nullopt;
  return c;
}

bool Notebook::Save() {
  if (!writable_) return false;
  if (!dirty_) return true;
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (!WriteFileAtomically(file_, ToText())) return false;
  dirty_ = false;
  return true;
}

std::optional<std::string> Notebook::TextToSave() const {
  if (!writable_ || !dirty_) return std::nullopt;
  return ToText();
}

void Notebook::SaveOrReport() {
  if (!Save() && report_) report_(std::u16string(kSaveFailed));
}

const IdiomRecord* Notebook::Find(const std::u16string& idiom) const {
  auto it = records_.find(idiom);
  return it == records_.end() ? nullptr : &it->second;
}

std::string Notebook::Today() const {
  std::string today = today_ ? today_() : std::string();
  return DayNumber(today) ? today : LocalDate();
}

void Notebook::CountCorrect(const std::u16string& idiom) {
  IdiomRecord& r = records_[idiom];
  if (r.Correct < kMaxCount) ++r.Correct;
  r.Last = LastResult::Correct;
  if (!r.Weak) return;
  // Leaving 苦手 takes correct answers on two different days: one more the same day proves
  // little.
  const std::string today = Today();
  if (today != r.RightDay) {
    ++r.RightDays;
    r.RightDay = today;
  }
  if (r.RightDays >= 2) {
    r.Weak = false;
    r.RightDays = 0;
    r.RightDay.clear();
  }
}

void Notebook::CountMiss(const std::u16string& idiom, LastResult result) {
  IdiomRecord& r = records_[idiom];
  int& count = result == LastResult::Wrong ? r.Wrong : r.NotReached;
  if (count < kMaxCount) ++count;
  r.Last = result;
  r.Weak = true;
  r.RightDays = 0;
  r.RightDay.clear();
}

int Notebook::TodayNumber() const {
  const std::optional<int> day = DayNumber(Today());
  return day ? *day : 0;
}

MemoryNow Notebook::MemoryOf(const std::u16string& idiom, int today) const {
  MemoryNow m;
  const IdiomRecord* r = Find(idiom);
  if (!r || !r->HasMemory()) return m;
  const std::optional<int> reviewed = DayNumber(r->Reviewed), due = DayNumber(r->Due);
  if (!reviewed || !due) return m;
  m.Met = true;
  m.DueInDays = std::max(0, *due - today);
  m.OverdueDays = std::max(0, today - *due);
  m.Retrievability = MemoryModel().Retrievability(std::max(0, today - *reviewed), r->Stability);
  m.Stability = r->Stability;
  m.Learned = r->Stability >= kLearnedStability;
  return m;
}

int Notebook::CountLearned() const {
  int n = 0;
  for (const auto& [idiom, r] : records_) n += r.HasMemory() && r.Stability >= kLearnedStability;
  return n;
}

int Notebook::CountDue(int day) const {
  int n = 0;
  for (const auto& [idiom, r] : records_) {
    if (!r.HasMemory()) continue;
    const std::optional<int> due = DayNumber(r.Due);
    n += due && *due <= day;
  }
  return n;
}

NotebookSummary Notebook::Summary() const {
  NotebookSummary s;
  const int today = TodayNumber();
  s.DueToday = CountDue(today);
  s.Learned = CountLearned();
  for (const auto& [idiom, r] : records_) s.Met += !r.LastMet.empty();
  // A streak still stands on a day not played yet.
  int day = today;
  auto played = [this](int d) {
    const std::string date = DateOfDay(d);
    const auto it = std::lower_bound(days_.begin(), days_.end(), date,
                                     [](const DayCount& c, const std::string& x) { return c.Date < x; });
    return it != days_.end() && it->Date == date && it->Meetings > 0;
  };
  if (!played(day)) --day;
  while (played(day)) {
    ++s.DaysInARow;
    --day;
  }
  return s;
}

std::vector<DayCount> Notebook::Series(int days) const {
  std::vector<DayCount> series;
  const int today = TodayNumber();
  // After the last day kept nothing was reviewed, so today's memories tell those days exactly.
  const std::string last = days_.empty() ? std::string() : days_.back().Date;
  const int learnedNow = CountLearned();
  for (int day = today - std::max(days, 0) + 1; day <= today; ++day) {
    const std::string date = DateOfDay(day);
    const auto it = std::lower_bound(days_.begin(), days_.end(), date,
                                     [](const DayCount& c, const std::string& x) { return c.Date < x; });
    if (it != days_.end() && it->Date == date) series.push_back(*it);
    else if (!last.empty() && date > last) series.push_back({date, 0, learnedNow, CountDue(day)});
    else series.push_back({date, 0, 0, 0});  // before the notebook kept days
  }
  return series;
}

DayCount* Notebook::DayOf(int day) {
  const std::string date = DateOfDay(day);
  if (days_.empty() || days_.back().Date < date) {
    // The days not played since the last one kept are kept too (up to kMaxDays), so that the
    // series over days is whole: nothing was reviewed on them.
    int from = day;
    if (!days_.empty()) {
      const std::optional<int> last = DayNumber(days_.back().Date);
      if (last) from = std::max(*last + 1, day - static_cast<int>(kMaxDays) + 1);
    }
    std::vector<int> dueDays;
    for (const auto& [idiom, r] : records_)
      if (r.HasMemory())
        if (const std::optional<int> due = DayNumber(r.Due)) dueDays.push_back(*due);
    std::sort(dueDays.begin(), dueDays.end());
    const int learned = CountLearned();
    for (int d = from; d <= day; ++d) {
      const auto due = std::upper_bound(dueDays.begin(), dueDays.end(), d) - dueDays.begin();
      days_.push_back({DateOfDay(d), 0, learned, static_cast<int>(due)});
    }
    if (days_.size() > kMaxDays)
      days_.erase(days_.begin(), days_.end() - static_cast<std::ptrdiff_t>(kMaxDays));
    return &days_.back();
  }
  // A day already kept, or one before the last (the clock was put back): kept in order.
  auto it = std::lower_bound(days_.begin(), days_.end(), date,
                                   [](const DayCount& c, const std::string& x) { return c.Date < x; });
  if (it != days_.end() && it->Date == date) return &*it;
  // Never more days than a file may hold: a day older than all of a full list is not kept.
  if (days_.size() == kMaxDays) {
    if (it == days_.begin()) return nullptr;
    days_.erase(days_.begin());
    --it;
  }
  return &*days_.insert(it, DayCount{date, 0, CountLearned(), CountDue(day)});
}

void Notebook::Review(const std::u16string& idiom, fsrs::Rating rating) {
  const int today = TodayNumber();
  DayCount* day = DayOf(today);  // its due count is taken before this review
  IdiomRecord& r = records_[idiom];
  std::optional<fsrs::Memory> before;
  int elapsed = 0;
  if (r.HasMemory())
    if (const std::optional<int> reviewed = DayNumber(r.Reviewed)) {
      before = fsrs::Memory{r.Stability, r.Difficulty};
      elapsed = std::max(0, today - *reviewed);  // a clock put back: the same day
    }
  const fsrs::Scheduled next = MemoryModel().Schedule(before, elapsed, rating);
  r.Stability = next.After.Stability;
  r.Difficulty = next.After.Difficulty;
  r.Reviewed = DateOfDay(today);
  r.Due = DateOfDay(today + next.Interval);
  if (day) {
    if (day->Meetings < kMaxCount) ++day->Meetings;
    day->Learned = CountLearned();
  }
}

int Notebook::BoundDates() {
  const int today = TodayNumber();
  int bounded = 0;
  for (auto& [idiom, r] : records_) {
    if (!r.HasMemory()) continue;
    const std::optional<int> reviewed = DayNumber(r.Reviewed), due = DayNumber(r.Due);
    if (!reviewed || !due || *reviewed <= today) continue;
    // Reviewed on a day still to come: taken as reviewed today, due as far ahead as it was.
    r.Reviewed = DateOfDay(today);
    r.Due = DateOfDay(today + (*due - *reviewed));
    ++bounded;
  }
  return bounded;
}

void Notebook::TakeWrongAnswer(const std::u16string& answer, const std::u16string& meant) {
  // The idiom whose hint was on show is the one the answer was meant for, as the game itself
  // reveals it. Without a hint, the answer is put down to the idiom it began in: one that
  // holds its first character, else any of its characters; an idiom not answered yet before
  // one settled already. An idiom answered correctly takes no wrong answer.
  OpenIdiom* target = nullptr;
  for (OpenIdiom& o : open_)
    if (!meant.empty() && o.Idiom == meant && o.State != Outcome::Correct) {
      target = &o;
      break;
    }
  if (!target) {
    const std::vector<std::u16string> moji = SplitCharacters(answer);
    int best = 1 << 30;
    for (OpenIdiom& o : open_) {
      if (o.State == Outcome::Correct) continue;
      const std::vector<std::u16string> own = SplitCharacters(o.Idiom);
      const auto holds = [&own](const std::u16string& c) {
        return std::find(own.begin(), own.end(), c) != own.end();
      };
      const int match = !moji.empty() && holds(moji.front())        ? 0
                        : std::any_of(moji.begin(), moji.end(), holds) ? 1
                                                                         : 2;
      const int state = o.State == Outcome::Open ? 0 : o.State == Outcome::Earlier ? 1 : 2;
      if (match * 3 + state < best) {
        best = match * 3 + state;
        target = &o;
      }
    }
  }
  if (!target) return;
  if (target->Answers.size() < kMaxAnswers) target->Answers.push_back(answer);
  // Counted once per attempt, like a correct answer.
  if (target->State == Outcome::Wrong) return;
  const bool first = target->State == Outcome::Open;
  target->State = Outcome::Wrong;
  CountMiss(target->Idiom, LastResult::Wrong);
  if (first) Review(target->Idiom, fsrs::Rating::Again);
}

void Notebook::EndAttempt(AttemptEnding ending) {
  // An attempt was played when the player answered in it, or when it ran to its end; one
  // given up or handed over before any answer counts for nothing.
  bool played = ending == AttemptEnding::Cleared || ending == AttemptEnding::Failed ||
                ending == AttemptEnding::LivesLost || ending == AttemptEnding::TimedOut;
  for (const OpenIdiom& o : open_) played = played || o.State != Outcome::Open;
  if (played)
    for (const OpenIdiom& o : open_)
      if (o.State == Outcome::Open) {
        CountMiss(o.Idiom, LastResult::NotReached);
        // Again, not Hard: see the notebook's header.
        Review(o.Idiom, fsrs::Rating::Again);
      }
  review_ = RoundReview{ending, played, std::move(open_)};
  open_.clear();
}

void Notebook::Take(const PlayEvent& event) {
  dirty_ = true;
  switch (event.Kind) {
    case PlayEventKind::Dealt: {
      if (!open_.empty()) EndAttempt(AttemptEnding::None);
      const std::string today = Today();
      for (const std::u16string& idiom : event.Idioms) {
        if (idiom.empty() || open_.size() == kMaxOpen) continue;
        records_[idiom].LastMet = today;
        open_.push_back({idiom});
      }
      break;
    }
    case PlayEventKind::Answered: {
      if (event.Idioms.empty()) break;
      // Counted once per attempt: spelling an idiom a second time in one attempt scores in
      // the game but teaches the notebook nothing new.
      for (OpenIdiom& o : open_) {
        if (o.State == Outcome::Correct || o.Idiom != event.Idioms.front()) continue;
        // One review per meeting, rated by its first outcome: right after a wrong answer
        // the game has just shown the idiom.
        const bool first = o.State == Outcome::Open;
        o.State = Outcome::Correct;
        CountCorrect(o.Idiom);
        if (first) Review(o.Idiom, fsrs::Rating::Good);
        break;
      }
      break;
    }
    case PlayEventKind::AnsweredWrongly:
      if (event.Idioms.empty()) break;
      TakeWrongAnswer(event.Idioms[0], event.Idioms.size() > 1 ? event.Idioms[1] : u"");
      break;
    case PlayEventKind::AttemptEnded:
      if (open_.empty()) break;  // already ended (a demonstration after a failure, say)
      EndAttempt(event.Ending);
      ++reviewsMade_;
      SaveOrReport();
      break;
    case PlayEventKind::Resumed: {
      // The saved game goes on with the attempt the notebook kept open, or with one it never
      // saw dealt (a save from before the notebook, or from another computer).
      std::vector<std::u16string> kept;
      for (const OpenIdiom& o : open_) kept.push_back(o.Idiom);
      const std::string today = Today();
      if (kept == event.Idioms) {
        for (const OpenIdiom& o : open_) records_[o.Idiom].LastMet = today;
        break;
      }
      if (!open_.empty()) {
        EndAttempt(AttemptEnding::None);
        SaveOrReport();
      }
      // An idiom with a character gone from the board was settled before the save, or is
      // being spelled in the answer row: only what is answered from now on is counted.
      for (std::size_t i = 0; i < event.Idioms.size() && open_.size() < kMaxOpen; ++i) {
        const std::u16string& idiom = event.Idioms[i];
        if (idiom.empty()) continue;
        records_[idiom].LastMet = today;
        const bool whole = i >= event.CharactersLeft.size() ||
                           event.CharactersLeft[i] >= CharacterCount(idiom, 5);
        open_.push_back({idiom, whole ? Outcome::Open : Outcome::Earlier});
      }
      break;
    }
  }
}

}  // namespace mojimori
