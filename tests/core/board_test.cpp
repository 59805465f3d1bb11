// Dealing idioms from the pool, placing their characters and the flood fill behind the
// placement rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "RoundHelpers.h"
#include "platform/Random.h"

namespace mojimori::testing {
namespace {

// true = the leaf holds a character.
using Grid = std::array<std::array<bool, 5>, 5>;

struct Cell {
  int row, col;
};

bool OnBoard(int row, int col) { return row >= 0 && row < 5 && col >= 0 && col < 5; }

std::vector<Cell> Neighbours(Cell c) {
  std::vector<Cell> out;
  for (Cell step : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}})
    if (OnBoard(c.row + step.row, c.col + step.col))
      out.push_back({c.row + step.row, c.col + step.col});
  return out;
}

// The empty leaves reachable from `from` through empty leaves; `from` itself counts.
Grid ReachableEmpty(const Grid& full, Cell from) {
  Grid seen{};
  std::deque<Cell> queue{from};
  seen[from.row][from.col] = true;
  while (!queue.empty()) {
    const Cell c = queue.front();
    queue.pop_front();
    for (Cell n : Neighbours(c))
      if (!full[n.row][n.col] && !seen[n.row][n.col]) {
        seen[n.row][n.col] = true;
        queue.push_back(n);
      }
  }
  return seen;
}

bool EmptyLeavesConnected(const Grid& full) {
  std::vector<Cell> empty;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (!full[r][c]) empty.push_back({r, c});
  if (empty.empty()) return true;
  const Grid seen = ReachableEmpty(full, empty.front());
  return std::all_of(empty.begin(), empty.end(), [&](Cell c) { return seen[c.row][c.col]; });
}

bool HasEmptyNeighbour(const Grid& full, Cell c) {
  const auto n = Neighbours(c);
  return std::any_of(n.begin(), n.end(), [&](Cell x) { return !full[x.row][x.col]; });
}

Grid Occupancy(const Game& g) {
  Grid full{};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) full[r][c] = !g.state().Map[r][c].Moji.empty();
  return full;
}

// The placement order: slot by slot, the last character of each idiom first.
std::vector<std::pair<int, int>> PlacementOrder() {
  std::vector<std::pair<int, int>> order;
  for (int slot = 0; slot < 6; ++slot)
    for (int pos = 4; pos >= 1; --pos) order.push_back({slot, pos});
  return order;
}

Cell LeafOf(const Game& g, int slot, int pos) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      if (g.state().Map[r][c].OrgJukugoNo == slot && g.state().Map[r][c].OrgMojiNo == pos) return {r, c};
  ADD_FAILURE() << "no leaf for slot " << slot << " position " << pos;
  return {0, 0};
}

// Everything a freshly dealt board must satisfy.
void CheckDealtBoard(const Game& g) {
  ASSERT_EQ(CountMoji(g), 24);
  const TMap& start = g.state().Map[g.state().StartRow][g.state().StartCol];
  EXPECT_TRUE(start.Moji.empty());
  EXPECT_EQ(start.JukugoNo, -1);
  EXPECT_EQ(start.OrgJukugoNo, -1);
  EXPECT_EQ(g.state().CurRow, g.state().StartRow);
  EXPECT_EQ(g.state().CurCol, g.state().StartCol);
  EXPECT_EQ(g.state().form.ImgNyoro.Left, start.Left - 10);
  EXPECT_EQ(g.state().form.ImgNyoro.Top, start.Top + 5);

  std::set<int> indices(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end());
  EXPECT_EQ(indices.size(), 6u);
  std::array<std::array<int, 5>, 6> leavesPer{};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const TMap& leaf = g.state().Map[r][c];
      EXPECT_EQ(g.state().form.LblMoji[r * 5 + c].Caption, leaf.Moji);
      if (leaf.Moji.empty()) continue;
      ASSERT_GE(leaf.OrgJukugoNo, 0);
      ASSERT_LT(leaf.OrgJukugoNo, 6);
      ASSERT_GE(leaf.OrgMojiNo, 1);
      ASSERT_LE(leaf.OrgMojiNo, 4);
      EXPECT_EQ(leaf.JukugoNo, leaf.OrgJukugoNo);
      EXPECT_EQ(leaf.MojiNo, leaf.OrgMojiNo);
      ++leavesPer[leaf.OrgJukugoNo][leaf.OrgMojiNo];
      const std::u16string& idiom = g.state().Mondai[leaf.OrgJukugoNo];
      EXPECT_EQ(leaf.Moji, idiom.substr(leaf.OrgMojiNo - 1, 1));
    }
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(g.state().Mondai[slot], g.IdiomText(g.state().MondaiIndex[slot]));
    for (int pos = 1; pos <= 4; ++pos) EXPECT_EQ(leavesPer[slot][pos], 1) << slot << "/" << pos;
  }
}

