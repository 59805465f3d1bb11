#pragma once
// The player's save data as one .zip file, to carry it between the browser game and the
// desktop game or to another computer: record2.dat, Settei2.ini, Font2.dat and Jukugocho.txt
// under their own names, stored uncompressed. Reading one back checks it as thoroughly as the
// game checks its own files, and replaces them as one change or not at all.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/FileNames.h"
#include "platform/StoredZip.h"

namespace mojimori {

class Game;

// The largest archive read: far above any real save (the settings file may hold 1 MiB, the
// notebook kMaxArchivedNotebookBytes), small enough to check in memory at once.
inline constexpr std::size_t kMaxSaveArchiveBytes = 6 << 20;
// The largest notebook carried: a notebook of every idiom the game can deal stays under 2 MiB.
inline constexpr std::size_t kMaxArchivedNotebookBytes = 4 << 20;

// The files an archive may hold, in the order they are written; nothing else is read.
inline constexpr const std::array<std::string_view, 4>& kSaveFileNames = kSaveSetFiles;

// The files of the data folder that exist, as archive entries (missing ones are left out).
// A file too large to be read back is refused: the text says which, for the player.
std::variant<std::vector<ZipEntry>, std::u16string> CollectSaveFiles(const Game& g);

// The four files to write when the archive is accepted, in kSaveFileNames order, or the
// reason it is refused, in Japanese for the player. A file the archive lacks is written as
// the game reads a missing one (no saved game and the starting high score; no settings; the
// designed style; an empty notebook), so that nothing of the old save is left beside it.
std::variant<std::array<std::string, 4>, std::u16string> CheckSaveArchive(const Game& g,
                                                                          std::string_view archive);

// 「セーブデータの書き出し」: with a game in progress it first asks the question of closing and
// saves on Yes as closing does. The archive's bytes, or nullopt when there is nothing to give
// (a failed save or a file too large; the player has been told).
std::optional<std::string> ExportSaveArchive(Game& g, DosTime now);

// 「セーブデータの読み込み」: checks the archive, asks before replacing the save data, and
// writes the four files as one change. True when they were replaced: the front end then
// starts the game afresh from them without saving anything over them. False when refused,
// declined or not written; the player has been told why and nothing has changed.
bool ImportSaveArchive(Game& g, std::string_view archive);

}  // namespace mojimori
