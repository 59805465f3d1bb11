#include "notebook/NotebookView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "model/Game.h"
#include "platform/Collation.h"

namespace mojimori {
namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; }

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<IdiomEntry> GameIdioms(const Game& game) {
  std::vector<IdiomEntry> idioms;
  std::set<std::u16string> seen;
  auto add = [&](const std::u16string& text, const std::u16string& yomi,
                 const std::u16string& imi) {
    if (!text.empty() && seen.insert(text).second) idioms.push_back({text, yomi, imi});
  };
  if (game.DealsBuiltIn())
    for (std::size_t i = 0; i < game.state().Jukugo.size(); ++i)
      add(game.state().Jukugo[i], game.state().Yomi[i], game.state().Imi[i]);
  const std::size_t added =
      std::min({game.state().TuikaJukugo.size(), game.state().TuikaYomi.size(), game.state().TuikaImi.size()});
  for (std::size_t k = 0; k < added; ++k)
    add(game.state().TuikaJukugo[k], game.state().TuikaYomi[k], game.state().TuikaImi[k]);
  return idioms;
}

bool IsWeak(const IdiomRecord& r) { return r.Weak; }

bool Matches(NotebookFilter filter, const IdiomRecord& r, const MemoryNow& memory) {
  switch (filter) {
    case NotebookFilter::Due: return memory.Met && memory.DueInDays == 0;
    case NotebookFilter::All: return true;
    case NotebookFilter::Met: return !r.LastMet.empty();
    case NotebookFilter::Weak: return IsWeak(r);
    case NotebookFilter::NotYet: return r.LastMet.empty();
  }
  return true;
}

std::u16string FoldKana(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'\u30A1' && c <= u'\u30F6') c = static_cast<char16_t>(c - 0x60);  // ァ..ヶ
  return out;
}

bool SearchFinds(const IdiomEntry& e, std::u16string_view search) {
  const std::u16string words = FoldKana(Trim(search));
  if (words.empty()) return true;
  return FoldKana(e.Jukugo).find(words) != std::u16string::npos ||
         FoldKana(e.Yomi).find(words) != std::u16string::npos;
}

std::vector<NotebookRow> NotebookRows(const Notebook& notebook,
                                      const std::vector<IdiomEntry>& idioms,
                                      NotebookFilter filter, std::u16string_view search,
                                      NotebookOrder order) {
  std::vector<NotebookRow> rows;
  const int today = notebook.TodayNumber();
  for (const IdiomEntry& e : idioms) {
    const IdiomRecord* r = notebook.Find(e.Jukugo);
    const IdiomRecord record = r ? *r : IdiomRecord{};
    const MemoryNow memory = notebook.MemoryOf(e.Jukugo, today);
    if (Matches(filter, record, memory) && SearchFinds(e, search))
      rows.push_back({e, record, memory});
  }
  if (order == NotebookOrder::NextReview) {
    std::stable_sort(rows.begin(), rows.end(), [](const NotebookRow& a, const NotebookRow& b) {
      if (a.Memory.Met != b.Memory.Met) return a.Memory.Met;
      if (!a.Memory.Met) return false;
      if (a.Memory.DueInDays != b.Memory.DueInDays) return a.Memory.DueInDays < b.Memory.DueInDays;
      return a.Memory.Retrievability < b.Memory.Retrievability;
    });
  }
  if (order == NotebookOrder::LastMet) {
    // "YYYY-MM-DD" sorts as text; never met (empty) comes last.
    std::stable_sort(rows.begin(), rows.end(), [](const NotebookRow& a, const NotebookRow& b) {
      return a.Record.LastMet > b.Record.LastMet;
    });
  }
  if (order == NotebookOrder::Reading) {
    std::stable_sort(rows.begin(), rows.end(), [](const NotebookRow& a, const NotebookRow& b) {
      return CompareJapanese(a.Entry.Yomi, b.Entry.Yomi) < 0;
    });
  }
  return rows;
}

