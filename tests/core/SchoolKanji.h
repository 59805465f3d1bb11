#pragma once
// The school kanji (教育漢字) by grade, as scripts/school-kanji.sh keeps them in
// tests/core/data/school_kanji.txt, for the tests that hold the built-in texts to them.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace mojimori::testing {

// Decodes UTF-8 text of the Basic Multilingual Plane (all the school kanji lie there).
inline std::u16string SchoolListFromUtf8(const std::string& s) {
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
      ADD_FAILURE() << "unexpected byte in the school list at " << i;
      return out;
    }
  }
  return out;
}

// Grade (1 to 6) → its kanji.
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
    grades[grade] += SchoolListFromUtf8(kanji);
  }
  return grades;
}

}  // namespace mojimori::testing
