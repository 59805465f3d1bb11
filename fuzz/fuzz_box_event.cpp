// The reader of the page's events (src/web/Wire.cpp) on arbitrary bytes: it must never crash,
// and an event it accepts, written back as the page would send it, must read the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "web/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<mojimori::BoxEvent> event =
      mojimori::ParseBoxEvent(std::string_view(reinterpret_cast<const char*>(data), size));
  if (event && mojimori::ParseBoxEvent(mojimori::BoxEventJson(*event)) != event) __builtin_trap();
  return 0;
}
