#pragma once
// What the notebook window shows: every idiom of the game with its counts, picked by a view
// and a search and put in order. The window only draws these rows.
#include <string>
#include <vector>

#include "model/Furigana.h"
#include "notebook/Notebook.h"

namespace mojimori {

class Game;

// An idiom of the game as the tables hold it.
struct IdiomEntry {
  std::u16string Jukugo;
  std::u16string Yomi;
  std::u16string Imi;
};

// The idioms the game deals: the 170 built-in ones in table order (標準 only; another set of
// idioms takes their place), then the added ones with the set's; an idiom whose text comes
// again (an added idiom that repeats a built-in one) is listed once, where it came first.
std::vector<IdiomEntry> GameIdioms(const Game& game);

enum class NotebookFilter {
  All,     // すべて
  Met,     // 出会った: dealt at least once
  Weak,    // 苦手: answered wrongly or not reached, and not yet mended (IdiomRecord::Weak)
  NotYet,  // まだ: never dealt
  Due,     // 今日の復習: met, and its review is due today or earlier
};
enum class NotebookOrder {
  Table,    // the order of the tables
  Reading,  // あいうえお順 of the readings
  LastMet,  // the idioms met most recently first, then those never met (table order within)
  // 復習が近い順: the idioms met by their next review, soonest first (among those due the
  // least likely to be recalled first, as 復習を優先 deals them), then those never met.
  NextReview,
};

struct NotebookRow {
  IdiomEntry Entry;
  IdiomRecord Record;  // all zero for an idiom never met
  MemoryNow Memory;    // as of today; Met false before its first review
};

bool IsWeak(const IdiomRecord& r);
bool Matches(NotebookFilter filter, const IdiomRecord& r, const MemoryNow& memory);

// Hiragana for katakana, so that a search in either finds the reading.
std::u16string FoldKana(std::u16string_view text);
// A search finds an idiom when its text or its reading contains the words searched for
// (spaces around them ignored; hiragana and katakana alike). An empty search finds all.
bool SearchFinds(const IdiomEntry& e, std::u16string_view search);

std::vector<NotebookRow> NotebookRows(const Notebook& notebook,
                                      const std::vector<IdiomEntry>& idioms,
                                      NotebookFilter filter, std::u16string_view search,
                                      NotebookOrder order);

// "2026/12/16" for a stored "2026-12-16"; empty for none.
std::u16string ShownDate(const std::string& date);

// The 熟語帳's memory columns, the same in both front ends. The next review: "今日" (due or
// overdue), "明日", "3日後"; empty before the first review.
std::u16string NextReviewText(const MemoryNow& m);
// How well it is known: the chance of recalling it today, "87%" (rounded down), with "（覚えた）"
// once learned; empty before the first review.
std::u16string RecallText(const MemoryNow& m);
// The summary line: "今日の復習 12語　覚えた 30語　出会った 80語　5日連続" (the streak left out
// while it is 0).
std::u16string SummaryText(const NotebookSummary& s);

// ---- 学習の記録: the summary and the chart over days ----

// A figure of the summary: "今日の復習" with "12語".
struct SummaryFigure {
  std::u16string Label;
  std::u16string Value;
  friend bool operator==(const SummaryFigure&, const SummaryFigure&) = default;
};
// 今日の復習, 覚えた, 出会った, 連続 (the streak as "5日", "0日" before any).
std::vector<SummaryFigure> SummaryFigures(const NotebookSummary& s);
// Why an idiom counts as learned, said beside the figures (from kLearnedStability).
std::u16string LearnedReasonText();

// The chart over days: for each day, how many idioms were learned and due, with the scale
// both front ends draw it on.
struct Chart {
  int Days = 0;                      // 30 or 90
  std::u16string Caption;            // "30日"
  std::vector<std::u16string> Dates;  // "12/16" for each day, oldest first
  std::vector<int> Learned;          // per day: learned at its end
  std::vector<int> Due;              // per day: due at its start
  int Top = 0;                       // the value at the top of the scale (a multiple of Step)
  int Step = 0;                      // between the scale's lines
  std::vector<std::size_t> Labelled;  // the days whose date is written under the chart
};
inline constexpr std::u16string_view kChartLearned = u"覚えた";
inline constexpr std::u16string_view kChartDue = u"復習";
Chart MakeChart(const std::vector<DayCount>& days);

// ---- the worksheet (プリント) ----

// A school-style test sheet of the view: each meaning with four boxes for the idiom and a line
// for its reading; the answers on a second page.
struct Worksheet {
  std::u16string Title;        // "四字熟語テスト"
  std::u16string Subtitle;     // "熟語帳「苦手」から 10問"
  std::u16string AnswerTitle;  // "四字熟語テスト　答え"
  std::u16string NameLabel;    // "名前"
  std::u16string ReadingLabel;  // "読み"
  std::vector<IdiomEntry> Items;
};
// The most questions on a sheet: one page of A4 with room to write.
inline constexpr std::size_t kWorksheetMost = 10;
inline constexpr std::u16string_view kPrintCaption = u"プリント";
// The rows of a view, in its order; the first kWorksheetMost when it lists more.
Worksheet MakeWorksheet(const std::vector<NotebookRow>& rows, std::u16string_view viewCaption);

// ---- the round review (振り返り) ----

// A row of the review: the idiom with its reading and meaning as the tables hold them (only
// the text when the tables no longer hold it), what became of it and the wrong answers.
struct ReviewRow {
  IdiomEntry Entry;
  Outcome Result = Outcome::Open;  // Open: not reached
  std::vector<std::u16string> Answers;
  // Not answered by the player in an attempt handed to 正解例, which then solved it.
  bool Demonstrated = false;
};
std::vector<ReviewRow> ReviewRows(const RoundReview& review, const std::vector<IdiomEntry>& idioms);

// "○", "×", "－" (not reached) or "…" (settled before the game was saved).
std::u16string ResultMarkText(Outcome result);
// A row's mark: ResultMarkText, or "例" for an idiom 正解例 solved.
std::u16string ResultMarkText(const ReviewRow& row);
// What a review row says of its idiom: "正解", "不正解：一石二羽" (the answers given, "、"
// between), "未回答", "中断前に解答済み", "正解例が解答" (solved by 正解例).
std::u16string ResultText(const ReviewRow& row);
// Where ResultText(row) shows the answers given, as spans without a reading: each is a word the
// player made up, where a line must not break.
std::vector<RubySpan> AnswerSpans(const ReviewRow& row);
// The review's heading for how the attempt ended: "ステージクリア", "時間切れ", ...
std::u16string EndingText(AttemptEnding ending);
// The review window's heading: how the attempt ended and how many of its rows were answered
// correctly ("ステージクリア　正解 6／6"), and a note when the notebook did not count it. An
// attempt handed to 正解例 says that 正解例 solved it, and what the player had answered
// before ("正解例が解きました　自分で正解 1／6").
std::u16string ReviewHeading(const RoundReview& review, const std::vector<ReviewRow>& rows);

}  // namespace mojimori
