#pragma once
// The tests' one door into the game's state, and the few helpers that use it. Each helper
// builds what play or a save would build: the phase entered by its own transition, the facts
// of a game in progress as a save restores them, a leaf or an answer slot as a deal or a
// step leaves it. Tests reach every other state through the game's own events.
#include <optional>
#include <string>
#include <vector>

#include "model/Game.h"

namespace mojimori {

struct GameTestAccess {
  static void Enter(Game& g, Phase p, PhaseShow show = {}) { g.ChangePhase(p, show); }
  static GameState& State(Game& g) { return g; }
};

namespace testing {

// The phase a hand-made state is in, entered as play enters it (Playing shows the board and
// lets both buttons take a click; Failed plays its sound and shows its banner; ...).
inline void EnterPhase(Game& g, Phase p, PhaseShow show = {}) { GameTestAccess::Enter(g, p, show); }

// Facts of a game in progress, each one a save restores (or a round sets as it starts). Only
// the facts given change; nothing is drawn until the next rule draws (DrawFacts).
struct Facts {
  std::optional<int> Stage{}, Score{}, StageStartScore{}, RetryCount{}, HighScore{};
  std::optional<int> Life{}, TimeLeft{};
  std::optional<int> KaitoPos{}, KaitoCount{}, SeikaiCount{}, CurJukugo{};
  std::optional<int> Facing{}, AnimFrame{};
  std::optional<bool> TimeLimitMode{}, TimeLimitOn{};
  // The judgement lines and whether each is on show.
  std::optional<std::u16string> ImiText{};
  std::optional<bool> ImiShown{};
  std::optional<std::u16string> YomiText{};
  std::optional<bool> YomiShown{};
  std::optional<std::u16string> SeikaiText{};
  // A new record blinking, and the blink's current half.
  std::optional<bool> Blinking{}, ScoreShown{}, SeikaiShown{};
  std::optional<bool> TimerOn{};
  // The round's start leaf, and the demonstration's walk to its next target.
  std::optional<int> StartRow{}, StartCol{};
  std::optional<int> TargetRow{}, TargetCol{};
  std::optional<bool> PathFound{};
  std::optional<std::vector<int>> PathRows{}, PathCols{};  // PathLength follows them
};

inline void Arrange(Game& g, const Facts& f) {
  GameState& s = GameTestAccess::State(g);
  const auto set = [](auto& field, const auto& value) {
    if (value) field = *value;
  };
  set(s.Stage, f.Stage);
  set(s.Score, f.Score);
  set(s.StageStartScore, f.StageStartScore);
  set(s.RetryCount, f.RetryCount);
  set(s.HighScore, f.HighScore);
  set(s.Life, f.Life);
  set(s.TimeLeft, f.TimeLeft);
  set(s.KaitoPos, f.KaitoPos);
  set(s.KaitoCount, f.KaitoCount);
  set(s.SeikaiCount, f.SeikaiCount);
  set(s.CurJukugo, f.CurJukugo);
  set(s.Facing, f.Facing);
  set(s.AnimFrame, f.AnimFrame);
  set(s.TimeLimitMode, f.TimeLimitMode);
  set(s.TimeLimitOn, f.TimeLimitOn);
  set(s.ImiText, f.ImiText);
  set(s.ImiShown, f.ImiShown);
  set(s.YomiText, f.YomiText);
  set(s.YomiShown, f.YomiShown);
  set(s.SeikaiText, f.SeikaiText);
  set(s.Blinking, f.Blinking);
  set(s.ScoreShown, f.ScoreShown);
  set(s.SeikaiShown, f.SeikaiShown);
  set(s.TimerOn, f.TimerOn);
  set(s.StartRow, f.StartRow);
  set(s.StartCol, f.StartCol);
  set(s.TargetRow, f.TargetRow);
  set(s.TargetCol, f.TargetCol);
  set(s.PathFound, f.PathFound);
  set(s.PathRows, f.PathRows);
  set(s.PathCols, f.PathCols);
  if (f.PathRows) s.PathLength = static_cast<int>(f.PathRows->size());
}

// The hint line as a step onto a character of `idiom` leaves it (shown, or hidden again).
inline void ShowHintOf(Game& g, int idiom, bool shown = true) {
  GameState& s = GameTestAccess::State(g);
  s.CurJukugo = idiom;
  s.ImiText = idiom >= 0 ? g.IdiomMeaning(idiom) : std::u16string();
  s.ImiShown = shown;
}

// A leaf as a deal leaves it: its character and the slot and place of that character in the
// round (slot -1: a character of no idiom of the round, or an empty leaf).
inline void PutLeaf(Game& g, int row, int col, const std::u16string& moji, int slot = -1, int pos = 0) {
  TMap& m = GameTestAccess::State(g).Map[row][col];
  m.Moji = moji;
  m.JukugoNo = slot;
  m.MojiNo = pos;
}

// A leaf's character alone, its slot and place as they were.
inline void PutMoji(Game& g, int row, int col, const std::u16string& moji) {
  GameTestAccess::State(g).Map[row][col].Moji = moji;
}

// A leaf's record of how it was dealt (a damaged save can hold any value there).
inline void PutDealt(Game& g, int row, int col, int slot, int pos) {
  TMap& m = GameTestAccess::State(g).Map[row][col];
  m.OrgJukugoNo = slot;
  m.OrgMojiNo = pos;
}

// The flood fill's mark on a leaf, as a search leaves it.
inline void MarkLeaf(Game& g, int row, int col, int mark) {
  GameTestAccess::State(g).Map[row][col].Mark = mark;
}

// Every leaf with the same mark.
inline void MarkAll(Game& g, int mark) {
  for (auto& line : GameTestAccess::State(g).Map)
    for (TMap& leaf : line) leaf.Mark = mark;
}

// The crawler on (row, col), its sprite placed there as a step places it.
inline void PutCrawler(Game& g, int row, int col) {
  GameState& s = GameTestAccess::State(g);
  s.CurRow = row;
  s.CurCol = col;
  g.PlaceNyoro();
}

// Answer slot i (0..3) holding `moji`, fixed or only tentative (shown grey until Space).
inline void PutAnswer(Game& g, int i, const std::u16string& moji, bool fixed = true) {
  GameState& s = GameTestAccess::State(g);
  s.Kaitoran[static_cast<std::size_t>(i)] = moji;
  s.KaitoFixed[static_cast<std::size_t>(i)] = fixed;
}

// The saved record as the game last read or wrote it.
inline void PutSaveRecord(Game& g, std::size_t offset, std::uint8_t byte) {
  GameTestAccess::State(g).SaveRecord.at(offset) = byte;
}

// The window's controls, to scribble over. They are output only: a test writes them to prove
// that a rule draws what it shows from the facts, whatever the controls held before.
inline MainForm& ControlsOf(Game& g) { return GameTestAccess::State(g).form; }
inline AboutForm& AboutControlsOf(Game& g) { return GameTestAccess::State(g).about; }

}  // namespace testing
}  // namespace mojimori
