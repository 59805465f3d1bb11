// Writes the code page 932 tables of src/platform/Cp932.cpp from the host's converter (glibc
// iconv, "CP932"), so that the game needs no converter at run time: musl, and so WebAssembly,
// has Shift_JIS but not Windows' code page 932. tests/core/codec_test.cpp checks the tables
// against the same converter for every code, both ways.
//   cp932table OUTPUT.inc
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNone = 0xFFFF;

enum class Result { Ok, Invalid, Incomplete };

// One conversion of a whole input; out receives what was written.
Result Convert(iconv_t cd, const std::string& in, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[64];
  char* inPtr = const_cast<char*>(in.data());
  std::size_t inLeft = in.size();
  char* outPtr = buffer;
  std::size_t outLeft = sizeof buffer;
  const std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
  if (r == static_cast<std::size_t>(-1)) return errno == EINVAL ? Result::Incomplete : Result::Invalid;
  return inLeft == 0 ? Result::Ok : Result::Invalid;
}

// The one UTF-16 unit a conversion wrote, or kNone when it wrote anything else.
unsigned OneUnit(const std::string& utf16) {
  if (utf16.size() != 2) return kNone;
  const unsigned u = static_cast<unsigned char>(utf16[0]) | static_cast<unsigned char>(utf16[1]) << 8;
  return (u >= 0xD800 && u <= 0xDFFF) ? kNone : u;
}

[[noreturn]] void Fail(const char* why) {
  std::fprintf(stderr, "cp932table: %s\n", why);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) Fail("usage: cp932table OUTPUT.inc");
  const iconv_t decoder = iconv_open("UTF-16LE", "CP932");
  const iconv_t encoder = iconv_open("CP932", "UTF-16LE");
  if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
    Fail("the host's iconv has no CP932");

  std::vector<unsigned> single(256, kNone);
  std::vector<int> leadIndex(256, -1);
  std::vector<std::vector<unsigned>> pairs;  // per lead byte, by trail byte
  std::string out;
  for (unsigned b = 0; b < 256; ++b) {
    const Result r = Convert(decoder, std::string(1, static_cast<char>(b)), out);
    if (r == Result::Ok) {
      single[b] = OneUnit(out);
      if (single[b] == kNone) Fail("a single byte decodes to other than one UTF-16 unit");
    } else if (r == Result::Incomplete) {
      leadIndex[b] = static_cast<int>(pairs.size());
      pairs.emplace_back(256, kNone);
      for (unsigned t = 0; t < 256; ++t) {
        const std::string two{static_cast<char>(b), static_cast<char>(t)};
        if (Convert(decoder, two, out) != Result::Ok) continue;
        pairs.back()[t] = OneUnit(out);
        if (pairs.back()[t] == kNone) Fail("a pair decodes to other than one UTF-16 unit");
      }
    }
  }
  std::vector<std::pair<unsigned, unsigned>> encode;  // UTF-16 unit -> bytes (one or two)
  for (unsigned u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const std::string unit{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    if (Convert(encoder, unit, out) != Result::Ok) continue;
    if (out.size() == 1) encode.emplace_back(u, static_cast<unsigned char>(out[0]));
    else if (out.size() == 2 && out[0] != 0)
      encode.emplace_back(u, static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    else Fail("a character encodes to other than one or two bytes");
  }

  std::ostringstream s;
  const auto list = [&](const std::vector<unsigned>& v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%04X,", v[i]);
      s << (i % 12 == 0 ? "\n  " : " ") << hex;
    }
    s << "\n";
  };
  s << "// Generated at build time by tools/cp932table from the host's iconv (CP932). Do not edit.\n";
  s << "// 0xFFFF: no character.\n";
  s << "constexpr int kCp932LeadCount = " << pairs.size() << ";\n";
  s << "constexpr std::uint16_t kCp932Single[256] = {";
  list(single);
  s << "};\n// Per byte: its row in kCp932Pairs when it opens a two-byte code, -1 otherwise.\n";
  s << "constexpr std::int8_t kCp932Lead[256] = {";
  for (unsigned b = 0; b < 256; ++b) s << (b % 16 == 0 ? "\n  " : " ") << leadIndex[b] << ",";
  s << "\n};\nconstexpr std::uint16_t kCp932Pairs[kCp932LeadCount][256] = {\n";
  for (const auto& row : pairs) {
    s << "{";
    list(row);
    s << "},\n";
  }
  s << "};\n// Encoding, sorted by UTF-16 unit: one byte below 0x100, else lead byte * 256 + trail.\n";
  s << "constexpr int kCp932EncodeCount = " << encode.size() << ";\n";
  std::vector<unsigned> from, to;
  for (const auto& [u, bytes] : encode) {
    from.push_back(u);
    to.push_back(bytes);
  }
  s << "constexpr std::uint16_t kCp932EncodeFrom[kCp932EncodeCount] = {";
  list(from);
  s << "};\nconstexpr std::uint16_t kCp932EncodeTo[kCp932EncodeCount] = {";
  list(to);
  s << "};\n";

  iconv_close(decoder);
  iconv_close(encoder);

  // Rewritten only when it changes, so that nothing recompiles for nothing.
  const std::string text = s.str();
  std::ifstream old(argv[1], std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(old)), {});
  if (before == text) return 0;
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << text;
  return file.good() ? 0 : 1;
}
