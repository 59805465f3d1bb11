// Where a wrapped meaning may start a new line.
#include <gtest/gtest.h>

#include <string>

#include "notebook/LineBreaks.h"

namespace mojimori {
namespace {

TEST(LineBreaksTest, LinesStartBetweenPhrasesAndNeverOnClosingMarks) {
  struct Case {
    std::u16string_view text;
    std::u16string_view noBreakInside;  // a word no line may start within
  };
  const Case cases[] = {
      {u"今にも何か起こるのではないかと、びくびくおびえているようす", u"びくびく"},
      {u"結婚する男女の縁を取り持つ者。仲人のこと", u"取り持つ"},
      {u"ひとりで千人の敵を相手にできるほど、並外れて強いこと", u"できるほど"},
  };
  const std::u16string_view never = u"、。ぁぃぅぇぉっゃゅょゎァィゥェォッャュョー々";
  for (const Case& c : cases) {
    const BreakPlaces b = JapaneseBreaks(c.text);
    ASSERT_EQ(b.Phrase.size(), c.text.size() + 1);
    ASSERT_EQ(b.Any.size(), c.text.size() + 1);
    const std::size_t at = c.text.find(c.noBreakInside);
    ASSERT_NE(at, std::u16string_view::npos);
    for (std::size_t k = at + 1; k < at + c.noBreakInside.size(); ++k)
      EXPECT_FALSE(b.Phrase[k]) << "a phrase break inside a word at " << k;
    int phrases = 0;
    for (std::size_t k = 0; k < c.text.size(); ++k) {
      if (never.find(c.text[k]) != std::u16string_view::npos) {
        EXPECT_FALSE(b.Any[k]) << "a line could start with unit " << k;
      }
      EXPECT_TRUE(!b.Phrase[k] || b.Any[k]);
      phrases += b.Phrase[k] && k > 0;
    }
    EXPECT_GE(phrases, 3);  // the text does break, between its phrases
  }
}

}  // namespace
}  // namespace mojimori
