#pragma once
// Files the game writes are written whole to a temporary file beside the target, flushed,
// and renamed over the old one: a crash or a full disk leaves the old file or the new one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace mojimori {

enum class FileStep { Open, Write, Flush, Rename };

// Test seam: when set, it is asked before every step and a false answer makes the step fail.
using FileFaultHook = std::function<bool(FileStep step, const std::filesystem::path& target)>;
void SetFileFaultHook(FileFaultHook hook);

// Replaces the file atomically. Returns false (and leaves the old file untouched) on failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file, or nullopt when it does not exist or cannot be read. At most maxBytes bytes
// are read when maxBytes is given.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::optional<std::size_t> maxBytes = std::nullopt);

}  // namespace mojimori
