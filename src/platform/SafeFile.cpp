#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace mojimori {
namespace fs = std::filesystem;
namespace {

// Every file a write makes for a while starts with this; whatever carries it at start-up is
// a leftover of a killed write and is removed.
constexpr std::string_view kTempPrefix = ".mojimori-tmp-";
// The journal of a commit in progress: while it stands, the commit is unfinished and the
// old files it names are put back at the next start.
constexpr std::string_view kJournalName = ".mojimori-journal";
constexpr std::string_view kJournalMagic = "MojimoriJournal\t1";
constexpr std::size_t kMaxJournalBytes = 1 << 16;

FileFaultHook& Hook() {
  static FileFaultHook hook;
  return hook;
}

TempNameHook& NameHook() {
  static TempNameHook hook;
  return hook;
}

bool Allowed(FileStep step, const fs::path& target) { return !Hook() || Hook()(step, target); }

fs::path FolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

bool Exists(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;
}

// A fresh name beside the target. The name hook (tests) names only the new bytes' file and
// the probe.
fs::path TempPath(const fs::path& target, std::string_view role) {
  if ((role == "new" || role == "probe") && NameHook()) return NameHook()(target);
  static std::mt19937 gen{std::random_device{}()};
  return FolderOf(target) / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
                             std::to_string(gen() % 100000000) + "." + std::string(role));
}

// A new file that nobody else has made: O_EXCL refuses any name that exists, and O_NOFOLLOW
// refuses a link planted under it, so the bytes can only ever land in a file of our own.
// A name that is taken is never touched; another one is tried.
int CreateExclusive(const fs::path& target, std::string_view role, fs::path& made,
                    mode_t mode = 0644) {
  made.clear();
  if (!Allowed(FileStep::Create, target)) return -1;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const fs::path name = TempPath(target, role);
    const int fd =
        ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) made = name;
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes, flushes and closes a file made by CreateExclusive. mode, when given, is the mode
// of the file it will replace.
bool FillAndClose(int fd, const fs::path& target, std::string_view bytes,
                  std::optional<mode_t> mode) {
  bool ok = true;
  if (mode) ok = Allowed(FileStep::Mode, target) && ::fchmod(fd, *mode) == 0;
  ok = ok && Allowed(FileStep::Write, target) && WriteAll(fd, bytes) &&
       Allowed(FileStep::Flush, target) && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// A rename is only durable once the folder that holds the name is flushed too.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool Sync(const fs::path& folder, const fs::path& target) {
  return Allowed(FileStep::SyncFolder, target) && SyncFolder(folder);
}

void RemoveQuietly(const fs::path& p) {
  if (!p.empty() && Allowed(FileStep::Remove, p)) ::unlink(p.c_str());
}

// The old file's bytes and mode under a second name, where no hard link can be made.
bool CopyAside(const fs::path& target, fs::path& backup) {
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  ReadProblem problem = ReadProblem::None;
  const std::optional<std::string> bytes = ReadFileBytes(target, 256u << 20, &problem);
  if (!bytes || problem != ReadProblem::None) return false;
  const int fd = CreateExclusive(target, "old", backup);
  return fd >= 0 && FillAndClose(fd, target, *bytes, st.st_mode & 07777);
}

// One file of a commit, by names inside the folder. backup is empty when no file stood at
// the target, so that undoing the commit removes the target.
struct Entry {
  std::string target, temp, backup;
};

// FNV-1a: the journal is renamed into place whole, so the sum only guards against a file
// edited or damaged by something else.
std::uint64_t Checksum(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string JournalText(const std::vector<Entry>& entries) {
  std::string text = std::string(kJournalMagic) + "\n";
  for (const Entry& e : entries)
    text += e.target + "\t" + e.temp + "\t" + (e.backup.empty() ? "-" : e.backup) + "\n";
  text += "End\t" + std::to_string(entries.size()) + "\t" + std::to_string(Checksum(text)) + "\n";
  return text;
}

bool PlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\t\n\0", 4)) == std::string_view::npos;
}

bool OurName(std::string_view name) { return PlainName(name) && name.starts_with(kTempPrefix); }

