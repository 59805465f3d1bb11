// The added-idiom loader on arbitrary bytes (either encoding): it must never crash, and every
// entry it keeps must be valid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/TuikaFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto entries =
      mojimori::ParseTuikaFile(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& e : entries) {
    if (e.Jukugo.size() != 4 || e.Imi.empty() || e.Yomi.empty()) __builtin_trap();
  }
  return 0;
}