// Replays the placements in their order and checks with our own search that the empty
// leaves formed one region after each of them.
void CheckEveryPlacementKeptOneRegion(const Game& g) {
  Grid full{};
  for (auto [slot, pos] : PlacementOrder()) {
    const Cell c = LeafOf(g, slot, pos);
    full[c.row][c.col] = true;
    ASSERT_TRUE(HasEmptyNeighbour(full, c)) << "slot " << slot << " position " << pos;
    ASSERT_TRUE(EmptyLeavesConnected(full)) << "slot " << slot << " position " << pos;
  }
}

// Eats the characters in the reverse of their placement order, walking only over empty
// leaves, and checks that every four characters spell the idiom of their slot.
void CheckReverseOrderSolves(const Game& g) {
  Grid full = Occupancy(g);
  Cell crawler{g.state().StartRow, g.state().StartCol};
  for (int slot = 5; slot >= 0; --slot) {
    std::u16string answer;
    for (int pos = 1; pos <= 4; ++pos) {
      const Cell target = LeafOf(g, slot, pos);
      const Grid reach = ReachableEmpty(full, crawler);
      const auto n = Neighbours(target);
      ASSERT_TRUE(std::any_of(n.begin(), n.end(), [&](Cell x) { return reach[x.row][x.col]; }))
          << "slot " << slot << " position " << pos << " cannot be reached";
      crawler = target;
      full[target.row][target.col] = false;
      answer += g.state().Map[target.row][target.col].Moji;
    }
    ASSERT_EQ(answer, g.state().Mondai[slot]);
  }
}

using BoardTest = GameTest;

TEST_F(BoardTest, ThousandsOfBoardsAreWellFormedAndSolvable) {
  Game& g = Start();
  int startOnFormerCharacter = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    const Grid before = Occupancy(g);
    const int dealtBefore = g.state().JukugoUsedCount + g.state().TuikaUsedCount;
    g.Seed(seed);
    g.StartRound();
    g.MakeBoard(6);
    ASSERT_NO_FATAL_FAILURE(CheckDealtBoard(g));
    ASSERT_NO_FATAL_FAILURE(CheckEveryPlacementKeptOneRegion(g));
    ASSERT_NO_FATAL_FAILURE(CheckReverseOrderSolves(g));
    const int dealtAfter = g.state().JukugoUsedCount + g.state().TuikaUsedCount;
    EXPECT_TRUE(dealtAfter == dealtBefore + 6 || dealtAfter == 6);
    // The characters of the last attempt were left uneaten: no empty leaf keeps its slot.
    for (const auto& line : g.state().Map)
      for (const TMap& leaf : line) EXPECT_EQ(leaf.Moji.empty(), leaf.JukugoNo == -1);
    if (before[g.state().StartRow][g.state().StartCol]) ++startOnFormerCharacter;
  }
  // The stale-slot check above is only meaningful if the case actually came up.
  EXPECT_GT(startOnFormerCharacter, 100);
}

// An independent model of the rules: deal with Random(TuikaCount + 170) and redraw dealt
// idioms; then per character draw row, then column, and accept when the leaf has an empty
// neighbour and the empty leaves stay connected. The same seed must give the same board.
struct ModelBoard {
  std::array<int, 6> index{};
  std::array<std::array<int, 5>, 5> slot{}, pos{};
};

ModelBoard ModelDeal(std::uint64_t seed, int tuikaCount) {
  Rng rng;
  rng.Seed(seed);
  ModelBoard m;
  std::set<int> dealt;
  for (int k = 0; k < 6; ++k) {
    int r;
    do r = rng(170 + tuikaCount);
    while (!dealt.insert(r).second);
    m.index[k] = r;
  }
  for (auto& line : m.slot) line.fill(-1);
  Grid full{};
  for (auto [slot, pos] : PlacementOrder()) {
    for (;;) {
      const int row = rng(5);
      const int col = rng(5);
      if (full[row][col]) continue;
      full[row][col] = true;
      if (HasEmptyNeighbour(full, {row, col}) && EmptyLeavesConnected(full)) {
        m.slot[row][col] = slot;
        m.pos[row][col] = pos;
        break;
      }
      full[row][col] = false;
    }
  }
  return m;
}

