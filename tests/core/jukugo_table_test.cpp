#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/JukugoTable.h"
#include "SchoolKanji.h"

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

std::string Utf8(std::u16string_view text) {
  return Iconv("UTF-8", "UTF-16LE", ToUtf16LeBytes(text)).value_or("(not convertible)");
}

// What a meaning gives away of its idiom while the player is still spelling it; empty when
// it gives away nothing. A hint may use at most two of the idiom's characters in all
// (counted with repeats, "々" included) and never two of them side by side, in any order:
// "理論" tells a player most of "空理空論" even though the idiom never has them adjacent.
std::string Giveaway(std::u16string_view idiom, std::u16string_view meaning) {
  const auto inIdiom = [&](char16_t c) { return idiom.find(c) != std::u16string_view::npos; };
  int count = 0;
  std::string found;
  for (size_t k = 0; k < meaning.size(); ++k) {
    if (!inIdiom(meaning[k])) continue;
    ++count;
    if (k + 1 < meaning.size() && inIdiom(meaning[k + 1])) {
      found += " side by side: " + Utf8(meaning.substr(k, 2)) + ";";
    }
  }
  if (count > 2) found += " " + std::to_string(count) + " of its characters;";
  return found;
}

TEST(JukugoTableTest, HelperRejectsTextOutsideCp932) {
  // Guards the round-trip test below: a helper that passed everything would prove nothing.
  EXPECT_EQ(ThroughCp932(u"虚々実々"), std::u16string(u"虚々実々"));
  EXPECT_EQ(ThroughCp932(u"\u00E9"), std::nullopt);      // é has no code page 932 mapping
  EXPECT_EQ(ThroughCp932(u"\U0002000B"), std::nullopt);  // a CJK character outside the BMP
}

TEST(JukugoTableTest, GiveawayCatchesHintsThatSpellTheIdiom) {
  // Guards the hint test below: a checker that passed everything would prove nothing.
  struct Case {
    std::u16string_view idiom;
    std::u16string_view meaning;
    bool givesAway;
  };
  const Case cases[] = {
      {u"時代錯誤", u"時代の流れに合わない考え", true},        // a pair in the idiom's order
      {u"空理空論", u"役に立たない理論や考え", true},          // a pair the idiom never has
      {u"針小棒大", u"針ほどの小さなことを、棒ほどに言う", true},  // three apart, none adjacent
      {u"半死半生", u"半ば、半分、半端", true},                // one character three times
      {u"興味津々", u"次々とわいて尽きない", false},           // "次々": only "々" is the idiom's
      {u"興味津々", u"興じて次々と", false},                   // two, apart: allowed
      {u"虚々実々", u"虚しさが次々と実る", true},              // "々" counts like any character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!Giveaway(c.idiom, c.meaning).empty(), c.givesAway)
        << Utf8(c.idiom) << " / " << Utf8(c.meaning);
  }
}

TEST(JukugoTableTest, NoMeaningGivesItsIdiomAway) {
  // The meaning is on show while the player is still spelling the idiom, so it must teach
  // the sense without handing over the remaining characters. The six meanings kept word for
  // word from the original table obey this too, so every row is held to it.
  for (int i = 0; i < kBuiltInCount; ++i) {
    const BuiltInIdiom& row = kBuiltInIdioms[i];
    const std::string found = Giveaway(row.Jukugo, row.Imi);
    EXPECT_TRUE(found.empty()) << Row(i) << " " << Utf8(row.Jukugo) << ":" << found;
  }
}

// The characters 2 to 4 of `idiom` that `meaning` shows and that a pupil meets only from the
// third grade on, or not at school at all ("々" included): once the first character is on the
// answer row, such a character in the hint points at its leaf among the 24.
std::u16string LaterCharactersShown(std::u16string_view idiom, std::u16string_view meaning,
                                    const std::set<char16_t>& firstTwoGrades) {
  std::u16string shown;
  for (char16_t c : idiom.substr(1)) {
    if (firstTwoGrades.count(c) || shown.find(c) != std::u16string::npos) continue;
    if (meaning.find(c) != std::u16string_view::npos) shown.push_back(c);
  }
  return shown;
}

