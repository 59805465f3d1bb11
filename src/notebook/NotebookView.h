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
};
enum class NotebookOrder {
  Table,    // the order of the tables
  Reading,  // あいうえお順 of the readings
  LastMet,  // the idioms met most recently first, then those never met (table order within)
};

struct NotebookRow {
  IdiomEntry Entry;
  IdiomRecord Record;  // all zero for an idiom never met
  MemoryNow Memory;    // as of today; Met false before its first review
};

bool IsWeak(const IdiomRecord& r);
bool Matches(NotebookFilter filter, const IdiomRecord& r);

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
