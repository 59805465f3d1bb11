// The record decoder and validator on arbitrary bytes: whatever the file holds, decoding
// never fails, and a record that passes validation re-encodes to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "persist/RecordCheck.h"
#include "persist/RecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mojimori::RecordBytes bytes{};
  // The start-up read takes the first 688 bytes; a shorter file fills only the beginning.
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
  const mojimori::RecordFields fields = mojimori::DecodeRecord(bytes);
  const std::array<int, 6> lifeMax{0, 5, 4, 3, 2, 1};
  const std::array<int, 6> timeLimit{0, 2400, 2100, 1800, 1500, 1200};
  if (mojimori::CheckRecordGame(fields, lifeMax, timeLimit).empty()) {
    mojimori::RecordBytes again = bytes;
    mojimori::EncodeRecord(fields, again);
    if (again != bytes) __builtin_trap();
  }
  return 0;
}
