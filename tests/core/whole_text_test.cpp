// Texts that come back whole: characters as a reader counts them, and a settings file that
// keeps every text exactly while staying the plain code page 932 file it always was whenever
// its texts allow.
#include <gtest/gtest.h>

#include "PersistHelpers.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

namespace mojimori::testing {
namespace {

const std::u16string kShikara = u"𠮟咤激励";               // 𠮟 is U+20B9F
const std::u16string kKatsura = u"葛\U000E0100城古道";       // 葛 with a variation selector

TEST(Characters, AreGraphemeClusters) {
  const struct {
    std::u16string text;
    std::vector<std::u16string> characters;
  } cases[] = {
      {u"温故知新", {u"温", u"故", u"知", u"新"}},
      {kShikara, {u"𠮟", u"咤", u"激", u"励"}},
      {kKatsura, {u"葛\U000E0100", u"城", u"古", u"道"}},
      {u"Cafe\u0301", {u"C", u"a", u"f", u"e\u0301"}},
      {u"春夏 冬", {u"春", u"夏", u" ", u"冬"}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    EXPECT_EQ(SplitCharacters(c.text), c.characters);
    EXPECT_EQ(CharacterCount(c.text), static_cast<int>(c.characters.size()));
    for (int p = 1; p <= static_cast<int>(c.characters.size()); ++p) {
      EXPECT_EQ(CharacterAt(c.text, p), c.characters[p - 1]);
      std::u16string prefix;
      for (int i = 0; i < p; ++i) prefix += c.characters[i];
      EXPECT_EQ(FirstCharacters(c.text, p), prefix);
    }
    EXPECT_EQ(CharacterAt(c.text, 0), u"");
    EXPECT_EQ(CharacterAt(c.text, static_cast<int>(c.characters.size()) + 1), u"");
    EXPECT_EQ(FirstCharacters(c.text, 99), c.text);
  }
  EXPECT_EQ(CharacterCount(u"𠮟咤激励𠮟咤激励", 5), 5);  // counting may stop early
}

// ---- the settings file ----

// Written by the game before texts outside code page 932 were kept: a font section and a
// player's own section read from the file, an added idiom in slot 4 and the answer row.
const std::string kWrittenBefore = "[Font]\x0D""\x0A""Name=\x82""l\x82""r \x82""o\x96""\xBE""\x92""\xA9""\x0D""\x0A""\x0D""\x0A""\x0D""\x0A""[Player]\x0D""\x0A""Memo=\x95""\x5C""\x8E""\xA6""\x5C""\x83""\x5C""\x0D""\x0A""\x0D""\x0A""\x0D""\x0A""[TuikaMondai4]\x0D""\x0A""Jukugo=\x95""\x5C""\x97""\xA0""\x88""\xEA""\x91""\xCC""\x0D""\x0A""Imi=\x95""\x5C""\x82""\xC6""\x97""\xA0""\x82""\xAA""\x88""\xEA""\x82""\xC2""\x0D""\x0A""Yomi=\x82""\xD0""\x82""\xE5""\x82""\xA4""\x82""\xE8""\x82""\xA2""\x82""\xC1""\x82""\xBD""\x82""\xA2""\x0D""\x0A""\x0D""\x0A""\x0D""\x0A""[RecordData]\x0D""\x0A""Kaitoran0=\x95""\x5C""\x0D""\x0A""Kaitoran1=\x97""\xA0""\x0D""\x0A""Kaitoran2=\x0D""\x0A""Kaitoran3=\x0D""\x0A""LblImi=\x95""\x5C""\x82""\xC6""\x97""\xA0""\x82""\xAA""\x88""\xEA""\x82""\xC2""\x0D""\x0A""LblSeikai=\x88""\xEA""\x8A""\xFA""\x88""\xEA""\x89""\xEF""(\x82""\xA2""\x82""\xBF""\x82""\xB2""\x82""\xA2""\x82""\xBF""\x82""\xA6"")\x0D""\x0A""LblYomi=\x0D""\x0A""";

TEST_F(PersistTest, ASettingsFileWhoseTextsFitIsByteForByteWhatTheGameWroteBefore) {
  dir.Write("data/Settei2.ini", Cp932Ini(u"[Font]\nName=ＭＳ Ｐ明朝\n\n[Player]\nMemo=表示\\ソ\n"));
  dir.Write(u8"追加問題.txt", TuikaFile({{u"一期一会", u"一生に一度の出会い", u"いちごいちえ"},
                                         {u"表裏一体", u"表と裏が一つ", u"ひょうりいったい"}}));
  Start();
  SavedGame s;
  s.mondai[4] = 171;
  PutIntoGame(*game, s);
  PutAnswer(*game, 0, u"表", game->state().KaitoFixed[0]);
  PutAnswer(*game, 1, u"裏", game->state().KaitoFixed[1]);
  PutAnswer(*game, 2, u"", game->state().KaitoFixed[2]);
  PutAnswer(*game, 3, u"", game->state().KaitoFixed[3]);
  Arrange(*game, {.ImiText = u"表と裏が一つ", .YomiText = u"", .SeikaiText = u"一期一会(いちごいちえ)"});
  ASSERT_TRUE(game->SaveGame());
  EXPECT_EQ(dir.Read("data/Settei2.ini"), kWrittenBefore);
}

TEST(IniFile, EveryTextComesBackExactlyAndOnlyThoseThatNeedItLeaveCodePage932) {
  const struct {
    std::u16string value;
    bool fits;
  } cases[] = {
      {u"温故知新", true},
      {u"表示ソー‐能力", true},             // trail bytes 5C, 5B, 5D
      {u"\"引用\"で始まる", true},           // quotes are text in the plain file
      {u"\"全体が引用\"", true},
      {u"鷗鷺忘機", false},                  // U+9DD7 has no code page 932 form
      {kShikara, false},
      {kKatsura, false},
      {u"Cafe\u0301", false},
      {u" ", false},                          // the reader trims spaces and tabs
      {u"前後に空白 ", false},
      {u"\t前にタブ", false},
      {u"\uFFFD", false},                     // what an unreadable byte became
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.value));
    IniFile ini = IniFile::FromBytes(Cp932Ini(u"[Font]\nName=ＭＳ Ｐ明朝\n"));
    ini.WriteString("RecordData", "LblImi", c.value);
    ini.WriteString("RecordData", "LblYomi", u"\"");
    const std::string bytes = ini.ToBytes();
    EXPECT_EQ(!bytes.starts_with("\xEF\xBB\xBF"), c.fits);
    if (c.fits) {
      EXPECT_EQ(bytes, Cp932Ini(u"[Font]\nName=ＭＳ Ｐ明朝\n\n\n[RecordData]\nLblImi=" + c.value +
                                u"\nLblYomi=\"\n"));
    }
    const IniFile back = IniFile::FromBytes(bytes);
    EXPECT_EQ(back.Find("RecordData", "LblImi"), c.value);
    EXPECT_EQ(back.Find("RecordData", "LblYomi"), u"\"");
    EXPECT_EQ(back.Find("Font", "Name"), u"ＭＳ Ｐ明朝");
    // Written again from what was read: the same bytes.
    EXPECT_EQ(back.ToBytes(), bytes);
  }
}

TEST(IniFile, AFileGoesBackToCodePage932OnceItsTextsFitAgain) {
  IniFile ini = IniFile::FromBytes(Cp932Ini(u"[Font]\nName=ＭＳ Ｐ明朝\n"));
  ini.WriteString("TuikaMondai0", "Jukugo", u"鷗鷺忘機");
  IniFile utf8 = IniFile::FromBytes(ini.ToBytes());
  utf8.WriteString("TuikaMondai0", "Jukugo", u"一期一会");
  EXPECT_EQ(utf8.ToBytes(),
            Cp932Ini(u"[Font]\nName=ＭＳ Ｐ明朝\n\n\n[TuikaMondai0]\nJukugo=一期一会\n"));
}


// ---- a round of such idioms, played, saved and resumed ----

// The player's file: a character outside the Basic Multilingual Plane, one outside code page
// 932, one with a variation selector, and an idiom line with a trailing space.
const std::u16string kKamome = u"鷗鷺忘機";
std::string FourIdiomsFile() {
  std::u16string text;
  for (int i = 0; i < 15; ++i) text += u"説明\n";
  text += kShikara + u"\n大声で励ますこと\nしったげきれい\n";
  text += kKamome + u"\n鷗と鷺のように無心でいること\nおうろぼうき\n";
  text += kKatsura + u"\n異体字の葛\U000E0100の熟語\nかつらぎこどう\n";
  text += u"花鳥風月 \n自然の美しい風景\nかちょうふうげつ\n";
  return ToUtf8(text);
}

class WholeIdiomRound : public PersistTest {
 protected:
  // Eats character `pos` of slot `slot` by walking to it and pressing Space.
  void Eat(int slot, int pos) {
    const auto leaf = FindDealt(*game, slot, pos);
    ASSERT_TRUE(leaf);
    const auto keys = KeysTo(*game, leaf->first, leaf->second);
    ASSERT_TRUE(keys);
    for (int key : *keys) game->FormKeyDown(key);
    ASSERT_EQ(game->state().Map[leaf->first][leaf->second].Moji, CharacterAt(game->state().Mondai[slot], pos));
    // The slot shows the whole character, and so does the hint's prefix match.
    EXPECT_EQ(game->state().form.LblKaito[pos - 1].Caption, CharacterAt(game->state().Mondai[slot], pos));
    EXPECT_EQ(game->state().CurJukugo, game->state().MondaiIndex[slot]);
    game->FormKeyDown(kVkSpace);
  }
};

TEST_F(WholeIdiomRound, AddedIdiomsOfAnyCharactersAreDealtDrawnEatenJudgedSavedAndResumed) {
  dir.Write(u8"追加問題.txt", FourIdiomsFile());
  Start(2024);
  ASSERT_EQ(game->state().TuikaJukugo,
            (std::vector<std::u16string>{kShikara, kKamome, kKatsura, u"花鳥風月"}));
  // Two built-in idioms left undealt: the next round deals exactly those and the four.
  LeaveUndealt(*game, {0, 1});
  game->FormKeyDown(kVkShift);
  std::array<int, 6> dealt = game->state().MondaiIndex;
  std::sort(dealt.begin(), dealt.end());
  ASSERT_EQ(dealt, (std::array<int, 6>{0, 1, 170, 171, 172, 173}));

  // Every leaf holds one whole character of its idiom and its label shows it.
  for (int i = 0; i < 25; ++i) {
    const TMap& leaf = game->state().Map[i / 5][i % 5];
    if (leaf.JukugoNo < 0) continue;
    EXPECT_EQ(leaf.Moji, CharacterAt(game->state().Mondai[leaf.JukugoNo], leaf.MojiNo));
    EXPECT_EQ(CharacterCount(leaf.Moji), 1);
    EXPECT_EQ(game->state().form.LblMoji[i].Caption, leaf.Moji);
  }

  // Eaten in the reverse of the deal order every answer is right; the game is saved and
  // resumed when two characters of an added idiom stand in the answer row.
  bool resumed = false;
  for (int slot = 5; slot >= 0; --slot) {
    for (int pos = 1; pos <= 4; ++pos) {
      Eat(slot, pos);
      if (resumed || pos != 2 || game->state().MondaiIndex[slot] < 170) continue;
      const auto mondai = game->state().Mondai;
      const auto index = game->state().MondaiIndex;
      const auto map = game->state().Map;
      std::array<std::u16string, 4> row;
      for (int i = 0; i < 4; ++i) row[i] = game->state().form.LblKaito[i].Caption;
      const std::u16string hint = game->state().form.LblImi.Caption;
      platform.answers = {true};
      game->FormCloseQuery();
      ASSERT_EQ(platform.messages.back(), u"保存しました。");

      ASSERT_TRUE(RunTitle(true));  // offered
      ASSERT_FALSE(game->NewGame());  // and resumed
      EXPECT_EQ(game->state().Mondai, mondai);
      EXPECT_EQ(game->state().MondaiIndex, index);
      for (int i = 0; i < 25; ++i) EXPECT_EQ(game->state().Map[i / 5][i % 5].Moji, map[i / 5][i % 5].Moji);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(game->state().form.LblKaito[i].Caption, row[i]);
      EXPECT_EQ(game->state().form.LblImi.Caption, hint);
      EXPECT_EQ(game->state().TuikaCount, 4);  // found again, nothing appended
      ExpectConsistentGame(*game);
      resumed = true;
    }
    EXPECT_EQ(game->state().form.LblSeikaiHantei.Caption, u"○");
    EXPECT_EQ(game->state().form.LblYomi.Caption, game->IdiomReading(game->state().MondaiIndex[slot]));
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(game->state().SeikaiCount, 6);
  EXPECT_TRUE(game->StageClear());
}

// Two slots hold the same added idiom, which the file lists twice: each slot counts both
// entries, and the last one gives both slots their index.
TEST_F(PersistTest, ResumingCountsEveryEqualAddedIdiomForEverySlot) {
  dir.Write(u8"追加問題.txt",
            TuikaFile({{u"一期一会", u"意味", u"よみ"}, {u"以心伝心", u"意味", u"よみ"},
                       {u"一期一会", u"意味", u"よみ"}}));
  SavedGame s;
  s.mondai[4] = 170;
  s.mondai[5] = 172;
  WriteSaved(s);
  dir.Write("data/Settei2.ini",
            Cp932Ini(RecordDataSection(s) + u"[TuikaMondai4]\nJukugo=一期一会\nImi=意味\nYomi=よみ\n"
                                           u"[TuikaMondai5]\nJukugo=一期一会\nImi=意味\nYomi=よみ\n"));
  ASSERT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().TuikaUsedCount, 4);
  EXPECT_EQ(game->state().TuikaUsed, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(game->state().MondaiIndex[4], 172);
  EXPECT_EQ(game->state().MondaiIndex[5], 172);
}

}  // namespace
}  // namespace mojimori::testing
