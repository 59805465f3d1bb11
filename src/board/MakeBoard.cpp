// Dealing six idioms and scattering their characters so that the board stays solvable.
//
// Every character goes onto a leaf only if the empty leaves still form one region
// afterwards. Undoing the placements backwards then always works: eating the characters in
// the reverse of their placement order spells every idiom, and the demonstration plays
// exactly that order.
#include <string>

#include "model/Game.h"
#include "platform/Characters.h"

namespace mojimori {
namespace {

constexpr int kBuiltIn = 170;
constexpr int kSize = 5;

bool OnBoard(int row, int col) { return row >= 0 && row < kSize && col >= 0 && col < kSize; }

// The p-th character (1..4) of an idiom. Every idiom of the pool has four characters; one
// brought in by a damaged saved game may not, and must not make us read past its end.
std::u16string MojiOf(const std::u16string& idiom, int pos) {
  std::u16string moji = CharacterAt(idiom, pos);
  return moji.empty() ? std::u16string(u"？") : moji;
}

}  // namespace

// Step 1: when fewer idioms are left than a round needs, the whole pool comes back.
void Game::RefreshPool(int n) {
  // A resumed game may have appended added idioms; their used flags start out false.
  TuikaUsed.resize(static_cast<std::size_t>(TuikaCount), false);
  const int builtInUndealt = DealsBuiltIn() ? kBuiltIn - JukugoUsedCount : 0;
  const int undealt = builtInUndealt + TuikaCount - TuikaUsedCount;
  if (undealt >= n) return;
  JukugoUsed.fill(false);
  JukugoUsedCount = 0;
  TuikaUsed.assign(TuikaUsed.size(), false);
  TuikaUsedCount = 0;
}

// Step 2: one draw over built-in and added idioms alike, redrawn until an undealt one comes.
// A set in the table's place draws over the added idioms alone.
void Game::DealMondai(int slot) {
  for (;;) {
    const int r = DealsBuiltIn() ? Random(TuikaCount + kBuiltIn) : kBuiltIn + Random(TuikaCount);
    if (r < kBuiltIn) {
      if (JukugoUsed[r]) continue;
      JukugoUsed[r] = true;
      ++JukugoUsedCount;
    } else {
      const auto k = static_cast<std::size_t>(r - kBuiltIn);
      if (TuikaUsed[k]) continue;
      TuikaUsed[k] = true;
      ++TuikaUsedCount;
    }
    Mondai[slot] = IdiomText(r);
    MondaiIndex[slot] = r;
    return;
  }
}

// Practice: the idioms a helper beside the game asked for go into the first slots, each
// marked dealt so that the draws for the other slots pass it over. Only an idiom the pool
// could deal itself is taken (four characters, once per round). Returns the slots filled.
int Game::DealRequested(int n) {
  if (!DealFirst) return 0;
  int slot = 0;
  for (const int r : DealFirst()) {
    if (slot == n) break;
    if (!IsIdiomIndex(r) || CharacterCount(IdiomText(r), 5) != 4) continue;
    if (r < kBuiltIn && !DealsBuiltIn()) continue;  // a built-in idiom outside the set
    bool again = false;
    for (int s = 0; s < slot; ++s) again = again || Mondai[s] == IdiomText(r);
    if (again) continue;
    if (r < kBuiltIn) {
      if (!JukugoUsed[r]) ++JukugoUsedCount;
      JukugoUsed[r] = true;
    } else {
      const auto k = static_cast<std::size_t>(r - kBuiltIn);
      if (!TuikaUsed[k]) ++TuikaUsedCount;
      TuikaUsed[k] = true;
    }
    Mondai[slot] = IdiomText(r);
    MondaiIndex[slot] = r;
    ++slot;
  }
  return slot;
}

namespace {

struct Leaf {
  int row, col;
};

// The first empty neighbour in the order up, down, left, right; the leaf itself if none.
Leaf FirstEmptyNeighbour(const Game& g, int row, int col) {
  static constexpr Leaf kSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const Leaf& step : kSteps) {
    const int r = row + step.row, c = col + step.col;
    if (OnBoard(r, c) && g.state().Map[r][c].Moji.empty()) return {r, c};
  }
  return {row, col};
}

}  // namespace

// Step 3: attempts on random leaves, row drawn before column, until one keeps the empty
// leaves in one piece.
void Game::PlaceMoji(int slot, int pos) {
  const std::u16string moji = MojiOf(Mondai[slot], pos);
  for (;;) {
    const int row = Random(kSize);
    const int col = Random(kSize);
    TMap& leaf = Map[row][col];
    if (!leaf.Moji.empty()) continue;
    leaf.Moji = moji;
    const Leaf next = FirstEmptyNeighbour(*this, row, col);
    const bool hasEmptyNeighbour = next.row != row || next.col != col;
    if (hasEmptyNeighbour && AllEmptyReachable(next.row, next.col)) {
      leaf.JukugoNo = leaf.OrgJukugoNo = slot;
      leaf.MojiNo = leaf.OrgMojiNo = pos;
      return;
    }
    leaf.Moji.clear();
  }
}

// Step 4: the crawler starts on the leaf left empty.
void Game::PlaceStartLeaf() {
  for (int row = 0; row < kSize; ++row)
    for (int col = 0; col < kSize; ++col) {
      TMap& leaf = Map[row][col];
      if (!leaf.Moji.empty()) continue;
      CurRow = StartRow = row;
      CurCol = StartCol = col;
      // -1 keeps this leaf empty when a demonstration rebuilds the board.
      leaf.OrgJukugoNo = -1;
      PlaceNyoro();
      return;
    }
}

// A fresh flood from (row, col): that leaf counts as reached whatever it holds.
void Game::Flood(int row, int col) {
  for (auto& line : Map)
    for (TMap& leaf : line) leaf.Mark = -1;
  Map[row][col].Mark = 1;
  FloodFrom(row, col);
}

void Game::MakeBoard(int n) {
  RefreshPool(n);
  // The pool held n undealt idioms before the requested ones were marked, so at least as
  // many are left as slots remain to be drawn.
  for (int slot = DealRequested(n); slot < n; ++slot) DealMondai(slot);
  // The last character of each idiom goes down first, so it comes up last when eaten.
  for (int slot = 0; slot < n; ++slot)
    for (int pos = 4; pos >= 1; --pos) PlaceMoji(slot, pos);
  PlaceStartLeaf();
  DrawFacts();
  Tell(PlayEventKind::Dealt, {Mondai.begin(), Mondai.begin() + n});
}

bool Game::IsReachable(int fromRow, int fromCol, int toRow, int toCol) {
  Flood(fromRow, fromCol);
  return Map[toRow][toCol].Mark == 1;
}

void Game::FloodFrom(int row, int col) {
  FloodStep(row - 1, col);
  FloodStep(row + 1, col);
  FloodStep(row, col - 1);
  FloodStep(row, col + 1);
}

void Game::FloodStep(int row, int col) {
  if (!OnBoard(row, col) || Map[row][col].Mark != -1) return;
  TMap& leaf = Map[row][col];
  if (leaf.Moji.empty()) {
    leaf.Mark = 1;
    FloodFrom(row, col);
  } else {
    leaf.Mark = 0;  // a character is a wall: the flood stops here
  }
}

bool Game::AllEmptyReachable(int row, int col) {
  // Every IsReachable from the same leaf would run the same flood, so one flood answers for
  // all the empty leaves at once.
  Flood(row, col);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (Map[i][j].Moji.empty() && Map[i][j].Mark != 1) return false;
  return true;
}

}  // namespace mojimori
