#pragma once
// The name of each file the game keeps, written once. The folders they live in are AppPaths'.

namespace mojimori {

inline constexpr char kRecordFileName[] = "record2.dat";      // DataDir: the saved game, the high score
inline constexpr char kSettingsFileName[] = "Settei2.ini";    // DataDir: texts, font name, switches
inline constexpr char kFontStyleFileName[] = "Font2.dat";     // DataDir: the board font's style
inline constexpr char kNotebookFileName[] = "Jukugocho.txt";  // DataDir: the 熟語帳 counts
inline constexpr char8_t kTuikaFileName[] = u8"追加問題.txt";  // TextDir: the player's idioms
inline constexpr char8_t kHelpFileName[] = u8"作品について.txt";  // AppDir: the help text

}  // namespace mojimori
