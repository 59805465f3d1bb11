#pragma once
// Helpers of the random play test: the invariants of the game state, a snapshot of what a
// saved game carries across program runs, and a player's walk to the next character.
#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/Game.h"
#include "persist/RecordCodec.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"

namespace mojimori::testing {

inline std::string U8(const std::u16string& s) { return ToUtf8(s); }

// What the test knows about the game that the state alone cannot tell.
struct PlayModel {
  bool dealt = false;         // a round was dealt or resumed in this run of the program
  bool demoResidue = false;   // the board and counters on show were left by a demonstration
  bool kaitoClamped = false;  // resumed after a sixth answer, so KaitoCount reads 5
  // Resuming counts every added-idiom entry equal to a slot's idiom, also one counted for an
  // earlier slot, so TuikaUsedCount may run ahead of the flags until the pool is refreshed.
  int tuikaCountAhead = 0;
};

// TuikaUsedCount right after resuming: each added-idiom slot counts every entry with its text.
inline int ResumedTuikaUsedCount(const Game& g) {
  int n = 0;
  for (int s = 0; s < 6; ++s)
    if (g.state().MondaiIndex[s] >= 170)
      n += static_cast<int>(std::count(g.state().TuikaJukugo.begin(), g.state().TuikaJukugo.end(), g.state().Mondai[s]));
  return n;
}

inline int CharactersOnBoard(const Game& g) {
  int n = 0;
  for (const auto& line : g.state().Map)
    for (const TMap& leaf : line) n += leaf.Moji.empty() ? 0 : 1;
  return n;
}

// Every invariant that must hold between any two events. Returns what is broken.
inline std::vector<std::string> CheckInvariants(const Game& g, const PlayModel& m) {
  std::vector<std::string> bad;
  auto fail = [&](const std::string& what) { bad.push_back(what); };
  const MainForm& f = g.state().form;
  const bool demoLike = g.DemoOn() || m.demoResidue;

  auto inRange = [&](const char* name, int v, int lo, int hi) {
    if (v < lo || v > hi)
      fail(std::string(name) + " = " + std::to_string(v) + " outside " + std::to_string(lo) + ".." +
           std::to_string(hi));
    return v >= lo && v <= hi;
  };
  const bool posOk = inRange("CurRow", g.state().CurRow, 0, 4) & inRange("CurCol", g.state().CurCol, 0, 4);
  inRange("StartRow", g.state().StartRow, 0, 4);
  inRange("StartCol", g.state().StartCol, 0, 4);
  const bool kaitoPosOk = inRange("KaitoPos", g.state().KaitoPos, 0, 3);
  inRange("KaitoCount", g.state().KaitoCount, 0, 6);
  inRange("SeikaiCount", g.state().SeikaiCount, 0, 6);
  inRange("Facing", g.state().Facing, 0, 1);
  inRange("AnimFrame", g.state().AnimFrame, 0, 4);
  inRange("Stage", g.state().Stage, 0, 5);
  inRange("Life", g.state().Life, -1, g.CurLifeMax());
  if (g.state().Score < 0) fail("Score negative");
  if (g.state().CurJukugo != -1 && !g.IsIdiomIndex(g.state().CurJukugo))
    fail("CurJukugo " + std::to_string(g.state().CurJukugo) + " names no idiom");
  if (g.DemoOn()) {
    if (g.state().PathLength < 1 || g.state().PathLength > static_cast<int>(g.state().PathRows.size()) ||
        g.state().PathLength > static_cast<int>(g.state().PathCols.size()))
      fail("demonstration path length " + std::to_string(g.state().PathLength) +
           " does not fit its arrays");
    inRange("PathIndex", g.state().PathIndex, 0, g.state().PathLength - 1);
    if (g.state().TimeLimitOn) fail("TimeLimitOn during a demonstration");
  }
  if (f.BtnDemo.Caption != u"正解例" && f.BtnDemo.Caption != u"停止")
    fail("BtnDemo caption " + U8(f.BtnDemo.Caption));
  if (f.BtnDemo.Caption == u"停止" && !g.DemoOn()) fail("BtnDemo reads 停止 with no demonstration");
  if (f.BtnDemo.Caption == u"停止" && !f.Timer1.Enabled)
    fail("a running demonstration with Timer1 off");
  // The phase is one of the designed ones, and the record written from it reads back into the
  // phase the game goes on in (a pause goes on at once; a demonstration is not saved, only
  // the attempt it replays).
  const Phase phase = g.phase();
  if (std::find(std::begin(kAllPhases), std::end(kAllPhases), phase) == std::end(kAllPhases))
    fail("phase " + std::to_string(static_cast<int>(phase)) + " is none of the designed ones");
  if (phase != Phase::Title) {
    const PhaseFlags flags = FlagsOfPhase(phase);
    RecordFields written;
    written.Playing = flags.Playing;
    written.StageClear = flags.StageClear;
    written.StageFailed = flags.StageFailed;
    RecordBytes bytes{};
    EncodeRecord(written, bytes);
    const RecordFields read = DecodeRecord(bytes);
    const Phase resumed = PhaseOfFlags(
        {.Playing = read.Playing != 0, .StageClear = read.StageClear != 0, .StageFailed = read.StageFailed != 0},
        g.state().Stage, g.state().TimeLimitMode);
    const Phase expected = phase == Phase::Paused ? Phase::Playing : AttemptOutcome(phase);
    if (resumed != expected)
      fail(std::string("phase ") + PhaseName(phase) + " is written as a record that resumes as " +
           PhaseName(resumed));
    if (g.state().Stage < 1) fail(std::string("stage 0 outside the title, in ") + PhaseName(phase));
  }
  if (f.BtnCancel.Enabled != g.ResetAllowed()) fail("BtnCancel's enabled state is not the game's");
  if (g.ResetAllowed() && !(phase == Phase::Playing || IsDemo(phase)))
    fail(std::string("the reset button takes a click in ") + PhaseName(phase));

  // The idiom tables.
  if (static_cast<int>(g.state().TuikaJukugo.size()) != g.state().TuikaCount ||
      static_cast<int>(g.state().TuikaImi.size()) != g.state().TuikaCount ||
      static_cast<int>(g.state().TuikaYomi.size()) != g.state().TuikaCount ||
      static_cast<int>(g.state().TuikaUsed.size()) != g.state().TuikaCount)
    fail("added-idiom arrays do not have TuikaCount entries");
  const int usedBuiltIn =
      static_cast<int>(std::count(g.state().JukugoUsed.begin(), g.state().JukugoUsed.end(), true));
  if (usedBuiltIn != g.state().JukugoUsedCount)
    fail("JukugoUsedCount " + std::to_string(g.state().JukugoUsedCount) + " but " +
         std::to_string(usedBuiltIn) + " flags are set");
  const int usedAdded = static_cast<int>(std::count(g.state().TuikaUsed.begin(), g.state().TuikaUsed.end(), true));
  if (usedAdded + m.tuikaCountAhead != g.state().TuikaUsedCount)
    fail("TuikaUsedCount " + std::to_string(g.state().TuikaUsedCount) + " but " +
         std::to_string(usedAdded) + " flags are set and resuming counted " +
         std::to_string(m.tuikaCountAhead) + " more");

  bool mondaiOk = true;
  if (m.dealt) {
    for (int s = 0; s < 6; ++s) {
      if (!g.IsIdiomIndex(g.state().MondaiIndex[s])) {
        fail("MondaiIndex[" + std::to_string(s) + "] = " + std::to_string(g.state().MondaiIndex[s]));
        mondaiOk = false;
      } else if (g.state().Mondai[s] != g.IdiomText(g.state().MondaiIndex[s])) {
        fail("Mondai[" + std::to_string(s) + "] " + U8(g.state().Mondai[s]) + " is not the text of index " +
             std::to_string(g.state().MondaiIndex[s]));
      }
      if (CharacterCount(g.state().Mondai[s]) != 4) mondaiOk = false;
    }
  }

  // The board.
  int onBoard = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const TMap& leaf = g.state().Map[r][c];
      const std::string at = "leaf (" + std::to_string(r) + "," + std::to_string(c) + ")";
      if (!leaf.Moji.empty()) ++onBoard;
      if (leaf.Moji.empty() && leaf.JukugoNo != -1)
        fail(at + " is empty but has JukugoNo " + std::to_string(leaf.JukugoNo));
      if (!demoLike && !leaf.Moji.empty() && leaf.JukugoNo == -1)
        fail(at + " holds " + U8(leaf.Moji) + " but has JukugoNo -1 outside a demonstration");
      if (f.LblMoji[r * 5 + c].Caption != leaf.Moji)
        fail(at + " label shows " + U8(f.LblMoji[r * 5 + c].Caption) + " but the leaf holds " +
             U8(leaf.Moji));
      if (leaf.JukugoNo != -1 &&
          (leaf.JukugoNo != leaf.OrgJukugoNo || leaf.MojiNo != leaf.OrgMojiNo))
        fail(at + " JukugoNo/MojiNo differ from the deal");
      // Whatever lies on a leaf is the character dealt there.
      if (!leaf.Moji.empty() && mondaiOk && m.dealt) {
        if (leaf.OrgJukugoNo < 0 || leaf.OrgJukugoNo > 5 || leaf.OrgMojiNo < 1 ||
            leaf.OrgMojiNo > 4)
          fail(at + " holds a character but its dealt slot/position is out of range");
        else if (leaf.Moji != CharacterAt(g.state().Mondai[leaf.OrgJukugoNo], leaf.OrgMojiNo))
          fail(at + " holds " + U8(leaf.Moji) + ", not the character dealt there");
      }
    }
  if (onBoard > 24) fail(std::to_string(onBoard) + " characters on the board");
  // Space is the only way a character leaves the board in play, and every eaten character
  // went into the answer row.
  if (m.dealt && !demoLike && !m.kaitoClamped && onBoard + 4 * g.state().KaitoCount + g.state().KaitoPos != 24)
    fail("characters on board " + std::to_string(onBoard) + " + 4 x KaitoCount " +
         std::to_string(g.state().KaitoCount) + " + KaitoPos " + std::to_string(g.state().KaitoPos) + " != 24");
  // Resuming after the sixth answer reads KaitoCount 5, one short.
  if (!demoLike && g.state().SeikaiCount > g.state().KaitoCount + (m.kaitoClamped ? 1 : 0))
    fail("SeikaiCount " + std::to_string(g.state().SeikaiCount) + " > KaitoCount " +
         std::to_string(g.state().KaitoCount));

