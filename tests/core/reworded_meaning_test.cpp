// A game saved before some built-in meanings were reworded: its settings file still holds
// the old hint. The save resumes, showing the texts as they were saved.
#include <gtest/gtest.h>

#include "PersistHelpers.h"
#include "model/JukugoTable.h"

namespace mojimori::testing {
namespace {

TEST_F(PersistTest, AGameSavedWithAnEarlierWordingOfAMeaningResumesAsSaved) {
  struct Case {
    int row;
    std::u16string_view before;  // the meaning as the earlier table gave it
  };
  const Case cases[] = {
      {83, u"ひとつの行動をするだけで、同時にふたつの利益を手に入れること"},
      {125, u"仇を討つなどの目的のため、長い間つらさに耐えて努力を重ねること"},
      {73, u"世の中が騒がしく、人々が落ち着かないようす"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    SavedGame s;
    s.mondai[3] = c.row;  // the slot whose hint is on show
    s.curJukugo = c.row;
    SavedTexts texts = TextsOf(s, BuiltInMondai(s));
    ASSERT_EQ(texts.imi, kBuiltInIdioms[c.row].Imi);
    ASSERT_NE(texts.imi, c.before);
    texts.imi = c.before;
    dir.Write("data/record2.dat", RecordOf(s));
    dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection(texts)));
    ASSERT_TRUE(RunTitle(true));
    ExpectConsistentGame(*game);
    EXPECT_EQ(game->state().Stage, s.stage);
    EXPECT_EQ(game->state().form.LblImi.Caption, c.before);
    EXPECT_EQ(game->state().form.LblYomi.Caption, texts.yomi);
    EXPECT_EQ(game->state().form.LblSeikai.Caption, texts.seikai);
  }
}

}  // namespace
}  // namespace mojimori::testing
