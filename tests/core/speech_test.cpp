// What a screen reader is told of the board (src/shell/Speech.h), over rounds played with the
// real keys on a seeded deal: each step says what changed in the game's own words, the cells
// name every leaf, and the whole state comes on request.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameAccess.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "SessionFixture.h"
#include "model/Messages.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "shell/Speech.h"

namespace mojimori::testing {
namespace {

std::u16string PlaceOf(int row, int col) {
  return ToU16(row + 1) + u"行" + ToU16(col + 1) + u"列";
}

class SpeechTest : public SessionTest {
 public:
  Speech& speech() { return session->speech(); }
  const GameState& s() { return game().state(); }
  std::u16string Here() { return PlaceOf(s().CurRow, s().CurCol); }
  std::u16string Row() {
    std::u16string row;
    for (const std::u16string& k : s().Kaitoran) row += k;
    return row;
  }
  // A key, and what is told of it.
  std::u16string Press(int key) {
    game().FormKeyDown(key);
    return speech().News();
  }
  // Shift from the title: a round in play, what the title said and the round's start heard.
  void Begin() {
    speech().News();
    Press(kVkShift);
  }
  // Walks to the leaf dealt character `pos` of slot `slot`: every step says the leaf it reaches,
  // the last one the character there. Returns what the last step said.
  std::u16string WalkTo(int slot, int pos) {
    const auto leaf = FindDealt(game(), slot, pos);
    EXPECT_TRUE(leaf);
    if (!leaf) return {};
    const auto keys = KeysTo(game(), leaf->first, leaf->second);
    EXPECT_TRUE(keys);
    if (!keys) return {};
    std::u16string said;
    for (std::size_t k = 0; k < keys->size(); ++k) {
      said = Press((*keys)[k]);
      if (k + 1 < keys->size()) {
        EXPECT_EQ(ToUtf8(said), ToUtf8(Here() + u" 空き")) << k;
      }
    }
    return said;
  }
};

// A round told step by step: the hint as a first character is stepped on, each character eaten
// with the row so far, the judgement with the idiom and its reading; then a wrong answer with
// the idiom it should have been, and a life lost by walking away from a character.
TEST_F(SpeechTest, APlayedRoundIsToldStepByStep) {
  Run(2468);
  Begin();
  std::u16string idiom = s().Mondai[5];
  for (int pos = 1; pos <= 4; ++pos) {
    const std::u16string moji = CharacterAt(idiom, pos);
    const std::u16string hintBefore = s().ImiShown ? s().ImiText : u"";
    const std::u16string stepped = WalkTo(5, pos);
    std::u16string expected = Here() + u" " + moji;
    // The hint is told as it appears (on the first character, or when the row first matches).
    if (s().ImiShown && s().ImiText != hintBefore) expected += u"。ヒント " + s().ImiText;
    EXPECT_EQ(ToUtf8(stepped), ToUtf8(expected)) << pos;
    const std::u16string eaten = Press(kVkSpace);
    std::u16string row = FirstCharacters(idiom, pos);
    expected = moji + u"を食べました。答え " + row;
    if (pos == 4)
      expected += u"。○ 正解。" + idiom + u" " + game().IdiomReading(s().MondaiIndex[5]);
    EXPECT_EQ(ToUtf8(eaten), ToUtf8(expected)) << pos;
  }
  EXPECT_EQ(s().SeikaiCount, 1);

  // A wrong answer, its hint on show: the idiom is revealed with its reading.
  for (int pos = 1; pos <= 3; ++pos) {
    WalkTo(4, pos);
    Press(kVkSpace);
  }
  idiom = s().Mondai[4];
  const std::u16string fourth = CharacterAt(idiom, 4);
  int row = -1, col = -1;
  for (int r = 0; r < 5 && row < 0; ++r)
    for (int c = 0; c < 5; ++c)
      if (!s().Map[r][c].Moji.empty() && s().Map[r][c].Moji != fourth && KeysTo(game(), r, c)) {
        row = r;
        col = c;
        break;
      }
  ASSERT_GE(row, 0);
  const std::vector<int> keys = *KeysTo(game(), row, col);
  for (int key : keys) Press(key);
  const std::u16string other = s().Map[row][col].Moji;
  EXPECT_EQ(ToUtf8(Press(kVkSpace)),
            ToUtf8(other + u"を食べました。答え " + FirstCharacters(idiom, 3) + other + u"。× 不正解。正しくは " +
                   idiom + u"(" + game().IdiomReading(s().MondaiIndex[4]) + u")"));

  // Onto a character and away to an empty leaf: a life lost.
  const int lives = s().Life;
  std::optional<std::vector<int>> onto;
  for (int r = 0; r < 5 && !onto; ++r)
    for (int c = 0; c < 5 && !onto; ++c)
      if (!s().Map[r][c].Moji.empty()) onto = KeysTo(game(), r, c);
  ASSERT_TRUE(onto);
  for (int key : *onto) Press(key);
  const int onRow = s().CurRow, onCol = s().CurCol;
  int away = 0;
  for (const int key : {kVkLeft, kVkRight, kVkUp, kVkDown}) {
    const int r = onRow + (key == kVkDown) - (key == kVkUp), c = onCol + (key == kVkRight) - (key == kVkLeft);
    if (r >= 0 && r < 5 && c >= 0 && c < 5 && s().Map[r][c].Moji.empty()) away = key;
  }
  ASSERT_NE(away, 0) << "the character has an empty leaf beside it: ニョロ came that way";
  const std::u16string left = Press(away);
  EXPECT_EQ(s().Life, lives - 1);
  EXPECT_EQ(ToUtf8(left), ToUtf8(Here() + u" 空き。ライフ " + ToU16(lives - 1)));
  // Nothing new, nothing said.
  EXPECT_EQ(ToUtf8(speech().News()), "");
  game().Timer1Timer();
  EXPECT_EQ(ToUtf8(speech().News()), "");

  // The whole state on request.
  EXPECT_EQ(ToUtf8(speech().Whole()),
            ToUtf8(u"1回目。得点 " + ToU16(s().Score) + u"。ライフ " + ToU16(lives - 1) + u"。正解:1。ニョロ " +
                   Here() + u" 空き。答え なし"));
}

// The cells name each leaf by its place and what lies there; ニョロ's leaf says so.
TEST_F(SpeechTest, TheCellsNameEveryLeaf) {
  Run(2468);
  Begin();
  const LeafCells cells = speech().Cells();
  EXPECT_EQ(cells.Nyoro, s().CurRow * 5 + s().CurCol);
  int characters = 0;
  for (int leaf = 0; leaf < kLeafCount; ++leaf) {
    const std::u16string& moji = s().Map[leaf / 5][leaf % 5].Moji;
    characters += !moji.empty();
    EXPECT_EQ(ToUtf8(cells.Names[leaf]),
              ToUtf8(PlaceOf(leaf / 5, leaf % 5) + u" " + (moji.empty() ? u"空き" : moji) +
                     (leaf == cells.Nyoro ? u" ニョロ" : u"")))
        << leaf;
  }
  EXPECT_EQ(characters, 24);
  // Walking changes the names of the two leaves ニョロ left and reached, and no other.
  WalkTo(5, 1);
  const LeafCells after = speech().Cells();
  int differ = 0;
  for (int leaf = 0; leaf < kLeafCount; ++leaf) differ += after.Names[leaf] != cells.Names[leaf];
  EXPECT_EQ(differ, after.Nyoro == cells.Nyoro ? 0 : 2);
}

// Where the board hides something, nothing tells it: a pause hides the characters and the
// answer row (and is no meal for the character ニョロ stands on), a game lost through its last
// life takes ニョロ off the board.
TEST_F(SpeechTest, WhatTheBoardHidesIsNotTold) {
  Run(2468);
  platform.answers = {true};
  session->Choose("T1");  // timed play, which pauses when a menu opens
  ASSERT_TRUE(game().state().TimeLimitMode);
  Begin();
  WalkTo(5, 1);
  Press(kVkSpace);
  WalkTo(5, 2);
  speech().News();
  session->MenuOpened();
  ASSERT_EQ(game().phase(), Phase::Paused);
  EXPECT_EQ(ToUtf8(speech().News()), ToUtf8(u"一時停止中" + kGoOnMessage));
  for (const std::u16string& name : speech().Cells().Names)
    EXPECT_NE(name.find(u"空き"), std::u16string::npos) << ToUtf8(name);
  const int tenths = s().TimeLeft;
  const std::u16string seconds = ToU16(tenths / 10 % 60);
  EXPECT_EQ(ToUtf8(speech().Whole()),
            ToUtf8(u"1回目。得点 0。ライフ " + ToU16(s().Life) + u"。残り時間 " + ToU16(tenths / 600) + u"分" +
                   (seconds.size() == 1 ? u"0" : u"") + seconds + u"秒。正解:0。ニョロ " + Here() +
                   u" 空き。答え なし"));
  // Back from the pause, the board's characters are there again (the hint comes back with it).
  game().FormKeyDown(kVkShift);
  const std::u16string back = speech().News();
  EXPECT_EQ(back.find(u"食べました"), std::u16string::npos) << ToUtf8(back);
  EXPECT_EQ(ToUtf8(speech().Cells().Names[s().CurRow * 5 + s().CurCol]),
            ToUtf8(Here() + u" " + s().Map[s().CurRow][s().CurCol].Moji + u" ニョロ"));

  // Every life lost: ニョロ leaves the board, and the cells no longer name its leaf.
  for (int step = 0; step < 40 && game().phase() == Phase::Playing; ++step) {
    // Off a character onto an empty leaf (a life lost), or onto a character from one.
    const bool onCharacter = !s().Map[s().CurRow][s().CurCol].Moji.empty();
    for (const int key : {kVkLeft, kVkRight, kVkUp, kVkDown}) {
      const int r = s().CurRow + (key == kVkDown) - (key == kVkUp);
      const int c = s().CurCol + (key == kVkRight) - (key == kVkLeft);
      if (r >= 0 && r < 5 && c >= 0 && c < 5 && s().Map[r][c].Moji.empty() == onCharacter) {
        game().FormKeyDown(key);
        break;
      }
    }
  }
  ASSERT_EQ(game().phase(), Phase::Failed);
  speech().News();
  EXPECT_EQ(speech().Cells().Nyoro, -1);
  EXPECT_EQ(speech().Whole().find(u"ニョロ"), std::u16string::npos) << ToUtf8(speech().Whole());
}

// A new record at the end of the game: told once as it stands, though it blinks.
TEST_F(SpeechTest, ANewRecordIsToldOnce) {
  Run(2468);
  speech().News();
  EnterStage(game(), 5, 2000);  // beyond the high score the game starts with
  speech().News();
  for (int slot = 5; slot >= 0; --slot) ASSERT_NO_FATAL_FAILURE(AnswerSlot(game(), slot));
  ASSERT_EQ(game().phase(), Phase::GameCleared);
  ASSERT_TRUE(s().Blinking);
  const std::u16string end = speech().News();
  EXPECT_NE(end.find(u"。記録更新！！"), std::u16string::npos) << ToUtf8(end);
  EXPECT_EQ(end.find(u"正しくは"), std::u16string::npos) << ToUtf8(end);
  for (int tick = 0; tick < 6; ++tick) {
    game().Timer1Timer();
    EXPECT_EQ(ToUtf8(speech().News()), "") << tick;
  }
}

}  // namespace
}  // namespace mojimori::testing