std::set<char16_t> FirstTwoGrades() {
  const auto grades = testing::SchoolKanjiByGrade();
  std::set<char16_t> kanji;
  for (int g : {1, 2}) {
    if (grades.count(g)) kanji.insert(grades.at(g).begin(), grades.at(g).end());
  }
  return kanji;
}

TEST(JukugoTableTest, LaterCharacterCheckerFindsWhatAHintShows) {
  // Guards the table test below: a checker that passed everything would prove nothing.
  const std::set<char16_t> early = FirstTwoGrades();
  ASSERT_EQ(early.size(), 240u);  // 80 + 160: the list was read
  struct Case {
    std::u16string_view idiom;
    std::u16string_view meaning;
    std::u16string_view shown;
  };
  const Case cases[] = {
      {u"五里霧中", u"立ちこめた霧に包まれたように", u"霧"},  // outside school
      {u"起承転結", u"漢詩の組み立て方。転じて", u"転"},      // third grade
      {u"空理空論", u"役に立たない空の理屈", u""},             // 空 and 理: first two grades
      {u"栄耀栄華", u"富を得て栄え", u"栄"},                   // the first character again, third
      {u"阿鼻叫喚", u"阿りの声", u""},                         // the first character alone
      {u"興味津々", u"次々とわく", u"々"},                     // not a school kanji
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LaterCharactersShown(c.idiom, c.meaning, early), c.shown) << Utf8(c.meaning);
  }
}

TEST(JukugoTableTest, NoHintShowsALaterCharacterBeyondTheSecondGrade) {
  // The six meanings the original table gave are kept word for word (孤立無援's shows 援).
  const std::set<int> kept{0, 51, 99, 100, 116, 169};
  const std::set<char16_t> early = FirstTwoGrades();
  for (int i = 0; i < kBuiltInCount; ++i) {
    if (kept.count(i)) continue;
    const BuiltInIdiom& row = kBuiltInIdioms[i];
    EXPECT_EQ(Utf8(LaterCharactersShown(row.Jukugo, row.Imi, early)), "")
        << Row(i) << " " << Utf8(row.Jukugo) << ": " << Utf8(row.Imi);
  }
}