TEST_F(BoardTest, BoardFollowsTheDrawsOfTheModel) {
  for (int tuikaCount : {0, 5}) {
    for (std::uint64_t seed = 100; seed < 300; ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " added " << tuikaCount);
      Game& g = Start(seed);
      std::vector<std::u16string> added;
      for (int k = 0; k < tuikaCount; ++k) added.push_back(u"追加熟" + std::u16string(1, static_cast<char16_t>(u'一' + k)));
      SetTuika(g, added);
      g.StartRound();
      g.MakeBoard(6);
      const ModelBoard m = ModelDeal(seed, tuikaCount);
      ASSERT_EQ(g.state().MondaiIndex, m.index);
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
          ASSERT_EQ(g.state().Map[r][c].OrgJukugoNo, m.slot[r][c]) << r << "," << c;
          if (m.slot[r][c] >= 0) {
            ASSERT_EQ(g.state().Map[r][c].OrgMojiNo, m.pos[r][c]) << r << "," << c;
          }
        }
    }
  }
}

TEST_F(BoardTest, MakeBoardTouchesNothingBeyondTheBoard) {
  Game& g = Start();
  BeginAttempt(g);
  g.StartRound();
  Arrange(g, {.Score = 420, .KaitoPos = 2, .Facing = 1, .AnimFrame = 3});
  PutAnswer(g, 0, u"一");
  Arrange(g, {.ImiText = u"ヒント"});
  g.DrawFacts();
  const auto soundsBefore = platform.sounds.size();
  g.MakeBoard(6);
  EXPECT_EQ(g.state().Facing, 1);
  EXPECT_EQ(g.state().AnimFrame, 3);
  EXPECT_EQ(g.state().Score, 420);
  EXPECT_EQ(g.state().KaitoPos, 2);
  EXPECT_EQ(g.state().Kaitoran[0], u"一");
  EXPECT_EQ(g.state().ImiText, u"ヒント");
  EXPECT_EQ(g.state().form.LblKaito[0].Caption, u"一");
  EXPECT_EQ(g.state().form.LblImi.Caption, u"ヒント");
  EXPECT_EQ(platform.sounds.size(), soundsBefore);
  EXPECT_FALSE(g.state().form.LblMsg.Visible);
}

// ---- the pool ----

TEST_F(BoardTest, TwentyEightRoundsDealEveryIdiomOnceThenThePoolIsRefreshed) {
  Game& g = Start(42);
  std::set<int> dealt;
  for (int round = 1; round <= 28; ++round) {
    g.StartRound();
    g.MakeBoard(6);
    dealt.insert(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end());
    ASSERT_EQ(g.state().JukugoUsedCount, 6 * round);
    ASSERT_EQ(std::count(g.state().JukugoUsed.begin(), g.state().JukugoUsed.end(), true), 6 * round);
  }
  EXPECT_EQ(dealt.size(), 168u);
  g.StartRound();
  g.MakeBoard(6);
  EXPECT_EQ(g.state().JukugoUsedCount, 6);
  EXPECT_EQ(std::count(g.state().JukugoUsed.begin(), g.state().JukugoUsed.end(), true), 6);
  for (int index : g.state().MondaiIndex) EXPECT_TRUE(g.state().JukugoUsed[index]);
}

TEST_F(BoardTest, LeftoversOfARefreshedPoolAreNotFavoured) {
  // Two undealt idioms are too few: the pool is refreshed and they get the same chance as
  // any other (about 7% of rounds contain one of them).
  int roundsWithALeftover = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    Game& g = Start(seed);
    LeaveUndealt(g, {10, 20});
    g.StartRound();
    g.MakeBoard(6);
    ASSERT_EQ(g.state().JukugoUsedCount, 6);
    const auto& idx = g.state().MondaiIndex;
    if (std::find(idx.begin(), idx.end(), 10) != idx.end() ||
        std::find(idx.begin(), idx.end(), 20) != idx.end())
      ++roundsWithALeftover;
  }
  EXPECT_LT(roundsWithALeftover, 20);
}

TEST_F(BoardTest, ExactlySixUndealtIdiomsAreDealtWithoutRefresh) {
  const std::vector<int> undealt = {0, 3, 50, 99, 150, 169};
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    Game& g = Start(seed);
    LeaveUndealt(g, undealt);
    g.StartRound();
    g.MakeBoard(6);
    EXPECT_EQ(std::set<int>(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end()),
              std::set<int>(undealt.begin(), undealt.end()));
    EXPECT_EQ(g.state().JukugoUsedCount, 170);
    EXPECT_EQ(std::count(g.state().JukugoUsed.begin(), g.state().JukugoUsed.end(), true), 170);
  }
}

