#include "platform/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>

namespace mojimori {
namespace {

FileFaultHook& Hook() {
  static FileFaultHook hook;
  return hook;
}

bool Allowed(FileStep step, const std::filesystem::path& target) {
  return !Hook() || Hook()(step, target);
}

std::string TempSuffix() {
  static std::mt19937 gen{std::random_device{}()};
  return ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(gen() % 1000000);
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { Hook() = std::move(hook); }

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
  std::filesystem::path temp = target;
  temp += TempSuffix();
  if (!Allowed(FileStep::Open, target)) return false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  auto fail = [&] {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  if (!Allowed(FileStep::Write, target)) return fail();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    done += static_cast<std::size_t>(n);
  }
  if (!Allowed(FileStep::Flush, target) || ::fsync(fd) != 0) return fail();
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!Allowed(FileStep::Rename, target) || std::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& file,
                                         std::optional<std::size_t> maxBytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data;
  char buffer[65536];
  while (in && (!maxBytes || data.size() < *maxBytes)) {
    std::size_t want = sizeof buffer;
    if (maxBytes) want = std::min(want, *maxBytes - data.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    data.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return data;
}

}  // namespace mojimori
