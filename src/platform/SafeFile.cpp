#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <vector>

namespace mojimori {
namespace {

FileFaultHook& Hook() {
  static FileFaultHook hook;
  return hook;
}

TempNameHook& NameHook() {
  static TempNameHook hook;
  return hook;
}

bool Allowed(FileStep step, const std::filesystem::path& target) {
  return !Hook() || Hook()(step, target);
}

std::filesystem::path TempPath(const std::filesystem::path& target) {
  if (NameHook()) return NameHook()(target);
  static std::mt19937 gen{std::random_device{}()};
  std::filesystem::path temp = target;
  temp += ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(gen() % 1000000);
  return temp;
}

// A new file that nobody else has made: O_EXCL refuses any name that exists, and O_NOFOLLOW
// refuses a link planted under it, so the bytes can only ever land in a file of our own.
// A name that is taken is never touched; another one is tried.
int CreateTemp(const std::filesystem::path& target, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp = TempPath(target);
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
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

// A rename is only durable once the folder that holds the name is flushed too.
bool SyncFolder(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

struct Pending {
  std::filesystem::path target, temp, backup;
  bool existed = false;  // a file (or link) stood at the target before
  bool renamed = false;
};

// Puts back what stood at the target before its rename. False when that is not possible.
bool Restore(Pending& p) {
  if (!Allowed(FileStep::Restore, p.target)) return false;
  if (!p.backup.empty()) {
    if (std::rename(p.backup.c_str(), p.target.c_str()) != 0) return false;
    p.backup.clear();
    return true;
  }
  if (p.existed) return false;  // no hard link could be made (a file system without them)
  return ::unlink(p.target.c_str()) == 0;
}

WriteResult Abandon(std::vector<Pending>& pending) {
  bool putBack = true;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    Pending& p = *it;
    if (p.renamed && !Restore(p)) putBack = false;
    if (!p.renamed && !p.temp.empty()) ::unlink(p.temp.c_str());
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
  }
  // The restoring renames should last as well; nothing more can be done if this fails.
  for (const Pending& p : pending)
    if (p.renamed) SyncFolder(p.target.parent_path());
  return putBack ? WriteResult::Unchanged : WriteResult::Mixed;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }
void SetTempNameHook(TempNameHook hook) { NameHook() = std::move(hook); }

WriteResult WriteFilesTogether(std::span<const FileWrite> files) {
  std::vector<Pending> pending;
  pending.reserve(files.size());
  // 1. Every new file complete and on disk under its temporary name.
  for (const FileWrite& f : files) {
    Pending& p = pending.emplace_back();
    p.target = f.target;
    if (!Allowed(FileStep::Open, f.target)) return Abandon(pending);
    const int fd = CreateTemp(f.target, p.temp);
    if (fd < 0) {
      p.temp.clear();
      return Abandon(pending);
    }
    const bool ok = Allowed(FileStep::Write, f.target) && WriteAll(fd, f.bytes) &&
                    Allowed(FileStep::Flush, f.target) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) return Abandon(pending);
  }
  // 2. Into place, each old file kept under a second name until all are in place.
  for (Pending& p : pending) {
    struct stat st {};
    p.existed = ::lstat(p.target.c_str(), &st) == 0;
    if (p.existed && !S_ISDIR(st.st_mode)) {
      std::filesystem::path backup = p.temp;
      backup += ".old";
      if (::link(p.target.c_str(), backup.c_str()) == 0) p.backup = backup;
    }
    if (!Allowed(FileStep::Rename, p.target) ||
        std::rename(p.temp.c_str(), p.target.c_str()) != 0)
      return Abandon(pending);
    p.renamed = true;
  }
  // 3. The folders, so that the new names survive a power cut.
  std::vector<std::filesystem::path> synced;
  for (const Pending& p : pending) {
    const std::filesystem::path folder = p.target.parent_path();
    if (std::find(synced.begin(), synced.end(), folder) != synced.end()) continue;
    if (!Allowed(FileStep::SyncFolder, p.target) || !SyncFolder(folder)) return Abandon(pending);
    synced.push_back(folder);
  }
  for (const Pending& p : pending)
    if (!p.backup.empty()) ::unlink(p.backup.c_str());
  return WriteResult::Written;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  const FileWrite file{target, bytes};
  return WriteFilesTogether(std::span(&file, 1)) == WriteResult::Written;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::optional<std::size_t> maxBytes) {
  // Plain reads rather than a stream: a first std::ifstream sets up the C++ locale machinery,
  // a cost at start-up for nothing the game uses.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // Non-blocking, so that something swapped in for the file meanwhile (a pipe) cannot hang us.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> data;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    data.emplace();
    char buffer[65536];
    while (!maxBytes || data->size() < *maxBytes) {
      std::size_t want = sizeof buffer;
      if (maxBytes) want = std::min(want, *maxBytes - data->size());
      const ssize_t n = ::read(fd, buffer, want);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        data.reset();
        break;
      }
      if (n == 0) break;
      data->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return data;
}

}  // namespace mojimori
