#pragma once
// One game per data folder: two copies of the game on the same folder would both offer the
// same save, and the last to close would silently win over the other's save and notebook.
#include <filesystem>
#include <string>

namespace mojimori {

class FolderLock {
 public:
  // Takes the lock on `folder` itself (an exclusive flock on the folder, which no file in it
  // can stand in for: nothing at any name can keep the lock from being taken or make it
  // guard something else). Held() tells whether it was had. A lock left by a copy of the game
  // that crashed is no obstacle: the system drops it with the process.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // True when another running copy of the game holds the folder.
  bool OtherCopyRunning() const { return otherCopy_; }
  // What the player is told when the lock is not held (another copy plays on the folder, or
  // the folder cannot be locked at all, so that a second copy could not be kept off it); the
  // game then does not start. Empty while the lock is held.
  std::u16string Refusal() const;

 private:
  std::filesystem::path folder_;
  int fd_ = -1;
  bool otherCopy_ = false;
  int error_ = 0;  // errno of the failed open or lock
};

}  // namespace mojimori
