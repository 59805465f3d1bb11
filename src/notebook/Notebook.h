#pragma once
// 熟語帳, the player's idiom notebook: for every idiom met in play, how often it was answered
// correctly, answered wrongly and not reached, when it was last met, and whether it is one
// of the player's weak idioms (苦手). It watches the game through the game's play events and
// keeps its own file beside the saved game; the game never asks it anything.
//
// An attempt is open from its deal until it ends (cleared, failed, given up, time-out, or
// handed to the demonstration). Each answer counts as it is given; an idiom of an attempt the
// player played that was still unanswered when it ended was not reached. An attempt given up
// with リセット or handed to 正解例 before any answer was not played and counts for nothing.
// A deal that finds an attempt still open ends that one first (the time-limit mode was
// changed, or the program was closed without saving). The open attempt is kept in the file
// too, so that a saved and resumed game goes on counting where it stopped; a resumed attempt
// the notebook did not see dealt is taken up from the resume.
//
// When an attempt ends the notebook keeps its review (振り返り): the round's idioms and what
// became of each.
//
// Each idiom also has a memory (Fsrs.h): every meeting in play is a review of it, rated by its
// first outcome in the attempt (a correct answer Good; a wrong answer, or not reached, Again:
// the game cannot tell an idiom the player did not get to from one the player could not find,
// and a pass it did not earn would put it off for longer than it may be remembered). From it
// the notebook knows the day each idiom is due, how likely it is remembered today, and keeps
// a line per day of how many were learned and due, for the series over days.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/FileNames.h"
#include "model/PlayEvents.h"
#include "notebook/Fsrs.h"

namespace mojimori {

// What the last meeting of an idiom came to.
enum class LastResult { None, Correct, Wrong, NotReached };

struct IdiomRecord {
  int Correct = 0;     // attempts in which it was answered correctly
  int Wrong = 0;       // attempts in which it was answered wrongly
  int NotReached = 0;  // played attempts that ended before it was answered
  std::string LastMet;  // "YYYY-MM-DD" of its last deal, empty before the first meeting
  LastResult Last = LastResult::None;
  // 苦手: answered wrongly or not reached, and not yet answered correctly on two different
  // days since. RightDays counts those days so far (0 or 1), the last of them RightDay.
  bool Weak = false;
  int RightDays = 0;
  std::string RightDay;
  // The memory of it (see Fsrs.h): stability in days and difficulty after the last review,
  // the day of that review and the day the next one is due; Stability 0 and the days empty
  // before the first review. Each meeting in play is one review: answered correctly Good,
  // answered wrongly or not reached Again.
  double Stability = 0;
  double Difficulty = 0;
  std::string Reviewed;
  std::string Due;
  bool HasMemory() const { return Stability > 0; }
  int Counted() const { return Correct + Wrong + NotReached; }
  friend bool operator==(const IdiomRecord&, const IdiomRecord&) = default;
};

// What became of an idiom in an attempt.
enum class Outcome {
  Open,     // not answered (yet); at the end of the attempt: not reached
  Correct,  // ○
  Wrong,    // ×
  Earlier,  // settled before a save that the notebook did not see (a resumed round)
};

// An idiom of the open attempt, what became of it and the wrong answers given for it.
struct OpenIdiom {
  OpenIdiom(std::u16string idiom = {}, Outcome state = Outcome::Open,
            std::vector<std::u16string> answers = {})
      : Idiom(std::move(idiom)), State(state), Answers(std::move(answers)) {}
  std::u16string Idiom;
  Outcome State;
  std::vector<std::u16string> Answers;
  friend bool operator==(const OpenIdiom&, const OpenIdiom&) = default;
};

// The review of an ended attempt: the round's idioms in dealing order, each with its outcome
// (Open meaning not reached) and the wrong answers given for it.
struct RoundReview {
  AttemptEnding Ending = AttemptEnding::None;
  // False for an attempt given up before any answer: the notebook counted none of it.
  bool Counted = true;
  std::vector<OpenIdiom> Idioms;
  friend bool operator==(const RoundReview&, const RoundReview&) = default;
};

// Today's local date as "YYYY-MM-DD".
std::string LocalDate();

// An idiom is counted as learned once its stability reaches three weeks: it is then
// scheduled at least 21 days ahead, which the flashcard programs call a mature card.
inline constexpr double kLearnedStability = 21;

// What the notebook knows of an idiom's memory today, for the 熟語帳's columns.
struct MemoryNow {
  bool Met = false;           // reviewed at least once (else the rest is empty)
  int DueInDays = 0;          // 0 today (or overdue), 1 tomorrow, n in n days
  int OverdueDays = 0;        // days past its due day, 0 when not overdue
  double Retrievability = 0;  // the chance of recalling it today, 0 to 1
  double Stability = 0;
  bool Learned = false;       // Stability >= kLearnedStability
};

// The notebook at a glance.
struct NotebookSummary {
  int DueToday = 0;    // idioms whose review is due today or earlier
  int Learned = 0;     // stability of at least kLearnedStability
  int Met = 0;         // idioms met at least once
  int DaysInARow = 0;  // days played in a row up to today (or up to yesterday, not yet today)
};

// One day of the series over days: how many idioms were learned at its end and due at its
// start, and how many meetings it had (0: not played).
struct DayCount {
  std::string Date;
  int Meetings = 0;
  int Learned = 0;
  int Due = 0;
  friend bool operator==(const DayCount&, const DayCount&) = default;
};

class Notebook {
 public:
  // The file name inside the folder of the saved game.
  static constexpr std::string_view kFileName = kNotebookFileName;
  // The most of a notebook file that is read: some 40 000 idioms with their memories and 400
  // days, four times the 170 built-in ones and the most an added-idiom file can bring. A
  // longer file is not one the game wrote and is treated as damaged, so that start-up never
  // spends long on it.
  static constexpr std::size_t kMaxFileBytes = 4 << 20;
  // What the player is told when the notebook cannot be written.
  static constexpr std::u16string_view kSaveFailed = u"熟語帳を保存できませんでした。";

