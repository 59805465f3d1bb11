#pragma once
// Helpers for the saved-game tests: a saved game described by its values, written as record
// bytes straight from the file layout (independently of the game's own encoder), the same
// game put into a live Game by hand, and a resumed game checked for consistency.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameAccess.h"
#include "model/Game.h"
#include "model/JukugoTable.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"

namespace mojimori::testing {

// A saved game. The board: the 24 leaves other than the start leaf, in row-major order, hold
// slot k / 4, position k % 4 + 1 for the k-th of them; `eaten` leaves are empty now.
struct SavedGame {
  std::array<int, 6> mondai{5, 23, 47, 88, 120, 169};
  std::vector<int> alsoUsed{0, 1, 2, 150};  // built-in idioms dealt in earlier rounds
  int startRow = 2, startCol = 3;
  std::vector<int> eaten{7, 12};  // leaf indices row * 5 + col
  int curRow = 1, curCol = 2;
  int life = 2, facing = 1, kaitoPos = 2;
  std::array<int, 4> kaitoFixed{1, 1, 0, 1};
  int kaitoCount = 3, curJukugo = 88, score = 1230, stageStartScore = 900;
  int playing = 1, timeLeft = 1500, seikaiCount = 2, stage = 3;
  int stageClear = 0, stageFailed = 0, timeLimitOn = 0;
  int highScore = 8100, retryCount = 1;

