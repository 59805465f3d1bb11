#include "platform/Cp932.h"

#include <algorithm>
#include <cstdint>

namespace mojimori {
namespace {

// kCp932Single, kCp932Lead, kCp932Pairs, kCp932Encode*: written at build time from the host's
// converter (tools/cp932table).
#include "Cp932Table.inc"

constexpr char16_t kReplacement = u'\uFFFD';
constexpr std::uint16_t kNone = 0xFFFF;

bool IsSurrogate(std::uint32_t u) { return u >= 0xD800 && u <= 0xDFFF; }

// Length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when none starts there.
std::size_t Utf8Sequence(std::string_view s, std::size_t i, std::uint32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t len;
  if (c < 0x80) { cp = c; return 1; }
  if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || IsSurrogate(cp))
    return 0;
  return len;
}

}  // namespace

// Decoding and encoding keep what the desktop's converter (glibc iconv) did before the tables
// replaced it: a byte that starts no character becomes U+FFFD and the next byte is read afresh;
// a character code page 932 lacks becomes '?', each UTF-16 unit of a surrogate pair included.
std::u16string FromCp932(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (kCp932Single[b] != kNone) {
      out += static_cast<char16_t>(kCp932Single[b]);
      continue;
    }
    const int lead = kCp932Lead[b];
    if (lead >= 0 && i + 1 < bytes.size()) {
      const std::uint16_t u = kCp932Pairs[lead][static_cast<unsigned char>(bytes[i + 1])];
      if (u != kNone) {
        out += static_cast<char16_t>(u);
        ++i;
        continue;
      }
    }
    out += kReplacement;
  }
  return out;
}

std::string ToCp932(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    const std::uint16_t* end = kCp932EncodeFrom + kCp932EncodeCount;
    const std::uint16_t* at = std::lower_bound(kCp932EncodeFrom, end, static_cast<std::uint16_t>(unit));
    if (at == end || *at != unit) {
      out += '?';
      continue;
    }
    const std::uint16_t code = kCp932EncodeTo[at - kCp932EncodeFrom];
    if (code >= 0x100) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    std::uint32_t cp = 0;
    const std::size_t len = Utf8Sequence(bytes, i, cp);
    if (len == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    i += len;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsSurrogate(cp)) {
      cp = kReplacement;  // a surrogate without its partner
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  std::uint32_t cp = 0;
  for (std::size_t i = 0, len = 0; i < s.size(); i += len)
    if ((len = Utf8Sequence(s, i, cp)) == 0) return false;
  return true;
}

}  // namespace mojimori
