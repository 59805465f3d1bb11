#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/JukugoTable.h"

namespace mojimori {
namespace {

// One direction of a glibc iconv conversion; nullopt when a character has no mapping or the
// input is malformed. Used directly here so the table is checked independently of the
// game's own converter.
std::optional<std::string> Iconv(const char* to, const char* from, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || srcLeft != 0) return std::nullopt;
  out.resize(out.size() - dstLeft);
  return out;
}

// Little-endian bytes are built by hand so the helper does not depend on the host's byte order.
std::string ToUtf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string FromUtf16LeBytes(const std::string& bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return text;
}

// The text after a trip to code page 932 and back, or nullopt if it does not survive.
std::optional<std::u16string> ThroughCp932(std::u16string_view text) {
  const auto sjis = Iconv("CP932", "UTF-16LE", ToUtf16LeBytes(text));
  if (!sjis) return std::nullopt;
  const auto back = Iconv("UTF-16LE", "CP932", *sjis);
  if (!back) return std::nullopt;
  return FromUtf16LeBytes(*back);
}

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool IsKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool IsKanji(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }
constexpr char16_t kChoon = u'ー';
constexpr char16_t kIterationMark = u'々';

// Readable row label for failure messages.
std::string Row(int i) { return "row " + std::to_string(i); }

TEST(JukugoTableTest, HelperRejectsTextOutsideCp932) {
  // Guards the round-trip test below: a helper that passed everything would prove nothing.
  EXPECT_EQ(ThroughCp932(u"虚々実々"), std::u16string(u"虚々実々"));
  EXPECT_EQ(ThroughCp932(u"\u00E9"), std::nullopt);      // é has no code page 932 mapping
  EXPECT_EQ(ThroughCp932(u"\U0002000B"), std::nullopt);  // a CJK character outside the BMP
}

TEST(JukugoTableTest, EveryIdiomIsFourBmpCodeUnits) {
  int withRepeat = 0;
  for (int i = 0; i < kBuiltInCount; ++i) {
    const std::u16string_view j = kBuiltInIdioms[i].Jukugo;
    ASSERT_EQ(j.size(), 4u) << Row(i);
    for (char16_t c : j) {
      EXPECT_FALSE(c >= 0xD800 && c <= 0xDFFF) << Row(i) << " has a surrogate";
      EXPECT_TRUE(IsKanji(c) || c == kIterationMark) << Row(i) << " unit " << int(c);
    }
    const std::set<char16_t> units(j.begin(), j.end());
    // One character twice at most: the board gives each position a leaf of its own.
    EXPECT_GE(units.size(), 3u) << Row(i);
    if (units.size() == 3) ++withRepeat;
  }
  EXPECT_EQ(withRepeat, 24);
}

TEST(JukugoTableTest, EveryTextSurvivesCodePage932) {
  for (int i = 0; i < kBuiltInCount; ++i) {
    const BuiltInIdiom& row = kBuiltInIdioms[i];
    for (std::u16string_view text : {row.Jukugo, row.Imi, row.Yomi}) {
      const auto back = ThroughCp932(text);
      ASSERT_TRUE(back.has_value()) << Row(i) << " cannot be converted";
      EXPECT_EQ(*back, text) << Row(i) << " changes in the round trip";
    }
  }
}

TEST(JukugoTableTest, IdiomsReadingsAndMeaningsAreEachDistinct) {
  std::set<std::u16string_view> idioms, meanings, readings;
  for (int i = 0; i < kBuiltInCount; ++i) {
    EXPECT_TRUE(idioms.insert(kBuiltInIdioms[i].Jukugo).second) << Row(i) << " idiom repeats";
    EXPECT_TRUE(meanings.insert(kBuiltInIdioms[i].Imi).second) << Row(i) << " meaning repeats";
    EXPECT_TRUE(readings.insert(kBuiltInIdioms[i].Yomi).second) << Row(i) << " reading repeats";
  }
}

TEST(JukugoTableTest, MeaningsAreOneLineOfPlainJapanese) {
  // Only "、" and "。" as punctuation: no brackets, spaces, line breaks or ASCII of any kind.
  for (int i = 0; i < kBuiltInCount; ++i) {
    const std::u16string_view imi = kBuiltInIdioms[i].Imi;
    EXPECT_GE(imi.size(), 7u) << Row(i);
    EXPECT_LE(imi.size(), 38u) << Row(i);
    for (char16_t c : imi) {
      const bool allowed = IsHiragana(c) || IsKatakana(c) || IsKanji(c) || c == kChoon ||
                           c == kIterationMark || c == u'、' || c == u'。';
      EXPECT_TRUE(allowed) << Row(i) << " has the unit " << int(c);
    }
  }
}

TEST(JukugoTableTest, ReadingsAreFiveToTenHiragana) {
  for (int i = 0; i < kBuiltInCount; ++i) {
    const std::u16string_view yomi = kBuiltInIdioms[i].Yomi;
    EXPECT_GE(yomi.size(), 5u) << Row(i);
    EXPECT_LE(yomi.size(), 10u) << Row(i);
    for (char16_t c : yomi) {
      EXPECT_TRUE(IsHiragana(c) || c == kChoon) << Row(i) << " has the unit " << int(c);
    }
  }
}

TEST(JukugoTableTest, IterationMarkIsAnOrdinaryCharacterOfItsRows) {
  std::vector<int> rows;
  for (int i = 0; i < kBuiltInCount; ++i) {
    if (kBuiltInIdioms[i].Jukugo.find(kIterationMark) != std::u16string_view::npos)
      rows.push_back(i);
  }
  EXPECT_EQ(rows, (std::vector<int>{17, 61, 69, 132, 141, 147, 152, 155}));

  const std::u16string_view kyokyo = kBuiltInIdioms[132].Jukugo;
  ASSERT_EQ(kyokyo, u"虚々実々");
  EXPECT_EQ(kyokyo[0], u'虚');
  EXPECT_EQ(kyokyo[1], u'々');
  EXPECT_EQ(kyokyo[2], u'実');
  EXPECT_EQ(kyokyo[3], u'々');
}

TEST(JukugoTableTest, KnownRowsResolveToTheirTexts) {
  struct Case {
    int index;
    std::u16string_view jukugo;
    std::u16string_view imi;  // empty: the meaning is not pinned for this row
    std::u16string_view yomi;
  };
  const Case cases[] = {
      {0, u"挙措進退", u"日常のちょっとした動作、身のこなし", u"きょそしんたい"},
      {17, u"余裕綽々", u"", u"よゆうしゃくしゃく"},
      {51, u"孤立無援",
       u"志や行動を共にする仲間がいず、ひとりぼっちで周囲から何の援助も得られないこと",
       u"こりつむえん"},
      {89, u"二股膏薬", u"", u"ふたまたこうやく"},
      {99, u"焼肉定食", u"食堂のメニューの一つ", u"やきにくていしょく"},
      {100, u"水戸黄門", u"江戸時代の大名の一人の別名", u"みとこうもん"},
      {116, u"一切合切", u"何もかも。すべて。残らず。", u"いっさいがっさい"},
      {121, u"岡目八目", u"", u"おかめはちもく"},
      {152, u"戦々恐々", u"", u"せんせんきょうきょう"},
      {159, u"大盤振舞", u"", u"おおばんぶるまい"},
      {161, u"魑魅魍魎", u"", u"ちみもうりょう"},
      {169, u"晴耕雨読", u"悠々自適の生活", u"せいこううどく"},
  };
  for (const Case& c : cases) {
    const BuiltInIdiom& row = kBuiltInIdioms[c.index];
    EXPECT_EQ(row.Jukugo, c.jukugo) << Row(c.index);
    EXPECT_EQ(row.Yomi, c.yomi) << Row(c.index);
    if (!c.imi.empty()) {
      EXPECT_EQ(row.Imi, c.imi) << Row(c.index);
    }
  }
  // Row 51 holds the longest meaning, right at the 38-unit limit.
  EXPECT_EQ(kBuiltInIdioms[51].Imi.size(), 38u);
}

}  // namespace
}  // namespace mojimori
