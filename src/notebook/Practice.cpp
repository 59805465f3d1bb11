/*
 * Walks the game's idiom indices, keeps those the notebook marks as weak, sorts them by last
 * meeting and returns at most six.
 */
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

}  // namespace mojimori
