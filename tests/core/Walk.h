#pragma once
// A player's walk of the crawler through empty leaves by arrow keys. No test framework here:
// the equivalence driver (tests/equivalence) walks the same way, natively and in WebAssembly.
#include <array>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "model/Game.h"

namespace mojimori::testing {

// The leaf that was dealt character `pos` of slot `slot`; nullopt when there is none.
inline std::optional<std::pair<int, int>> FindDealt(const Game& g, int slot, int pos) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (g.state().Map[r][c].OrgJukugoNo == slot && g.state().Map[r][c].OrgMojiNo == pos) return std::pair{r, c};
  return std::nullopt;
}

// The arrow keys that take the crawler to (row, col) over empty leaves only, the last step
// landing on the target; nullopt when no such walk exists.
inline std::optional<std::vector<int>> KeysTo(const Game& g, int row, int col) {
  struct Step { int dRow, dCol, key; };
  static constexpr Step kSteps[] = {{0, 1, kVkRight}, {0, -1, kVkLeft}, {1, 0, kVkDown}, {-1, 0, kVkUp}};
  std::array<std::array<int, 5>, 5> cameBy{};  // key that reached the leaf, 0 = not reached
  std::deque<std::pair<int, int>> queue{{g.state().CurRow, g.state().CurCol}};
  cameBy[g.state().CurRow][g.state().CurCol] = -1;
  while (!queue.empty()) {
    const auto [r, c] = queue.front();
    queue.pop_front();
    if (r == row && c == col) break;
    // Only an empty leaf may be left without losing a life.
    if (!g.state().Map[r][c].Moji.empty()) continue;
    for (const Step& s : kSteps) {
      const int nr = r + s.dRow, nc = c + s.dCol;
      if (nr < 0 || nr > 4 || nc < 0 || nc > 4 || cameBy[nr][nc] != 0) continue;
      if (!g.state().Map[nr][nc].Moji.empty() && !(nr == row && nc == col)) continue;
      cameBy[nr][nc] = s.key;
      queue.emplace_back(nr, nc);
    }
  }
  if (cameBy[row][col] == 0) return std::nullopt;
  std::vector<int> keys;
  for (int r = row, c = col; cameBy[r][c] != -1;) {
    const int key = cameBy[r][c];
    keys.insert(keys.begin(), key);
    for (const Step& s : kSteps)
      if (s.key == key) {
        r -= s.dRow;
        c -= s.dCol;
      }
  }
  return keys;
}

}  // namespace mojimori::testing