std::u16string ShownDate(const std::string& date) {
  std::u16string shown;
  for (char c : date) shown += c == '-' ? u'/' : static_cast<char16_t>(c);
  return shown;
}

namespace {
std::u16string Number(long long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}
}  // namespace

std::u16string NextReviewText(const MemoryNow& m) {
  if (!m.Met) return {};
  if (m.DueInDays == 0) return u"今日";
  if (m.DueInDays == 1) return u"明日";
  return Number(m.DueInDays) + u"日後";
}

std::u16string RecallText(const MemoryNow& m) {
  if (!m.Met) return {};
  const auto percent = static_cast<long long>(std::floor(std::clamp(m.Retrievability, 0.0, 1.0) * 100));
  return Number(percent) + u"%" + (m.Learned ? u"（覚えた）" : u"");
}

std::u16string SummaryText(const NotebookSummary& s) {
  std::u16string text = u"今日の復習 " + Number(s.DueToday) + u"語　覚えた " + Number(s.Learned) +
                        u"語　出会った " + Number(s.Met) + u"語";
  if (s.DaysInARow > 0) text += u"　" + Number(s.DaysInARow) + u"日連続";
  return text;
}

std::vector<SummaryFigure> SummaryFigures(const NotebookSummary& s) {
  return {{u"今日の復習", Number(s.DueToday) + u"語"},
          {u"覚えた", Number(s.Learned) + u"語"},
          {u"出会った", Number(s.Met) + u"語"},
          {u"連続", Number(s.DaysInARow) + u"日"}};
}

std::u16string LearnedReasonText() {
  const std::u16string days = Number(static_cast<long long>(kLearnedStability));
  return u"「覚えた」は、記憶の安定度が" + days + u"日以上の熟語です。次の復習まで" + days +
         u"日以上あいても、まだ思い出せる見込みが高い（単語カードのアプリが「定着」と呼ぶ目安）。";
}

Chart MakeChart(const std::vector<DayCount>& days) {
  Chart chart;
  chart.Days = static_cast<int>(days.size());
  chart.Caption = Number(chart.Days) + u"日";
  int most = 0;
  for (const DayCount& d : days) {
    // "2026-02-06" → "2/6"; a date of another shape is shown as it is.
    const std::string& t = d.Date;
    const bool plain = t.size() == 10 && t[4] == '-' && t[7] == '-';
    chart.Dates.push_back(plain ? Number(std::atoi(t.substr(5, 2).c_str())) + u"/" +
                                      Number(std::atoi(t.substr(8, 2).c_str()))
                                : ShownDate(t));
    chart.Learned.push_back(std::max(0, d.Learned));
    chart.Due.push_back(std::max(0, d.Due));
    most = std::max({most, d.Learned, d.Due});
  }
  // The smallest step of 1, 2 or 5 times a power of ten with at most five lines to the top.
  int step = 0;
  for (int power = 1; step == 0; power *= 10)
    for (int m : {1, 2, 5})
      if (step == 0 && m * power * 5 >= most) step = m * power;
  chart.Step = step;
  chart.Top = std::max(step, (most + step - 1) / step * step);
  // The first day, the last, and about every week (every month at 90 days) between.
  if (!days.empty()) {
    const std::size_t n = days.size(), every = n > 45 ? 30 : 7;
    for (std::size_t i = 0; i < n; i += every)
      if (n - 1 - i >= every / 2 || i == 0) chart.Labelled.push_back(i);
    if (chart.Labelled.back() != n - 1) chart.Labelled.push_back(n - 1);
  }
  return chart;
}

