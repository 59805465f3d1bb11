// Judging an answer, the end of a round and the record written at a game clear.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

class JudgeTest : public GameTest {
 protected:
  void SetUp() override {
    Game& g = Start();
    // Slots 0 to 2 are built-in idioms, slots 3 to 5 added ones.
    std::array<int, 6> idx{10, 20, 30, 0, 0, 0};
    idx[3] = AddIdiom(g, u"天下一品", u"意味A", u"てんかいっぴん");
    idx[4] = AddIdiom(g, u"一日千秋", u"意味C", u"いちじつせんしゅう");
    idx[5] = AddIdiom(g, u"品行方正", u"意味D", u"ひんこうほうせい");
    DealByHand(g, idx);
  }
  void TearDown() override { SetFileFaultHook(nullptr); }
  Game& g() { return *game; }

  // Fixes the first three characters of `answer` and eats the fourth with Space, with the
  // hint of idiom index `hint` (-1 none) on show or not.
  void Answer(const std::u16string& answer, int hint, bool hintShown) {
    FixSlots(g(), answer.substr(0, 3));
    PutMoji(g(), g().state().CurRow, g().state().CurCol, answer.substr(3, 1));
    PutAnswer(g(), 3, answer.substr(3, 1), false);
    Arrange(g(), {.CurJukugo = hint, .ImiShown = hintShown});
    g().FormKeyDown(kVkSpace);
  }
  void AnswerRight(int slot = 4) { Answer(g().state().Mondai[slot], g().state().MondaiIndex[slot], true); }
  void AnswerWrong() { Answer(u"天下千秋", -1, false); }
  int Count(const std::string& sound) const {
    return static_cast<int>(std::count(platform.sounds.begin(), platform.sounds.end(), sound));
  }
  bool BannerIs(const std::string& picture) const {
    const Image& banner = game->state().form.ImgBanner;
    return banner.Visible && banner.Picture.ends_with(picture);
  }
  std::string RecordFile() const { return dir.Read("data/record2.dat"); }
};

struct AnswerCase {
  const char* name;
  bool correct;
  int hintSlot;  // slot whose idiom CurJukugo names; -1 for none
  bool hintShown;
  std::u16string yomi;     // LblYomi afterwards when shown, "" = hidden
  std::u16string seikai;   // LblSeikai afterwards when shown, "" = hidden
};

TEST_F(JudgeTest, AnAnswerIsMarkedAndShowsTheReadingOrTheRightIdiom) {
  const AnswerCase cases[] = {
      {"correct with the hint", true, 4, true, u"いちじつせんしゅう", u""},
      {"correct, CurJukugo none", true, -1, false, u"", u""},
      {"wrong while a built-in idiom's hint is on show", false, 1, true, u"", u"*"},
      {"wrong while an added idiom's hint is on show", false, 5, true, u"",
       u"品行方正(ひんこうほうせい)"},
      {"wrong, CurJukugo set but no hint on show", false, 5, false, u"", u""},
      {"wrong, hint line on show but CurJukugo none", false, -1, true, u"", u""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx);
    platform.sounds.clear();
    Arrange(g(), {.Score = 200, .YomiShown = false, .SeikaiShown = false});
    const int hint = c.hintSlot < 0 ? -1 : g().state().MondaiIndex[c.hintSlot];

    Answer(c.correct ? g().state().Mondai[4] : u"天下千秋", hint, c.hintShown);

    EXPECT_EQ(platform.sounds, std::vector<std::string>{c.correct ? "seikai.wav" : "buzz02.wav"});
    EXPECT_EQ(g().state().form.LblSeikaiHantei.Caption, c.correct ? u"○" : u"×");
    EXPECT_TRUE(g().state().form.LblSeikaiHantei.Visible);
    EXPECT_EQ(g().state().SeikaiCount, c.correct ? 1 : 0);
    if (c.correct) {
      EXPECT_EQ(g().state().form.LblSeikaiCount.Caption, u"正解:1");
    }
    EXPECT_EQ(g().state().KaitoCount, 1);
    EXPECT_EQ(g().state().KaitoPos, 0);
    EXPECT_EQ(g().state().Score, c.correct ? 300 : 200);
    EXPECT_EQ(g().state().form.LblScore.Caption, c.correct ? u"300 " : u"200 ");
    EXPECT_EQ(g().state().form.LblYomi.Visible, !c.yomi.empty());
    if (!c.yomi.empty()) {
      EXPECT_EQ(g().state().form.LblYomi.Caption, c.yomi);
    }
    EXPECT_EQ(g().state().form.LblSeikai.Visible, !c.seikai.empty());
    if (c.seikai == u"*") {
      const int i = g().state().MondaiIndex[1];
      EXPECT_EQ(g().state().form.LblSeikai.Caption, g().state().Jukugo[i] + u"(" + g().state().Yomi[i] + u")");
    } else if (!c.seikai.empty()) {
      EXPECT_EQ(g().state().form.LblSeikai.Caption, c.seikai);
    }
    EXPECT_TRUE(g().Playing());
  }
}

