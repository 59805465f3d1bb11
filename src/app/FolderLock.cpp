#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/Cp932.h"

namespace mojimori {

FolderLock::FolderLock(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);  // a first run has no data folder yet
  // The folder itself: a link to a folder is followed (the files saved there are the ones to
  // guard), anything else at its name fails here.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno;
    otherCopy_ = error_ == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  fd_ = fd;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::u16string FolderLock::Refusal() const {
  if (Held()) return {};
  if (otherCopy_)
    return u"モジモリはすでに起動しています。\n同じ保存データで2つのモジモリを同時に遊ぶことはできません。";
  const std::u8string name = folder_.u8string();
  const std::u16string shown = FromUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
  const std::u16string head =
      error_ == ENOTDIR || error_ == EEXIST ? u"保存データの場所 " + shown + u" はフォルダではない"
      : error_ == ENOENT                    ? u"保存データのフォルダ " + shown + u" を作れない"
      : error_ == EACCES || error_ == EPERM ? u"保存データのフォルダ " + shown + u" を開く権限がない"
                                                : u"保存データのフォルダ " + shown + u" をロックできない";
  return head + u"ため、モジモリを起動できません。\n"
                u"同じ保存データでほかのモジモリが遊んでいないことを確かめられません。";
}

}  // namespace mojimori
