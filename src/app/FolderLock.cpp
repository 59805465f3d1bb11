#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace mojimori {

FolderLock::FolderLock(const std::filesystem::path& folder) : file_(folder / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // a first run has no data folder yet
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Never through a planted link; the file may be a leftover of a crash, so no O_EXCL.
    const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      otherCopy_ = errno == EWOULDBLOCK;
      ::close(fd);
      return;
    }
    // The copy that held it may have removed the file between our open and our lock: a lock
    // on a file no longer in the folder guards nothing, so try again on the new one.
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::lstat(file_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Removed while still held, so that no other copy can lock the old file meanwhile.
  ::unlink(file_.c_str());
  ::close(fd_);
}

}  // namespace mojimori
