#include "notebook/NotebookView.h"

#include <algorithm>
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
  for (std::size_t i = 0; i < game.Jukugo.size(); ++i)
    add(game.Jukugo[i], game.Yomi[i], game.Imi[i]);
  const std::size_t added =
      std::min({game.TuikaJukugo.size(), game.TuikaYomi.size(), game.TuikaImi.size()});
  for (std::size_t k = 0; k < added; ++k)
    add(game.TuikaJukugo[k], game.TuikaYomi[k], game.TuikaImi[k]);
  return idioms;
}

bool IsWeak(const IdiomRecord& r) {
  return r.Missed > r.Answered || r.Last == LastResult::Missed;
}

bool Matches(NotebookFilter filter, const IdiomRecord& r) {
  switch (filter) {
    case NotebookFilter::All: return true;
    case NotebookFilter::Met: return r.Dealt > 0;
    case NotebookFilter::Weak: return IsWeak(r);
    case NotebookFilter::NotYet: return r.Dealt == 0;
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
  for (const IdiomEntry& e : idioms) {
    const IdiomRecord* r = notebook.Find(e.Jukugo);
    const IdiomRecord record = r ? *r : IdiomRecord{};
    if (Matches(filter, record) && SearchFinds(e, search)) rows.push_back({e, record});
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

}  // namespace mojimori