  int StartLeaf() const { return startRow * 5 + startCol; }
  int OrgSlot(int leaf) const {
    if (leaf == StartLeaf()) return -1;
    return (leaf < StartLeaf() ? leaf : leaf - 1) / 4;
  }
  int OrgPos(int leaf) const {
    if (leaf == StartLeaf()) return 0;
    return (leaf < StartLeaf() ? leaf : leaf - 1) % 4 + 1;
  }
  bool Eaten(int leaf) const {
    for (int e : eaten)
      if (e == leaf) return true;
    return false;
  }
  int Slot(int leaf) const { return Eaten(leaf) ? -1 : OrgSlot(leaf); }
  // An eaten leaf keeps the position it had, as eating only clears the slot.
  int Pos(int leaf) const { return OrgPos(leaf); }
  std::array<std::uint8_t, 170> Used() const {
    std::array<std::uint8_t, 170> used{};
    for (int i : alsoUsed) used[i] = 1;
    for (int i : mondai)
      if (i < 170) used[i] = 1;
    return used;
  }
};

// One field of the file: offset, size in bytes (4 or 1), value.
struct RecordEntry {
  int offset;
  int size;
  std::int64_t value;
};

// The record layout written out entry by entry from the table of offsets.
inline std::vector<RecordEntry> RecordLayout(const SavedGame& s) {
  std::vector<RecordEntry> e;
  for (int i = 0; i < 25; ++i) {
    e.push_back({0 + 4 * i, 4, s.Slot(i)});
    e.push_back({100 + 4 * i, 4, s.Pos(i)});
    e.push_back({488 + 4 * i, 4, s.OrgSlot(i)});
    e.push_back({588 + 4 * i, 4, s.OrgPos(i)});
  }
  const auto used = s.Used();
  int count = 0;
  for (int i = 0; i < 170; ++i) {
    e.push_back({200 + i, 1, used[i]});
    count += used[i];
  }
  for (int n = 0; n < 6; ++n) e.push_back({372 + 4 * n, 4, s.mondai[n]});
  e.push_back({396, 4, count});
  e.push_back({400, 4, s.curRow});
  e.push_back({404, 4, s.curCol});
  e.push_back({408, 4, s.life});
  e.push_back({412, 4, s.facing});
  e.push_back({416, 4, s.startRow});
  e.push_back({420, 4, s.startCol});
  e.push_back({424, 4, s.kaitoPos});
  for (int i = 0; i < 4; ++i) e.push_back({428 + 4 * i, 4, s.kaitoFixed[i]});
  e.push_back({444, 4, s.kaitoCount});
  e.push_back({448, 4, s.curJukugo});
  e.push_back({452, 4, s.score});
  e.push_back({456, 4, s.stageStartScore});
  e.push_back({460, 1, s.playing});
  e.push_back({464, 4, s.timeLeft});
  e.push_back({468, 4, s.seikaiCount});
  e.push_back({472, 4, s.stage});
  e.push_back({476, 1, s.stageClear});
  e.push_back({477, 1, s.stageFailed});
  e.push_back({478, 1, s.timeLimitOn});
  e.push_back({480, 4, s.highScore});
  e.push_back({484, 4, s.retryCount});
  return e;
}

inline void PutBytes(std::string& bytes, int offset, int size, std::int64_t value) {
  for (int k = 0; k < size; ++k)
    bytes[static_cast<std::size_t>(offset + k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The 688 bytes of the saved game; the gap bytes get `gap`.
inline std::string RecordOf(const SavedGame& s, char gap = 0) {
  std::string bytes(688, '\0');
  for (int i : {370, 371, 461, 462, 463, 479}) bytes[static_cast<std::size_t>(i)] = gap;
  for (const RecordEntry& e : RecordLayout(s)) PutBytes(bytes, e.offset, e.size, e.value);
  return bytes;
}

inline std::int32_t Int32At(const std::string& bytes, int offset) {
  std::uint32_t u = 0;
  for (int k = 0; k < 4; ++k)
    u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(offset + k))) << (8 * k);
  return static_cast<std::int32_t>(u);
}

// An INI file as the game keeps it: code page 932, CR LF.
inline std::string Cp932Ini(std::u16string text) {
  std::u16string crlf;
  for (char16_t c : text) {
    if (c == u'\n') crlf += u'\r';
    crlf += c;
  }
  return ToCp932(crlf);
}

// The texts play leaves in the answer row and the hint labels with the saved game: the
// fixed slots hold the characters of the eaten leaves in turn, a tentative slot the character
// under the crawler, and the hint labels show the idiom `curJukugo` when it is a built-in
// idiom of the round. `mondai` are the texts of the six idioms.
struct SavedTexts {
  std::array<std::u16string, 4> kaitoran;
  std::u16string imi, seikai, yomi;
};

inline SavedTexts TextsOf(const SavedGame& s, const std::array<std::u16string, 6>& mondai) {
  auto dealt = [&](int leaf) { return mondai[s.OrgSlot(leaf)].substr(s.OrgPos(leaf) - 1, 1); };
  SavedTexts t;
  for (int i = 0; i < s.kaitoPos && i < static_cast<int>(s.eaten.size()); ++i)
    t.kaitoran[i] = dealt(s.eaten[i]);
  const int cur = s.curRow * 5 + s.curCol;
  if (s.kaitoFixed[s.kaitoPos] == 0 && cur != s.StartLeaf() && !s.Eaten(cur))
    t.kaitoran[s.kaitoPos] = dealt(cur);
  bool inRound = false;
  for (int m : s.mondai) inRound = inRound || m == s.curJukugo;
  if (inRound && s.curJukugo >= 0 && s.curJukugo < 170 && !t.kaitoran[0].empty()) {
    const BuiltInIdiom& idiom = kBuiltInIdioms[static_cast<std::size_t>(s.curJukugo)];
    t.imi = idiom.Imi;
    t.yomi = idiom.Yomi;
    t.seikai = std::u16string(idiom.Jukugo) + u"(" + std::u16string(idiom.Yomi) + u")";
  }
  return t;
}

// The six idioms of a saved game as a file written by hand would resume them: built-in ones
// from the table, added ones as the INI default (a test that writes their sections keeps the
// answer row off their leaves).
inline std::array<std::u16string, 6> BuiltInMondai(const SavedGame& s) {
  std::array<std::u16string, 6> texts;
  for (int n = 0; n < 6; ++n)
    texts[n] = s.mondai[n] < 170 ? std::u16string(kBuiltInIdioms[static_cast<std::size_t>(s.mondai[n])].Jukugo)
                                 : u"モジモリ";
  return texts;
}

// The character dealt on a leaf of the saved game, for a file written by hand.
inline std::u16string DealtChar(const SavedGame& s, int leaf) {
  return BuiltInMondai(s)[s.OrgSlot(leaf)].substr(s.OrgPos(leaf) - 1, 1);
}

inline std::u16string RecordDataSection(const SavedTexts& t) {
  std::u16string text = u"[RecordData]\n";
  for (int i = 0; i < 4; ++i) text += u"Kaitoran" + std::u16string(1, u'0' + i) + u"=" + t.kaitoran[i] + u"\n";
  return text + u"LblImi=" + t.imi + u"\nLblSeikai=" + t.seikai + u"\nLblYomi=" + t.yomi + u"\n";
}

// The section "RecordData" that goes with the saved game.
inline std::u16string RecordDataSection(const SavedGame& s = SavedGame{}) {
  return RecordDataSection(TextsOf(s, BuiltInMondai(s)));
}

// An added-idiom file: 15 header lines, then idiom, meaning and reading per entry.
inline std::string TuikaFile(const std::vector<std::array<std::u16string, 3>>& entries) {
  std::u16string text;
  for (int i = 0; i < 15; ++i) text += u"header\r\n";
  for (const auto& e : entries) text += e[0] + u"\r\n" + e[1] + u"\r\n" + e[2] + u"\r\n";
  return ToCp932(text);
}

// Puts the saved game into a live game by hand, as play would have left it.
inline void PutIntoGame(Game& g, const SavedGame& s) {
  GameState& st = GameTestAccess::State(g);
  for (int n = 0; n < 6; ++n) {
    st.MondaiIndex[n] = s.mondai[n];
    st.Mondai[n] = g.IdiomText(s.mondai[n]);
  }
  const auto used = s.Used();
  st.JukugoUsedCount = 0;
  for (int i = 0; i < 170; ++i) {
    st.JukugoUsed[i] = used[i] != 0;
    st.JukugoUsedCount += used[i];
  }
  for (int i = 0; i < 25; ++i) {
    TMap& m = st.Map[i / 5][i % 5];
    m.JukugoNo = s.Slot(i);
    m.MojiNo = s.Pos(i);
    m.OrgJukugoNo = s.OrgSlot(i);
    m.OrgMojiNo = s.OrgPos(i);
    m.Moji = m.JukugoNo < 0 ? u"" : CharacterAt(st.Mondai[m.JukugoNo], m.MojiNo);
  }
  st.StartRow = s.startRow;
  st.StartCol = s.startCol;
  st.CurRow = s.curRow;
  st.CurCol = s.curCol;
  st.Life = s.life;
  st.Facing = s.facing;
  st.KaitoPos = s.kaitoPos;
  const SavedTexts texts = TextsOf(s, st.Mondai);
  for (int i = 0; i < 4; ++i) {
    st.KaitoFixed[i] = s.kaitoFixed[i] != 0;
    st.Kaitoran[i] = texts.kaitoran[i];
  }
  st.ImiText = texts.imi;
  st.ImiShown = !texts.imi.empty();
  st.SeikaiText = texts.seikai;
  st.YomiText = texts.yomi;
  st.KaitoCount = s.kaitoCount;
  st.CurJukugo = s.curJukugo;
  st.Score = s.score;
  st.StageStartScore = s.stageStartScore;
  st.TimeLeft = s.timeLeft;
  st.SeikaiCount = s.seikaiCount;
  st.Stage = s.stage;
  st.TimeLimitOn = s.timeLimitOn;
  st.TimeLimitMode = s.timeLimitOn;
  st.HighScore = s.highScore;
  st.RetryCount = s.retryCount;
  // The phase the flags stand for; no flag at all is a pause of timed play.
  const Phase phase = s.stageFailed ? Phase::Failed
                      : s.stageClear ? (s.stage >= 5 ? Phase::GameCleared : Phase::Cleared)
                      : s.playing    ? Phase::Playing
                                     : Phase::Paused;
  EnterPhase(g, phase, {.quiet = true});
  g.DrawFacts();
}

// What must hold after any resume, whatever the record held: every number the game uses as
// an index is in range and the board shows the dealt characters.
inline void ExpectConsistentGame(const Game& g) {
  ASSERT_GE(g.state().Stage, 1);
  ASSERT_LE(g.state().Stage, 5);
  ASSERT_GE(g.state().CurRow, 0);
  ASSERT_LE(g.state().CurRow, 4);
  ASSERT_GE(g.state().CurCol, 0);
  ASSERT_LE(g.state().CurCol, 4);
  EXPECT_GE(g.state().Life, -1);
  EXPECT_LE(g.state().Life, g.state().LifeMax[g.state().Stage]);
  EXPECT_GE(g.state().KaitoPos, 0);
  EXPECT_LE(g.state().KaitoPos, 3);
  EXPECT_GE(g.state().KaitoCount, 0);
  EXPECT_LE(g.state().KaitoCount, 5);
  EXPECT_GE(g.state().CurJukugo, -1);
  EXPECT_LT(g.state().CurJukugo, 170);
  for (int n = 0; n < 6; ++n) {
    ASSERT_TRUE(g.IsIdiomIndex(g.state().MondaiIndex[n]));
    EXPECT_EQ(g.state().Mondai[n], g.IdiomText(g.state().MondaiIndex[n]));
    EXPECT_EQ(CharacterCount(g.state().Mondai[n]), 4);
  }
  int empty = 0;
  for (int i = 0; i < 25; ++i) {
    const TMap& m = g.state().Map[i / 5][i % 5];
    if (m.JukugoNo < 0) {
      ++empty;
      EXPECT_TRUE(m.Moji.empty());
    } else {
      EXPECT_EQ(m.Moji, CharacterAt(g.state().Mondai[m.JukugoNo], m.MojiNo));
    }
    EXPECT_EQ(g.state().form.LblMoji[i].Caption, m.Moji);
  }
  EXPECT_GE(empty, 1);
  int used = 0;
  for (bool u : g.state().JukugoUsed) used += u;
  EXPECT_EQ(used, g.state().JukugoUsedCount);
  int tuikaUsed = 0;
  for (bool u : g.state().TuikaUsed) tuikaUsed += u;
  EXPECT_EQ(tuikaUsed, g.state().TuikaUsedCount);
}

// The saved-game fixture: ticks drive the real timer handler.
class PersistTest : public GameTest {
 protected:
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) game->Timer1Timer();  // as the window's timer calls it
  }
  // The next run of the program with these files, answering the offer to resume with
  // `answer`; returns whether the offer was made.
  bool RunTitle(bool answer, std::uint64_t seed = 777) {
    platform.questions.clear();
    platform.answers = {answer};
    Restart(seed);
    Tick(10);
    return !platform.questions.empty();
  }
  void WriteSaved(const SavedGame& s, char gap = 0) {
    dir.Write("data/record2.dat", RecordOf(s, gap));
    dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection(s)));
  }
  bool FileExists(const char* relative) const {
    return std::filesystem::exists(dir.path() / relative);
  }
};

inline const std::u16string kResumeQuestion = u"前回の続きからゲームを始めますか？";
inline const std::u16string kShiftPrompt = u"Shiftキーを押してください。";

}  // namespace mojimori::testing