TEST_F(JudgeTest, TheSameIdiomSpelledTwiceCountsTwice) {
  AnswerRight(4);
  AnswerRight(4);
  EXPECT_EQ(g().state().SeikaiCount, 2);
  EXPECT_EQ(g().state().Score, 200);
}

TEST_F(JudgeTest, TheThirdWrongAnswerFailsAtOnceUnlessItIsTheSixth) {
  struct Case {
    const char* name;
    std::vector<bool> answers;  // true = correct
    int failures;               // ending1.wav played
    int kaitoCount;
    bool playing;
  };
  const Case cases[] = {
      {"wrong, wrong: play goes on", {false, false}, 0, 2, true},
      {"wrong, wrong, wrong: fails at the third", {false, false, false}, 1, 3, false},
      {"two right, then three wrong: fails at the fifth answer",
       {true, true, false, false, false}, 1, 5, false},
      {"three right, two wrong, a wrong sixth: one failure, by the end of the round",
       {true, true, true, false, false, false}, 1, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx, 2, 2, 2);
    Arrange(g(), {.RetryCount = 0});
    platform.sounds.clear();
    for (bool right : c.answers) right ? AnswerRight() : AnswerWrong();
    EXPECT_EQ(Count("ending1.wav"), c.failures);
    EXPECT_EQ(g().state().RetryCount, c.failures);
    EXPECT_EQ(g().StageFailed(), c.failures > 0);
    EXPECT_EQ(g().state().KaitoCount, c.kaitoCount);
    EXPECT_EQ(g().Playing(), c.playing);
    EXPECT_FALSE(g().StageClear());
    if (c.failures) {
      EXPECT_TRUE(BannerIs("GameOver.bmp"));
    }
  }
}

struct RoundEndCase {
  const char* name;
  int stage;
  int correct;       // correct answers among the six, the wrong ones coming last
  bool lifeLost;
  int timeLeft;      // -1 = no time limit
  int bonus;         // points on top of 100 per correct answer
  const char* sound; // the last sound of the round
  const char* banner;
};

