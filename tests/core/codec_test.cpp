// The game's own text conversions (code page 932 from tables made at build time, UTF-8 by
// hand) against glibc's iconv, the converter the desktop used before and the one the tables
// were made from: every code both ways, and random byte strings for what lies between codes
// (a lead byte without its trail, a truncated sequence, a surrogate without its partner).
// iconv's way with bad input is the reference: an unconvertible input unit becomes U+FFFD
// (decoding) or '?' (code page 932) and the next unit is read afresh.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "platform/Cp932.h"

namespace mojimori {
namespace {

class Reference {
 public:
  Reference(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Reference() { iconv_close(cd_); }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // unitIn: the size of one input unit, skipped on an invalid sequence.
  std::string Run(std::string_view in, std::size_t unitIn, std::string_view replacement) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      out.append(replacement);
      const std::size_t skip = std::min(unitIn, inLeft);
      inPtr += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

std::string Utf16Bytes(std::u16string_view s) {
  std::string out;
  for (char16_t u : s) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

std::u16string FromUtf16Bytes(const std::string& s) {
  std::u16string out;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2)
    out += static_cast<char16_t>(static_cast<unsigned char>(s[i]) |
                                 static_cast<unsigned char>(s[i + 1]) << 8);
  return out;
}

const std::string kFffdUtf16 = Utf16Bytes(u"\uFFFD");

std::string Hex(std::string_view bytes) {
  std::string out;
  char h[4];
  for (unsigned char c : bytes) {
    std::snprintf(h, sizeof h, "%02X ", c);
    out += h;
  }
  return out;
}

std::string Hex16(std::u16string_view units) {
  std::string out;
  char h[8];
  for (char16_t u : units) {
    std::snprintf(h, sizeof h, "%04X ", static_cast<unsigned>(u));
    out += h;
  }
  return out;
}

// Random inputs weighted towards the awkward: lead bytes, continuation bytes, surrogates.
std::string RandomBytes(std::mt19937& rng, const std::string& alphabet) {
  const std::size_t n = rng() % 9;
  std::string s;
  for (std::size_t i = 0; i < n; ++i)
    s += rng() % 2 ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
  return s;
}

std::u16string RandomUnits(std::mt19937& rng) {
  static const std::u16string kAwkward = u"\xD842\xDFB7\xD800\xDC00\xDBFF\xDFFF\uFFFE\uFEFF～〜－−¥\\";
  const std::size_t n = rng() % 7;
  std::u16string s;
  for (std::size_t i = 0; i < n; ++i)
    s += rng() % 2 ? kAwkward[rng() % kAwkward.size()] : static_cast<char16_t>(rng() % 0x10000);
  return s;
}

TEST(Cp932Table, DecodesEveryCodeAsIconvDoes) {
  Reference iconvDecode("UTF-16LE", "CP932");
  ASSERT_TRUE(iconvDecode.Open());
  int twoByteCodes = 0;
  for (unsigned a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(Hex16(FromCp932(one)), Hex16(FromUtf16Bytes(iconvDecode.Run(one, 1, kFffdUtf16))))
        << Hex(one);
    for (unsigned b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      const std::u16string expected = FromUtf16Bytes(iconvDecode.Run(two, 1, kFffdUtf16));
      ASSERT_EQ(Hex16(FromCp932(two)), Hex16(expected)) << Hex(two);
      if (expected.size() == 1 && a >= 0x81) ++twoByteCodes;
    }
  }
  // Code page 932 has 7915 two-byte codes (NEC and IBM extensions included) by this count;
  // a table that lost a row would fall short.
  EXPECT_GT(twoByteCodes, 7000);

  std::mt19937 rng(932);
  const std::string awkward = "\x81\x82\x9F\xE0\xEF\xFC\x80\xA0\xFD\x40\x7F\xA5\x5C";
  for (int i = 0; i < 200000; ++i) {
    const std::string s = RandomBytes(rng, awkward);
    ASSERT_EQ(Hex16(FromCp932(s)), Hex16(FromUtf16Bytes(iconvDecode.Run(s, 1, kFffdUtf16))))
        << Hex(s);
  }
}

TEST(Cp932Table, EncodesEveryCharacterAsIconvDoes) {
  Reference iconvEncode("CP932", "UTF-16LE");
  ASSERT_TRUE(iconvEncode.Open());
  int encodable = 0;
  for (unsigned u = 0; u < 0x10000; ++u) {
    const std::u16string one(1, static_cast<char16_t>(u));
    const std::string expected = iconvEncode.Run(Utf16Bytes(one), 2, "?");
    ASSERT_EQ(Hex(ToCp932(one)), Hex(expected)) << Hex16(one);
    if (expected != "?") ++encodable;
  }
  EXPECT_GT(encodable, 7000);
  std::mt19937 rng(9320);
  for (int i = 0; i < 200000; ++i) {
    const std::u16string s = RandomUnits(rng);
    ASSERT_EQ(Hex(ToCp932(s)), Hex(iconvEncode.Run(Utf16Bytes(s), 2, "?"))) << Hex16(s);
  }
  // What the game itself writes survives the trip.
  const std::u16string idiom = u"一期一会、～ＡＢＣ①髙";
  EXPECT_EQ(FromCp932(ToCp932(idiom)), idiom);
}

TEST(Utf8Codec, DecodesAndEncodesAsIconvDoes) {
  Reference iconvDecode("UTF-16LE", "UTF-8");
  Reference iconvEncode("UTF-8", "UTF-16LE");
  ASSERT_TRUE(iconvDecode.Open() && iconvEncode.Open());
  // Every one- and two-byte input, and every three-byte input that opens a sequence.
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned b = 0; b < 256; ++b) {
      const std::string two{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(Hex16(FromUtf8(two)), Hex16(FromUtf16Bytes(iconvDecode.Run(two, 1, kFffdUtf16))))
          << Hex(two);
      // No two bytes spell U+FFFD, so a replacement means the input was not UTF-8.
      ASSERT_EQ(IsValidUtf8(two), FromUtf8(two).find(u'\uFFFD') == std::u16string::npos)
          << Hex(two);
      if (a < 0xE0 || b < 0x80 || b > 0xBF) continue;
      for (unsigned c = 0x70; c < 0xD0; ++c) {
        const std::string three = two + static_cast<char>(c);
        ASSERT_EQ(Hex16(FromUtf8(three)),
                  Hex16(FromUtf16Bytes(iconvDecode.Run(three, 1, kFffdUtf16))))
            << Hex(three);
      }
    }
  for (unsigned u = 0; u < 0x10000; ++u) {
    const std::u16string one(1, static_cast<char16_t>(u));
    ASSERT_EQ(Hex(ToUtf8(one)), Hex(iconvEncode.Run(Utf16Bytes(one), 2, "\xEF\xBF\xBD")))
        << Hex16(one);
  }
  std::mt19937 rng(8);
  const std::string awkward = "\xC2\xDF\xE0\xE3\xED\xEF\xF0\xF4\xF5\x80\x81\x9F\xA0\xBF\xC0";
  for (int i = 0; i < 200000; ++i) {
    const std::string s = RandomBytes(rng, awkward);
    ASSERT_EQ(Hex16(FromUtf8(s)), Hex16(FromUtf16Bytes(iconvDecode.Run(s, 1, kFffdUtf16))))
        << Hex(s);
    const std::u16string t = RandomUnits(rng);
    ASSERT_EQ(Hex(ToUtf8(t)), Hex(iconvEncode.Run(Utf16Bytes(t), 2, "\xEF\xBF\xBD")))
        << Hex16(t);
  }
}

}  // namespace
}  // namespace mojimori