  if (posOk) {
    const TMap& cur = g.state().Map[g.state().CurRow][g.state().CurCol];
    if (f.ImgNyoro.Left != cur.Left - 10 || f.ImgNyoro.Top != cur.Top + 5)
      fail("ImgNyoro at (" + std::to_string(f.ImgNyoro.Left) + "," +
           std::to_string(f.ImgNyoro.Top) + ") but the crawler's leaf wants (" +
           std::to_string(cur.Left - 10) + "," + std::to_string(cur.Top + 5) + ")");
  }

  // The answer row: fixed slots before KaitoPos, at most the slot KaitoPos tentative.
  if (kaitoPosOk) {
    for (int i = 0; i < 4; ++i) {
      const Label& slot = f.LblKaito[i];
      if (i != g.state().KaitoPos && slot.BackColor != clFuchsia)
        fail("slot " + std::to_string(i) + " is grey but KaitoPos is " +
             std::to_string(g.state().KaitoPos));
      if (i < g.state().KaitoPos && CharacterCount(slot.Caption) != 1)
        fail("fixed slot " + std::to_string(i) + " holds '" + U8(slot.Caption) + "'");
      if (g.state().KaitoPos >= 1 && i > g.state().KaitoPos && !slot.Caption.empty())
        fail("slot " + std::to_string(i) + " after KaitoPos holds '" + U8(slot.Caption) + "'");
    }
    const Label& tentative = f.LblKaito[g.state().KaitoPos];
    if (posOk && tentative.BackColor == clMedGray &&
        tentative.Caption != g.state().Map[g.state().CurRow][g.state().CurCol].Moji)
      fail("tentative slot shows '" + U8(tentative.Caption) + "' but the crawler stands on '" +
           U8(g.state().Map[g.state().CurRow][g.state().CurCol].Moji) + "'");
  }
  // The controls are output only: each shows the field it is drawn from.
  for (int i = 0; i < 4; ++i) {
    if (f.LblKaito[i].Caption != g.state().Kaitoran[i] ||
        (f.LblKaito[i].BackColor == clMedGray) == g.state().KaitoFixed[i])
      fail("answer slot " + std::to_string(i) + " does not show Kaitoran/KaitoFixed");
  }
  if (f.LblImi.Caption != g.state().ImiText || f.LblImi.Visible != g.state().ImiShown)
    fail("LblImi does not show ImiText/ImiShown");
  if (f.LblYomi.Caption != g.state().YomiText || f.LblYomi.Visible != g.state().YomiShown)
    fail("LblYomi does not show YomiText/YomiShown");
  if (f.LblSeikai.Caption != g.state().SeikaiText || f.LblSeikai.Visible != g.state().SeikaiShown)
    fail("LblSeikai does not show SeikaiText/SeikaiShown");
  if (f.LblScore.Visible != g.state().ScoreShown) fail("LblScore does not show ScoreShown");
  if (f.BtnDemo.Caption != (g.DemoRunning() ? u"停止" : u"正解例"))
    fail("BtnDemo does not show DemoRunning");
  if (g.DemoRunning() && !g.DemoOn()) fail("DemoRunning without DemoOn");
  if (f.T1.Checked != g.state().TimeLimitMode || f.T2.Checked == g.state().TimeLimitMode)
    fail("the time-limit check marks do not show TimeLimitMode");
  if (f.Timer1.Enabled != g.state().TimerOn) fail("Timer1 does not show TimerOn");
  if (f.LblSeikaiCount.Caption != u"正解:" + ToU16(g.state().SeikaiCount))
    fail("LblSeikaiCount reads " + U8(f.LblSeikaiCount.Caption));
  return bad;
}

