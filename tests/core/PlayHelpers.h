#pragma once
// Helpers for the play tests: a hand-made round on the live game state, and a player's walk
// of the crawler through empty leaves by arrow keys.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameAccess.h"
#include "model/Game.h"
#include "platform/Characters.h"
#include "Walk.h"

namespace mojimori::testing {

// Adds one idiom of the player's own (as the added-idiom file would) and returns its index.
inline int AddIdiom(Game& g, const std::u16string& text, const std::u16string& meaning,
                    const std::u16string& reading) {
  GameState& s = GameTestAccess::State(g);
  s.TuikaJukugo.push_back(text);
  s.TuikaImi.push_back(meaning);
  s.TuikaYomi.push_back(reading);
  s.TuikaUsed.push_back(false);
  return 170 + s.TuikaCount++;
}

// A round in play on an empty board: the six idioms of `indices`, the crawler on (row, col),
// the given stage with full lives, the answer row empty. Characters are put with PutChar.
inline void DealByHand(Game& g, const std::array<int, 6>& indices, int row = 2, int col = 2,
                       int stage = 1) {
  GameState& s = GameTestAccess::State(g);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      TMap& m = s.Map[r][c];
      m.Moji.clear();
      m.JukugoNo = -1;
      m.MojiNo = 0;
      m.OrgJukugoNo = -1;
      m.OrgMojiNo = 0;
    }
  for (int j = 0; j < 6; ++j) {
    s.MondaiIndex[j] = indices[j];
    s.Mondai[j] = g.IdiomText(indices[j]);
  }
  s.StartRow = row;
  s.StartCol = col;
  PutCrawler(g, row, col);
  s.form.ImgNyoro.Visible = true;
  s.Stage = stage;
  s.Life = s.LifeMax[stage];
  s.form.ProgressBar1.Max = s.Life;
  s.form.ProgressBar1.Position = s.Life;
  s.KaitoPos = s.KaitoCount = s.SeikaiCount = 0;
  s.CurJukugo = -1;
  for (int i = 0; i < 4; ++i) {
    s.Kaitoran[i].clear();
    s.KaitoFixed[i] = true;
  }
  s.ImiText.clear();
  s.ImiShown = false;
  EnterPhase(g, Phase::Playing);  // draws the emptied leaves
}

// Six added idioms, dealt by hand with the crawler on the centre leaf: slots 0 and 1 open
// alike ("天下"), and slot 3 opens with the last character of slot 0 ("品").
inline void DealSampleRound(Game& g) {
  std::array<int, 6> idx{};
  idx[0] = AddIdiom(g, u"天下一品", u"意味A", u"てんかいっぴん");
  idx[1] = AddIdiom(g, u"天下泰平", u"意味B", u"てんかたいへい");
  idx[2] = AddIdiom(g, u"一日千秋", u"意味C", u"いちじつせんしゅう");
  idx[3] = AddIdiom(g, u"品行方正", u"意味D", u"ひんこうほうせい");
  idx[4] = AddIdiom(g, u"平身低頭", u"意味E", u"へいしんていとう");
  idx[5] = AddIdiom(g, u"秋風落莫", u"意味F", u"しゅうふうらくばく");
  DealByHand(g, idx);
}

// Puts character `pos` (1..4) of the idiom in slot `slot` on leaf (row, col), as dealt, and
// draws the board as a deal does.
inline void PutChar(Game& g, int row, int col, int slot, int pos) {
  PutLeaf(g, row, col, CharacterAt(g.state().Mondai[slot], pos), slot, pos);
  PutDealt(g, row, col, slot, pos);
  g.DrawFacts();
}

// Fills the answer row as if `fixed` had been eaten, ready for slot fixed.size().
inline void FixSlots(Game& g, const std::u16string& fixed) {
  GameState& s = GameTestAccess::State(g);
  for (std::size_t i = 0; i < 4; ++i) {
    s.Kaitoran[i] = i < fixed.size() ? fixed.substr(i, 1) : u"";
    s.KaitoFixed[i] = true;
  }
  s.KaitoPos = static_cast<int>(fixed.size());
  g.DrawFacts();
}

// Reads a 32-bit little-endian integer out of a file image.
inline std::int32_t GetInt32(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i)
    v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(offset + i))) << (8 * i);
  return static_cast<std::int32_t>(v);
}

// A 688-byte record image with the given stage and high score and zeros elsewhere.
inline std::string RecordBytes(std::int32_t stage, std::int32_t highScore) {
  std::string bytes(kRecordSize, '\0');
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[472 + i] = static_cast<char>(static_cast<std::uint32_t>(stage) >> (8 * i));
    bytes[480 + i] = static_cast<char>(static_cast<std::uint32_t>(highScore) >> (8 * i));
  }
  return bytes;
}

}  // namespace mojimori::testing
