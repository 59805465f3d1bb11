// The demonstration's walk on hand-made boards: which way the search tries first, the
// straight-line shortcut, the cut-back after a dead end, and walls examined only once.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "GameAccess.h"
#include "GameFixture.h"

namespace mojimori {
namespace {

using testing::Arrange;
using testing::MarkAll;
using testing::MarkLeaf;
using testing::PutCrawler;
using testing::PutLeaf;
using Leaf = std::pair<int, int>;
using Picture = std::array<const char*, 5>;

struct SearchCase {
  const char* name;
  Picture board;  // '.' empty leaf, 'X' a character, 'T' the target's character
  Leaf start;
  Leaf target;
  bool found;
  std::vector<Leaf> walk;  // checked only when found
  Picture marks;           // '-' for -1, '0', '1'; nullptr rows = not checked
};

class PathSearchTest : public testing::GameTest {
 protected:
  void Lay(const Picture& board) {
    for (int r = 0; r < 5; ++r) {
      for (int c = 0; c < 5; ++c) {
        const char ch = board[r][c];
        PutLeaf(*game, r, c, ch == 'X' ? u"字" : ch == 'T' ? u"的" : u"", ch == '.' ? -1 : 0);
      }
    }
  }
  std::vector<Leaf> Walk() const {
    std::vector<Leaf> walk;
    for (int i = 0; i < game->state().PathLength; ++i)
      walk.emplace_back(game->state().PathRows[i], game->state().PathCols[i]);
    return walk;
  }
  std::vector<std::string> Marks() const {
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) {
      std::string row;
      for (int c = 0; c < 5; ++c) {
        const int m = game->state().Map[r][c].Mark;
        row += m == -1 ? '-' : m == 0 ? '0' : m == 1 ? '1' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

const SearchCase kCases[] = {
    {"NeighbourInRow",
     {".....", ".....", "...T.", ".....", "....."}, {2, 2}, {2, 3}, true,
     {{2, 2}, {2, 3}}, {}},
    {"NeighbourInColumn",
     {".....", "..T..", ".....", ".....", "....."}, {2, 2}, {1, 2}, true,
     {{2, 2}, {1, 2}}, {}},
    {"StraightRowThroughEmptyLeaves",
     {"....T", "XXXXX", "XXXXX", "XXXXX", "XXXXX"}, {0, 0}, {0, 4}, true,
     {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}, {}},
    {"StraightColumnUpwards",
     {"..T..", ".....", ".....", ".....", "....."}, {4, 2}, {0, 2}, true,
     {{4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2}},
     {"-----", "-----", "-----", "-----", "--1--"}},
    // Blocked row: up first (the target is not below), then right towards its column.
    {"CharacterInRowTriesUpThenRight",
     {".....", ".....", ".X.T.", ".....", "....."}, {2, 0}, {2, 3}, true,
     {{2, 0}, {1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 3}},
     {"-----", "111--", "101--", "-----", "-----"}},
    // Target to the left: up, then left; the wall between is tried from above and below.
    {"CharacterInRowTriesUpThenLeft",
     {".....", ".....", ".TX..", ".....", "....."}, {2, 4}, {2, 1}, true,
     {{2, 4}, {1, 4}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}},
     {"-----", "---11", "--011", "-111-", "-----"}},
    // The first try runs into a dead end at (1,0); the walk is cut back to the start.
    {"DeadEndIsCutBack",
     {"X....", ".X...", "...XT", ".....", "....."}, {2, 0}, {2, 4}, true,
     {{2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 3}, {1, 4}, {2, 4}},
     {"0----", "10111", "1110-", "-----", "-----"}},
    // Corner start: the tries off the board do nothing; (0,1) is met from two sides.
    {"TopLeftCornerWallFromTwoSides",
     {".XT..", ".....", ".....", ".....", "....."}, {0, 0}, {0, 2}, true,
     {{0, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}},
     {"10---", "111--", "-----", "-----", "-----"}},
    // Bottom-right corner; the branch through (4,3) fails and is cut back to (3,3); the
    // wall (4,2) is examined from (4,3) and skipped from (3,2).
    {"BottomRightCornerWallFromTwoSides",
     {".....", ".....", ".....", ".....", "T.X.."}, {4, 4}, {4, 0}, true,
     {{4, 4}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {4, 1}, {4, 0}},
     {"-----", "-----", "-----", "-1111", "-1011"}},
    {"StartOnTarget",
     {".....", ".....", ".....", ".....", "....."}, {3, 1}, {3, 1}, true,
     {{3, 1}}, {}},
    // Walled in: every empty leaf is entered, both walls examined, the target never.
    {"UnreachableTarget",
     {"...XT", "....X", ".....", ".....", "....."}, {4, 0}, {0, 4}, false, {},
     {"1110-", "11110", "11111", "11111", "11111"}},
};

TEST_F(PathSearchTest, WalksOnHandMadeBoards) {
  for (const SearchCase& tc : kCases) {
    SCOPED_TRACE(tc.name);
    Start();
    Lay(tc.board);
    PutCrawler(*game, tc.start.first, tc.start.second);
    // The preparation must clear PathFound.
    Arrange(*game, {.TargetRow = tc.target.first, .TargetCol = tc.target.second, .PathFound = !tc.found});
    game->StartSearch();

    EXPECT_EQ(game->state().PathFound, tc.found);
    ASSERT_EQ(static_cast<int>(game->state().PathRows.size()), game->state().PathLength);
    ASSERT_EQ(static_cast<int>(game->state().PathCols.size()), game->state().PathLength);
    ASSERT_GE(game->state().PathLength, 1);
    EXPECT_EQ(Walk().front(), tc.start);
    if (tc.found) {
      EXPECT_EQ(Walk(), tc.walk);
    }
    if (tc.marks[0] != nullptr) {
      EXPECT_EQ(Marks(), std::vector<std::string>(tc.marks.begin(), tc.marks.end()));
    }
    // The board itself is only read.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 5; ++c)
        EXPECT_EQ(game->state().Map[r][c].Moji.empty(), tc.board[r][c] == '.') << r << "," << c;
  }
}

// Any walk found is a chain of neighbour steps over empty leaves ending on the target, and a
// character leaf that is not the target never appears on it.
TEST_F(PathSearchTest, FoundWalksAreNeighbourStepsOverEmptyLeaves) {
  for (const SearchCase& tc : kCases) {
    if (!tc.found) continue;
    SCOPED_TRACE(tc.name);
    Start();
    Lay(tc.board);
    PutCrawler(*game, tc.start.first, tc.start.second);
    Arrange(*game, {.TargetRow = tc.target.first, .TargetCol = tc.target.second});
    game->StartSearch();
    const std::vector<Leaf> walk = Walk();
    EXPECT_EQ(walk.back(), tc.target);
    for (size_t i = 1; i < walk.size(); ++i) {
      const int dr = walk[i].first - walk[i - 1].first;
      const int dc = walk[i].second - walk[i - 1].second;
      EXPECT_EQ(dr * dr + dc * dc, 1) << "step " << i;
      if (i + 1 < walk.size()) {
        EXPECT_TRUE(game->state().Map[walk[i].first][walk[i].second].Moji.empty()) << "step " << i;
      }
    }
  }
}

// The straight line looks at the characters only: leaves marked as entered or as walls do
// not stop it.
TEST_F(PathSearchTest, StraightLineIgnoresMarks) {
  Start();
  Lay({".....", ".....", "T....", ".....", "....."});
  Arrange(*game, {.TargetRow = 2, .TargetCol = 0, .PathFound = false,
                  .PathRows = std::vector<int>{2}, .PathCols = std::vector<int>{4}});
  MarkAll(*game, 1);
  MarkLeaf(*game, 2, 2, 0);
  game->SearchPath(2, 4);
  EXPECT_TRUE(game->state().PathFound);
  EXPECT_EQ(Walk(), (std::vector<Leaf>{{2, 4}, {2, 3}, {2, 2}, {2, 1}, {2, 0}}));
}

// A search that has already found its target does nothing more, from any entry point.
TEST_F(PathSearchTest, NothingRunsOnceFound) {
  Start();
  Lay({".....", ".....", ".....", ".....", "....T"});
  Arrange(*game, {.TargetRow = 4, .TargetCol = 4, .PathFound = true,
                  .PathRows = std::vector<int>{0}, .PathCols = std::vector<int>{0}});
  MarkAll(*game, -1);
  game->SearchPath(0, 0);
  game->TryDown(0, 0);
  game->TryRight(0, 0);
  EXPECT_EQ(game->state().PathLength, 1);
  EXPECT_EQ(game->state().Map[1][0].Mark, -1);
  EXPECT_EQ(game->state().Map[0][1].Mark, -1);
}

// ExtendPath off the board or onto an examined leaf changes nothing; TruncatePath cuts back
// to the first occurrence and leaves a walk already ending there alone.
TEST_F(PathSearchTest, ExtendAndTruncateEdges) {
  Start();
  Lay({"XX...", ".....", ".....", ".....", "....."});
  Arrange(*game, {.TargetRow = 4, .TargetCol = 4, .PathFound = false,
                  .PathRows = std::vector<int>{0, 1, 1}, .PathCols = std::vector<int>{2, 2, 3}});
  MarkAll(*game, -1);

  for (const Leaf& off : {Leaf{-1, 0}, Leaf{5, 0}, Leaf{0, -1}, Leaf{0, 5}})
    game->ExtendPath(off.first, off.second);
  EXPECT_EQ(game->state().PathLength, 3);

  game->ExtendPath(0, 0);  // a wall that is not the target
  EXPECT_EQ(game->state().Map[0][0].Mark, 0);
  EXPECT_EQ(game->state().PathLength, 3);
  EXPECT_FALSE(game->state().PathFound);

  game->TruncatePath(1, 3);
  EXPECT_EQ(game->state().PathLength, 3);
  game->TruncatePath(1, 2);
  EXPECT_EQ(game->state().PathLength, 2);
  EXPECT_EQ(game->state().PathRows.size(), 2u);
  EXPECT_EQ(game->state().PathCols.size(), 2u);
  EXPECT_EQ(Walk(), (std::vector<Leaf>{{0, 2}, {1, 2}}));
}

}  // namespace
}  // namespace mojimori
