// The code page 932 and UTF-8 decoders on arbitrary bytes. Decoding never fails, and text that
// came from decoding encodes back to bytes that decode to the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::u16string text = mojimori::FromCp932(bytes);
  // U+FFFD has no code page 932 form, so only replacement-free text must survive a round trip.
  if (text.find(u'\uFFFD') == std::u16string::npos &&
      mojimori::FromCp932(mojimori::ToCp932(text)) != text)
    __builtin_trap();
  const std::u16string utf = mojimori::FromUtf8(bytes);
  if (mojimori::IsValidUtf8(bytes) && mojimori::ToUtf8(utf) != bytes) __builtin_trap();
  return 0;
}
