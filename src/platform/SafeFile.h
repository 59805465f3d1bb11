#pragma once
// Files the game writes are written whole to temporary files beside the targets and renamed
// into place. Several files that belong together (a saved game: the record, the INI file and
// the notebook) are one commit: a journal names the old files, kept under second names, and
// the commit is the removal of that journal. A process killed or a machine stopped at any
// instant leaves, after RecoverFolder at the next start, every file old or every file new.
//
// Only one program may write a folder at a time (the game takes a lock on its folder before
// anything else); a folder shared by two writers cannot be kept whole by any journal.
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mojimori {

// Every step that changes the file system, in the order a write takes them.
// Create: a new temporary file (the new bytes, the journal, a copied backup, the probe);
// Mode: giving it the mode of the file it replaces; Backup: a second name for an old file;
// Journal: the journal put into place; Rename: a new file put into place; SyncFolder: a
// folder flushed; Commit: the journal removed; Remove: a leftover removed; Restore: an old
// file put back (after a failure, or at the next start after a crash).
enum class FileStep {
  Create, Mode, Write, Flush, Backup, Journal, Rename, SyncFolder, Commit, Remove, Restore
};

// Test seam: when set, it is asked before every step and a false answer makes the step fail.
// `target` is the file the step is for (for SyncFolder, a file in the folder being flushed).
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
  Written,    // every file holds its new bytes, and the folder is flushed
  Unchanged,  // a step failed: every file is as it was (at the latest after RecoverFolder)
};

// Replaces several files of one folder as one commit: all of them, or none. Targets in
// different folders are refused. A replaced file keeps its mode; a new one gets 0644 (less
// the umask). Whatever stands at a temporary name is never written through or replaced.
// A journal left in the folder by an earlier failure is recovered first.
WriteResult WriteFilesTogether(std::span<const FileWrite> files);

// Replaces one file atomically. Returns false (and leaves the old file in place) on failure.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// What RecoverFolder did.
struct Recovery {
  bool rolledBack = false;  // an unfinished commit was found and its old files put back
  int removed = 0;          // leftover temporary files removed
  // A folder stands at the journal's name: no save can put its journal in place until it is
  // moved away (the caller keeps it aside and tells the player).
  bool journalIsFolder = false;
  bool ok = true;           // false: the journal could not be finished (the folder cannot
                            // be written); the files may be mixed until a later start
};

// Run at start-up before anything in the folder is read: an unfinished commit is undone (its
// old files put back, so the last finished save stands whole) and the temporary files of
// killed writes are removed, also those of the game's earlier versions.
Recovery RecoverFolder(const std::filesystem::path& folder);
// The journal's path in `folder`.
std::filesystem::path JournalFile(const std::filesystem::path& folder);

// Whether a new file can be created and written in the folder: a probe file of our own,
// created exclusively and without following links, then removed.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// Why a read gave no bytes, or gave only the first maxBytes.
enum class ReadProblem { None, Missing, NotAFile, Unreadable, TooLarge };

// At most the first maxBytes bytes of a regular file (links followed); nullopt when it does
// not exist, is not a regular file or cannot be read. A file longer than maxBytes gives its
// first maxBytes bytes and TooLarge; readers that need the whole file refuse it then.
std::optional<std::string> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes,
                                         ReadProblem* problem = nullptr);

}  // namespace mojimori
