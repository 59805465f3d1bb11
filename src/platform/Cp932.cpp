#include "platform/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace mojimori {
namespace {

// One conversion through glibc iconv. A byte or character that cannot be converted is
// replaced and skipped, so a conversion always finishes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // unitIn: size of one input unit to skip on an invalid sequence.
  std::string Run(std::string_view in, std::size_t unitIn, std::string_view replacement) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a truncated sequence at the end): replace one unit and go on.
      out.append(replacement);
      const std::size_t skip = std::min(unitIn, inLeft);
      inPtr += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

std::string_view AsBytes(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

std::u16string FromBytes(const std::string& s) {
  std::u16string out(s.size() / 2, u'\0');
  std::memcpy(out.data(), s.data(), out.size() * 2);
  return out;
}

const std::string kReplacementUtf16(reinterpret_cast<const char*>(u"\uFFFD"), 2);

}  // namespace

std::u16string FromCp932(std::string_view bytes) {
  // Opening a converter costs more than most conversions; keep one per thread.
  thread_local Converter c("UTF-16LE", "CP932");
  return FromBytes(c.Run(bytes, 1, kReplacementUtf16));
}

std::string ToCp932(std::u16string_view text) {
  thread_local Converter c("CP932", "UTF-16LE");
  return c.Run(AsBytes(text), 2, "?");
}

std::u16string FromUtf8(std::string_view bytes) {
  thread_local Converter c("UTF-16LE", "UTF-8");
  return FromBytes(c.Run(bytes, 1, kReplacementUtf16));
}

std::string ToUtf8(std::u16string_view text) {
  thread_local Converter c("UTF-8", "UTF-16LE");
  return c.Run(AsBytes(text), 2, "\xEF\xBF\xBD");
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  while (i < s.size()) {
    const unsigned char c = byte(i);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
    else return false;
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((byte(i + k) & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

}  // namespace mojimori
