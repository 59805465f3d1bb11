#pragma once
// A .zip archive of stored (uncompressed) entries: what the browser game downloads and reads
// back to carry its files to another computer. Stored entries need no compression library,
// which the browser build does not have, and the game's files are small.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mojimori {

// CRC-32 as zip, PNG and gzip use it (polynomial 0xEDB88320).
std::uint32_t Crc32(std::string_view bytes);

struct ZipEntry {
  std::string name;  // as stored, UTF-8
  std::string bytes;
  friend bool operator==(const ZipEntry&, const ZipEntry&) = default;
};

// A date and time as zip keeps them (MS-DOS format, local time, two-second steps).
struct DosTime {
  std::uint16_t date = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the earliest zip can hold
  std::uint16_t time = 0;
};
DosTime ToDosTime(int year, int month, int day, int hour, int minute, int second);

// The archive's bytes: every entry stored, in the given order, all dated `when`.
std::string WriteStoredZip(std::span<const ZipEntry> entries, DosTime when = {});

// Why an archive was not read.
enum class ZipFault {
  NotZip,         // no end record, or a structure that points outside the file
  TooManyFiles,   // more entries than the reader was asked to take
  Unsupported,    // several disks, Zip64, encryption
  Compressed,     // an entry that is not stored
  BadCrc,         // an entry's bytes do not match its CRC-32
  Inconsistent,   // the local header disagrees with the directory
};

// The entries of an archive of stored entries, checked: every offset and size lies inside
// `bytes`, each local header matches its directory entry, every CRC-32 is right. At most
// maxEntries entries are taken; more is a fault, not a cut.
std::variant<std::vector<ZipEntry>, ZipFault> ReadStoredZip(std::string_view bytes,
                                                           std::size_t maxEntries);

}  // namespace mojimori
