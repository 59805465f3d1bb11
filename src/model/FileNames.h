#pragma once
// The name of each file the game keeps, written once. The folders they live in are AppPaths'.
#include <array>
#include <cstddef>
#include <string_view>

namespace mojimori {

inline constexpr char kRecordFileName[] = "record2.dat";      // DataDir: the saved game, the high score
inline constexpr char kSettingsFileName[] = "Settei2.ini";    // DataDir: texts, font name, switches
inline constexpr char kFontStyleFileName[] = "Font2.dat";     // DataDir: the board font's style
inline constexpr char kNotebookFileName[] = "Jukugocho.txt";  // DataDir: the 熟語帳 counts
inline constexpr char8_t kTuikaFileName[] = u8"追加問題.txt";  // TextDir: the player's idioms
inline constexpr char8_t kHelpFileName[] = u8"作品について.txt";  // AppDir: the help text

namespace file_names_detail {
// The added-idiom file's name as plain chars (the same UTF-8 bytes), for lists of names.
template <std::size_t N>
struct Chars {
  char text[N];
};
template <std::size_t N>
constexpr Chars<N> AsChars(const char8_t (&name)[N]) {
  Chars<N> out{};
  for (std::size_t i = 0; i < N; ++i) out.text[i] = static_cast<char>(name[i]);
  return out;
}
inline constexpr auto kTuika = AsChars(kTuikaFileName);
}  // namespace file_names_detail

// The files of one save, in the order they are written and carried: the record, the INI
// file, the font style, the notebook.
inline constexpr std::array<std::string_view, 4> kSaveSetFiles = {
    kRecordFileName, kSettingsFileName, kFontStyleFileName, kNotebookFileName};
// Every file of the data folder a store outside it keeps (the browser's): the save set and
// the player's added idioms. Nothing else the folder holds is the player's (temporary files,
// the commit journal).
inline constexpr std::array<std::string_view, 5> kStoredFiles = {
    kSaveSetFiles[0], kSaveSetFiles[1], kSaveSetFiles[2], kSaveSetFiles[3],
    std::string_view(file_names_detail::kTuika.text, sizeof file_names_detail::kTuika.text - 1)};

}  // namespace mojimori
