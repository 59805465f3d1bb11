// The readings shown over the built-in meanings in the 熟語帳: every kanji beyond the school
// list is covered, and every reading sits on words that stand in its meaning.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "SchoolKanji.h"
#include "model/Furigana.h"
#include "model/JukugoTable.h"

namespace mojimori {
namespace {

using testing::IsKanji;
using testing::SchoolKanjiByGrade;
using testing::Utf8;

// The kanji of `meaning` outside `school` that no span covers, in the order they stand.
std::u16string Uncovered(std::u16string_view meaning, const std::vector<RubySpan>& spans,
                         const std::set<char16_t>& school) {
  std::u16string left;
  for (std::size_t k = 0; k < meaning.size(); ++k) {
    if (!IsKanji(meaning[k]) || school.count(meaning[k])) continue;
    bool covered = false;
    for (const RubySpan& s : spans) covered |= k >= s.Begin && k < s.Begin + s.Length;
    if (!covered) left.push_back(meaning[k]);
  }
  return left;
}

class FuriganaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [grade, kanji] : SchoolKanjiByGrade()) school.insert(kanji.begin(), kanji.end());
  }
  std::set<char16_t> school;
};

TEST_F(FuriganaTest, SchoolListIsTheCurrentCurriculum) {
  // The 2020 curriculum: 1,026 kanji, with the twenty prefecture kanji in the fourth grade.
  const std::map<int, std::u16string> grades = SchoolKanjiByGrade();
  const std::map<int, std::size_t> expected{{1, 80}, {2, 160}, {3, 200}, {4, 202}, {5, 193}, {6, 191}};
  ASSERT_EQ(grades.size(), expected.size());
  for (const auto& [grade, count] : expected) EXPECT_EQ(grades.at(grade).size(), count) << grade;
  EXPECT_EQ(school.size(), 1026u);
  for (char16_t c : std::u16string_view(u"一森茨阪潟")) EXPECT_TRUE(school.count(c)) << Utf8({&c, 1});
  for (char16_t c : std::u16string_view(u"仇酷綽魑")) EXPECT_FALSE(school.count(c)) << Utf8({&c, 1});
}

TEST_F(FuriganaTest, CheckerFindsHardKanjiWithoutAReading) {
  // Guards the coverage test below: a checker that passed everything would prove nothing.
  const std::u16string_view meaning = u"顔は人間らしくても冷酷で";
  EXPECT_EQ(Uncovered(meaning, {}, school), u"酷");
  EXPECT_EQ(Uncovered(meaning, {{9, 1, u"れい"}}, school), u"酷");  // 冷 alone
  EXPECT_EQ(Uncovered(meaning, {{9, 2, u"れいこく"}}, school), u"");
}

TEST_F(FuriganaTest, EveryKanjiBeyondTheSchoolListHasAReading) {
  for (int i = 0; i < kBuiltInCount; ++i) {
    const std::u16string_view imi = kBuiltInIdioms[i].Imi;
    EXPECT_EQ(Utf8(Uncovered(imi, PlaceFurigana(i, imi), school)), "")
        << "row " << i << " " << Utf8(imi);
  }
}

TEST_F(FuriganaTest, EveryReadingSitsOnWordsOfItsMeaning) {
  std::map<int, int> words;
  int previousRow = -1;
  for (const Furigana& f : BuiltInFurigana()) {
    ASSERT_GE(f.Row, 0);
    ASSERT_LT(f.Row, kBuiltInCount);
    EXPECT_GE(f.Row, previousRow) << "rows out of order at row " << f.Row;
    previousRow = f.Row;
    ++words[f.Row];
    EXPECT_FALSE(f.Base.empty()) << "row " << f.Row;
    // The base is kanji only (okurigana stay outside it); the reading is hiragana.
    for (char16_t c : f.Base) EXPECT_TRUE(IsKanji(c) || c == u'々') << "row " << f.Row << " " << Utf8(f.Base);
    EXPECT_FALSE(f.Ruby.empty()) << "row " << f.Row;
    for (char16_t c : f.Ruby) EXPECT_TRUE(c >= u'ぁ' && c <= u'ゖ') << "row " << f.Row << " " << Utf8(f.Ruby);
  }
  for (const auto& [row, count] : words) {
    // Every word is found, in the order listed: a word a rewording dropped would vanish here.
    const std::u16string_view imi = kBuiltInIdioms[row].Imi;
    const std::vector<RubySpan> spans = PlaceFurigana(row, imi);
    EXPECT_EQ(spans.size(), static_cast<std::size_t>(count)) << "row " << row << " " << Utf8(imi);
    for (const RubySpan& s : spans) ASSERT_LE(s.Begin + s.Length, imi.size());
  }
}