TEST_F(BoardTest, AddedIdiomsAreDealtLikeBuiltInOnes) {
  // Three built-in and three added idioms left: exactly those six, the added ones under
  // index 170 + k, and a character that occurs twice lies on two leaves.
  Game& g = Start(9);
  SetTuika(g, {u"半死半生", u"温故知新", u"一期一会"});
  LeaveUndealt(g, {7, 8, 9});
  g.StartRound();
  g.MakeBoard(6);
  EXPECT_EQ(std::set<int>(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end()),
            (std::set<int>{7, 8, 9, 170, 171, 172}));
  EXPECT_EQ(g.state().TuikaUsedCount, 3);
  EXPECT_EQ(g.state().TuikaUsed, (std::vector<bool>{true, true, true}));
  ASSERT_NO_FATAL_FAILURE(CheckDealtBoard(g));
  ASSERT_NO_FATAL_FAILURE(CheckReverseOrderSolves(g));
  const int slot = static_cast<int>(
      std::find(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end(), 170) - g.state().MondaiIndex.begin());
  EXPECT_EQ(g.state().Mondai[slot], u"半死半生");
  const Cell first = LeafOf(g, slot, 1), third = LeafOf(g, slot, 3);
  EXPECT_TRUE(first.row != third.row || first.col != third.col);
  EXPECT_EQ(g.state().Map[first.row][first.col].Moji, u"半");
  EXPECT_EQ(g.state().Map[third.row][third.col].Moji, u"半");
}

TEST_F(BoardTest, AddedIdiomsShareTheCycleOfThePool) {
  // 174 idioms: 29 rounds deal every one exactly once, the 29th taking the last six
  // without refresh; the 30th refreshes.
  Game& g = Start(5);
  SetTuika(g, {u"甲乙丙丁", u"春夏秋冬", u"東西南北", u"上下左右"});
  std::multiset<int> dealt;
  for (int round = 1; round <= 29; ++round) {
    g.StartRound();
    g.MakeBoard(6);
    dealt.insert(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end());
    ASSERT_EQ(g.state().JukugoUsedCount + g.state().TuikaUsedCount, 6 * round);
  }
  EXPECT_EQ(dealt.size(), 174u);
  EXPECT_EQ(std::set<int>(dealt.begin(), dealt.end()).size(), 174u);
  EXPECT_EQ(g.state().TuikaUsedCount, 4);
  g.StartRound();
  g.MakeBoard(6);
  EXPECT_EQ(g.state().JukugoUsedCount + g.state().TuikaUsedCount, 6);
}

TEST_F(BoardTest, DamagedIdiomsNeverReadPastTheirText) {
  // A resumed game could bring in idioms of other than four characters.
  Game& g = Start(3);
  SetTuika(g, {u"短い", u"長すぎる熟語"});
  LeaveUndealt(g, {1, 2, 3, 4});
  g.StartRound();
  ASSERT_NO_THROW(g.MakeBoard(6));
  EXPECT_EQ(CountMoji(g), 24);
  for (int slot = 0; slot < 6; ++slot)
    for (int pos = 1; pos <= 4; ++pos) {
      const Cell c = LeafOf(g, slot, pos);
      const std::u16string& idiom = g.state().Mondai[slot];
      if (static_cast<std::size_t>(pos) <= idiom.size()) {
        EXPECT_EQ(g.state().Map[c.row][c.col].Moji, idiom.substr(pos - 1, 1));
      } else {
        EXPECT_FALSE(g.state().Map[c.row][c.col].Moji.empty());
      }
    }
}

// ---- the flood fill ----

// Rows of '#' (a character) and '.' (an empty leaf).
void SetBoard(Game& g, const std::array<const char*, 5>& rows) {
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) PutMoji(g, r, c, rows[r][c] == '#' ? u"字" : u"");
}

std::array<std::array<int, 5>, 5> Marks(const Game& g) {
  std::array<std::array<int, 5>, 5> m{};
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) m[r][c] = g.state().Map[r][c].Mark;
  return m;
}

TEST_F(BoardTest, FloodMarksReachedEmptyLeavesAndStopsAtCharacters) {
  Game& g = Start();
  SetBoard(g, {".#...", ".#...", "##...", ".....", "....."});
  EXPECT_TRUE(g.IsReachable(0, 0, 1, 0));
  EXPECT_FALSE(g.IsReachable(0, 0, 0, 2));
  EXPECT_FALSE(g.IsReachable(0, 0, 3, 0));
  EXPECT_TRUE(g.IsReachable(0, 0, 0, 0));
  // Reached leaves 1, the walls that were touched 0, everything behind them untouched.
  const std::array<std::array<int, 5>, 5> expected = {{{1, 0, -1, -1, -1},
                                                       {1, 0, -1, -1, -1},
                                                       {0, -1, -1, -1, -1},
                                                       {-1, -1, -1, -1, -1},
                                                       {-1, -1, -1, -1, -1}}};
  EXPECT_EQ(Marks(g), expected);
}

