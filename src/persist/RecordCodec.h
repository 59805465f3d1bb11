#pragma once
// data/record2.dat: 688 bytes, little-endian 32-bit integers and one-byte flags at fixed
// offsets. The file must stay readable by every version of the game, so it is encoded field
// by field and never by copying a struct (whose padding and byte order the compiler picks).
#include <array>
#include <cstdint>
#include <filesystem>

namespace mojimori {

inline constexpr std::size_t kRecordBytes = 688;
using RecordBytes = std::array<std::uint8_t, kRecordBytes>;

// Byte offsets of the fields. The gaps at 370, 461 and 479 belong to no field.
namespace rec {
inline constexpr int kJukugoNo = 0;        // 25 x int32
inline constexpr int kMojiNo = 100;        // 25 x int32
inline constexpr int kJukugoUsed = 200;    // 170 x flag byte
inline constexpr int kMondaiIndex = 372;   // 6 x int32
inline constexpr int kJukugoUsedCount = 396;
inline constexpr int kCurRow = 400;
inline constexpr int kCurCol = 404;
inline constexpr int kLife = 408;
inline constexpr int kFacing = 412;
inline constexpr int kStartRow = 416;
inline constexpr int kStartCol = 420;
inline constexpr int kKaitoPos = 424;
inline constexpr int kKaitoFixed = 428;    // 4 x int32
inline constexpr int kKaitoCount = 444;
inline constexpr int kCurJukugo = 448;
inline constexpr int kScore = 452;
inline constexpr int kStageStartScore = 456;
inline constexpr int kPlaying = 460;       // flag byte
inline constexpr int kTimeLeft = 464;
inline constexpr int kSeikaiCount = 468;
inline constexpr int kStage = 472;
inline constexpr int kStageClear = 476;    // flag byte
inline constexpr int kStageFailed = 477;   // flag byte
inline constexpr int kTimeLimitOn = 478;   // flag byte
inline constexpr int kHighScore = 480;
inline constexpr int kRetryCount = 484;
inline constexpr int kOrgJukugoNo = 488;   // 25 x int32
inline constexpr int kOrgMojiNo = 588;     // 25 x int32
}  // namespace rec

std::int32_t GetRecordInt(const RecordBytes& bytes, int offset);
void PutRecordInt(RecordBytes& bytes, int offset, std::int32_t value);

// Every field of the record as read, unchecked: flag bytes keep their raw value so that a
// damaged byte (neither 0 nor 1) can be recognised.
struct RecordFields {
  std::array<std::int32_t, 25> JukugoNo{};
  std::array<std::int32_t, 25> MojiNo{};
  std::array<std::uint8_t, 170> JukugoUsed{};
  std::array<std::int32_t, 6> MondaiIndex{};
  std::int32_t JukugoUsedCount = 0;
  std::int32_t CurRow = 0, CurCol = 0;
  std::int32_t Life = 0;
  std::int32_t Facing = 0;
  std::int32_t StartRow = 0, StartCol = 0;
  std::int32_t KaitoPos = 0;
  std::array<std::int32_t, 4> KaitoFixed{};
  std::int32_t KaitoCount = 0;
  std::int32_t CurJukugo = 0;
  std::int32_t Score = 0;
  std::int32_t StageStartScore = 0;
  std::uint8_t Playing = 0;
  std::int32_t TimeLeft = 0;
  std::int32_t SeikaiCount = 0;
  std::int32_t Stage = 0;
  std::uint8_t StageClear = 0, StageFailed = 0, TimeLimitOn = 0;
  std::int32_t HighScore = 0;
  std::int32_t RetryCount = 0;
  std::array<std::int32_t, 25> OrgJukugoNo{};
  std::array<std::int32_t, 25> OrgMojiNo{};
  friend bool operator==(const RecordFields&, const RecordFields&) = default;
};

RecordFields DecodeRecord(const RecordBytes& bytes);
// Writes every field into the buffer; the gap bytes keep whatever the buffer held.
void EncodeRecord(const RecordFields& fields, RecordBytes& bytes);

// The two files of the saved game.
std::filesystem::path RecordFile(const std::filesystem::path& dataDir);
std::filesystem::path SettingsFile(const std::filesystem::path& dataDir);

}  // namespace mojimori
