// The walk of the demonstration: a depth-first search from the crawler's leaf through empty
// leaves to the next character to eat. All its state lives in the game (Mark, PathRows,
// PathCols, PathLength, PathFound), so the playback can read the walk step by step.
#include <algorithm>

#include "model/Game.h"

namespace mojimori {

namespace {

bool OnBoard(int row, int col) { return row >= 0 && row <= 4 && col >= 0 && col <= 4; }

}  // namespace

// Appends one leaf to the walk; the two arrays always stay PathLength long.
void Game::AppendLeaf(int row, int col) {
  ++PathLength;
  PathRows.resize(PathLength);
  PathCols.resize(PathLength);
  PathRows[PathLength - 1] = row;
  PathCols[PathLength - 1] = col;
}

void Game::StartSearch() {
  PathLength = 1;
  PathRows.assign(1, CurRow);
  PathCols.assign(1, CurCol);
  for (auto& line : Map)
    for (auto& leaf : line) leaf.Mark = -1;
  Map[CurRow][CurCol].Mark = 1;
  PathFound = false;
  SearchPath(CurRow, CurCol);
}

void Game::SearchPath(int row, int col) {
  if (PathFound) return;

  // A clear straight line to the target is taken at once. It looks at the characters only,
  // not at the marks, so a leaf already on the walk may be walked over again; that is still
  // a valid sequence of steps.
  if (row == TargetRow) {
    const int lo = std::min(col, TargetCol);
    const int hi = std::max(col, TargetCol);
    bool clear = true;
    for (int k = lo + 1; k < hi; ++k) clear = clear && Map[row][k].Moji.empty();
    if (clear) {
      const int step = col > TargetCol ? -1 : 1;
      for (int k = col; k != TargetCol;) {
        k += step;
        AppendLeaf(row, k);
      }
      PathFound = true;
      return;
    }
  }
  if (col == TargetCol) {
    const int lo = std::min(row, TargetRow);
    const int hi = std::max(row, TargetRow);
    bool clear = true;
    for (int k = lo + 1; k < hi; ++k) clear = clear && Map[k][col].Moji.empty();
    if (clear) {
      const int step = row > TargetRow ? -1 : 1;
      for (int k = row; k != TargetRow;) {
        k += step;
        AppendLeaf(k, col);
      }
      PathFound = true;
      return;
    }
  }
  if (PathFound) return;

  // First towards the target's row, then towards its column, then away on both axes.
  // Each Try* does nothing once the target has been found.
  if (TargetRow > row) {
    if (TargetCol > col) {
      TryDown(row, col);
      TryRight(row, col);
      TryUp(row, col);
      TryLeft(row, col);
    } else {
      TryDown(row, col);
      TryLeft(row, col);
      TryUp(row, col);
      TryRight(row, col);
    }
  } else {
    if (TargetCol > col) {
      TryUp(row, col);
      TryRight(row, col);
      TryDown(row, col);
      TryLeft(row, col);
    } else {
      TryUp(row, col);
      TryLeft(row, col);
      TryDown(row, col);
      TryRight(row, col);
    }
  }
}

void Game::TryDown(int row, int col) {
  if (PathFound || row > 3) return;
  TruncatePath(row, col);
  ExtendPath(row + 1, col);
}

void Game::TryUp(int row, int col) {
  if (PathFound || row < 1) return;
  TruncatePath(row, col);
  ExtendPath(row - 1, col);
}

void Game::TryRight(int row, int col) {
  if (PathFound || col > 3) return;
  TruncatePath(row, col);
  ExtendPath(row, col + 1);
}

void Game::TryLeft(int row, int col) {
  if (PathFound || col < 1) return;
  TruncatePath(row, col);
  ExtendPath(row, col - 1);
}

// Drops whatever an unsuccessful try from (row, col) appended, so the next try starts there.
void Game::TruncatePath(int row, int col) {
  if (PathLength > 0 && PathRows[PathLength - 1] == row && PathCols[PathLength - 1] == col) return;
  for (int i = 0; i < PathLength; ++i) {
    if (PathRows[i] == row && PathCols[i] == col) {
      PathLength = i + 1;
      PathRows.resize(PathLength);
      PathCols.resize(PathLength);
      return;
    }
  }
}

void Game::ExtendPath(int row, int col) {
  if (!OnBoard(row, col)) return;
  TMap& leaf = Map[row][col];
  if (leaf.Mark != -1) return;
  if (leaf.Moji.empty()) {
    leaf.Mark = 1;
    AppendLeaf(row, col);
    SearchPath(row, col);
    return;
  }
  // A character is a wall: examined once, entered only when it is the target itself.
  leaf.Mark = 0;
  if (row == TargetRow && col == TargetCol) {
    AppendLeaf(row, col);
    PathFound = true;
  }
}

}  // namespace mojimori
