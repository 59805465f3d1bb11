/*
 * Builds a ZIP archive in memory from uncompressed entries, and takes such an archive apart again.
 * Writing passes over the entries once and grows two strings side by side: local headers with
 * their data, and the central directory, which goes behind them before the end record. Reading
 * runs the other way: the end record leads to the directory, and each directory entry to its local
 * header and data. The first check that fails ends the read with a ZipFault and no entries.
 */
#include "platform/StoredZip.h"

#include <array>
#include <optional>

namespace mojimori {
namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::size_t kLocalSize = 30;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kEndSize = 22;
constexpr std::uint16_t kVersion = 10;       // 1.0: stored entries need nothing newer
constexpr std::uint16_t kUtf8Names = 1 << 11;
constexpr std::uint16_t kEncrypted = 1 << 0;
constexpr std::uint16_t kDescriptor = 1 << 3;  // sizes and CRC follow the data, not the header

// Built once, on the first call. Slot n holds the effect of shifting the byte n through the
// reflected polynomial: 128 shifts down to 1 in seven steps, and the eighth turns it into
// 0xEDB88320.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

// Low byte first whatever the host's byte order, so kLocalSig comes out as 50 4B 03 04.
void Put16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Little-endian fields read with bounds: every read names its position and fails outside.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  // Subtracts instead of adding, since at + n could wrap around for a huge n; the first test keeps
  // the subtraction from going below zero.
  bool Has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
  // Does no bounds check of its own: the range must have been established before, by Has or by a
  // comparison with a known end.
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(Byte(at) | (Byte(at + 1) << 8));
  }
  std::uint32_t U32(std::size_t at) const {
    return static_cast<std::uint32_t>(U16(at)) | (static_cast<std::uint32_t>(U16(at + 2)) << 16);
  }
  std::string_view Slice(std::size_t at, std::size_t n) const { return bytes_.substr(at, n); }
  std::size_t size() const { return bytes_.size(); }

 private:
  // The cast keeps bytes from 0x80 up from turning negative and flooding the upper bits when U16
  // joins them.
  unsigned Byte(std::size_t at) const { return static_cast<unsigned char>(bytes_[at]); }
  std::string_view bytes_;
};

// The end record: the last signature that leaves room for the record and its whole comment.
std::optional<std::size_t> FindEnd(const Reader& r) {
  if (r.size() < kEndSize) return std::nullopt;
  // The comment length has 16 bits, so the record starts at most 22 + 65535 bytes before the end.
  const std::size_t lowest = r.size() - kEndSize > 0xFFFF ? r.size() - kEndSize - 0xFFFF : 0;
  // Compares before decrementing, so position 0 is tried too without unsigned wrap-around: with 22
  // bytes, at starts at 1 and the body sees 0. Since the comment must end exactly at the last
  // byte, an archive with bytes appended is not found.
  for (std::size_t at = r.size() - kEndSize + 1; at-- > lowest;)
    if (r.U32(at) == kEndSig && at + kEndSize + r.U16(at + 20) == r.size()) return at;
  return std::nullopt;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = CrcTable()[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Seven bits of year reach from 1980 to 2107; other years give a default DosTime. Seconds are kept
// in steps of two: 13:30:45 becomes 26624 + 960 + 22 = 27606. Month, day and time must already be
// in range.
DosTime ToDosTime(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1980 || year > 2107) return {};
  return {static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day),
          static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2))};
}

