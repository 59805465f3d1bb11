#pragma once
// Splitting a text into lines as the game reads its text files: CR LF, a lone CR or a lone LF
// ends a line; a line break at the very end starts no further line; a NUL ends the text.
#include <string>
#include <string_view>
#include <vector>

namespace mojimori {

std::vector<std::string> SplitLines(std::string_view bytes);

// How many bytes the first `lines` lines take, line ends included (all of them when the text
// has fewer lines).
std::size_t LinesPrefixSize(std::string_view bytes, std::size_t lines);

}  // namespace mojimori
