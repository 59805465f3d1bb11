#pragma once
// Whether the record holds a game that can be resumed. Every number read from the file is
// later used as an index (into the board, the idiom tables, the per-stage tables, strings),
// so the whole record is checked before any of it touches the game state.
#include <array>
#include <string>
#include <vector>

#include "persist/RecordCodec.h"

namespace mojimori {

class Game;
class IniFile;

// The empty string when the record holds a consistent game; otherwise what is wrong, for
// tests and debugging. lifeMax and timeLimit are the per-stage tables, indexed 1..5.
std::string CheckRecordGame(const RecordFields& f, const std::array<int, 6>& lifeMax,
                            const std::array<int, 6>& timeLimit);

// The round of a saved game as resuming will have it: each slot's idiom as its four
// characters (as the board takes them).
struct RoundTexts {
  std::array<std::array<std::u16string, 4>, 6> Moji;
};

// The texts the settings file keeps beside the record: the answer row and the hint labels.
struct ResumeTexts {
  std::array<std::u16string, 4> Kaitoran;
  std::u16string LblImi, LblSeikai, LblYomi;
};

// The empty string when the texts are what play could have left with this record (which
// must have passed CheckRecordGame); otherwise what is wrong. Only the structure is compared:
// the fixed characters of the answer row are characters eaten from the board, the tentative
// one lies under the crawler, and a hint needs a row. The wording of the hint labels is not:
// they are shown as saved, and the player may have changed an idiom's meaning since.
std::string CheckResumeTexts(const RecordFields& f, const RoundTexts& round, const ResumeTexts& t);

// Whether a saved game of these two files (the record and the settings file) would be offered
// and resumed in this game: the whole check the title duty makes before it asks.
bool SavedGameResumes(const Game& g, const RecordBytes& record, const IniFile& settings);

}  // namespace mojimori
