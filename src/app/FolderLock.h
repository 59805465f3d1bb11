#pragma once
// One game per data folder: two copies of the game on the same folder would both offer the
// same save, and the last to close would silently win over the other's save and notebook.
#include <filesystem>

namespace mojimori {

class FolderLock {
 public:
  // Takes the lock on `folder`; Held() tells whether it was had. A lock left by a copy of the
  // game that crashed is no obstacle: the system drops it with the process.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  // False when another running copy of the game holds the folder (a folder where no lock
  // file can be made at all is no reason to refuse play: nothing can be saved there anyway).
  bool OtherCopyRunning() const { return otherCopy_; }

  static constexpr const char* kFileName = ".mojimori.lock";

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  bool otherCopy_ = false;
};

}  // namespace mojimori