TEST_F(FuriganaTest, PlacesWordsInOrderAndNothingOnOtherTexts) {
  struct Case {
    int row;
    std::u16string_view meaning;
    std::vector<RubySpan> spans;
  };
  const Case cases[] = {
      // School kanji read as taught only later (討 う between 敵 and 耐; 善し悪し), each at
      // its place in the meaning.
      {125, kBuiltInIdioms[125].Imi, {{0, 1, u"かたき"}, {2, 1, u"う"}, {24, 1, u"た"}}},
      {114, kBuiltInIdioms[114].Imi, {{3, 1, u"よ"}, {5, 1, u"あ"}}},
      // 頭角: both kanji are read as the second grade teaches them, so no reading.
      {37, kBuiltInIdioms[37].Imi, {}},
      // Row 13 has three words; each is looked for after the one before.
      {13, kBuiltInIdioms[13].Imi, {{0, 2, u"けっこん"}, {7, 1, u"えん"}, {15, 2, u"なこうど"}}},
      // A text that is not the row's meaning gets only the words it holds.
      {13, u"仲人を頼む", {{0, 2, u"なこうど"}}},
      {16, u"まったく別の文", {}},
      // A row without hard words.
      {0, kBuiltInIdioms[0].Imi, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceFurigana(c.row, c.meaning), c.spans) << Utf8(c.meaning);
}

TEST(FuriganaLookupTest, OnlyABuiltInIdiomWithItsOwnMeaningGetsReadings) {
  const BuiltInIdiom& row = kBuiltInIdioms[16];
  EXPECT_EQ(MeaningFurigana(row.Jukugo, row.Imi), PlaceFurigana(16, row.Imi));
  EXPECT_FALSE(MeaningFurigana(row.Jukugo, row.Imi).empty());
  // An added idiom, even one that borrows a built-in text, keeps its own words bare.
  EXPECT_TRUE(MeaningFurigana(u"森一四葉", row.Imi).empty());
  EXPECT_TRUE(MeaningFurigana(row.Jukugo, u"冷酷な森の葉").empty());
}

// The board's hint carries the 熟語帳's readings: a front end draws each span over the units
// of LblImi's caption it names.
class HintFuriganaTest : public testing::GameTest {};

TEST_F(HintFuriganaTest, TheHintOnShowGetsItsMeaningsReadingsOverItsOwnText) {
  Game& g = Start();
  const int added = testing::AddIdiom(g, u"森一四葉", u"冷酷な森の葉", u"もりいちよんは");
  testing::DealByHand(g, {125, 16, added, 1, 2, 3});
  EXPECT_TRUE(HintFurigana(g.state()).empty()) << "no hint on show yet";
  struct Case {
    int slot;
    std::vector<RubySpan> spans;
  };
  const Case cases[] = {
      {0, PlaceFurigana(125, kBuiltInIdioms[125].Imi)},
      {1, PlaceFurigana(16, kBuiltInIdioms[16].Imi)},
      {2, {}},  // an added idiom's own words stay bare, whatever kanji they hold
  };
  for (const Case& c : cases) {
    // The crawler steps onto the idiom's first character: its hint comes up.
    testing::DealByHand(g, {125, 16, added, 1, 2, 3});
    testing::PutChar(g, 2, 3, c.slot, 1);
    g.FormKeyDown(kVkRight);
    const Label& hint = g.state().form.LblImi;
    ASSERT_TRUE(hint.Visible);
    ASSERT_EQ(hint.Caption, g.IdiomMeaning(g.state().MondaiIndex[c.slot]));
    const std::vector<RubySpan> spans = HintFurigana(g.state());
    EXPECT_EQ(spans, c.spans) << "slot " << c.slot;
    // Every span names words that stand in the caption, with the reading of that word.
    const int row = g.state().MondaiIndex[c.slot];
    std::size_t word = 0;
    for (const RubySpan& span : spans) {
      ASSERT_LE(span.Begin + span.Length, hint.Caption.size());
      while (word < BuiltInFurigana().size() && BuiltInFurigana()[word].Row != row) ++word;
      ASSERT_LT(word, BuiltInFurigana().size());
      EXPECT_EQ(hint.Caption.substr(span.Begin, span.Length), BuiltInFurigana()[word].Base);
      EXPECT_EQ(span.Ruby, BuiltInFurigana()[word].Ruby);
      ++word;
    }
  }
}

}  // namespace
}  // namespace mojimori
