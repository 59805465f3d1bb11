#pragma once
// A file the game cannot use is moved out of the way under a new name beside it instead of
// being overwritten by the next save: the player (or whoever helps them) may still want it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mojimori {

// A name beside `file` that nothing uses yet: record2-damaged-1.dat, -2, ... (`why` is the
// word in the middle: damaged, old).
std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file,
                                                   std::string_view why = "damaged");

// Renames `file` (a link itself, never what it points to) to FreeAsideName(file, why); the
// new path, or nullopt when it could not be moved.
std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file,
                                                   std::string_view why = "damaged");

// The file name as the player sees it in a message.
std::u16string FileNameText(const std::filesystem::path& file);

}  // namespace mojimori
