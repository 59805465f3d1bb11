/*
 * Both functions scan the bytes once by the same line-end rule, so a prefix size cuts the text
 * where the splitter would; only SplitLines stops at a NUL.
 */
#include "platform/TextLines.h"

namespace mojimori {

std::vector<std::string> SplitLines(std::string_view bytes) {
  if (const auto nul = bytes.find('\0'); nul != std::string_view::npos) bytes = bytes.substr(0, nul);
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(bytes.substr(start, i - start));
      // In "a\r\nb" the CR at 1 is followed by LF, so i goes to 3; a step of 1 would add an empty
      // line.
      i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
  return lines;
}

std::size_t LinesPrefixSize(std::string_view bytes, std::size_t lines) {
  std::size_t i = 0;
  for (std::size_t ended = 0; ended < lines && i < bytes.size();) {
    const char c = bytes[i++];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
      ++ended;
    }
  }
  return i;
}

}  // namespace mojimori