std::string WriteStoredZip(std::span<const ZipEntry> entries, DosTime when) {
  std::string out, central;
  for (const ZipEntry& e : entries) {
    // Taken before the header is appended, so it points at the signature. After a first entry with
    // a one-byte name and five bytes of data, the second starts at 30 + 1 + 5 = 36.
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(e.bytes);
    const auto size = static_cast<std::uint32_t>(e.bytes.size());
    const auto nameSize = static_cast<std::uint16_t>(e.name.size());
    // The two headers share their middle: version, flags, method, time, CRC, sizes, name.
    std::string common;
    Put16(common, kVersion);
    Put16(common, kUtf8Names);
    Put16(common, 0);  // stored
    Put16(common, when.time);
    Put16(common, when.date);
    Put32(common, crc);
    Put32(common, size);
    Put32(common, size);
    Put16(common, nameSize);
    Put16(common, 0);  // no extra field

    Put32(out, kLocalSig);
    out += common;
    out += e.name;
    out += e.bytes;

    Put32(central, kCentralSig);
    Put16(central, (3 << 8) | kVersion);  // made on Unix
    central += common;
    Put16(central, 0);  // no comment
    Put16(central, 0);  // disk 0
    Put16(central, 0);  // binary
    // The Unix mode sits in the upper 16 bits, and is read as one because of the 3 in the "made
    // on" field.
    Put32(central, 0100644u << 16);  // -rw-r--r--
    Put32(central, offset);
    central += e.name;
  }
  const auto centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, kEndSig);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint16_t>(entries.size()));
  Put16(out, static_cast<std::uint16_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

std::variant<std::vector<ZipEntry>, ZipFault> ReadStoredZip(std::string_view bytes,
                                                           std::size_t maxEntries) {
  const Reader r(bytes);
  const std::optional<std::size_t> end = FindEnd(r);
  if (!end) return ZipFault::NotZip;
  // FindEnd has shown that all 22 bytes are there, so these reads need no check.
  const std::uint16_t disk = r.U16(*end + 4), centralDisk = r.U16(*end + 6);
  const std::uint16_t onDisk = r.U16(*end + 8), count = r.U16(*end + 10);
  const std::uint32_t centralSize = r.U32(*end + 12), centralOffset = r.U32(*end + 16);
  if (disk != 0 || centralDisk != 0 || onDisk != count) return ZipFault::Unsupported;
  // Zip64 marks its real values elsewhere with all-ones fields; nothing of ours is that big.
  if (count == 0xFFFF || centralSize == 0xFFFFFFFF || centralOffset == 0xFFFFFFFF)
    return ZipFault::Unsupported;
  if (count > maxEntries) return ZipFault::TooManyFiles;
  // The directory must lie wholly before the end record. Has comes first, so the sum is known to
  // stay within the input.
  if (!r.Has(centralOffset, centralSize) || centralOffset + std::size_t{centralSize} > *end)
    return ZipFault::NotZip;

  std::vector<ZipEntry> entries;
  std::size_t at = centralOffset;
  const std::size_t centralEnd = centralOffset + std::size_t{centralSize};
  for (std::uint16_t i = 0; i < count; ++i) {
    if (at + kCentralSize > centralEnd || r.U32(at) != kCentralSig) return ZipFault::NotZip;
    const std::uint16_t flags = r.U16(at + 8), method = r.U16(at + 10);
    const std::uint32_t crc = r.U32(at + 16), packed = r.U32(at + 20), size = r.U32(at + 24);
    const std::uint16_t nameSize = r.U16(at + 28), extraSize = r.U16(at + 30);
    const std::uint16_t commentSize = r.U16(at + 32), entryDisk = r.U16(at + 34);
    const std::uint32_t local = r.U32(at + 42);
    // The three variable parts follow the fixed 46 bytes; checking their end here covers the name
    // slice below.
    const std::size_t next = at + kCentralSize + nameSize + extraSize + commentSize;
    if (next > centralEnd) return ZipFault::NotZip;
    if (entryDisk != 0 || (flags & kEncrypted) || packed == 0xFFFFFFFF || size == 0xFFFFFFFF ||
        local == 0xFFFFFFFF)
      return ZipFault::Unsupported;
    if (method != 0) return ZipFault::Compressed;
    if (packed != size) return ZipFault::Inconsistent;
    const std::string_view name = r.Slice(at + kCentralSize, nameSize);

    // The local header: its name and method must agree; its sizes and CRC too, unless they
    // were written after the data (flag 3), where the directory's count.
    if (!r.Has(local, kLocalSize) || r.U32(local) != kLocalSig) return ZipFault::NotZip;
    const std::uint16_t localFlags = r.U16(local + 6), localMethod = r.U16(local + 8);
    const std::uint16_t localName = r.U16(local + 26), localExtra = r.U16(local + 28);
    // Uses the local header's own lengths, as its extra field may differ in size from the
    // directory's.
    const std::size_t data = local + kLocalSize + localName + localExtra;
    if (!r.Has(local + kLocalSize, std::size_t{localName} + localExtra) || !r.Has(data, size) ||
        data + size > centralOffset)
      return ZipFault::NotZip;
    if (localMethod != method || (localFlags & kEncrypted) ||
        r.Slice(local + kLocalSize, localName) != name)
      return ZipFault::Inconsistent;
    if (!(localFlags & kDescriptor) &&
        (r.U32(local + 14) != crc || r.U32(local + 18) != packed || r.U32(local + 22) != size))
      return ZipFault::Inconsistent;
    // Only a view into the input; the bytes are copied once their checksum matches.
    const std::string_view content = r.Slice(data, size);
    if (Crc32(content) != crc) return ZipFault::BadCrc;
    entries.push_back({std::string(name), std::string(content)});
    at = next;
  }
  return entries;
}

}  // namespace mojimori
