#pragma once
// The school kanji by grade, as scripts/school-kanji.sh keeps them, and the little text
// handling the tests over the readings and the idiom sets need, written apart from the code
// they check.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace mojimori::testing {

// Decodes UTF-8 text of the Basic Multilingual Plane (all the school kanji lie there).
inline std::u16string DecodeUtf8(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      i += 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      out.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)));
      i += 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
      out.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) |
                                          (s[i + 2] & 0x3F)));
      i += 3;
    } else {
      ADD_FAILURE() << "unexpected byte at " << i;
      return out;
    }
  }
  return out;
}

inline std::string Utf8(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

inline std::map<int, std::u16string> SchoolKanjiByGrade() {
  std::ifstream in(std::string(MOJIMORI_SOURCE_DIR) + "/tests/core/data/school_kanji.txt");
  std::map<int, std::u16string> grades;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int grade = 0;
    std::string kanji;
    fields >> grade >> kanji;
    grades[grade] += DecodeUtf8(kanji);
  }
  return grades;
}

// The grade that teaches each school kanji.
inline std::map<char16_t, int> SchoolGrades() {
  std::map<char16_t, int> grade;
  for (const auto& [g, kanji] : SchoolKanjiByGrade())
    for (char16_t c : kanji) grade[c] = g;
  return grade;
}

inline bool IsKanji(char16_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }

}  // namespace mojimori::testing