// Every board must be solvable by eating slot 5 first, slot 0 last, characters 1 to 4: walk
// through empty leaves to each next character in turn and eat it.
inline bool SolvableInReverseDealOrder(const Game& g) {
  std::array<bool, 25> empty{};
  for (int i = 0; i < 25; ++i) empty[i] = g.state().Map[i / 5][i % 5].Moji.empty();
  int at = g.state().CurRow * 5 + g.state().CurCol;
  for (int s = 5; s >= 0; --s)
    for (int p = 1; p <= 4; ++p) {
      int target = -1;
      for (int i = 0; i < 25; ++i)
        if (g.state().Map[i / 5][i % 5].OrgJukugoNo == s && g.state().Map[i / 5][i % 5].OrgMojiNo == p) target = i;
      if (target < 0) return false;
      std::array<bool, 25> seen{};
      std::deque<int> queue{at};
      seen[at] = true;
      bool found = false;
      while (!queue.empty() && !found) {
        const int x = queue.front();
        queue.pop_front();
        const int r = x / 5, c = x % 5;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[0] > 4 || n[1] < 0 || n[1] > 4) continue;
          const int y = n[0] * 5 + n[1];
          if (y == target) found = true;
          if (seen[y] || !empty[y]) continue;
          seen[y] = true;
          queue.push_back(y);
        }
      }
      if (!found) return false;
      at = target;
      empty[target] = true;
    }
  return true;
}

