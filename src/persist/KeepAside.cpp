/*
 * Moves a file out of the way by renaming it to the first free numbered name in its own folder,
 * and gives file names as text for messages.
 */
#include "persist/KeepAside.h"

#include <string>
#include <system_error>

#include "platform/Cp932.h"

namespace mojimori {

std::optional<std::filesystem::path> FreeAsideName(const std::filesystem::path& file,
                                                   std::string_view why) {
  const std::u8string stem = file.stem().u8string();
  const std::u8string ext = file.extension().u8string();
  for (int n = 1; n < 1000; ++n) {
    const std::string tail = "-" + std::string(why) + "-" + std::to_string(n);
    std::filesystem::path candidate =
        file.parent_path() / (stem + std::u8string(tail.begin(), tail.end()) + ext);
    std::error_code ec;  // set for a name that is not there, which is what we look for
    // symlink_status looks at the link itself, so a dangling link counts as a name in use. A
    // status that cannot be read also moves on to the next number.
    if (std::filesystem::symlink_status(candidate, ec).type() == std::filesystem::file_type::not_found)
      return candidate;
  }
  // With all 999 names in use there is no result, and KeepFileAside then leaves the file where it
  // was.
  return std::nullopt;
}

std::optional<std::filesystem::path> KeepFileAside(const std::filesystem::path& file,
                                                   std::string_view why) {
  const std::optional<std::filesystem::path> aside = FreeAsideName(file, why);
  if (!aside) return std::nullopt;
  std::error_code ec;
  std::filesystem::rename(file, *aside, ec);
  if (ec) return std::nullopt;
  return aside;
}

std::u16string FileNameText(const std::filesystem::path& file) {
  const std::u8string name = file.filename().u8string();
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
}

}  // namespace mojimori