TEST_F(JudgeTest, TheSixthAnswerEndsTheRound) {
  const RoundEndCase cases[] = {
      {"exactly four right: cleared, no bonus", 2, 4, false, -1, 0, "fanfare4.wav", "StageClear.bmp"},
      {"six right after a lost life: no bonus", 2, 6, true, -1, 0, "fanfare4.wav", "StageClear.bmp"},
      {"six right, no life lost: perfect", 2, 6, false, -1, 1000, "fanfare2.wav", "Perfect.bmp"},
      {"time bonus: TimeLeft 1234 gives 123", 1, 4, false, 1234, 123, "fanfare4.wav", "StageClear.bmp"},
      {"perfect with time bonus", 3, 6, false, 600, 1060, "fanfare2.wav", "Perfect.bmp"},
      {"three right: failed", 1, 3, false, -1, 0, "ending1.wav", "GameOver.bmp"},
  };
  for (const RoundEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::array<int, 6> idx = g().state().MondaiIndex;
    DealByHand(g(), idx, 2, 2, c.stage);
    if (c.lifeLost) Arrange(g(), {.Life = g().state().Life - 1});
    // 1000: the score this stage started with.
    Arrange(g(), {.Score = 1000, .StageStartScore = 1000, .RetryCount = 0,
                  .TimeLeft = std::max(c.timeLeft, 0), .TimeLimitOn = c.timeLeft >= 0});
    platform.sounds.clear();
    for (int i = 0; i < 6; ++i) i < c.correct ? AnswerRight() : AnswerWrong();

    const bool cleared = c.correct >= 4;
    EXPECT_FALSE(g().Playing());
    EXPECT_EQ(g().StageClear(), cleared);
    EXPECT_EQ(g().StageFailed(), !cleared);
    EXPECT_FALSE(g().state().form.BtnCancel.Enabled);
    EXPECT_EQ(g().state().KaitoPos, 0);
    const int expectScore = 1000 + 100 * c.correct + c.bonus;
    if (cleared) {
      EXPECT_EQ(g().state().Score, expectScore);
      EXPECT_EQ(g().state().form.LblScore.Caption, ToU16(expectScore) + u" ");
      EXPECT_EQ(g().state().form.LblMsg.Caption, u"Shiftキーを押してください。");
      EXPECT_TRUE(g().state().form.LblMsg.Visible);
    }
    ASSERT_FALSE(platform.sounds.empty());
    EXPECT_EQ(platform.sounds.back(), c.sound);
    EXPECT_TRUE(BannerIs(c.banner));
    EXPECT_EQ(Count("fanfare5.wav"), 0);
    EXPECT_FALSE(g().state().Blinking);
    EXPECT_EQ(RecordFile(), "");  // only a game clear writes the record
  }
}

