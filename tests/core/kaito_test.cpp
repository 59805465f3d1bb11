// The answer row and its meaning hints.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "PlayHelpers.h"

namespace mojimori::testing {
namespace {

class KaitoTest : public GameTest {
 protected:
  void SetUp() override {
    DealSampleRound(Start());
  }
  Game& g() { return *game; }
};

struct HintCase {
  const char* name;
  std::u16string fixed;  // characters already fixed in the row
  std::u16string under;  // the character under the crawler ("" = an empty leaf)
  int priorSlot;         // the idiom whose hint was on show before
  int expectSlot;        // the idiom CurJukugo names afterwards
  bool expectShown;      // whether the hint line is on show afterwards
};

TEST_F(KaitoTest, HintFollowsTheRowAndTheLastMatchWins) {
  const HintCase cases[] = {
      {"two idioms open with it: the later wins", u"", u"天", 5, 1, true},
      {"opens none: no hint, CurJukugo kept", u"", u"下", 5, 5, false},
      {"empty leaf at slot 0: no hint, CurJukugo kept", u"", u"", 5, 5, false},
      {"both still match at slot 1: the later wins", u"天", u"下", 0, 1, true},
      {"the later stops matching: back to the earlier", u"天下", u"一", 1, 0, true},
      {"nothing matches at slot 2: the hint stays", u"天下", u"秋", 1, 1, true},
      {"empty leaf at slot 1: the hint stays", u"天", u"", 1, 1, true},
      {"a second character of no opening row: the hint stays", u"一", u"風", 2, 2, true},
      {"the fourth character spells a whole idiom", u"一日千", u"秋", 5, 2, true},
  };
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx);
    FixSlots(g(), c.fixed);
    ShowHintOf(g(), g().state().MondaiIndex[c.priorSlot]);
    PutMoji(g(), g().state().CurRow, g().state().CurCol, c.under);

    g().UpdateKaito();

    const int pos = static_cast<int>(c.fixed.size());
    EXPECT_EQ(g().state().CurJukugo, g().state().MondaiIndex[c.expectSlot]);
    EXPECT_EQ(g().state().form.LblImi.Visible, c.expectShown);
    if (c.expectShown) {
      EXPECT_EQ(g().state().form.LblImi.Caption, g().state().TuikaImi[c.expectSlot]);
    } else {
      EXPECT_EQ(g().state().form.LblImi.Caption, u"");
    }
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Label& slot = g().state().form.LblKaito[i];
      if (i < pos) {
        EXPECT_EQ(slot.Caption, c.fixed.substr(i, 1));
        EXPECT_EQ(slot.BackColor, clFuchsia);
      } else if (i == pos) {
        EXPECT_EQ(slot.Caption, c.under);
        EXPECT_EQ(slot.BackColor, clMedGray);
      } else {
        EXPECT_EQ(slot.Caption, u"");
        EXPECT_EQ(slot.BackColor, clFuchsia);
      }
    }
  }
}

TEST_F(KaitoTest, BuiltInIdiomsShowTheirOwnMeaningAndTheLaterOfTwoWins) {
  // Two built-in idioms that share their first character but not their second, dealt into
  // slots 1 and 4 among four that open otherwise.
  int first = -1, second = -1;
  for (int i = 0; i < 170 && second < 0; ++i)
    for (int j = i + 1; j < 170; ++j)
      if (g().state().Jukugo[i][0] == g().state().Jukugo[j][0] && g().state().Jukugo[i][1] != g().state().Jukugo[j][1]) {
        first = i;
        second = j;
        break;
      }
  ASSERT_GE(second, 0) << "the built-in table has no two idioms opening alike";
  std::array<int, 6> idx{};
  for (int k = 0, next = 0; k < 6; ++k) {
    if (k == 1 || k == 4) {
      idx[k] = k == 1 ? first : second;
      continue;
    }
    while (g().state().Jukugo[next][0] == g().state().Jukugo[first][0]) ++next;
    idx[k] = next++;
  }
  DealByHand(g(), idx);
  PutMoji(g(), 2, 2, g().state().Jukugo[first].substr(0, 1));
  g().UpdateKaito();
  EXPECT_EQ(g().state().CurJukugo, second);
  EXPECT_EQ(g().state().form.LblImi.Caption, g().state().Imi[second]);
  EXPECT_TRUE(g().state().form.LblImi.Visible);

  // The row then follows the earlier one once it parts from the later.
  FixSlots(g(), g().state().Jukugo[first].substr(0, 1));
  PutMoji(g(), 2, 2, g().state().Jukugo[first].substr(1, 1));
  g().UpdateKaito();
  EXPECT_EQ(g().state().CurJukugo, first);
  EXPECT_EQ(g().state().form.LblImi.Caption, g().state().Imi[first]);
}

TEST_F(KaitoTest, FirstMoveAfterAJudgedAnswerClearsTheRowAndTheVerdict) {
  // The answer judged last is still on show: four fixed characters and the verdict.
  FixSlots(g(), u"一日千秋");
  Arrange(g(), {.KaitoPos = 0, .KaitoCount = 1});
  ControlsOf(g()).LblSeikaiHantei.Caption = u"○";
  ControlsOf(g()).LblSeikaiHantei.Visible = true;
  Arrange(g(), {.ImiText = u"意味C", .ImiShown = true, .YomiText = u"いちじつせんしゅう", .YomiShown = true,
                .SeikaiText = u"一日千秋(いちじつせんしゅう)", .SeikaiShown = true});
  PutChar(g(), 2, 3, 3, 1);  // 品: opens slot 3 only

  g().FormKeyDown(kVkRight);

  EXPECT_EQ(g().state().form.LblKaito[0].Caption, u"品");
  EXPECT_EQ(g().state().form.LblKaito[0].BackColor, clMedGray);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(g().state().form.LblKaito[i].Caption, u"") << i;
    EXPECT_EQ(g().state().form.LblKaito[i].BackColor, clFuchsia) << i;
  }
  EXPECT_FALSE(g().state().form.LblSeikaiHantei.Visible);
  EXPECT_FALSE(g().state().form.LblYomi.Visible);
  EXPECT_FALSE(g().state().form.LblSeikai.Visible);
  EXPECT_EQ(g().state().form.LblImi.Caption, u"意味D");
  EXPECT_TRUE(g().state().form.LblImi.Visible);
  EXPECT_EQ(g().state().CurJukugo, g().state().MondaiIndex[3]);
  EXPECT_EQ(g().state().form.LblKaitoJukugoNo.Caption, u"2");
}

}  // namespace
}  // namespace mojimori::testing
