// The demonstration: puts the dealt board back, then eats the characters in the reverse of
// their placement order (slot 5 first, slot 0 last, characters 1 to 4), one leaf per 7 ticks.
#include "model/Game.h"
#include "model/Messages.h"
#include "platform/Characters.h"

namespace mojimori {

namespace {

// The character dealt onto a leaf; empty for the start leaf and for values that do not name
// a character of the round (only a damaged saved game has those).
std::u16string DealtMoji(const Game& g, const TMap& leaf) {
  const int s = leaf.OrgJukugoNo;
  const int p = leaf.OrgMojiNo;
  if (s < 0 || s >= static_cast<int>(g.state().Mondai.size())) return {};
  return CharacterAt(g.state().Mondai[s], p);
}

}  // namespace

// Sets the target to the leaf dealt as character m of slot s and searches the walk to it.
// Returns false when there is no such leaf or no walk reaches it.
bool Game::SearchTarget(int s, int m) {
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      const TMap& leaf = Map[row][col];
      if (leaf.OrgJukugoNo == s && leaf.OrgMojiNo == m) {
        TargetRow = row;
        TargetCol = col;
        StartSearch();
        return PathFound;
      }
    }
  }
  return false;
}

void Game::FinishDemo() {
  // The state a finished demonstration leaves: the next round needs Shift. A demonstration
  // that cannot go on (a damaged board) ends the same way rather than standing still.
  if (!IsDemo(phase_)) return;
  ChangePhase(AttemptOutcome(phase_));
}

void Game::BtnDemoClick() {
  // A disabled button is not clicked: there is no dealt round of this game to show.
  if (!demoAllowed_) return;

  if (IsDemo(phase_)) {
    // Pause, or go on where it was paused.
    ChangePhase(DemoOver(AttemptOutcome(phase_), !IsDemoRunning(phase_)));
    return;
  }
  if (!(phase_ == Phase::Playing || IsDecided(phase_))) return;

  demoTicks_ = 0;
  PathIndex = 0;
  // What the player had not answered stays unanswered.
  Tell({PlayEventKind::AttemptEnded, {}, AttemptEnding::Demonstrated});
  // Watching the solution uses up the attempt, unless the stage was already decided.
  if (phase_ == Phase::Playing) ++RetryCount;
  ChangePhase(DemoOver(phase_ == Phase::Playing ? Phase::Failed : phase_, true));
  StartRound();
  TimeLimitOn = false;

  // The board as dealt, including what the player had already eaten. JukugoNo/MojiNo stay
  // as they are: the demonstration works from the dealt values alone.
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 5; ++col) {
      TMap& leaf = Map[row][col];
      leaf.Moji = DealtMoji(*this, leaf);
      form.LblMoji[row * 5 + col].Visible = true;
    }
  }
  for (Label& slot : form.LblKaito) slot.Visible = true;
  ImiShown = true;
  DrawFacts();

  if (StartRow < 0 || StartRow > 4 || StartCol < 0 || StartCol > 4) {
    FinishDemo();
    return;
  }
  CurRow = StartRow;
  CurCol = StartCol;
  PlaceNyoro();

  if (!SearchTarget(5, 1)) FinishDemo();
}

void Game::DemoStep() {
  if (!IsDemoRunning(phase_)) return;
  if (++demoTicks_ < 7) return;
  demoTicks_ = 0;

  if (PathFound) ++PathIndex;
  // Only a walk that reaches its target is played; a search that failed has already ended
  // the demonstration, so this guards the walk against being read past its end.
  if (!PathFound || PathLength < 1 || PathLength > static_cast<int>(PathRows.size()) ||
      PathLength > static_cast<int>(PathCols.size())) {
    FinishDemo();
    return;
  }
  if (PathIndex > PathLength - 1) PathIndex = PathLength - 1;  // started on the target
  if (PathIndex < 0) PathIndex = 0;

  const int r = PathRows[PathIndex];
  const int c = PathCols[PathIndex];
  if (c > CurCol) Facing = 0;
  if (c < CurCol) Facing = 1;
  CurRow = r;
  CurCol = c;
  PlaceNyoro();
  form.LblKaitoJukugoNo.Caption = ToU16(SeikaiCount + 1);
  UpdateKaito();

  if (PathIndex >= PathLength - 1) {
    PathIndex = 0;
    DemoEat();
  }
}

void Game::DemoEat() {
  PathFound = false;

  TMap& leaf = Map[CurRow][CurCol];
  leaf.Moji.clear();
  leaf.JukugoNo = -1;

  if (KaitoPos >= 0 && KaitoPos < 4) KaitoFixed[KaitoPos] = true;
  ++KaitoPos;

  int s = leaf.OrgJukugoNo;
  int m = leaf.OrgMojiNo + 1;
  if (m == 5) m = 1;

  if (KaitoPos >= 4) {
    PlayWave("seikai.wav");
    ++SeikaiCount;
    ShowSeikaiCount();
    form.LblSeikaiHantei.Caption = u"○";
    form.LblSeikaiHantei.Visible = true;
    YomiText = IsIdiomIndex(CurJukugo) ? IdiomReading(CurJukugo) : std::u16string();
    YomiShown = true;
    KaitoPos = 0;
    if (SeikaiCount < 6) s = leaf.OrgJukugoNo - 1;
    demoTicks_ = -20;  // a longer pause to read the completed idiom
  }
  DrawFacts();

  if (SeikaiCount >= 6) {
    FinishDemo();
    return;
  }
  if (!SearchTarget(s, m)) FinishDemo();
}

void Game::EndDemo() {
  // Nothing to end when no demonstration runs or is paused; the button then keeps the state
  // its own area gave it.
  if (!IsDemo(phase_)) return;
  ChangePhase(AttemptOutcome(phase_), {.passing = true});
}

}  // namespace mojimori