// Right after a deal: 24 characters, one per (slot, position), the crawler on the empty leaf.
inline std::vector<std::string> CheckFreshDeal(const Game& g) {
  std::vector<std::string> bad;
  int dealt[6][5] = {};
  int empty = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      const TMap& leaf = g.state().Map[r][c];
      if (leaf.Moji.empty()) {
        ++empty;
        if (r != g.state().StartRow || c != g.state().StartCol)
          bad.push_back("empty leaf other than the start leaf");
        if (leaf.OrgJukugoNo != -1) bad.push_back("start leaf has OrgJukugoNo != -1");
      } else if (leaf.JukugoNo >= 0 && leaf.JukugoNo <= 5 && leaf.MojiNo >= 1 && leaf.MojiNo <= 4) {
        ++dealt[leaf.JukugoNo][leaf.MojiNo];
      } else {
        bad.push_back("dealt leaf with JukugoNo/MojiNo out of range");
      }
    }
  if (empty != 1) bad.push_back(std::to_string(empty) + " empty leaves after a deal");
  for (int s = 0; s < 6; ++s)
    for (int p = 1; p <= 4; ++p)
      if (dealt[s][p] != 1)
        bad.push_back("slot/position dealt " + std::to_string(dealt[s][p]) + " times");
  if (g.state().CurRow != g.state().StartRow || g.state().CurCol != g.state().StartCol)
    bad.push_back("crawler not on the start leaf");
  for (int s = 0; s < 6; ++s)
    for (int t = 0; t < s; ++t)
      if (g.state().MondaiIndex[s] == g.state().MondaiIndex[t])
        bad.push_back("an idiom index dealt twice in a round");
  if (bad.empty() && !SolvableInReverseDealOrder(g))
    bad.push_back("the board cannot be eaten in the reverse of the deal order");
  return bad;
}