TEST(JukugoTableTest, HintsOfIdiomsWithLikeSensesPointAwayFromEachOther) {
  // Each pair shares much of its sense (often its first character too, so both hints can be
  // on show for the same first leaf). A hint that borrows a character only the other idiom
  // has would steer the player towards the wrong one.
  const std::pair<std::u16string_view, std::u16string_view> pairs[] = {
      {u"一挙両得", u"一石二鳥"}, {u"半死半生", u"気息奄々"}, {u"人跡未踏", u"前人未踏"},
      {u"前人未踏", u"前代未聞"}, {u"博覧強記", u"博学多才"}, {u"千紫万紅", u"百花繚乱"},
      {u"百花繚乱", u"百家争鳴"}, {u"千変万化", u"変幻自在"}, {u"千変万化", u"千差万別"},
      {u"有為転変", u"栄枯盛衰"}, {u"五里霧中", u"暗中模索"}, {u"暗中模索", u"試行錯誤"},
      {u"天下泰平", u"平穏無事"}, {u"平穏無事", u"無病息災"}, {u"一刀両断", u"快刀乱麻"},
      {u"一刀両断", u"即決即断"}, {u"同床異夢", u"呉越同舟"}, {u"同床異夢", u"面従腹背"},
      {u"海千山千", u"百戦錬磨"}, {u"一騎当千", u"百戦錬磨"}, {u"三拝九拝", u"平身低頭"},
      {u"偕老同穴", u"夫唱婦随"}, {u"喜色満面", u"破顔一笑"}, {u"喜色満面", u"欣喜雀躍"},
      {u"一期一会", u"千載一遇"}, {u"一期一会", u"一世一代"}, {u"危機一髪", u"絶体絶命"},
      {u"危機一髪", u"一触即発"}, {u"天涯孤独", u"孤立無援"}, {u"孤立無援", u"孤軍奮闘"},
      {u"悪戦苦闘", u"苦心惨憺"}, {u"悪戦苦闘", u"艱難辛苦"}, {u"艱難辛苦", u"臥薪嘗胆"},
      {u"大言壮語", u"針小棒大"}, {u"大言壮語", u"誇大妄想"}, {u"一蓮托生", u"一心同体"},
      {u"円満具足", u"完全無欠"}, {u"百鬼夜行", u"魑魅魍魎"}, {u"清廉潔白", u"公平無私"},
      {u"疑心暗鬼", u"戦々恐々"}, {u"厚顔無恥", u"傍若無人"}, {u"虚々実々", u"権謀術数"},
      {u"一気呵成", u"電光石火"}, {u"旧態依然", u"時代錯誤"}, {u"旧態依然", u"古色蒼然"},
      {u"自画自賛", u"我田引水"}, {u"異口同音", u"付和雷同"}, {u"付和雷同", u"二股膏薬"},
      {u"才色兼備", u"眉目秀麗"}, {u"旭日昇天", u"前途洋々"}, {u"行雲流水", u"晴耕雨読"},
  };
  const auto meaningOf = [](std::u16string_view idiom) -> std::optional<std::u16string_view> {
    for (const BuiltInIdiom& row : kBuiltInIdioms) {
      if (row.Jukugo == idiom) return row.Imi;
    }
    return std::nullopt;
  };
  // The characters of `meaning` that belong to `other` but not to `own`.
  const auto borrowed = [](std::u16string_view own, std::u16string_view other,
                           std::u16string_view meaning) {
    std::u16string taken;
    for (char16_t c : meaning) {
      if (other.find(c) != std::u16string_view::npos &&
          own.find(c) == std::u16string_view::npos) {
        taken.push_back(c);
      }
    }
    return taken;
  };
  for (const auto& [a, b] : pairs) {
    const auto meaningA = meaningOf(a);
    const auto meaningB = meaningOf(b);
    ASSERT_TRUE(meaningA && meaningB) << Utf8(a) << " / " << Utf8(b) << " not in the table";
    EXPECT_EQ(borrowed(a, b, *meaningA), u"")
        << "the hint of " << Utf8(a) << " borrows from " << Utf8(b) << ": "
        << Utf8(borrowed(a, b, *meaningA));
    EXPECT_EQ(borrowed(b, a, *meaningB), u"")
        << "the hint of " << Utf8(b) << " borrows from " << Utf8(a) << ": "
        << Utf8(borrowed(b, a, *meaningB));
  }
}

TEST(JukugoTableTest, HintsOfNearSynonymsAreWordedApart) {
  // Idioms whose senses lie close (前人未踏 mostly of records, 人跡未踏 of places no one has
  // entered; 付和雷同 following others, 二股膏薬 siding with one, then the other) keep hints
  // that do not read alike: no run of four characters in common.
  const std::pair<int, int> pairs[] = {{22, 44}, {8, 89}};
  for (const auto& [a, b] : pairs) {
    const std::u16string_view ha = kBuiltInIdioms[a].Imi;
    const std::u16string_view hb = kBuiltInIdioms[b].Imi;
    for (std::size_t k = 0; k + 4 <= ha.size(); ++k) {
      EXPECT_EQ(hb.find(ha.substr(k, 4)), std::u16string_view::npos)
          << Row(a) << " and " << Row(b) << " share " << Utf8(ha.substr(k, 4));
    }
  }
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
