// Writes how the core cuts texts into characters and orders readings, for every idiom, meaning
// and reading of the built-in table and the awkward cases the core tests hold. Built natively
// (ICU) and with emscripten (the browser's Intl.Segmenter and Intl.Collator under Node.js);
// ctest compares the two files byte for byte (compare.cmake).
//   mojimori_text_check OUTPUT
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/JukugoTable.h"
#include "platform/Characters.h"
#include "platform/Collation.h"
#include "platform/Cp932.h"

namespace {

using mojimori::ToUtf8;

// Variation selectors, combining marks, characters beyond the BMP, half-width voiced marks,
// a line break, flags and joined emoji: each a place where a naive count goes wrong.
const std::u16string kCases[] = {
    u"𠮟咤激励",
    u"葛\U000E0100城古道",
    u"Cafe\u0301",
    u"e\u0301\u0323x",
    u"鷗鷺忘機",
    u"ｶﾞｷﾞｸﾞ",
    u"か\u3099き\u309A",
    u"\r\n\n\r",
    u"𠮟𠮟咤激励",
    u"🇯🇵🇯",
    u"👨\u200D👩\u200D👧",
    u"가각\u1100\u1161\u11A8",
};

// Surrogates without their partners: what a damaged file may hold.
const char16_t kLoneSurrogates[] = {0xFFFD, 0xD800, u'a', 0xDC00, 0xDBFF};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mojimori_text_check OUTPUT\n");
    return 2;
  }
  std::vector<std::u16string> texts(std::begin(kCases), std::end(kCases));
  texts.emplace_back(std::begin(kLoneSurrogates), std::end(kLoneSurrogates));
  std::vector<std::u16string> readings;
  for (const mojimori::BuiltInIdiom& i : mojimori::kBuiltInIdioms) {
    texts.emplace_back(i.Jukugo);
    texts.emplace_back(i.Imi);
    texts.emplace_back(i.Yomi);
    readings.emplace_back(i.Yomi);
  }
  std::string out;
  for (const std::u16string& text : texts) {
    const std::vector<std::u16string> pieces = mojimori::SplitCharacters(text);
    out += std::to_string(pieces.size()) + " " + std::to_string(mojimori::CharacterCount(text, 4)) +
           " " + ToUtf8(mojimori::CharacterAt(text, 2)) + " |";
    for (const std::u16string& p : pieces) out += ToUtf8(p) + "|";
    out += "\n";
  }
  out += "あいうえお順\n";
  std::stable_sort(readings.begin(), readings.end(), [](const auto& a, const auto& b) {
    return mojimori::CompareJapanese(a, b) < 0;
  });
  for (const std::u16string& r : readings) out += ToUtf8(r) + "\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file << out;
  return file.good() ? 0 : 1;
}