std::vector<std::string_view> SplitOn(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(sep);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::optional<std::vector<Entry>> ParseJournal(std::string_view text) {
  if (text.empty() || text.back() != '\n') return std::nullopt;
  const std::size_t endLine = text.rfind('\n', text.size() - 2);
  if (endLine == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(0, endLine + 1);
  const std::vector<std::string_view> end =
      SplitOn(text.substr(endLine + 1, text.size() - endLine - 2), '\t');
  std::vector<std::string_view> lines = SplitOn(body.substr(0, body.size() - 1), '\n');
  if (end.size() != 3 || end[0] != "End" || end[2] != std::to_string(Checksum(body)) ||
      lines.empty() || lines.front() != kJournalMagic ||
      end[1] != std::to_string(lines.size() - 1))
    return std::nullopt;
  std::vector<Entry> entries;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> f = SplitOn(lines[i], '\t');
    if (f.size() != 3 || !PlainName(f[0]) || !OurName(f[1]) || (f[2] != "-" && !OurName(f[2])))
      return std::nullopt;
    entries.push_back({std::string(f[0]), std::string(f[1]), f[2] == "-" ? "" : std::string(f[2])});
  }
  return entries;
}

// Puts every old file back: the second name is renamed over the target, and a target that
// had no old file is removed. Safe to repeat after a crash in the middle: a second name that
// is gone has been put back already. The journal, when there is one, goes last, once
// everything is back and flushed.
bool Undo(const fs::path& folder, const std::vector<Entry>& entries, bool journal) {
  bool ok = true;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const fs::path target = folder / it->target;
    if (!it->backup.empty()) {
      const fs::path backup = folder / it->backup;
      if (Exists(backup) &&
          (!Allowed(FileStep::Restore, target) || std::rename(backup.c_str(), target.c_str()) != 0))
        ok = false;
    } else if (Exists(target) &&
               (!Allowed(FileStep::Restore, target) || ::unlink(target.c_str()) != 0)) {
      ok = false;
    }
  }
  if (!ok || !Sync(folder, folder / kJournalName)) return false;
  if (journal) {
    const fs::path file = folder / kJournalName;
    if (!Allowed(FileStep::Remove, file) || ::unlink(file.c_str()) != 0) return false;
  }
  for (const Entry& e : entries) RemoveQuietly(folder / e.temp);
  return true;
}

// Files earlier versions of the game left when killed while writing: "<name>.tmp<pid>_<n>",
// its ".old" link, and the start-up probe ".mojimori-write-probe-<pid>".
bool OldLeftover(std::string_view name) {
  const auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (name.starts_with(".mojimori-write-probe-")) return digits(name.substr(22));
  if (name.ends_with(".old")) name.remove_suffix(4);
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view tail = name.substr(at + 4);
  const std::size_t bar = tail.find('_');
  return bar != std::string_view::npos && digits(tail.substr(0, bar)) && digits(tail.substr(bar + 1));
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }
void SetTempNameHook(TempNameHook hook) { NameHook() = std::move(hook); }

WriteResult WriteFilesTogether(std::span<const FileWrite> files) {
  if (files.empty()) return WriteResult::Written;
  const fs::path folder = FolderOf(files.front().target);
  for (const FileWrite& f : files)
    if (FolderOf(f.target) != folder || !PlainName(f.target.filename().string()))
      return WriteResult::Unchanged;
  // An unfinished commit of an earlier failure is undone first: this one would otherwise
  // replace its journal, the only record of the old files.
  if (Exists(folder / kJournalName) && !RecoverFolder(folder).ok) return WriteResult::Unchanged;

  const bool journal = files.size() > 1;
  std::vector<Entry> entries;
  std::vector<fs::path> made;  // every file of ours, removed again if the write is given up
  const auto giveUp = [&made] {
    for (const fs::path& p : made) RemoveQuietly(p);
    return WriteResult::Unchanged;
  };

  // 1. Every new file complete and on disk under its temporary name, with the old one's mode.
  for (const FileWrite& f : files) {
    struct stat st {};
    std::optional<mode_t> mode;
    if (::lstat(f.target.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) return giveUp();
      if (S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    }
    fs::path temp;
    const int fd = CreateExclusive(f.target, "new", temp);
    if (fd < 0) return giveUp();
    made.push_back(temp);
    if (!FillAndClose(fd, f.target, f.bytes, mode)) return giveUp();
    entries.push_back({f.target.filename().string(), temp.filename().string(), {}});
  }
  // 2. A second name for every old file, kept until the commit stands.
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path& target = files[i].target;
    if (!Exists(target)) continue;
    if (!Allowed(FileStep::Backup, target)) return giveUp();
    fs::path backup;
    bool linkable = true;
    for (int attempt = 0; attempt < 8 && backup.empty() && linkable; ++attempt) {
      const fs::path name = TempPath(target, "old");
      if (::link(target.c_str(), name.c_str()) == 0) backup = name;
      else if (errno != EEXIST) linkable = false;
    }
    // A file system without hard links (the browser's, some removable media): a copy.
    if (backup.empty() && !CopyAside(target, backup)) {
      if (!backup.empty()) made.push_back(backup);
      return giveUp();
    }
    made.push_back(backup);
    entries[i].backup = backup.filename().string();
  }
  // 3. The journal: from the moment it stands, a crash puts the old files back.
  const fs::path journalFile = folder / kJournalName;
  // Should even putting back fail, the second names and the journal stay, and the next write
  // or the next start finishes the undoing.
  const auto undo = [&] {
    return Undo(folder, entries, journal) ? giveUp() : WriteResult::Unchanged;
  };
  if (journal) {
    fs::path temp;
    const int fd = CreateExclusive(journalFile, "journal", temp);
    if (fd < 0) return giveUp();
    made.push_back(temp);
    if (!FillAndClose(fd, journalFile, JournalText(entries), std::nullopt) ||
        !Allowed(FileStep::Journal, journalFile) ||
        std::rename(temp.c_str(), journalFile.c_str()) != 0)
      return giveUp();
    made.pop_back();
    if (!Sync(folder, journalFile)) return undo();

  }
  // 4. The new files into place.
  for (const Entry& e : entries) {
    const fs::path target = folder / e.target, temp = folder / e.temp;
    if (!Allowed(FileStep::Rename, target) || std::rename(temp.c_str(), target.c_str()) != 0) {
      return undo();
    }
  }
  if (!Sync(folder, folder / entries.front().target) ||
      (journal && (!Allowed(FileStep::Commit, journalFile) || ::unlink(journalFile.c_str()) != 0)))
    return undo();
  // 5. Committed. The flush makes the commit outlast a power cut; should it fail, such a cut
  // could only bring back the journal, and with it the old files whole.
  if (journal) Sync(folder, journalFile);
  for (const Entry& e : entries)
    if (!e.backup.empty()) RemoveQuietly(folder / e.backup);
  return WriteResult::Written;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes) {
  const FileWrite file{target, bytes};
  return WriteFilesTogether(std::span(&file, 1)) == WriteResult::Written;
}

