// The record decoder and validator on arbitrary bytes: whatever the file holds, decoding
// never fails, and a record that passes validation re-encodes to the same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/Game.h"
#include "persist/RecordCheck.h"
#include "persist/RecordCodec.h"
#include "platform/NullPlatform.h"

namespace {

// The game's own stage tables, as the start-up sets them.
const mojimori::Game& StartedGame() {
  static mojimori::NullPlatform platform;
  static mojimori::Game game(platform, mojimori::AppPaths::Beside(
                                           std::filesystem::temp_directory_path() / "mojimori-fuzz-record-nothing-here"));
  static const bool started = (game.FormCreate(), true);
  (void)started;
  return game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mojimori::RecordBytes bytes{};
  // The start-up read takes the first 688 bytes; a shorter file fills only the beginning.
  std::copy_n(data, std::min(size, bytes.size()), bytes.begin());
  const mojimori::RecordFields fields = mojimori::DecodeRecord(bytes);
  const mojimori::Game& game = StartedGame();
  if (mojimori::CheckRecordGame(fields, game.state().LifeMax, game.state().TimeLimit).empty()) {
    mojimori::RecordBytes again = bytes;
    mojimori::EncodeRecord(fields, again);
    if (again != bytes) __builtin_trap();
  }
  return 0;
}
