#pragma once
// Text in code page 932 (Shift-JIS as Windows has it) on disk, UTF-16 in the program. The
// conversions are the game's own (tables made at build time from the host's converter), the
// same on the desktop and in WebAssembly.
#include <string>
#include <string_view>

namespace mojimori {

// Bytes that are not valid code page 932 each become U+FFFD; decoding never fails.
std::u16string FromCp932(std::string_view bytes);
// Characters that code page 932 cannot hold become '?'.
std::string ToCp932(std::u16string_view text);
// Strict UTF-8 <-> UTF-16 (invalid sequences become U+FFFD).
std::u16string FromUtf8(std::string_view bytes);
std::string ToUtf8(std::u16string_view text);
// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace mojimori
