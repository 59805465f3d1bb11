#pragma once
// What a screen reader is told of the board, in Japanese, from the game's own state:
// - the 25 leaves as named cells: the place (「2行3列」), the character on the leaf or 空き, and
//   ニョロ on its leaf;
// - what changed since it was last asked: ニョロ's new place with the character there, what
//   ニョロ ate with the answer row so far, the bubble, each judgement (「○ 正解」 with the idiom
//   and its reading, 「× 不正解」 with 「正しくは …」 when the idiom is revealed), the hint as it
//   appears, the lives when they change;
// - on request, the whole state: stage, score, lives, the clock, the count of correct answers,
//   ニョロ's place, the answer row and the hint.
// What the board hides (the characters and the answer row in a pause) is not told either. A
// front end only puts these words where a screen reader reads them.
#include <array>
#include <string>

#include "model/Game.h"

namespace mojimori {

inline constexpr int kLeafCount = 25;

struct LeafCells {
  std::array<std::u16string, kLeafCount> Names;  // by leaf (row * 5 + column): 「1行2列 花」
  int Nyoro = -1;  // ニョロ's leaf, -1 while it is not on the board
  friend bool operator==(const LeafCells&, const LeafCells&) = default;
};

class Speech {
 public:
  explicit Speech(const Game& game) : game_(game) {}

  LeafCells Cells() const;
  // What changed since the last call, its parts joined by 「。」; empty when nothing did. The
  // first call tells what is there at all.
  std::u16string News();
  // Everything at once, on the player's request.
  std::u16string Whole() const;

 private:
  const Game& game_;
  // What the last call saw.
  int nyoro_ = -1;
  std::u16string under_;  // the character on ニョロ's leaf
  std::u16string bubble_, judgement_, reading_, right_, hint_, life_;
};

}  // namespace mojimori
