#pragma once
// Files the game writes are written whole to a temporary file beside the target, flushed,
// and renamed over the old one, and the folder is flushed after the rename: a crash, a full
// disk or a power cut leaves the old file or the new one.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mojimori {

// Restore: putting a file back as it was after a later step failed.
enum class FileStep { Open, Write, Flush, Rename, SyncFolder, Restore };

// Test seam: when set, it is asked before every step and a false answer makes the step fail.
// `target` is the file being written (for SyncFolder, a file in the folder being flushed).
using FileFaultHook = std::function<bool(FileStep step, const std::filesystem::path& target)>;
void SetFileFaultHook(FileFaultHook hook);

// Test seam: when set, it names the temporary file for a target (instead of a random name).
using TempNameHook = std::function<std::filesystem::path(const std::filesystem::path& target)>;
void SetTempNameHook(TempNameHook hook);

struct FileWrite {
  std::filesystem::path target;
  std::string_view bytes;
};

enum class WriteResult {
  Written,    // every file holds its new bytes, and the folders are flushed
  Unchanged,  // a step failed and every file is as it was
  Mixed,      // a step failed and a file could not be put back: some are new, some old
};

// Replaces several files as one change: all of them, or none. Each is written whole to its
// own temporary file first; only then are they renamed into place, in order. Should a later
// rename or the flush of the folder fail, the files renamed already are put back from hard
// links made to the old ones just before.
WriteResult WriteFilesTogether(std::span<const FileWrite> files);

// Replaces one file atomically. Returns false (and leaves the old file in place) on failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// The whole file, or nullopt when it does not exist or cannot be read. At most maxBytes bytes
// are read when maxBytes is given.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::optional<std::size_t> maxBytes = std::nullopt);

}  // namespace mojimori