  // file: where the notebook lives. today: the date of a meeting (tests pass a fixed one).
  // report: tells the player about a problem (a damaged file, a failed write).
  Notebook(std::filesystem::path file, std::function<std::string()> today = LocalDate,
           std::function<void(const std::u16string&)> report = {});

  enum class LoadResult { Missing, Loaded, KeptAside, Unusable };
  // Reads the file (this version or the one before). A missing file is an empty notebook. A
  // damaged or unreadable one is renamed aside (never overwritten) and the notebook starts
  // empty; when even that fails the notebook starts empty and never writes, so the old file
  // stays as it was.
  LoadResult Load();
  // Where a damaged file was put aside by the last Load, if it was.
  const std::optional<std::filesystem::path>& KeptAsidePath() const { return keptAside_; }

  // Writes the whole notebook atomically when anything changed since it was read or last
  // written. False when the write fails or writing is off (the caller tells the player).
  bool Save();
  bool Changed() const { return dirty_; }
  // For a save of the game, which writes the notebook in the same commit as the record: the
  // file's new text, or nullopt when nothing needs writing (nothing changed, or writing is off).
  // Saved() is told once that commit stands.
  std::optional<std::string> TextToSave() const;
  void Saved() { dirty_ = false; }

  // The game's play hook.
  void Take(const PlayEvent& event);

  // ---- the memory of each idiom ----
  // Today's day number (days since 1970-01-01), from the `today` port.
  int TodayNumber() const;
  // The idiom's memory as of today (Met false before its first review).
  MemoryNow MemoryOf(const std::u16string& idiom) const { return MemoryOf(idiom, TodayNumber()); }
  MemoryNow MemoryOf(const std::u16string& idiom, int today) const;
  NotebookSummary Summary() const;
  // The last `days` days up to today, oldest first (learned and due over days for a chart).
  std::vector<DayCount> Series(int days) const;
  // The days kept in the file, oldest first (at most kMaxDays).
  const std::vector<DayCount>& Days() const { return days_; }
  static constexpr std::size_t kMaxDays = 400;
  // How many values the last Load found out of bounds and brought back into them.
  int BoundedAtLoad() const { return boundedAtLoad_; }

  // The record of an idiom by its text, or nullptr before its first meeting.
  const IdiomRecord* Find(const std::u16string& idiom) const;
  const std::map<std::u16string, IdiomRecord>& Records() const { return records_; }
  const std::vector<OpenIdiom>& OpenAttempt() const { return open_; }
  const std::filesystem::path& File() const { return file_; }

  // The review of the attempt that ended last in this run, if one did.
  const std::optional<RoundReview>& LastReview() const { return review_; }
  // How many attempts were told ended in this run (each makes a new LastReview). A front end
  // that shows the review by itself at the end of each attempt shows it when this grows. An
  // attempt found open at the next deal makes a review too but is not counted here: nobody
  // is waiting for it then.
  int ReviewsMade() const { return reviewsMade_; }

  // The file's text, and reading it back; nullopt for text that is not a valid notebook.
  std::string ToText() const;
  struct Contents {
    std::map<std::u16string, IdiomRecord> records;
    std::vector<OpenIdiom> open;
    std::vector<DayCount> days;
    int bounded = 0;  // values out of bounds brought back into them
  };
  static std::optional<Contents> Parse(std::string_view text);

 private:
  std::string Today() const;
  void EndAttempt(AttemptEnding ending);
  void SaveOrReport();
  void CountCorrect(const std::u16string& idiom);
  void CountMiss(const std::u16string& idiom, LastResult result);
  void TakeWrongAnswer(const std::u16string& answer, const std::u16string& meant);
  void Review(const std::u16string& idiom, fsrs::Rating rating);
  // The day's line, made when it is not kept yet; nullptr for a day too old to be kept.
  DayCount* DayOf(int day);
  int CountLearned() const;
  int CountDue(int day) const;
  int BoundDates();

  std::filesystem::path file_;
  std::function<std::string()> today_;
  std::function<void(const std::u16string&)> report_;
  std::map<std::u16string, IdiomRecord> records_;
  std::vector<OpenIdiom> open_;
  std::optional<RoundReview> review_;
  std::vector<DayCount> days_;
  int reviewsMade_ = 0;
  int boundedAtLoad_ = 0;
  std::optional<std::filesystem::path> keptAside_;
  bool writable_ = true;
  bool dirty_ = false;
};

}  // namespace mojimori
