#pragma once
// Whether the record holds a game that can be resumed. Every number read from the file is
// later used as an index (into the board, the idiom tables, the per-stage tables, strings),
// so the whole record is checked before any of it touches the game state.
#include <array>
#include <string>

#include "persist/RecordCodec.h"

namespace mojimori {

// The empty string when the record holds a consistent game; otherwise what is wrong, for
// tests and debugging. lifeMax and timeLimit are the per-stage tables, indexed 1..5.
std::string CheckRecordGame(const RecordFields& f, const std::array<int, 6>& lifeMax,
                            const std::array<int, 6>& timeLimit);

}  // namespace mojimori