TEST_F(BoardTest, FloodStartsFromALeafEvenWhenItHoldsACharacter) {
  Game& g = Start();
  SetBoard(g, {"#####", "##.##", "##.##", "#####", "#####"});
  EXPECT_TRUE(g.IsReachable(0, 2, 0, 2));
  EXPECT_TRUE(g.IsReachable(0, 2, 2, 2));
  EXPECT_FALSE(g.IsReachable(0, 2, 0, 3));
  EXPECT_EQ(g.state().Map[0][3].Mark, 0);
}

TEST_F(BoardTest, FloodStepVisitsOneLeaf) {
  Game& g = Start();
  SetBoard(g, {"..#..", ".....", ".....", ".....", "....."});
  auto reset = [&] { MarkAll(g, -1); };
  reset();
  g.FloodStep(-1, 0);
  g.FloodStep(0, 5);
  g.FloodStep(5, 4);
  g.FloodStep(2, -1);
  for (const auto& line : g.state().Map)
    for (const TMap& leaf : line) ASSERT_EQ(leaf.Mark, -1);
  // A character: marked 0, and the flood goes no further.
  g.FloodStep(0, 2);
  EXPECT_EQ(g.state().Map[0][2].Mark, 0);
  EXPECT_EQ(g.state().Map[0][1].Mark, -1);
  EXPECT_EQ(g.state().Map[1][2].Mark, -1);
  // A visited leaf is left alone, whatever its mark.
  reset();
  MarkLeaf(g, 3, 3, 0);
  g.FloodStep(3, 3);
  EXPECT_EQ(g.state().Map[3][3].Mark, 0);
  EXPECT_EQ(g.state().Map[3][4].Mark, -1);
  // An empty leaf: marked 1, and the flood goes on to every empty leaf behind it.
  reset();
  g.FloodStep(4, 4);
  EXPECT_EQ(g.state().Map[4][4].Mark, 1);
  EXPECT_EQ(g.state().Map[0][0].Mark, 1);
  EXPECT_EQ(g.state().Map[0][2].Mark, 0);
}

TEST_F(BoardTest, FloodFromSpreadsOverTheFourNeighbours) {
  Game& g = Start();
  SetBoard(g, {"#####", "##.##", "#...#", "##.##", "#####"});
  MarkAll(g, -1);
  MarkLeaf(g, 2, 2, 1);
  g.FloodFrom(2, 2);
  for (Cell c : {Cell{1, 2}, Cell{3, 2}, Cell{2, 1}, Cell{2, 3}}) EXPECT_EQ(g.state().Map[c.row][c.col].Mark, 1);
  for (Cell c : {Cell{0, 2}, Cell{4, 2}, Cell{2, 0}, Cell{2, 4}, Cell{1, 1}})
    EXPECT_EQ(g.state().Map[c.row][c.col].Mark, 0);
  EXPECT_EQ(g.state().Map[0][0].Mark, -1);
}

TEST_F(BoardTest, AllEmptyReachableFindsCutOffLeaves) {
  Game& g = Start();
  struct Case {
    const char* name;
    std::array<const char*, 5> board;
    Cell from;
    bool expected;
  };
  const Case cases[] = {
      // A straight line of three with a character on one end: the other two still touch.
      {"end of a line", {"#####", "##..#", "#####", "#####", "#####"}, {1, 2}, true},
      // A character in the middle cuts the line in two.
      {"middle of a line", {"#####", "#.#.#", "#####", "#####", "#####"}, {1, 1}, false},
      {"middle, from the other side", {"#####", "#.#.#", "#####", "#####", "#####"}, {1, 3}, false},
      // A pocket far away is found.
      {"pocket", {"...##", "...##", "#####", "####.", "#####"}, {0, 0}, false},
      {"one region", {".....", ".###.", ".#.#.", ".#...", "....."}, {4, 4}, true},
      {"last empty leaf", {"#####", "#####", "##.##", "#####", "#####"}, {2, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetBoard(g, c.board);
    EXPECT_EQ(g.AllEmptyReachable(c.from.row, c.from.col), c.expected);
  }
}

}  // namespace
}  // namespace mojimori::testing