Worksheet MakeWorksheet(const std::vector<NotebookRow>& rows, std::u16string_view viewCaption) {
  Worksheet sheet;
  sheet.Title = u"四字熟語テスト";
  sheet.AnswerTitle = u"四字熟語テスト　答え";
  sheet.NameLabel = u"名前";
  sheet.ReadingLabel = u"読み";
  for (const NotebookRow& row : rows) {
    if (sheet.Items.size() == kWorksheetMost) break;
    sheet.Items.push_back(row.Entry);
  }
  sheet.Subtitle = u"熟語帳「" + std::u16string(viewCaption) + u"」から " +
                   Number(static_cast<long long>(sheet.Items.size())) + u"問";
  if (rows.size() > sheet.Items.size())
    sheet.Subtitle += u"（" + Number(static_cast<long long>(rows.size())) + u"語のうち上から）";
  return sheet;
}

std::vector<ReviewRow> ReviewRows(const RoundReview& review, const std::vector<IdiomEntry>& idioms) {
  std::vector<ReviewRow> rows;
  for (const OpenIdiom& o : review.Idioms) {
    const auto it = std::find_if(idioms.begin(), idioms.end(),
                                 [&o](const IdiomEntry& e) { return e.Jukugo == o.Idiom; });
    rows.push_back({it != idioms.end() ? *it : IdiomEntry{o.Idiom, {}, {}}, o.State, o.Answers,
                    review.Ending == AttemptEnding::Demonstrated && o.State == Outcome::Open});
  }
  return rows;
}

std::u16string ResultMarkText(Outcome result) {
  switch (result) {
    case Outcome::Correct: return u"○";
    case Outcome::Wrong: return u"×";
    case Outcome::Earlier: return u"…";
    case Outcome::Open: break;
  }
  return u"－";
}

std::u16string ResultMarkText(const ReviewRow& row) {
  return row.Demonstrated ? u"例" : ResultMarkText(row.Result);
}

std::u16string ResultText(const ReviewRow& row) {
  if (row.Demonstrated) return u"正解例が解答";
  switch (row.Result) {
    case Outcome::Correct: return u"正解";
    case Outcome::Wrong: {
      std::u16string text = u"不正解";
      for (std::size_t i = 0; i < row.Answers.size(); ++i)
        text += (i == 0 ? u"：" : u"、") + row.Answers[i];
      return text;
    }
    case Outcome::Earlier: return u"中断前に解答済み";
    case Outcome::Open: break;
  }
  return u"未回答";
}

std::vector<RubySpan> AnswerSpans(const ReviewRow& row) {
  const std::u16string text = ResultText(row);
  std::vector<RubySpan> spans;
  std::size_t from = 0;
  for (const std::u16string& a : row.Answers) {
    const std::size_t at = a.empty() ? std::u16string::npos : text.find(a, from);
    if (at == std::u16string::npos) continue;
    spans.push_back({at, a.size(), {}});
    from = at + a.size();
  }
  return spans;
}

std::u16string EndingText(AttemptEnding ending) {
  switch (ending) {
    case AttemptEnding::Cleared: return u"ステージクリア";
    case AttemptEnding::Failed: return u"失敗";
    case AttemptEnding::LivesLost: return u"ライフがなくなりました";
    case AttemptEnding::TimedOut: return u"時間切れ";
    case AttemptEnding::GivenUp: return u"リセット";
    case AttemptEnding::Demonstrated: return u"正解例";
    case AttemptEnding::None: break;
  }
  return u"中断";
}

std::u16string ReviewHeading(const RoundReview& review, const std::vector<ReviewRow>& rows) {
  const auto correct = std::count_if(rows.begin(), rows.end(),
                                     [](const ReviewRow& r) { return r.Result == Outcome::Correct; });
  const std::u16string score = ToU16(static_cast<int>(correct)) + u"／" + ToU16(static_cast<int>(rows.size()));
  std::u16string heading = review.Ending == AttemptEnding::Demonstrated
                               ? u"正解例が解きました　自分で正解 " + score
                               : EndingText(review.Ending) + u"　正解 " + score;
  if (!review.Counted) heading += u"（熟語帳には数えていません）";
  return heading;
}

}  // namespace mojimori
