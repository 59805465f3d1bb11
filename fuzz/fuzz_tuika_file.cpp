// The added-idiom loader on arbitrary bytes (either encoding): it must never crash, and every
// entry it keeps must be valid: four characters as a reader sees them, a meaning, a reading.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/TuikaFile.h"
#include "platform/Characters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries =
      mojimori::ParseTuikaFile(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& e : entries) {
    if (mojimori::CharacterCount(e.Jukugo) != 4 || e.Imi.empty() || e.Yomi.empty()) __builtin_trap();
  }
  return 0;
}
