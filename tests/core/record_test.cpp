// The record file data/record2.dat: its byte layout, the start-up read of the high score, and
// a full load and save of every field.
#include <gtest/gtest.h>

#include <random>

#include "PersistHelpers.h"
#include "persist/RecordCodec.h"

namespace mojimori::testing {
namespace {

// ---- the byte layout: a record built from the offset table loads and saves back ----

TEST_F(PersistTest, RecordFromLayoutTableRestoresEveryField) {
  // The literals expected below (stage 3, score 1230, time 1500 and so on) are what a default
  // SavedGame holds, so a change to its defaults has to be repeated here.
  SavedGame s;
  WriteSaved(s);
  ASSERT_TRUE(RunTitle(true));
  Game& g = *game;

  EXPECT_FALSE(g.NewGame());
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(g.state().MondaiIndex[n], s.mondai[n]);
    EXPECT_EQ(g.state().Mondai[n], g.state().Jukugo[s.mondai[n]]);
  }
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE("leaf " + std::to_string(i));
    // Leaves are stored row by row, five to a row: leaf 7 is row 1, column 2, the cell that CurRow
    // and CurCol name below.
    const TMap& m = g.state().Map[i / 5][i % 5];
    EXPECT_EQ(m.JukugoNo, s.Slot(i));
    EXPECT_EQ(m.MojiNo, s.Pos(i));
    EXPECT_EQ(m.OrgJukugoNo, s.OrgSlot(i));
    EXPECT_EQ(m.OrgMojiNo, s.OrgPos(i));
    // Two lookups lead to the character: the slot picks one of the six mondai entries, and that
    // entry indexes Jukugo. Positions count from 1, so position 3 takes substr(2, 1). A negative
    // slot is an empty leaf and must not index mondai.
    const std::u16string want =
        s.Slot(i) < 0 ? u"" : g.state().Jukugo[s.mondai[s.Slot(i)]].substr(s.Pos(i) - 1, 1);
    EXPECT_EQ(m.Moji, want);
    EXPECT_EQ(g.state().form.LblMoji[i].Caption, want);
  }
  const auto used = s.Used();
  for (int i = 0; i < 170; ++i) EXPECT_EQ(g.state().JukugoUsed[i], used[i] != 0) << i;
  EXPECT_EQ(g.state().JukugoUsedCount, 10);
  EXPECT_EQ(g.state().Stage, 3);
  EXPECT_EQ(g.state().form.LblStage.Caption, u"3回目");
  EXPECT_EQ(g.state().CurRow, 1);
  EXPECT_EQ(g.state().CurCol, 2);
  EXPECT_EQ(g.state().form.ImgNyoro.Left, g.state().Map[1][2].Left - 10);
  EXPECT_EQ(g.state().form.ImgNyoro.Top, g.state().Map[1][2].Top + 5);
  EXPECT_EQ(g.state().Life, 2);
  EXPECT_EQ(g.state().form.ProgressBar1.Max, 3);
  EXPECT_EQ(g.state().form.ProgressBar1.Position, 2);
  EXPECT_EQ(g.state().form.LblLife.Caption, u"2");
  EXPECT_EQ(g.state().form.LblLifeMax.Caption, u"3");
  EXPECT_EQ(g.state().Facing, 1);
  EXPECT_EQ(g.state().StartRow, 2);
  EXPECT_EQ(g.state().StartCol, 3);
  // Position 2, counted from 0, is the third label, the gray one. The other three are fuchsia, the
  // same 1, 1, 0, 1 pattern that a save writes from offset 428.
  EXPECT_EQ(g.state().KaitoPos, 2);
  EXPECT_EQ(g.state().form.LblKaito[0].BackColor, clFuchsia);
  EXPECT_EQ(g.state().form.LblKaito[1].BackColor, clFuchsia);
  EXPECT_EQ(g.state().form.LblKaito[2].BackColor, clMedGray);
  EXPECT_EQ(g.state().form.LblKaito[3].BackColor, clFuchsia);
  EXPECT_EQ(g.state().KaitoCount, 3);
  EXPECT_EQ(g.state().form.LblKaitoJukugoNo.Caption, u"4");
  EXPECT_EQ(g.state().CurJukugo, s.curJukugo);
  EXPECT_EQ(g.state().Score, 1230);
  EXPECT_EQ(g.state().form.LblScore.Caption, u"1230 ");
  EXPECT_EQ(g.state().StageStartScore, 900);
  EXPECT_TRUE(g.Playing());
  EXPECT_EQ(g.state().TimeLeft, 1500);
  // The pair 1500 and 2"30 fits a count in tenths of a second: 150 seconds are 2 minutes 30.
  EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"2\"30 ");
  EXPECT_EQ(g.state().SeikaiCount, 2);
  EXPECT_EQ(g.state().form.LblSeikaiCount.Caption, u"正解:2");
  EXPECT_FALSE(g.StageClear());
  EXPECT_FALSE(g.StageFailed());
  EXPECT_FALSE(g.state().TimeLimitOn);
  EXPECT_EQ(g.state().RetryCount, 1);
  EXPECT_EQ(g.state().form.LblMissCount.Caption, u"やり直し\r　1回目");
  EXPECT_EQ(g.state().HighScore, 8100);
  // The texts come from the INI file.
  const SavedTexts texts = TextsOf(s, g.state().Mondai);
  // Without these two checks, empty texts on both sides would let the caption comparisons below
  // pass with nothing restored.
  ASSERT_FALSE(texts.kaitoran[1].empty());
  ASSERT_FALSE(texts.imi.empty());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.state().form.LblKaito[i].Caption, texts.kaitoran[i]) << i;
  EXPECT_EQ(g.state().form.LblImi.Caption, texts.imi);
  EXPECT_TRUE(g.state().form.LblImi.Visible);
  EXPECT_EQ(g.state().form.LblSeikai.Caption, texts.seikai);
  EXPECT_EQ(g.state().form.LblYomi.Caption, texts.yomi);
  // The title gives way to the game, with both buttons usable.
  EXPECT_FALSE(g.state().form.ImgBanner.Visible);
  EXPECT_FALSE(g.state().form.ImgRogo.Visible);
  EXPECT_FALSE(g.state().form.ImgFukidashi.Visible);
  EXPECT_FALSE(g.state().form.LblMsg.Visible);
  EXPECT_TRUE(g.state().form.LblSetumei.Visible);
  EXPECT_TRUE(g.state().form.BtnCancel.Enabled);
  EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
  EXPECT_TRUE(platform.sounds.empty());
}

