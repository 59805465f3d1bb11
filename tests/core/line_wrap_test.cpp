// The one line-breaking rule of the hint and the meanings, as both front ends wrap them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/Furigana.h"
#include "model/JukugoTable.h"
#include "model/LineWrap.h"

namespace mojimori {
namespace {

// Every unit one em wide, as a CJK font draws kana and kanji; the lines as text.
std::vector<std::u16string> Wrapped(std::u16string_view text, double ems,
                                    std::span<const RubySpan> keep = {},
                                    const std::vector<bool>& preferred = {}) {
  // The second unit of a surrogate pair adds nothing: the pair is one character.
  std::vector<double> advance(text.size(), 1.0);
  for (std::size_t k = 0; k < text.size(); ++k)
    if (text[k] >= 0xDC00 && text[k] <= 0xDFFF) advance[k] = 0;
  std::vector<std::u16string> lines;
  for (const WrapLine& l : WrapLines(text, advance, ems, keep, preferred))
    lines.emplace_back(text.substr(l.Begin, l.End - l.Begin));
  return lines;
}

TEST(LineWrapTest, NoTextEndsOnALineOfOneCharacter) {
  struct Case {
    std::u16string_view text;
    double ems;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      // The board's fault: a 38-character meaning on a line of 37 left 「と」 alone.
      {u"長い間の苦労に耐えて、ついに大きな目的を果たすこと", 24,
       {u"長い間の苦労に耐えて、ついに大きな目的を果たす", u"こと"}},
      {u"あいうえおかきくけこさ", 10, {u"あいうえおかきくけ", u"こさ"}},
      {u"あいうえおかきくけこ", 9, {u"あいうえおかきく", u"けこ"}},
      // A closing mark goes with the character before it, and both with one more.
      {u"あいうえおかきくけこ。", 10, {u"あいうえおかきく", u"けこ。"}},
      // Where only a small kana could start the last line, the break goes before both.
      {u"あいうえおかきくきょ", 9, {u"あいうえおかき", u"くきょ"}},
      // Two characters are a line already; a text that fits is one line.
      {u"あいうえおかきくけこ", 8, {u"あいうえおかきく", u"けこ"}},
      {u"あいうえお", 5, {u"あいうえお"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.ems), c.lines) << c.ems;
}

TEST(LineWrapTest, LinesNeverStartOnClosingMarksNorInsideACharacterOrAWord) {
  struct Case {
    std::u16string_view text;
    double ems;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {u"あいうえ、かきくけこ", 4, {u"あいう", u"え、かき", u"くけこ"}},
      {u"あいうえっかきくけこ", 4, {u"あいう", u"えっかき", u"くけこ"}},
      {u"あいうえーかきくけこ", 4, {u"あいう", u"えーかき", u"くけこ"}},
      {u"あいう「かきくけこ", 4, {u"あいう", u"「かきく", u"けこ"}},
      {u"あいうABCDくけこ", 5, {u"あいう", u"ABCDく", u"けこ"}},
      // 𠮟 is two units: the line breaks before it, never between them.
      {u"あいう\U00020B9F、きくけ", 4, {u"あいう", u"\U00020B9F、き", u"くけ"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Wrapped(c.text, c.ems), c.lines) << c.ems;
}

TEST(LineWrapTest, AWordWithItsReadingStaysWholeAndPhrasesAreTakenFirst) {
  // 仲人 carries a reading: the line that would end between its kanji ends before them.
  const std::u16string_view text = u"縁を取り持つ者。仲人のこと";
  const RubySpan nakoudo{8, 2, u"なこうど"};
  EXPECT_EQ(Wrapped(text, 9), (std::vector<std::u16string>{u"縁を取り持つ者。仲", u"人のこと"}));
  EXPECT_EQ(Wrapped(text, 9, std::span(&nakoudo, 1)),
            (std::vector<std::u16string>{u"縁を取り持つ者。", u"仲人のこと"}));
  // A word wider than the line stands alone on a line of its own rather than lose its reading.
  const RubySpan narrow{1, 2, u"なこうど"};
  EXPECT_EQ(Wrapped(u"あ仲人い", 1, std::span(&narrow, 1)), (std::vector<std::u16string>{u"あ", u"仲人", u"い"}));
  // A phrase break past half the line wins over the last place that would fit.
  std::vector<bool> phrases(text.size() + 1, false);
  phrases[6] = true;  // 者
  EXPECT_EQ(Wrapped(text, 9, {}, phrases), (std::vector<std::u16string>{u"縁を取り持つ", u"者。仲人のこと"}));
}

TEST(LineWrapTest, PhrasesAreWordsWithTheKanaAfterThem) {
  // Words as a word breaker gives them ("|"), the phrases the page's lines prefer ("/").
  struct Case {
    std::u16string_view words, phrases;
  };
  const Case cases[] = {
      {u"となり|の|葉っぱ|を|タップ|する|と|、|ニョロ|が|動き|ます|。", u"となりの/葉っぱを/タップすると、/ニョロが/動きます。"},
      // After a mark that ends a phrase, kana start one of their own.
      {u"雨|、|それ|でも|行く", u"雨、/それでも/行く"},
      {u"「|すごい|」|と|言う", u"「すごい」と/言う"},
      // No words: no phrase.
      {u"あいう", u"あいう"},
  };
  for (const Case& c : cases) {
    std::u16string text;
    std::vector<bool> words(1, false);
    for (char16_t ch : c.words) {
      if (ch == u'|') { words.back() = true; continue; }
      text += ch;
      words.push_back(false);
    }
    const std::vector<bool> phrase = PhraseStarts(text, words);
    std::u16string shown;
    for (std::size_t k = 0; k < text.size(); ++k) shown += (phrase[k] ? u"/" : u"") + std::u16string(1, text[k]);
    EXPECT_EQ(shown, c.phrases);
  }
  // A list of the wrong size gives no phrases rather than reading past it.
  EXPECT_EQ(PhraseStarts(u"あい", {true}), std::vector<bool>(3, false));
}

TEST(LineWrapTest, EveryBuiltInMeaningOnTheHintLineKeepsItsWords) {
  // LblImi holds 37 characters of its font a line; the table's longest meaning has 38.
  for (const BuiltInIdiom& row : kBuiltInIdioms) {
    const std::vector<std::u16string> lines = Wrapped(row.Imi, 37);
    std::u16string joined;
    for (const std::u16string& l : lines) {
      EXPECT_LE(l.size(), 37u);
      EXPECT_GE(l.size(), 2u) << "a line of one character";
      joined += l;
    }
    EXPECT_EQ(joined, row.Imi);
  }
}

TEST(LineWrapTest, TheUnbreakableTailIsTheLastLineWrapLinesWouldSet) {
  struct Case {
    std::u16string_view text;
    std::vector<RubySpan> keep;
    std::u16string_view tail;
  };
  const Case cases[] = {
      {u"長い間の苦労に耐えて、ついに大きな目的を果たすこと", {}, u"こと"},
      // Closing marks and small kana go with the character before them, and both with one
      // more; an opening bracket goes with the character after it.
      {u"目的を果たすこと。", {}, u"こと。"},
      {u"あいうきょ", {}, u"うきょ"},
      {u"あいう「かき」", {}, u"「かき」"},
      // A last line of more than one character needs nothing taken along.
      {u"あいうABC", {}, u"ABC"},
      {u"あいう𠮟𠮟", {}, u"𠮟𠮟"},
      // A word with its reading counts its characters, goes whole, and goes along with the
      // character after it (「賢(かしこ)い」).
      {u"前に進む努力", {{4, 2, u"どりょく"}}, u"努力"},
      {u"前に進む努力を", {{4, 2, u"どりょく"}}, u"努力を"},
      {u"とても賢い", {{3, 1, u"かしこ"}}, u"賢い"},
      {u"とても賢い人", {{3, 1, u"かしこ"}}, u"い人"},
      // The whole text stays together; a text that cannot break keeps nothing.
      {u"こと", {}, u"こと"},
      {u"「こと", {}, u"「こと"},
      {u"と", {}, u""},
      {u"ABC", {}, u""},
      {u"", {}, u""},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::size_t at = UnbreakableTail(c.text, c.keep);
    ASSERT_LE(at, c.text.size()) << "case " << i;
    EXPECT_EQ(c.text.substr(at), c.tail) << "case " << i << " at " << at;
  }
  // Over every meaning of the table, with its readings: broken at its last place (every unit
  // one wide), WrapLines starts the last line where the tail begins.
  for (int row = 0; row < kBuiltInCount; ++row) {
    const std::u16string_view imi = kBuiltInIdioms[static_cast<std::size_t>(row)].Imi;
    const std::vector<RubySpan> keep = PlaceFurigana(row, imi);
    const std::size_t tail = UnbreakableTail(imi, keep);
    ASSERT_GT(tail, 0u);
    ASSERT_LT(tail, imi.size());
    const std::vector<bool> allowed = LineStartAllowed(imi);
    std::size_t last = imi.size() - 1;
    while (!allowed[last] || std::any_of(keep.begin(), keep.end(), [&](const RubySpan& s) {
             return s.Begin < last && last < s.Begin + s.Length;
           }))
      --last;
    const std::vector<double> ones(imi.size(), 1.0);
    const std::vector<WrapLine> lines = WrapLines(imi, ones, static_cast<double>(last), keep);
    ASSERT_EQ(lines.size(), 2u) << row;
    EXPECT_EQ(lines[1].Begin, tail) << row;
  }
}

}  // namespace
}  // namespace mojimori
