/*
 * Translates between the raw saved-game record and RecordFields, and builds the paths of the two
 * save files. DecodeRecord and EncodeRecord walk the same offset table in the same order, passing
 * integers through GetRecordInt and PutRecordInt and copying flags as single bytes. Nothing here
 * judges a value: decoding accepts whatever the bytes say, so a caller runs CheckRecordGame before
 * using a field as an index. No state is kept between calls.
 */
#include "persist/RecordCodec.h"
#include "model/FileNames.h"

namespace mojimori {
namespace {

// The element count comes from the array's type, so resizing a field in RecordFields changes how
// many bytes are read. The last array, 25 integers from 588, ends exactly at byte 687.
template <std::size_t N>
void GetInts(const RecordBytes& b, int offset, std::array<std::int32_t, N>& out) {
  for (std::size_t i = 0; i < N; ++i) out[i] = GetRecordInt(b, offset + static_cast<int>(4 * i));
}

template <std::size_t N>
void PutInts(RecordBytes& b, int offset, const std::array<std::int32_t, N>& in) {
  for (std::size_t i = 0; i < N; ++i) PutRecordInt(b, offset + static_cast<int>(4 * i), in[i]);
}

}  // namespace

// The offset is in bytes, not elements. A negative one turns into a huge index, so at() throws for
// it just as it does for one past the end.
std::int32_t GetRecordInt(const RecordBytes& bytes, int offset) {
  const auto at = static_cast<std::size_t>(offset);
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never passes
  // through a signed int.
  const std::uint32_t u = static_cast<std::uint32_t>(bytes.at(at)) |
                          static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
                          static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 |
                          static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
  // Bytes FF FF FF FF come back as -1, the JukugoNo of an empty square.
  return static_cast<std::int32_t>(u);
}

void PutRecordInt(RecordBytes& bytes, int offset, std::int32_t value) {
  const auto at = static_cast<std::size_t>(offset);
  const auto u = static_cast<std::uint32_t>(value);
  // Lowest byte first: 300 (0x12C) is stored as 2C 01 00 00.
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

RecordFields DecodeRecord(const RecordBytes& b) {
  RecordFields f;
  GetInts(b, rec::kJukugoNo, f.JukugoNo);
  GetInts(b, rec::kMojiNo, f.MojiNo);
  // The 170 flags fill bytes 200 to 369, right up to the gap.
  for (std::size_t i = 0; i < f.JukugoUsed.size(); ++i) f.JukugoUsed[i] = b[rec::kJukugoUsed + i];
  GetInts(b, rec::kMondaiIndex, f.MondaiIndex);
  f.JukugoUsedCount = GetRecordInt(b, rec::kJukugoUsedCount);
  f.CurRow = GetRecordInt(b, rec::kCurRow);
  f.CurCol = GetRecordInt(b, rec::kCurCol);
  f.Life = GetRecordInt(b, rec::kLife);
  f.Facing = GetRecordInt(b, rec::kFacing);
  f.StartRow = GetRecordInt(b, rec::kStartRow);
  f.StartCol = GetRecordInt(b, rec::kStartCol);
  f.KaitoPos = GetRecordInt(b, rec::kKaitoPos);
  GetInts(b, rec::kKaitoFixed, f.KaitoFixed);
  f.KaitoCount = GetRecordInt(b, rec::kKaitoCount);
  f.CurJukugo = GetRecordInt(b, rec::kCurJukugo);
  f.Score = GetRecordInt(b, rec::kScore);
  f.StageStartScore = GetRecordInt(b, rec::kStageStartScore);
  f.Playing = b[rec::kPlaying];
  f.TimeLeft = GetRecordInt(b, rec::kTimeLeft);
  f.SeikaiCount = GetRecordInt(b, rec::kSeikaiCount);
  f.Stage = GetRecordInt(b, rec::kStage);
  f.StageClear = b[rec::kStageClear];
  f.StageFailed = b[rec::kStageFailed];
  f.TimeLimitOn = b[rec::kTimeLimitOn];
  f.HighScore = GetRecordInt(b, rec::kHighScore);
  f.RetryCount = GetRecordInt(b, rec::kRetryCount);
  GetInts(b, rec::kOrgJukugoNo, f.OrgJukugoNo);
  GetInts(b, rec::kOrgMojiNo, f.OrgMojiNo);
  return f;
}

// Must cover the same fields as DecodeRecord: SaveGame encodes over a copy of the previous record,
// so a field left out here would silently keep its old value.
void EncodeRecord(const RecordFields& f, RecordBytes& b) {
  PutInts(b, rec::kJukugoNo, f.JukugoNo);
  PutInts(b, rec::kMojiNo, f.MojiNo);
  for (std::size_t i = 0; i < f.JukugoUsed.size(); ++i) b[rec::kJukugoUsed + i] = f.JukugoUsed[i];
  PutInts(b, rec::kMondaiIndex, f.MondaiIndex);
  PutRecordInt(b, rec::kJukugoUsedCount, f.JukugoUsedCount);
  PutRecordInt(b, rec::kCurRow, f.CurRow);
  PutRecordInt(b, rec::kCurCol, f.CurCol);
  PutRecordInt(b, rec::kLife, f.Life);
  PutRecordInt(b, rec::kFacing, f.Facing);
  PutRecordInt(b, rec::kStartRow, f.StartRow);
  PutRecordInt(b, rec::kStartCol, f.StartCol);
  PutRecordInt(b, rec::kKaitoPos, f.KaitoPos);
  PutInts(b, rec::kKaitoFixed, f.KaitoFixed);
  PutRecordInt(b, rec::kKaitoCount, f.KaitoCount);
  PutRecordInt(b, rec::kCurJukugo, f.CurJukugo);
  PutRecordInt(b, rec::kScore, f.Score);
  PutRecordInt(b, rec::kStageStartScore, f.StageStartScore);
  b[rec::kPlaying] = f.Playing;
  PutRecordInt(b, rec::kTimeLeft, f.TimeLeft);
  PutRecordInt(b, rec::kSeikaiCount, f.SeikaiCount);
  PutRecordInt(b, rec::kStage, f.Stage);
  b[rec::kStageClear] = f.StageClear;
  b[rec::kStageFailed] = f.StageFailed;
  b[rec::kTimeLimitOn] = f.TimeLimitOn;
  PutRecordInt(b, rec::kHighScore, f.HighScore);
  PutRecordInt(b, rec::kRetryCount, f.RetryCount);
  PutInts(b, rec::kOrgJukugoNo, f.OrgJukugoNo);
  PutInts(b, rec::kOrgMojiNo, f.OrgMojiNo);
}

// Only joins the names; whether the file exists is left to the caller.
std::filesystem::path RecordFile(const std::filesystem::path& dataDir) {
  return dataDir / kRecordFileName;
}

std::filesystem::path SettingsFile(const std::filesystem::path& dataDir) {
  return dataDir / kSettingsFileName;
}

}  // namespace mojimori