TEST_F(JudgeTest, StageFiveClearedPerfectlyIsAGameClearWithANewRecord) {
  DealByHand(g(), g().state().MondaiIndex, 2, 2, 5);
  Arrange(g(), {.Score = 4500, .HighScore = 5000});
  for (int i = 0; i < 6; ++i) AnswerRight(i % 2 ? 4 : 3);

  EXPECT_EQ(g().state().Score, 4500 + 600 + 1000);
  EXPECT_EQ(g().state().HighScore, 6100);
  EXPECT_EQ(Count("fanfare5.wav"), 1);
  EXPECT_EQ(platform.sounds.back(), "fanfare5.wav");
  EXPECT_EQ(Count("fanfare2.wav"), 0);
  EXPECT_TRUE(BannerIs("GameClear.bmp"));
  EXPECT_EQ(g().state().form.LblMsg.Caption, u"Shiftキーを押すと最初からゲームが始まります。");
  EXPECT_TRUE(g().state().form.LblMsg.Visible);
  EXPECT_EQ(g().state().form.LblSeikai.Caption, u"記録更新！！");
  EXPECT_TRUE(g().state().form.LblSeikai.Visible);
  EXPECT_FALSE(g().state().form.LblYomi.Visible);  // the reading of the last answer gives way
  EXPECT_TRUE(g().state().Blinking);
  EXPECT_TRUE(g().StageClear());
  EXPECT_EQ(g().state().Stage, 5);
  // The high-score display waits for the next round.
  EXPECT_NE(g().state().form.LblHighScore.Caption, u"6100 ");

  const std::string record = RecordFile();
  ASSERT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(GetInt32(record, 472), 0);
  EXPECT_EQ(GetInt32(record, 480), 6100);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(JudgeTest, AGameClearThatOnlyEqualsTheHighScoreSetsNoRecordButWritesTheFile) {
  DealByHand(g(), g().state().MondaiIndex, 2, 2, 5);
  Arrange(g(), {.Life = 0});  // a life was lost: no perfect bonus
  Arrange(g(), {.Score = 2400, .HighScore = 3000});
  // A saved game in the record: the clear marks it as finished.
  PutSaveRecord(g(), 472, 3);
  PutSaveRecord(g(), 0, 0x5A);
  PutSaveRecord(g(), 687, 0xA5);
  for (int i = 0; i < 6; ++i) AnswerRight();

  EXPECT_EQ(g().state().Score, 3000);
  EXPECT_EQ(g().state().HighScore, 3000);
  EXPECT_FALSE(g().state().form.LblSeikai.Visible);
  EXPECT_NE(g().state().form.LblSeikai.Caption, u"記録更新！！");
  EXPECT_TRUE(g().state().form.LblYomi.Visible);
  EXPECT_FALSE(g().state().Blinking);
  EXPECT_TRUE(BannerIs("GameClear.bmp"));
  EXPECT_EQ(Count("fanfare5.wav"), 1);

  const std::string record = RecordFile();
  ASSERT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(GetInt32(record, 472), 0);
  EXPECT_EQ(GetInt32(record, 480), 3000);
  // Bytes outside the two fields are written as the record held them.
  EXPECT_EQ(static_cast<unsigned char>(record[0]), 0x5A);
  EXPECT_EQ(static_cast<unsigned char>(record[687]), 0xA5);
}

TEST_F(JudgeTest, RecordFieldsAreLittleEndian) {
  Arrange(g(), {.HighScore = 0x01020304});
  ASSERT_TRUE(g().WriteRecordFile());
  const std::string record = RecordFile();
  ASSERT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(record.substr(480, 4), std::string("\x04\x03\x02\x01", 4));
  EXPECT_EQ(record.substr(472, 4), std::string(4, '\0'));
}

TEST_F(JudgeTest, AMissingDataFolderIsCreatedForTheRecord) {
  std::filesystem::remove_all(dir.path() / "data");
  Arrange(g(), {.HighScore = 9100});
  EXPECT_TRUE(g().WriteRecordFile());
  EXPECT_EQ(GetInt32(RecordFile(), 480), 9100);
  EXPECT_TRUE(platform.messages.empty());
}

// Clears stage 5 with a new record while the record cannot be written.
class RecordWriteFailureTest : public JudgeTest {
 protected:
  void ClearTheGame() {
    DealByHand(g(), g().state().MondaiIndex, 2, 2, 5);
    Arrange(g(), {.Score = 0, .HighScore = 100});
    for (int i = 0; i < 6; ++i) AnswerRight();
  }
  void ExpectToldAndUntouched(const std::string& before) {
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"記録ファイルを保存できませんでした。"});
    EXPECT_EQ(RecordFile(), before);
    // No temporary file is left beside it.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data")) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 1);
    // The game goes on: the clear is shown and the new record holds in memory.
    EXPECT_EQ(g().state().HighScore, 1600);
    EXPECT_TRUE(g().state().Blinking);
    EXPECT_TRUE(BannerIs("GameClear.bmp"));
    EXPECT_EQ(g().state().form.LblMsg.Caption, u"Shiftキーを押すと最初からゲームが始まります。");
    EXPECT_TRUE(g().StageClear());
  }
};

TEST_F(RecordWriteFailureTest, ReadOnlyDataFolderTellsThePlayerAndKeepsTheOldFile) {
  std::string before = RecordBytes(2, 100);
  before[0] = '\x7F';
  dir.Write("data/record2.dat", before);
  const auto data = dir.path() / "data";
  std::filesystem::permissions(data, std::filesystem::perms(0555));
  if (::geteuid() == 0) {
    // Root writes through permissions; make the rename fail as the folder would.
    SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
  }
  ClearTheGame();
  std::filesystem::permissions(data, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
  ExpectToldAndUntouched(before);
}

TEST_F(RecordWriteFailureTest, AFailureAtAnyStepOfTheWriteKeepsTheOldFile) {
  for (const FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    platform.messages.clear();
    const std::string before = RecordBytes(4, 100);
    dir.Write("data/record2.dat", before);
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    ClearTheGame();
    ExpectToldAndUntouched(before);
  }
}

}  // namespace
}  // namespace mojimori::testing