// What a saved game carries into the next run of the program.
struct Snapshot {
  std::array<int, 25> jukugoNo{}, mojiNo{}, orgJukugoNo{}, orgMojiNo{};
  std::array<std::u16string, 25> moji;         // as on show
  std::array<std::u16string, 25> rebuiltMoji;  // as resuming rebuilds it from JukugoNo/MojiNo
  std::array<std::u16string, 6> mondai, meaning, reading;
  std::array<int, 6> mondaiIndex{};
  int curRow = 0, curCol = 0, startRow = 0, startCol = 0, facing = 0;
  int kaitoPos = 0, kaitoCount = 0, seikaiCount = 0, curJukugo = 0;
  int score = 0, stageStartScore = 0, stage = 0, life = 0, timeLeft = 0, retryCount = 0,
      highScore = 0;
  bool playing = false, stageClear = false, stageFailed = false, t1Checked = false;
  bool demoOn = false, paused = false, timeLimitOn = false;
  std::array<bool, 170> jukugoUsed{};
  int jukugoUsedCount = 0;
  std::array<std::u16string, 4> kaitoCaption;
  std::array<bool, 4> kaitoGray{};
  std::u16string imi, seikai, yomi;
  PlayModel model;
};

inline Snapshot Capture(const Game& g, const PlayModel& m) {
  Snapshot s;
  for (int i = 0; i < 25; ++i) {
    const TMap& leaf = g.state().Map[i / 5][i % 5];
    s.jukugoNo[i] = leaf.JukugoNo;
    s.mojiNo[i] = leaf.MojiNo;
    s.orgJukugoNo[i] = leaf.OrgJukugoNo;
    s.orgMojiNo[i] = leaf.OrgMojiNo;
    s.moji[i] = leaf.Moji;
    if (leaf.JukugoNo >= 0 && leaf.JukugoNo <= 5 && leaf.MojiNo >= 1 && leaf.MojiNo <= 4)
      s.rebuiltMoji[i] = CharacterAt(g.state().Mondai[leaf.JukugoNo], leaf.MojiNo);
  }
  s.mondai = g.state().Mondai;
  s.mondaiIndex = g.state().MondaiIndex;
  for (int k = 0; k < 6; ++k)
    if (g.IsIdiomIndex(g.state().MondaiIndex[k])) {
      s.meaning[k] = g.IdiomMeaning(g.state().MondaiIndex[k]);
      s.reading[k] = g.IdiomReading(g.state().MondaiIndex[k]);
    }
  s.curRow = g.state().CurRow;
  s.curCol = g.state().CurCol;
  s.startRow = g.state().StartRow;
  s.startCol = g.state().StartCol;
  s.facing = g.state().Facing;
  s.kaitoPos = g.state().KaitoPos;
  s.kaitoCount = g.state().KaitoCount;
  s.seikaiCount = g.state().SeikaiCount;
  s.curJukugo = g.state().CurJukugo;
  s.score = g.state().Score;
  s.stageStartScore = g.state().StageStartScore;
  s.stage = g.state().Stage;
  s.life = g.state().Life;
  s.timeLeft = g.state().TimeLeft;
  s.retryCount = g.state().RetryCount;
  s.highScore = g.state().HighScore;
  s.playing = g.Playing();
  s.stageClear = g.StageClear();
  s.stageFailed = g.StageFailed();
  s.t1Checked = g.state().form.T1.Checked;
  s.demoOn = g.DemoOn();
  s.paused = g.Paused();
  s.timeLimitOn = g.state().TimeLimitOn;
  s.jukugoUsed = g.state().JukugoUsed;
  s.jukugoUsedCount = g.state().JukugoUsedCount;
  for (int i = 0; i < 4; ++i) {
    s.kaitoCaption[i] = g.state().form.LblKaito[i].Caption;
    s.kaitoGray[i] = g.state().form.LblKaito[i].BackColor == clMedGray;
  }
  s.imi = g.state().form.LblImi.Caption;
  s.seikai = g.state().form.LblSeikai.Caption;
  s.yomi = g.state().form.LblYomi.Caption;
  s.model = m;
  return s;
}