TEST_F(PersistTest, SavingTheResumedGameWritesTheSameBytesGapsIncluded) {
  SavedGame s;
  // Bytes that belong to no field are filled with 0x5A, a value that neither clearing nor zero
  // padding would produce, so the comparison shows that a save carries them over from the loaded
  // record.
  const std::string original = RecordOf(s, '\x5A');
  dir.Write("data/record2.dat", original);
  // The record alone is not enough to resume: the texts in the settings file must fit its board,
  // or the game is refused.
  dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection()));
  ASSERT_TRUE(RunTitle(true));

  platform.answers = {true};
  game->FormCloseQuery();
  const std::string saved = dir.Read("data/record2.dat");
  ASSERT_EQ(saved.size(), 688u);
  for (int i = 0; i < 688; ++i) EXPECT_EQ(saved[i], original[i]) << "byte " << i;
}

TEST_F(PersistTest, SavedBytesMatchTheDocumentedExamples) {
  Start();
  SavedGame s;
  s.curJukugo = -1;
  // The values go straight into a running game, so this checks the save without relying on the
  // load.
  PutIntoGame(*game, s);
  platform.answers = {true};
  game->FormCloseQuery();
  const std::string bytes = dir.Read("data/record2.dat");
  ASSERT_EQ(bytes.size(), 688u);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(472, 4), std::string("\x03\x00\x00\x00", 4));  // Stage 3
  // 8100 is 0x1FA4, stored low byte first.
  EXPECT_EQ(bytes.substr(480, 4), std::string("\xA4\x1F\x00\x00", 4));  // HighScore 8100
  EXPECT_EQ(bytes.substr(448, 4), std::string("\xFF\xFF\xFF\xFF", 4));  // CurJukugo -1
  // The slot states: a tentative third character.
  EXPECT_EQ(Int32At(bytes, 428), 1);
  EXPECT_EQ(Int32At(bytes, 432), 1);
  EXPECT_EQ(Int32At(bytes, 436), 0);
  EXPECT_EQ(Int32At(bytes, 440), 1);
  // Every field lands where the layout table puts it.
  for (const RecordEntry& e : RecordLayout(s)) {
    std::int64_t v = 0;
    // The value is put together low byte first: 0xA4 | 0x1F << 8 gives 8100. The cast to unsigned
    // char stops bytes from 0x80 up from being sign-extended over the higher ones.
    for (int k = 0; k < e.size; ++k)
      v |= static_cast<std::int64_t>(static_cast<unsigned char>(bytes[e.offset + k])) << (8 * k);
    // Four-byte fields are signed: FF FF FF FF reads as 4294967295 until this narrowing makes it
    // -1. Shorter fields stay unsigned.
    if (e.size == 4) v = static_cast<std::int32_t>(v);
    EXPECT_EQ(v, e.value) << "offset " << e.offset;
  }
}

