#include "notebook/Practice.h"

#include <algorithm>
#include <set>
#include <string>

#include "model/Game.h"

namespace mojimori {

std::vector<int> WeakIdiomsToDeal(const Notebook& notebook, const Game& game) {
  struct Weak {
    const std::string* lastMet;
    int index;
  };
  std::vector<Weak> weak;
  std::set<std::u16string> seen;
  for (int index = 0; game.IsIdiomIndex(index); ++index) {
    const std::u16string& text = game.IdiomText(index);
    if (text.empty() || !seen.insert(text).second) continue;
    const IdiomRecord* r = notebook.Find(text);
    if (r && r->Weak) weak.push_back({&r->LastMet, index});
  }
  // Dates written "YYYY-MM-DD" compare correctly as text, so 2026-09-30 comes before 2026-12-16; a
  // stable sort keeps ties in index order.
  std::stable_sort(weak.begin(), weak.end(),
                   [](const Weak& a, const Weak& b) { return *a.lastMet < *b.lastMet; });
  std::vector<int> picks;
  for (const Weak& w : weak) {
    if (picks.size() == 6) break;
    picks.push_back(w.index);
  }
  return picks;
}

std::vector<int> DueIdiomsToDeal(const Notebook& notebook, const Game& game, bool weakToo) {
  struct Pick {
    int tier;
    double recall;             // tiers 1 and 5
    const std::string* lastMet;  // tiers 2 and 3
    int index;
  };
  static const std::string kNever;
  const int today = notebook.TodayNumber();
  std::vector<Pick> picks;
  std::set<std::u16string> seen;
  for (int index = 0; game.IsIdiomIndex(index); ++index) {
    const std::u16string& text = game.IdiomText(index);
    if (text.empty() || !seen.insert(text).second) continue;
    const IdiomRecord* r = notebook.Find(text);
    if (r && r->HasMemory()) {
      const MemoryNow m = notebook.MemoryOf(text, today);
      const int tier = m.DueInDays == 0 ? 1 : weakToo && r->Weak ? 2 : 5;
      picks.push_back({tier, m.Retrievability, &r->LastMet, index});
    } else if (r && !r->LastMet.empty()) {
      picks.push_back({3, r->Weak ? 0.0 : 1.0, &r->LastMet, index});
    } else {
      picks.push_back({4, 0, &kNever, index});
    }
  }
  std::stable_sort(picks.begin(), picks.end(), [](const Pick& a, const Pick& b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.tier == 2) return *a.lastMet < *b.lastMet;
    if (a.tier == 3 && a.recall != b.recall) return a.recall < b.recall;
    if (a.tier == 3) return *a.lastMet < *b.lastMet;
    return a.recall < b.recall;
  });
  // Some to spare: the deal passes over an idiom it cannot place (not four characters).
  std::vector<int> order;
  int fresh = 0;
  for (const Pick& p : picks) {
    if (order.size() == 12) break;
    if (p.tier == 4 && fresh++ >= kNewPerRound) continue;
    order.push_back(p.index);
  }
  return order;
}

}  // namespace mojimori
