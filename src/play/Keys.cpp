// Keyboard play: the arrow keys move the crawler, Space eats the character under it, Shift
// starts the next round or ends a pause.
#include "model/Game.h"

namespace mojimori {

// One arrow key that is not blocked by the board's edge. The caller has already set Facing.
void Game::MoveCrawler(int dRow, int dCol) {
  // Refreshed even for a refused move: this is how the number catches up after a judged answer.
  form.LblKaitoJukugoNo.Caption = ToU16(KaitoCount + 1);

  const int row = CurRow + dRow;
  const int col = CurCol + dCol;
  const bool leavingCharacter = !Map[CurRow][CurCol].Moji.empty();
  // An unfixed character may only be left for an empty leaf.
  if (leavingCharacter && !Map[row][col].Moji.empty()) return;

  CurRow = row;
  CurCol = col;
  if (dCol != 0) {
    form.ImgNyoro.Left = Map[row][col].Left - 10;
  } else {
    form.ImgNyoro.Top = Map[row][col].Top + 5;
  }
  UpdateKaito();
  // Walking away from a character without eating it is the mistake that costs a life.
  if (leavingCharacter) LoseLife();
}

void Game::FormKeyDown(int key) {
  if (phase_ == Phase::Playing) {
    if (key == kVkRight && CurCol < 4) {
      Facing = 0;
      MoveCrawler(0, 1);
    }
    if (key == kVkLeft && CurCol > 0) {
      Facing = 1;
      MoveCrawler(0, -1);
    }
    if (key == kVkDown && CurRow < 4) MoveCrawler(1, 0);
    if (key == kVkUp && CurRow > 0) MoveCrawler(-1, 0);
  }

  if (key == kVkSpace) EatMoji();

  if (key == kVkShift && phase_ != Phase::Playing) {
    // A new round must not run under a demonstration that still drives the board.
    if (IsDemo(phase_)) EndDemo();
    Blinking = false;
    if (phase_ != Phase::Paused) {
      StartRound();
      MakeBoard(6);
    }
    ChangePhase(Phase::Playing);
    ScoreShown = true;
    DrawFacts();
  }
}

void Game::EatMoji() {
  // The demonstration eats by itself.
  if (IsDemo(phase_)) return;
  // Only the character shown tentatively in the current slot can be eaten (the title of a
  // fresh start has none).
  if (Kaitoran[KaitoPos].empty() || KaitoFixed[KaitoPos]) return;
  // Not only in live play: a character shown tentatively can still be fixed after a time-out,
  // during a pause or with a new game pending. But a fourth one would be judged, and an
  // attempt that is decided, hidden by a pause or given up takes no answer: it stays
  // tentative.
  if (phase_ != Phase::Playing && KaitoPos == 3) return;

  TMap& leaf = Map[CurRow][CurCol];
  leaf.Moji.clear();
  leaf.JukugoNo = -1;

  KaitoFixed[KaitoPos] = true;
  ++KaitoPos;
  if (KaitoPos == 4) JudgeAnswer();
  DrawFacts();
}

}  // namespace mojimori