Recovery RecoverFolder(const fs::path& folder) {
  Recovery result;
  const fs::path journalFile = folder / kJournalName;
  struct stat st {};
  if (::lstat(journalFile.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    result.journalIsFolder = true;  // never one of ours, and nothing to undo
  } else if (::lstat(journalFile.c_str(), &st) == 0) {
    const std::optional<std::string> text =
        S_ISREG(st.st_mode) ? ReadFileBytes(journalFile, kMaxJournalBytes) : std::nullopt;
    const std::optional<std::vector<Entry>> entries =
        text ? ParseJournal(*text) : std::nullopt;
    if (entries) {
      result.rolledBack = true;
      if (!Undo(folder, *entries, true)) {
        result.ok = false;
        return result;  // its second names are still needed
      }
    } else if (!Allowed(FileStep::Remove, journalFile) || ::unlink(journalFile.c_str()) != 0) {
      // Not one of ours (the game never leaves a journal it did not finish writing).
      result.ok = false;
    }
  }
  std::error_code ec;
  std::vector<fs::path> leftovers;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if ((OurName(name) || OldLeftover(name)) &&
        it->symlink_status(typeError).type() != fs::file_type::directory)
      leftovers.push_back(it->path());
  }
  for (const fs::path& p : leftovers)
    if (Allowed(FileStep::Remove, p) && ::unlink(p.c_str()) == 0) ++result.removed;
  return result;
}

fs::path JournalFile(const fs::path& folder) { return folder / kJournalName; }

bool CanCreateFilesIn(const fs::path& folder) {
  fs::path probe;
  const int fd = CreateExclusive(folder / "probe", "probe", probe, 0600);
  if (fd < 0) return false;
  const bool ok = FillAndClose(fd, probe, std::string_view("", 1), std::nullopt);
  // Removed by the name it was created under: a file of our own, whatever it wrote.
  return ::unlink(probe.c_str()) == 0 && ok;
}

std::optional<std::string> ReadFileBytes(const fs::path& file, std::size_t maxBytes,
                                         ReadProblem* problem) {
  ReadProblem why = ReadProblem::None;
  std::optional<std::string> data;
  // Plain reads rather than a stream: a first std::ifstream sets up the C++ locale machinery,
  // a cost at start-up for nothing the game uses. Non-blocking, so that a pipe swapped in for
  // the file cannot hang us.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? ReadProblem::Missing : ReadProblem::Unreadable;
  } else if (::fstat(fd, &st) != 0) {
    why = ReadProblem::Unreadable;
  } else if (!S_ISREG(st.st_mode)) {
    why = ReadProblem::NotAFile;
  } else {
    data.emplace();
    // The size is only a hint (the file may grow meanwhile); the limit holds whatever it says.
    data->reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)),
                                        maxBytes));
    char buffer[65536];
    for (;;) {
      // One byte beyond the limit tells a file that holds more.
      const std::size_t room = maxBytes + 1 - data->size();
      const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, room));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        data.reset();
        why = ReadProblem::Unreadable;
        break;
      }
      if (n == 0) break;
      data->append(buffer, static_cast<std::size_t>(n));
      if (data->size() > maxBytes) {
        data->resize(maxBytes);
        why = ReadProblem::TooLarge;
        break;
      }
    }
  }
  if (fd >= 0) ::close(fd);
  if (problem) *problem = why;
  return data;
}

}  // namespace mojimori
