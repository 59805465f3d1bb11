#pragma once
// Readings (furigana) for the words of the built-in meanings that a pupil who knows only the
// kanji taught at school could not read. Kept by hand beside the table: each word is written
// as it stands in the meaning, with the reading of its kanji only (乏 とぼ for 乏しく).
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mojimori {

struct Furigana {
  int Row;                   // the built-in row whose meaning holds the word
  std::u16string_view Base;  // the kanji as written in the meaning
  std::u16string_view Ruby;  // their reading in hiragana
};

// Every row's words, rows ascending, each row's words in the order they stand in its meaning.
std::span<const Furigana> BuiltInFurigana();

// One reading placed on a meaning: the code units [Begin, Begin + Length) carry Ruby.
struct RubySpan {
  std::size_t Begin = 0;
  std::size_t Length = 0;
  std::u16string Ruby;
  bool operator==(const RubySpan&) const = default;
};

// The readings of built-in row `row` placed on `meaning`: each word is looked for after the
// previous one, so a word written twice is listed twice. A word not found is left out (a
// meaning that is not the table's gets no readings it does not fit).
std::vector<RubySpan> PlaceFurigana(int row, std::u16string_view meaning);

// The readings for a meaning shown beside its idiom: those of the built-in row with this
// idiom and this very meaning; none for an added idiom's own text.
std::vector<RubySpan> MeaningFurigana(std::u16string_view jukugo, std::u16string_view meaning);

struct GameState;
// The readings over the hint on the board (LblImi), from the same source as the 熟語帳's:
// MeaningFurigana of the idiom whose meaning is on show, placed on the text shown. None while
// no hint is shown, and none for a hint a resumed game brought back without its idiom.
std::vector<RubySpan> HintFurigana(const GameState& state);

}  // namespace mojimori