class Diff {
 public:
  template <typename T>
  void Eq(const std::string& what, const T& expected, const T& actual) {
    if (expected == actual) return;
    std::ostringstream out;
    out << what << ": expected " << Show(expected) << ", got " << Show(actual);
    lines_.push_back(out.str());
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static std::string Show(const std::u16string& s) { return "'" + U8(s) + "'"; }
  static std::string Show(int v) { return std::to_string(v); }
  static std::string Show(bool v) { return v ? "true" : "false"; }
  std::vector<std::string> lines_;
};

// A save and nothing else: the game state is exactly as before.
inline std::vector<std::string> CompareUnchanged(const Snapshot& a, const Snapshot& b) {
  Diff d;
  for (int i = 0; i < 25; ++i) {
    const std::string at = "leaf " + std::to_string(i) + " ";
    d.Eq(at + "JukugoNo", a.jukugoNo[i], b.jukugoNo[i]);
    d.Eq(at + "MojiNo", a.mojiNo[i], b.mojiNo[i]);
    d.Eq(at + "Moji", a.moji[i], b.moji[i]);
  }
  d.Eq("CurRow", a.curRow, b.curRow);
  d.Eq("CurCol", a.curCol, b.curCol);
  d.Eq("KaitoPos", a.kaitoPos, b.kaitoPos);
  d.Eq("KaitoCount", a.kaitoCount, b.kaitoCount);
  d.Eq("SeikaiCount", a.seikaiCount, b.seikaiCount);
  d.Eq("Score", a.score, b.score);
  d.Eq("Stage", a.stage, b.stage);
  d.Eq("Life", a.life, b.life);
  d.Eq("TimeLeft", a.timeLeft, b.timeLeft);
  d.Eq("RetryCount", a.retryCount, b.retryCount);
  d.Eq("Playing", a.playing, b.playing);
  d.Eq("DemoOn", a.demoOn, b.demoOn);
  d.Eq("Paused", a.paused, b.paused);
  for (int i = 0; i < 4; ++i)
    d.Eq("slot caption " + std::to_string(i), a.kaitoCaption[i], b.kaitoCaption[i]);
  return d.lines();
}

// The game resumed from `saved` in a new run. `tuikaKept`: the added-idiom file is the one
// the game was saved with, so added idioms get their old indices back. `countdownRan`: the
// tick that accepted the offer went on to count down once.
inline std::vector<std::string> CompareResumed(const Snapshot& s, const Game& g, bool tuikaKept,
                                               bool countdownRan) {
  Diff d;
  const MainForm& f = g.state().form;
  for (int i = 0; i < 25; ++i) {
    const TMap& leaf = g.state().Map[i / 5][i % 5];
    const std::string at = "leaf " + std::to_string(i) + " ";
    d.Eq(at + "JukugoNo", s.jukugoNo[i], leaf.JukugoNo);
    d.Eq(at + "MojiNo", s.mojiNo[i], leaf.MojiNo);
    d.Eq(at + "OrgJukugoNo", s.orgJukugoNo[i], leaf.OrgJukugoNo);
    d.Eq(at + "OrgMojiNo", s.orgMojiNo[i], leaf.OrgMojiNo);
    d.Eq(at + "Moji", s.rebuiltMoji[i], leaf.Moji);
    // Outside a demonstration nothing is lost: what was on show is back.
    if (!s.demoOn && !s.model.demoResidue) d.Eq(at + "Moji as on show", s.moji[i], leaf.Moji);
    d.Eq(at + "label visible", true, f.LblMoji[i].Visible);
  }
  for (int k = 0; k < 6; ++k) {
    const std::string at = "slot " + std::to_string(k) + " ";
    d.Eq(at + "Mondai", s.mondai[k], g.state().Mondai[k]);
    if (s.mondaiIndex[k] < 170) {
      d.Eq(at + "MondaiIndex", s.mondaiIndex[k], g.state().MondaiIndex[k]);
    } else {
      // An added idiom is found again by its text; of equal entries the last one gives the
      // index (an entry appended on resuming is the last one too).
      int last = -1;
      for (int e = 0; e < static_cast<int>(g.state().TuikaJukugo.size()); ++e)
        if (g.state().TuikaJukugo[e] == s.mondai[k]) last = e;
      d.Eq(at + "MondaiIndex is the last equal added idiom", 170 + last, g.state().MondaiIndex[k]);
    }
    // The texts are the saved entry's unless the file now lists the idiom again further on.
    if (g.IsIdiomIndex(g.state().MondaiIndex[k]) && (!tuikaKept || g.state().MondaiIndex[k] == s.mondaiIndex[k] ||
                                             s.mondaiIndex[k] < 170)) {
      d.Eq(at + "meaning", s.meaning[k], g.IdiomMeaning(g.state().MondaiIndex[k]));
      d.Eq(at + "reading", s.reading[k], g.IdiomReading(g.state().MondaiIndex[k]));
    }
  }
  // Every entry with the text of one of the round's added idioms is marked, duplicates too.
  for (int k = 0; k < g.state().TuikaCount && k < static_cast<int>(g.state().TuikaUsed.size()); ++k) {
    bool inRound = false;
    for (int s = 0; s < 6; ++s)
      inRound = inRound || (g.state().MondaiIndex[s] >= 170 && g.state().Mondai[s] == g.state().TuikaJukugo[k]);
    d.Eq("TuikaUsed[" + std::to_string(k) + "] marks exactly the round's added idioms", inRound,
         static_cast<bool>(g.state().TuikaUsed[k]));
  }
  d.Eq("TuikaUsedCount", ResumedTuikaUsedCount(g), g.state().TuikaUsedCount);
  for (int i = 0; i < 170; ++i)
    d.Eq("JukugoUsed[" + std::to_string(i) + "]", s.jukugoUsed[i], g.state().JukugoUsed[i]);
  d.Eq("JukugoUsedCount", s.jukugoUsedCount, g.state().JukugoUsedCount);

  d.Eq("CurRow", s.curRow, g.state().CurRow);
  d.Eq("CurCol", s.curCol, g.state().CurCol);
  d.Eq("StartRow", s.startRow, g.state().StartRow);
  d.Eq("StartCol", s.startCol, g.state().StartCol);
  d.Eq("Facing", s.facing, g.state().Facing);
  d.Eq("KaitoPos", s.kaitoPos, g.state().KaitoPos);
  d.Eq("KaitoCount", s.kaitoCount == 6 ? 5 : s.kaitoCount, g.state().KaitoCount);
  d.Eq("SeikaiCount", s.seikaiCount, g.state().SeikaiCount);
  d.Eq("CurJukugo", s.curJukugo >= 170 ? -1 : s.curJukugo, g.state().CurJukugo);
  d.Eq("Score", s.score, g.state().Score);
  d.Eq("StageStartScore", s.stageStartScore, g.state().StageStartScore);
  d.Eq("Stage", s.stage, g.state().Stage);
  d.Eq("Life", s.life, g.state().Life);
  d.Eq("RetryCount", s.retryCount, g.state().RetryCount);
  d.Eq("StageClear", s.stageClear, g.StageClear());
  d.Eq("StageFailed", s.stageFailed, g.StageFailed());
  d.Eq("HighScore", s.highScore, g.state().HighScore);
  const bool ended = s.stageClear || s.stageFailed;
  const bool playing = !ended;  // a pause goes on at once
  d.Eq("Playing", playing, g.Playing());
  d.Eq("TimeLimitOn", s.t1Checked, g.state().TimeLimitOn);
  d.Eq("T1 checked", s.t1Checked, f.T1.Checked);
  d.Eq("T2 checked", !s.t1Checked, f.T2.Checked);
  d.Eq("TimeLeft", s.timeLeft - (countdownRan ? 1 : 0), g.state().TimeLeft);
  d.Eq("NewGame", false, g.NewGame());
  d.Eq("DemoOn", false, g.DemoOn());
  d.Eq("Paused", false, g.Paused());
  for (int i = 0; i < 4; ++i) {
    d.Eq("answer slot " + std::to_string(i) + " caption", s.kaitoCaption[i], f.LblKaito[i].Caption);
    d.Eq("answer slot " + std::to_string(i) + " grey", s.kaitoGray[i],
         f.LblKaito[i].BackColor == clMedGray);
    d.Eq("answer slot " + std::to_string(i) + " visible", true, f.LblKaito[i].Visible);
  }
  d.Eq("LblImi", s.imi, f.LblImi.Caption);
  d.Eq("LblImi visible", !s.imi.empty(), f.LblImi.Visible);
  d.Eq("LblSeikai", s.seikai, f.LblSeikai.Caption);
  d.Eq("LblYomi", s.yomi, f.LblYomi.Caption);

  d.Eq("LblScore", ToU16(g.state().Score) + u" ", f.LblScore.Caption);
  d.Eq("LblStage", ToU16(g.state().Stage) + u"回目", f.LblStage.Caption);
  d.Eq("LblKaitoJukugoNo", ToU16(g.state().KaitoCount + 1), f.LblKaitoJukugoNo.Caption);
  d.Eq("LblMissCount", std::u16string(u"やり直し") + kCR + u"　" + ToU16(g.state().RetryCount) + u"回目",
       f.LblMissCount.Caption);
  d.Eq("LblTimeLimit", TimeText(g.state().TimeLeft), f.LblTimeLimit.Caption);
  d.Eq("LblTimeLimit visible", s.t1Checked, f.LblTimeLimit.Visible);
  d.Eq("BtnCancel enabled", !ended, f.BtnCancel.Enabled);
  d.Eq("BtnDemo enabled", !ended, f.BtnDemo.Enabled);
  d.Eq("banner visible", ended, f.ImgBanner.Visible);
  if (ended) {
    std::string picture = "Perfect.bmp";
    std::u16string message = u"Shiftキーを押してください。";
    // The same rule as live play: six correct and no life lost.
    // A perfect stage shows in the score: only it wins the bonus (a demonstration saved over
    // the cleared stage recounts the answers and refills the lives).
    if (s.stageClear && s.score - s.stageStartScore < kPerfectBonus) picture = "StageClear.bmp";
    if (s.stageFailed) {
      picture = "GameOver.bmp";
      message = s.retryCount <= g.CurLifeMax() ? u"Shiftキーを押すとゲームを再開します。"
                                               : u"Shiftキーを押すと最初からゲームを始めます。";
    }
    const std::string& shown = f.ImgBanner.Picture;
    d.Eq("banner picture " + shown, true,
         shown.size() >= picture.size() &&
             shown.compare(shown.size() - picture.size(), picture.size(), picture) == 0);
    d.Eq("bubble", message, f.LblMsg.Caption);
  }
  return d.lines();
}

// One arrow key towards (row, col) through empty leaves, or nothing when no walk exists.
// The crawler must stand on an empty leaf.
inline std::optional<int> StepToward(const Game& g, int row, int col) {
  static constexpr int dr[4] = {0, 0, 1, -1};
  static constexpr int dc[4] = {1, -1, 0, 0};
  static constexpr int key[4] = {kVkRight, kVkLeft, kVkDown, kVkUp};
  std::array<int, 25> firstKey;
  firstKey.fill(-1);
  std::deque<int> queue{g.state().CurRow * 5 + g.state().CurCol};
  firstKey[queue.front()] = 0;  // any non-negative value marks "seen"
  bool start = true;
  while (!queue.empty()) {
    const int at = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int r = at / 5 + dr[d], c = at % 5 + dc[d];
      if (r < 0 || r > 4 || c < 0 || c > 4 || firstKey[r * 5 + c] != -1) continue;
      const int k = start ? key[d] : firstKey[at];
      if (r == row && c == col) return k;
      if (!g.state().Map[r][c].Moji.empty()) continue;
      firstKey[r * 5 + c] = k;
      queue.push_back(r * 5 + c);
    }
    start = false;
  }
  return std::nullopt;
}

}  // namespace mojimori::testing