TEST_F(PersistTest, TimeLimitFlagIsTheMenuCheckNotTheRunningFlag) {
  // A demonstration clears TimeLimitOn but leaves the menu item checked: the check is saved.
  Start();
  SavedGame s;
  PutIntoGame(*game, s);
  // The two flags are set to differ, so the byte at 478 tells which of them was saved.
  Arrange(*game, {.TimeLimitMode = true, .TimeLimitOn = false});
  platform.answers = {true};
  game->FormCloseQuery();
  EXPECT_EQ(dir.Read("data/record2.dat").at(478), '\x01');
}

// ---- the codec on its own ----

TEST(RecordCodec, EncodeTouchesNoGapAndDecodesBack) {
  // The fixed seed gives the same 50 records in every run, so a failing byte can be reproduced.
  std::mt19937 gen(4242);
  for (int round = 0; round < 50; ++round) {
    RecordBytes random{};
    for (auto& b : random) b = static_cast<std::uint8_t>(gen());
    // Decoding has to accept any byte pattern and keep it exactly. A flag byte of 7 must come back
    // as 7, not as 1, or the byte comparison below fails.
    const RecordFields fields = DecodeRecord(random);
    RecordBytes buffer;
    buffer.fill(0xEE);
    EncodeRecord(fields, buffer);
    EXPECT_EQ(DecodeRecord(buffer), fields);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      // Each gap runs up to the next multiple of four: 370 to 372, 461 to 464, 479 to 480. These
      // six bytes must still hold the 0xEE put there before encoding.
      const bool gap = i == 370 || i == 371 || (i >= 461 && i <= 463) || i == 479;
      EXPECT_EQ(buffer[i], gap ? 0xEE : random[i]) << "byte " << i;
    }
  }
}

// ---- the start-up read ----

struct HighScoreCase {
  const char* name;
  bool present;
  std::string bytes;
  int highScore;
};

std::string WithHighScore(std::size_t size, std::int32_t value) {
  std::string b(size, '\x11');
  // The high score takes bytes 480 to 483, so a shorter string has no room for it and the value is
  // ignored. At size 482 the two filler bytes remain, and with zeros above them they read as
  // 0x1111.
  if (size >= 484) PutBytes(b, 480, 4, value);
  return b;
}

TEST_F(PersistTest, StartUpReadsTheHighScoreFromWhateverFileThereIs) {
  const HighScoreCase cases[] = {
      {"no file", false, "", 8100},
      {"full record", true, WithHighScore(688, 12345), 12345},
      {"empty file", true, "", 0},
      {"cut before the high score", true, WithHighScore(482, 0), 0x1111},
      {"cut right after the high score", true, WithHighScore(484, 4321), 4321},
      {"longer than a record", true, WithHighScore(1000, 777), 777},
      {"negative high score", true, WithHighScore(688, -5), 8100},
  };
  for (const HighScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.path() / "data" / "record2.dat");
    if (c.present) dir.Write("data/record2.dat", c.bytes);
    Restart();
    // The raw buffer is expected to be one record long whatever the file's length: 1000 bytes are
    // clipped to 688, and a short or absent file is filled up with zeros.
    std::string expected = c.bytes.substr(0, 688);
    expected.resize(688, '\0');
    // A file cut inside the high score leaves zeros for the missing bytes.
    const int want = c.highScore;
    // The default of 8100 stands in for an absent file or a negative score, but an empty file
    // gives 0. The default does not reach SaveRecord, which keeps the zeros or the bytes of -5 as
    // they were read.
    EXPECT_EQ(game->state().HighScore, want);
    EXPECT_EQ(game->state().form.LblHighScore.Caption, ToU16(want) + u" ");
    EXPECT_EQ(std::string(game->state().SaveRecord.begin(), game->state().SaveRecord.end()), expected);
  }
}

}  // namespace
}  // namespace mojimori::testing
