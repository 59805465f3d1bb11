#pragma once
// Added idioms given to the browser game: there is no folder beside a program to put
// 追加問題.txt into, so the player picks or drops the file and the game keeps it where the
// desktop game keeps its own copy, for the next start.
#include <string_view>

namespace mojimori {

class Game;

// Checks the file as the start-up loader reads it (code page 932 or UTF-8, the same limits)
// and keeps it as 追加問題.txt. A file too large, or without one usable idiom, is refused and
// the player is told why; so is a failed write. True when the file was kept: its idioms are
// dealt from the next start, as on the desktop.
bool ImportTuikaFile(Game& g, std::string_view bytes);

}  // namespace mojimori
