// Saving on close, the offer to resume on the tenth title tick, and resuming: what a resumed
// game looks like, added idioms found again, damaged files refused, failed writes.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>

#include "PersistHelpers.h"
#include "RoundHelpers.h"
#include "model/JukugoTable.h"
#include "model/Messages.h"
#include "persist/RecordCodec.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

const std::u16string kSaveQuestion = u"ゲームを保存しますか？\r以前のデータは破棄されます。";
const std::u16string kSaved = u"保存しました。";
const std::u16string kNotSaved = u"ゲームを保存できませんでした。";
const std::u16string kRetry = u"Shiftキーを押すとゲームを再開します。";
const std::u16string kRestart = u"Shiftキーを押すと最初からゲームを始めます。";

std::string PictureName(const Image& image) {
  return std::filesystem::path(image.Picture).filename().string();
}

// ---- what a resumed game looks like ----

struct ResumeCase {
  const char* name;
  std::function<void(SavedGame&)> change;
  std::function<void(const Game&)> check;
};

TEST_F(PersistTest, ResumedGamesLookAsTheyWereSaved) {
  const ResumeCase cases[] = {
      {"eaten leaves stay empty",
       [](SavedGame& s) { s.eaten = {0, 6, 24}; },
       [](const Game& g) {
         for (int i = 0; i < 25; ++i) {
           const bool empty = i == 0 || i == 6 || i == 24 || i == 13;
           EXPECT_EQ(g.state().Map[i / 5][i % 5].Moji.empty(), empty) << i;
           EXPECT_EQ(g.state().form.LblMoji[i].Caption.empty(), empty) << i;
         }
       }},
      {"a tentative third character keeps its colours",
       [](SavedGame& s) { s.kaitoFixed = {1, 1, 0, 1}; s.kaitoPos = 2; },
       [](const Game& g) {
         const Color want[] = {clFuchsia, clFuchsia, clMedGray, clFuchsia};
         for (int i = 0; i < 4; ++i) EXPECT_EQ(g.state().form.LblKaito[i].BackColor, want[i]) << i;
         const std::u16string fixed = TextsOf(SavedGame{}, g.state().Mondai).kaitoran[1];
         EXPECT_FALSE(fixed.empty());
         EXPECT_EQ(g.state().form.LblKaito[1].Caption, fixed);
         EXPECT_EQ(g.state().KaitoPos, 2);
       }},
      {"after the sixth answer the counter shows 6",
       [](SavedGame& s) { s.kaitoCount = 6; s.seikaiCount = 4; s.stageClear = 1; s.playing = 0; },
       [](const Game& g) {
         EXPECT_EQ(g.state().KaitoCount, 5);
         EXPECT_EQ(g.state().form.LblKaitoJukugoNo.Caption, u"6");
       }},
      {"meaning of an added idiom is forgotten",
       [](SavedGame& s) { s.curJukugo = 171; },
       [](const Game& g) { EXPECT_EQ(g.state().CurJukugo, -1); }},
      {"stage clear with six correct and full lives is perfect",
       [](SavedGame& s) {
         s.stageClear = 1; s.playing = 0; s.life = 3; s.kaitoCount = 6; s.seikaiCount = 6;
         s.score = s.stageStartScore + 600 + kPerfectBonus;
       },
       [](const Game& g) {
         EXPECT_TRUE(g.state().form.ImgBanner.Visible);
         EXPECT_EQ(PictureName(g.state().form.ImgBanner), "Perfect.bmp");
         EXPECT_TRUE(g.state().form.LblMsg.Visible);
         EXPECT_EQ(g.state().form.LblMsg.Caption, kShiftPrompt);
         EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
         EXPECT_FALSE(g.state().form.BtnDemo.Enabled);
         EXPECT_FALSE(g.Playing());
       }},
      {"stage clear with six correct and a life lost",
       [](SavedGame& s) {
         s.stageClear = 1; s.playing = 0; s.life = 2; s.kaitoCount = 6; s.seikaiCount = 6;
       },
       [](const Game& g) { EXPECT_EQ(PictureName(g.state().form.ImgBanner), "StageClear.bmp"); }},
      // Live play shows the perfect banner only for six correct answers; so does resuming.
      {"stage clear with full lives but five correct",
       [](SavedGame& s) {
         s.stageClear = 1; s.playing = 0; s.life = 3; s.kaitoCount = 6; s.seikaiCount = 5;
       },
       [](const Game& g) { EXPECT_EQ(PictureName(g.state().form.ImgBanner), "StageClear.bmp"); }},
      {"stage clear with full lives but four correct",
       [](SavedGame& s) {
         s.stageClear = 1; s.playing = 0; s.life = 3; s.kaitoCount = 6; s.seikaiCount = 4;
       },
       [](const Game& g) { EXPECT_EQ(PictureName(g.state().form.ImgBanner), "StageClear.bmp"); }},
      {"failure with a retry left",
       [](SavedGame& s) { s.stageFailed = 1; s.playing = 0; s.retryCount = 3; },
       [](const Game& g) {
         EXPECT_EQ(PictureName(g.state().form.ImgBanner), "GameOver.bmp");
         EXPECT_TRUE(g.state().form.ImgBanner.Visible);
         EXPECT_EQ(g.state().form.LblMsg.Caption, kRetry);
         EXPECT_EQ(g.state().form.LblMissCount.Caption, u"やり直し\r　3回目");
         EXPECT_FALSE(g.state().form.BtnCancel.Enabled);
         EXPECT_FALSE(g.state().form.BtnDemo.Enabled);
       }},
      {"failure with the retries used up",
       [](SavedGame& s) { s.stageFailed = 1; s.playing = 0; s.retryCount = 4; },
       [](const Game& g) { EXPECT_EQ(g.state().form.LblMsg.Caption, kRestart); }},
      {"time-limit pause goes on at once",
       [](SavedGame& s) { s.timeLimitOn = 1; s.playing = 0; s.timeLeft = 1234; },
       [](const Game& g) {
         EXPECT_TRUE(g.Playing());
         EXPECT_TRUE(g.state().TimeLimitOn);
         EXPECT_TRUE(g.state().form.T1.Checked);
         EXPECT_FALSE(g.state().form.T2.Checked);
         EXPECT_TRUE(g.state().form.LblTimeLimit.Visible);
         EXPECT_EQ(g.state().form.LblTimeLimit.Caption, u"2\"03 ");
         for (int i = 0; i < 25; ++i) EXPECT_TRUE(g.state().form.ImgLeaf[i].Visible);
       }},
      {"time limit on after a failure does not play",
       [](SavedGame& s) { s.timeLimitOn = 1; s.playing = 0; s.stageFailed = 1; },
       [](const Game& g) { EXPECT_FALSE(g.Playing()); }},
      // The game never saves this (play in an unfinished round is on, or paused on the clock);
      // such a record resumes as live play, not as a board that takes no key until Shift.
      {"play off in an unfinished round without a time limit resumes as live play",
       [](SavedGame& s) { s.playing = 0; s.timeLimitOn = 0; },
       [](const Game& g) {
         EXPECT_TRUE(g.Playing());
         EXPECT_FALSE(g.state().TimeLimitOn);
         EXPECT_TRUE(g.state().form.BtnCancel.Enabled);
         EXPECT_TRUE(g.state().form.BtnDemo.Enabled);
         EXPECT_FALSE(g.state().form.ImgBanner.Visible);
       }},
      {"a demonstration counted more correct answers than answers",
       [](SavedGame& s) { s.kaitoCount = 0; s.seikaiCount = 3; s.playing = 0; },
       [](const Game& g) { EXPECT_EQ(g.state().SeikaiCount, 3); }},
      {"time left from an earlier timed stage with the limit off",
       [](SavedGame& s) { s.timeLeft = 2300; },
       [](const Game& g) { EXPECT_EQ(g.state().TimeLeft, 2300); }},
      {"last life lost", [](SavedGame& s) { s.life = -1; s.stageFailed = 1; s.playing = 0; },
       [](const Game& g) { EXPECT_EQ(g.state().Life, -1); }},
  };
  for (const ResumeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGame s;
    c.change(s);
    WriteSaved(s);
    ASSERT_TRUE(RunTitle(true));
    EXPECT_FALSE(game->NewGame());
    ExpectConsistentGame(*game);
    c.check(*game);
  }
}

TEST_F(PersistTest, ResumedTimeLimitGameCountsDown) {
  SavedGame s;
  s.timeLimitOn = 1;
  s.playing = 0;  // saved during a pause
  s.timeLeft = 1234;
  WriteSaved(s);
  ASSERT_TRUE(RunTitle(true));
  const int before = game->state().TimeLeft;  // the tick that resumed may have counted already
  EXPECT_GE(before, 1233);
  Tick(5);
  EXPECT_EQ(game->state().TimeLeft, before - 5);
}

// ---- closing the window ----

TEST_F(PersistTest, ClosingAtTheTitleOrAfterTheGameClearAsksNothing) {
  Start();
  game->FormCloseQuery();
  EXPECT_TRUE(platform.questions.empty());

  PutIntoGame(*game, SavedGame{});
  Arrange(*game, {.Stage = 5});
  EnterPhase(*game, Phase::GameCleared, {.quiet = true});
  game->FormCloseQuery();
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(game->state().form.Timer1.Enabled);

  // A change of the time-limit mode makes a new game pending.
  platform.answers = {true};
  game->T1Click();
  platform.questions.clear();
  game->FormCloseQuery();
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_FALSE(FileExists("data/record2.dat"));
  EXPECT_FALSE(FileExists("data/Settei2.ini"));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(PersistTest, ClosingDuringAGameAsksWithTheTimerStopped) {
  Start();
  PutIntoGame(*game, SavedGame{});
  bool timerWhileAsking = true;
  platform.whileAsking = [&] { timerWhileAsking = game->state().form.Timer1.Enabled; };
  platform.answers = {false};
  game->FormCloseQuery();
  EXPECT_EQ(platform.questions, std::vector<std::u16string>{kSaveQuestion});
  EXPECT_FALSE(timerWhileAsking);
  // No writes nothing.
  EXPECT_FALSE(FileExists("data/record2.dat"));
  EXPECT_FALSE(FileExists("data/Settei2.ini"));
  EXPECT_TRUE(platform.messages.empty());

  platform.answers = {true};
  game->FormCloseQuery();
  EXPECT_TRUE(FileExists("data/record2.dat"));
  EXPECT_TRUE(FileExists("data/Settei2.ini"));
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{kSaved});
}

TEST_F(PersistTest, NoKeepsTheEarlierSave) {
  SavedGame first;
  WriteSaved(first);
  const std::string record = dir.Read("data/record2.dat");
  const std::string ini = dir.Read("data/Settei2.ini");
  ASSERT_TRUE(RunTitle(true));
  Arrange(*game, {.Score = 5000});
  platform.answers = {false};
  game->FormCloseQuery();
  EXPECT_EQ(dir.Read("data/record2.dat"), record);
  EXPECT_EQ(dir.Read("data/Settei2.ini"), ini);
}

// ---- added idioms ----

class AddedIdiomTest : public PersistTest {
 protected:
  const std::vector<std::array<std::u16string, 3>> entries = {
      {u"一期一会", u"一生に一度の出会い", u"いちごいちえ"},
      {u"以心伝心", u"言葉なしに心が通じる", u"いしんでんしん"},
      {u"花鳥風月", u"自然の美しい景色", u"かちょうふうげつ"},
  };
  // Plays a round whose slot 4 holds added idiom k and saves it on closing.
  void SaveWithAddedIdiom(int k) {
    dir.Write(u8"追加問題.txt", TuikaFile(entries));
    Start();
    ASSERT_EQ(game->state().TuikaCount, 3);
    SavedGame s;
    s.mondai[4] = 170 + k;
    PutIntoGame(*game, s);
    MarkTuikaDealt(*game, k);
    platform.answers = {true};
    game->FormCloseQuery();
    ASSERT_EQ(platform.messages, std::vector<std::u16string>{kSaved});
  }
  void ExpectSlot4(const std::u16string& text, int index) {
    EXPECT_EQ(game->state().Mondai[4], text);
    EXPECT_EQ(game->state().MondaiIndex[4], index);
    for (int i = 0; i < 25; ++i) {
      const TMap& m = game->state().Map[i / 5][i % 5];
      if (m.JukugoNo == 4) {
        EXPECT_EQ(m.Moji, CharacterAt(text, m.MojiNo));
      }
    }
  }
};

TEST_F(AddedIdiomTest, IsWrittenToItsSlotSection) {
  SaveWithAddedIdiom(1);
  const IniFile ini(dir.path() / "data" / "Settei2.ini");
  EXPECT_EQ(ini.ReadString("TuikaMondai4", "Jukugo", u""), u"以心伝心");
  EXPECT_EQ(ini.ReadString("TuikaMondai4", "Imi", u""), u"言葉なしに心が通じる");
  EXPECT_EQ(ini.ReadString("TuikaMondai4", "Yomi", u""), u"いしんでんしん");
  EXPECT_EQ(Int32At(dir.Read("data/record2.dat"), 372 + 16), 171);
}

TEST_F(AddedIdiomTest, IsFoundAgainByItsText) {
  SaveWithAddedIdiom(1);
  ASSERT_TRUE(RunTitle(true));
  ExpectSlot4(u"以心伝心", 171);
  EXPECT_TRUE(game->state().TuikaUsed[1]);
  EXPECT_FALSE(game->state().TuikaUsed[0]);
  EXPECT_EQ(game->state().TuikaUsedCount, 1);
  EXPECT_EQ(game->state().TuikaCount, 3);
  ExpectConsistentGame(*game);
}

TEST_F(AddedIdiomTest, FollowsItsEntryWhenTheFileWasReordered) {
  SaveWithAddedIdiom(1);
  dir.Write(u8"追加問題.txt", TuikaFile({entries[2], entries[0], entries[1]}));
  ASSERT_TRUE(RunTitle(true));
  ExpectSlot4(u"以心伝心", 172);
  EXPECT_TRUE(game->state().TuikaUsed[2]);
}

TEST_F(AddedIdiomTest, IsAppendedWhenTheFileNoLongerHasIt) {
  SaveWithAddedIdiom(1);
  std::filesystem::remove(dir.path() / u8"追加問題.txt");
  ASSERT_TRUE(RunTitle(true));
  ASSERT_EQ(game->state().TuikaCount, 1);
  ExpectSlot4(u"以心伝心", 170);
  EXPECT_EQ(game->state().TuikaImi[0], u"言葉なしに心が通じる");
  EXPECT_EQ(game->state().TuikaYomi[0], u"いしんでんしん");
  EXPECT_TRUE(game->state().TuikaUsed[0]);
  EXPECT_EQ(game->state().TuikaUsedCount, 1);
  ExpectConsistentGame(*game);
}

// The game writes the idiom of every slot that holds an added one; a saved game naming one
// its settings file lacks (any index, 100000 say) cannot be resumed as it was dealt, and is
// refused with that reason rather than resumed with a made-up idiom.
TEST_F(AddedIdiomTest, AnAddedIdiomTheSettingsFileLacksRefusesTheSave) {
  SavedGame s;
  s.mondai[2] = 100000;
  WriteSaved(s);  // no TuikaMondai2 section
  const std::string record = dir.Read("data/record2.dat");
  EXPECT_FALSE(RunTitle(true));
  EXPECT_TRUE(game->NewGame());
  ASSERT_EQ(platform.problems.size(), 1u);
  EXPECT_NE(platform.problems[0].find(u"設定ファイルに、保存した追加問題が書かれていないため、再開できません。"),
            std::u16string::npos);
  EXPECT_EQ(dir.Read("data/record2-damaged-1.dat"), record);
  EXPECT_EQ(game->state().TuikaCount, 0);
}

TEST_F(AddedIdiomTest, ASectionWithTheIdiomAloneGivesTheDefaultMeaningAndReading) {
  SavedGame s;
  s.mondai[2] = 100000;  // whatever the index, the idiom is found by its text
  WriteSaved(s);
  dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection(s) + u"[TuikaMondai2]\nJukugo=モジモリ\n"));
  ASSERT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().Mondai[2], u"モジモリ");
  EXPECT_EQ(game->state().MondaiIndex[2], 170);
  ASSERT_EQ(game->state().TuikaCount, 1);
  EXPECT_EQ(game->state().TuikaImi[0], u"このゲーム");
  EXPECT_EQ(game->state().TuikaYomi[0], u"もじもり");
  ExpectConsistentGame(*game);
}

TEST_F(AddedIdiomTest, DuplicateEntriesTheLastGivesTheIndexAndEachIsMarked) {
  dir.Write(u8"追加問題.txt", TuikaFile({entries[0], entries[1], entries[0]}));
  SavedGame s;
  s.mondai[0] = 170;
  WriteSaved(s);
  dir.Write("data/Settei2.ini",
            Cp932Ini(RecordDataSection(s) + u"[TuikaMondai0]\nJukugo=一期一会\nImi=a\nYomi=b\n"));
  ASSERT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().MondaiIndex[0], 172);
  EXPECT_TRUE(game->state().TuikaUsed[0]);
  EXPECT_TRUE(game->state().TuikaUsed[2]);
  EXPECT_EQ(game->state().TuikaUsedCount, 2);
}

// Also when the first of two equal entries was dealt and still carries the saved texts, and
// when the two differ in meaning: the last one gives the index (the README says so).
TEST_F(AddedIdiomTest, DuplicateEntriesTheLastGivesTheIndexWhateverTheirTexts) {
  const std::array<std::u16string, 3> first = {u"一期一会", u"一度きりの出会い", u"いちごいちえ"};
  const std::array<std::u16string, 3> other = {u"一期一会", u"別の意味", u"べつのよみ"};
  dir.Write(u8"追加問題.txt", TuikaFile({first, entries[1], other}));
  SavedGame s;
  s.mondai[0] = 170;
  WriteSaved(s);
  dir.Write("data/Settei2.ini",
            Cp932Ini(RecordDataSection(s) + u"[TuikaMondai0]\nJukugo=一期一会\nImi=一度きりの出会い\nYomi=いちごいちえ\n"));
  ASSERT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().MondaiIndex[0], 172);
  EXPECT_EQ(game->IdiomMeaning(game->state().MondaiIndex[0]), u"別の意味");
}

TEST_F(AddedIdiomTest, OneNotOfFourCharactersMakesTheSaveUnusable) {
  for (const std::u16string bad : {u"五文字熟語", u"三文字", u""}) {
    SavedGame s;
    s.mondai[3] = 170;
    WriteSaved(s);
    dir.Write("data/Settei2.ini",
              Cp932Ini(RecordDataSection(s) + u"[TuikaMondai3]\nJukugo=" + bad + u"\n"));
    EXPECT_FALSE(RunTitle(true));
    EXPECT_TRUE(game->NewGame());
    EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
    EXPECT_EQ(game->state().TuikaCount, 0);
    EXPECT_FALSE(game->LoadGame());
    EXPECT_EQ(game->state().Stage, 0);
  }
}

// ---- the title duty ----

TEST_F(PersistTest, WithoutASavedGameTheTenthTickPromptsForShift) {
  Start();
  Tick(9);
  EXPECT_NE(game->state().form.LblYomi.Caption, kShiftPrompt);
  Tick();
  EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
  EXPECT_TRUE(game->state().form.LblYomi.Visible);
  Tick(20);
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(game->NewGame());
}

TEST_F(PersistTest, AnEndedGameRecordOffersNothing) {
  SavedGame s;
  s.stage = 0;  // the record after a game clear
  s.highScore = 9900;
  WriteSaved(s);
  EXPECT_FALSE(RunTitle(true));
  EXPECT_EQ(game->state().HighScore, 9900);
  EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
}

TEST_F(PersistTest, TheOfferIsMadeOnceOnTheTenthTickWhileTicksGoOn) {
  SavedGame s;
  WriteSaved(s);
  platform.answers = {false};
  Restart();
  bool spriteMoved = false;
  platform.whileAsking = [&] {
    const int frame = game->state().AnimFrame;
    Tick(7);
    spriteMoved = game->state().AnimFrame != frame;
  };
  Tick(9);
  EXPECT_TRUE(platform.questions.empty());
  Tick();
  ASSERT_EQ(platform.questions, std::vector<std::u16string>{kResumeQuestion});
  EXPECT_TRUE(spriteMoved);
  Tick(30);
  EXPECT_EQ(platform.questions.size(), 1u);
  // No: the title stays, waiting for Shift, and the record is kept.
  EXPECT_TRUE(game->NewGame());
  EXPECT_EQ(game->state().Stage, 0);
  EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
  EXPECT_EQ(dir.Read("data/record2.dat"), RecordOf(s));
}

TEST_F(PersistTest, ShiftBeforeTheTenthTickMeansNoOffer) {
  WriteSaved(SavedGame{});
  Restart();
  Tick(4);
  game->FormKeyDown(kVkShift);
  ASSERT_FALSE(game->NewGame());
  Tick(40);
  EXPECT_TRUE(platform.questions.empty());
}

// ---- damaged records ----

struct FieldCase {
  const char* name;
  int offset;
  int size;
  std::int64_t value;
  bool valid;
};

TEST_F(PersistTest, EveryFieldIsCheckedBeforeTheOffer) {
  SavedGame s;
  s.highScore = 7000;
  const int leaf0 = 0, startLeaf = s.StartLeaf();
  const FieldCase cases[] = {
      {"stage 6", 472, 4, 6, false},
      {"stage -1", 472, 4, -1, false},
      {"stage 5", 472, 4, 5, false},  // 2 lives > LifeMax[5]
      {"slot 6 on a leaf", 0 + 4 * leaf0, 4, 6, false},
      {"slot -2 on a leaf", 0 + 4 * leaf0, 4, -2, false},
      {"position 5 on a leaf", 100 + 4 * leaf0, 4, 5, false},
      {"position 0 on a leaf", 100 + 4 * leaf0, 4, 0, false},
      {"position of an eaten leaf is unused", 100 + 4 * 7, 4, 99, true},
      {"character differs from the deal", 0 + 4 * leaf0, 4, 1, false},
      {"character put on the start leaf", 0 + 4 * startLeaf, 4, 0, false},
      {"dealt slot 7", 488 + 4 * leaf0, 4, 7, false},
      {"dealt position 9", 588 + 4 * 7, 4, 9, false},
      {"dealt character doubled", 488 + 4 * 7, 4, 0, false},
      {"two start leaves", 488 + 4 * 7, 4, -1, false},
      {"start leaf elsewhere", 416, 4, 1, false},
      {"start row 5", 416, 4, 5, false},
      {"start column -1", 420, 4, -1, false},
      {"crawler row 5", 400, 4, 5, false},
      {"crawler column -1", 404, 4, -1, false},
      {"crawler column huge", 404, 4, 0x7FFFFFFF, false},
      {"facing 2", 412, 4, 2, false},
      {"answer slot 4", 424, 4, 4, false},
      {"answer slot -1", 424, 4, -1, false},
      {"slot state 2", 432, 4, 2, false},
      {"answers 7", 444, 4, 7, false},
      {"answers -1", 444, 4, -1, false},
      {"correct answers 7", 468, 4, 7, false},
      {"correct answers -1", 468, 4, -1, false},
      {"idiom index -1", 372, 4, -1, false},
      {"idiom dealt twice", 372 + 4, 4, 5, false},
      {"dealt idiom not marked", 372, 4, 60, false},
      {"dealt flag 2", 200 + 3, 1, 2, false},
      {"dealt count off", 396, 4, 9, false},
      {"dealt count negative", 396, 4, -10, false},
      {"lives -2", 408, 4, -2, false},
      {"lives above the stage's", 408, 4, 4, false},
      {"time left -1", 464, 4, -1, false},
      {"time left beyond any stage", 464, 4, 2401, false},
      {"score -1", 452, 4, -1, false},
      {"stage start score -1", 456, 4, -1, false},
      {"retries -1", 484, 4, -1, false},
      // Room for what play adds: stage 3 leaves three stages their most below the top score.
      {"score near the top of 32 bits", 452, 4, 2147483600, false},
      {"stage start score near the top of 32 bits", 456, 4, 2147483600, false},
      {"stage start score leaving no room", 456, 4, kMaxScore - 3 * kMostStageGain + 1, false},
      {"stage start score leaving just the room", 456, 4, kMaxScore - 3 * kMostStageGain, true},
      {"score more than a stage above its start", 452, 4, 900 + kMostStageGain + 1, false},
      {"score a stage's most above its start", 452, 4, 900 + kMostStageGain, true},
      {"retries two past the stage's", 484, 4, 5, false},
      {"retries one past the stage's", 484, 4, 4, true},
      {"meaning -2", 448, 4, -2, false},
      {"meaning of an added idiom", 448, 4, 5000, true},
      {"playing byte 2", 460, 1, 2, false},
      {"stage clear byte 2", 476, 1, 2, false},
      {"stage failed byte 255", 477, 1, 255, false},
      {"time limit byte 2", 478, 1, 2, false},
      {"an added idiom the settings file lacks", 372 + 8, 4, 0x7FFFFFFF, false},
      {"gap bytes are free", 370, 1, 0xFF, true},
      {"negative high score alone", 480, 4, -1, true},
      {"high score above any kept, alone", 480, 4, kMaxScore + 1, true},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = RecordOf(s);
    PutBytes(bytes, c.offset, c.size, c.value);
    dir.Write("data/record2.dat", bytes);
    dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection()));
    EXPECT_EQ(RunTitle(true), c.valid);
    if (c.valid) {
      ExpectConsistentGame(*game);
    } else {
      EXPECT_TRUE(game->NewGame());
      EXPECT_EQ(game->state().Stage, 0);
      EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
      EXPECT_EQ(game->state().HighScore, 7000);  // the high score is still taken from the record
      EXPECT_FALSE(game->LoadGame());
      // Nothing of the record reached the game.
      EXPECT_EQ(game->state().Stage, 0);
      EXPECT_EQ(game->state().JukugoUsedCount, 0);
      EXPECT_TRUE(game->state().Map[0][0].Moji.empty());
    }
  }
}

// The settings file must fit the record: its answer row and hint texts are what play could
// have left with that board. Otherwise the save is treated like a damaged record.
struct TextsCase {
  const char* name;
  std::function<void(SavedGame&)> record;
  std::function<void(const SavedGame&, SavedTexts&)> texts;
  bool valid;
};

TEST_F(PersistTest, SettingsTextsThatDoNotFitTheRecordAreRefused) {
  const auto keep = [](SavedGame&) {};
  // The default game: slots 0 and 1 hold the characters eaten from leaves 7 and 12, slot 2 is
  // tentative with the crawler on the emptied leaf 7; the hint shows idiom 88 of slot 3.
  const TextsCase cases[] = {
      {"the texts as play leaves them", keep, [](const SavedGame&, SavedTexts&) {}, true},
      {"a fixed slot empty", keep, [](const SavedGame&, SavedTexts& t) { t.kaitoran[0].clear(); }, false},
      {"a fixed character nobody ate", keep,
       [](const SavedGame& s, SavedTexts& t) { t.kaitoran[0] = DealtChar(s, 0); }, false},
      {"a fixed character of no idiom of the round", keep,
       [](const SavedGame&, SavedTexts& t) { t.kaitoran[1] = u"龘"; }, false},
      {"one eaten character fixed twice", keep,
       [](const SavedGame&, SavedTexts& t) { t.kaitoran[1] = t.kaitoran[0]; }, false},
      {"two characters in one slot", keep,
       [](const SavedGame& s, SavedTexts& t) { t.kaitoran[0] += DealtChar(s, 12); }, false},
      {"a character after the current slot", keep,
       [](const SavedGame& s, SavedTexts& t) { t.kaitoran[3] = DealtChar(s, 0); }, false},
      {"a tentative character on an emptied leaf", keep,
       [](const SavedGame& s, SavedTexts& t) { t.kaitoran[2] = DealtChar(s, 0); }, false},
      {"the tentative character under the crawler",
       [](SavedGame& s) { s.curRow = 0; s.curCol = 0; },
       [](const SavedGame& s, SavedTexts& t) { EXPECT_EQ(t.kaitoran[2], DealtChar(s, 0)); }, true},
      {"a tentative character not under the crawler",
       [](SavedGame& s) { s.curRow = 0; s.curCol = 0; },
       [](const SavedGame& s, SavedTexts& t) { t.kaitoran[2] = DealtChar(s, 1); }, false},
      {"the four characters of a judged answer",
       [](SavedGame& s) { s.eaten = {7, 12, 0, 1}; s.kaitoPos = 0; s.kaitoFixed = {1, 1, 1, 1}; },
       [](const SavedGame& s, SavedTexts& t) {
         for (int i = 0; i < 4; ++i) t.kaitoran[i] = DealtChar(s, s.eaten[i]);
       },
       true},
      {"a judged answer with a character missing",
       [](SavedGame& s) { s.eaten = {7, 12, 0, 1}; s.kaitoPos = 0; s.kaitoFixed = {1, 1, 1, 1}; },
       [](const SavedGame& s, SavedTexts& t) {
         for (int i = 0; i < 3; ++i) t.kaitoran[i] = DealtChar(s, s.eaten[i]);
       },
       false},
      {"a hint without a row",
       [](SavedGame& s) { s.kaitoPos = 0; s.kaitoFixed = {0, 1, 1, 1}; },
       [](const SavedGame&, SavedTexts& t) {
         EXPECT_TRUE(t.kaitoran[0].empty());
         t.imi = kBuiltInIdioms[88].Imi;
       },
       false},
      {"an empty row and no hint",
       [](SavedGame& s) { s.kaitoPos = 0; s.kaitoFixed = {0, 1, 1, 1}; },
       [](const SavedGame&, SavedTexts& t) { t.imi.clear(); t.yomi.clear(); t.seikai.clear(); }, true},
      // The hint labels come back as saved: their wording is no part of the structure, and
      // the player may have rewritten a meaning since (the game wrote such saves itself).
      {"a hint worded otherwise than the round's meanings", keep,
       [](const SavedGame&, SavedTexts& t) { t.imi = kBuiltInIdioms[60].Imi; }, true},
      {"a reading worded otherwise", keep,
       [](const SavedGame&, SavedTexts& t) { t.yomi = u"でたらめ"; }, true},
      {"a correct-answer line worded otherwise", keep,
       [](const SavedGame&, SavedTexts& t) { t.seikai = u"正解"; }, true},
      {"the meaning of a built-in idiom outside the round",
       [](SavedGame& s) { s.curJukugo = 60; }, [](const SavedGame&, SavedTexts&) {}, false},
      {"a grey slot that is not the current one",
       [](SavedGame& s) { s.kaitoFixed = {0, 1, 0, 1}; }, [](const SavedGame&, SavedTexts&) {}, false},
  };
  for (const TextsCase& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGame s;
    s.highScore = 7000;
    c.record(s);
    SavedTexts texts = TextsOf(s, BuiltInMondai(s));
    c.texts(s, texts);
    dir.Write("data/record2.dat", RecordOf(s));
    dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection(texts)));
    EXPECT_EQ(RunTitle(true), c.valid);
    if (c.valid) {
      ExpectConsistentGame(*game);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(game->state().form.LblKaito[i].Caption, texts.kaitoran[i]);
      EXPECT_EQ(game->state().form.LblImi.Caption, texts.imi);
    } else {
      EXPECT_TRUE(game->NewGame());
      EXPECT_EQ(game->state().Stage, 0);
      EXPECT_EQ(game->state().HighScore, 7000);
      EXPECT_EQ(game->state().form.LblYomi.Caption, kShiftPrompt);
      EXPECT_FALSE(game->LoadGame());
      EXPECT_EQ(game->state().Stage, 0);
      EXPECT_TRUE(game->state().Map[0][0].Moji.empty());
      for (const Label& slot : game->state().form.LblKaito) EXPECT_TRUE(slot.Caption.empty());
    }
  }
}

// A record whose settings file is lost or overwritten: the row would come back blank while
// the record says characters are fixed in it.
TEST_F(PersistTest, AValidRecordWithoutItsSettingsIsNotOffered) {
  std::mt19937 gen(18);
  std::string noise(4096, '\0');
  for (char& b : noise) b = static_cast<char>(gen());
  for (const std::optional<std::string>& ini : {std::optional<std::string>(), std::optional(noise),
                                                std::optional(Cp932Ini(u"[Font]\nName=IPAPMincho\n"))}) {
    SavedGame s;
    s.highScore = 9100;
    dir.Write("data/record2.dat", RecordOf(s));
    std::filesystem::remove(dir.path() / "data" / "Settei2.ini");
    if (ini) dir.Write("data/Settei2.ini", *ini);
    EXPECT_FALSE(RunTitle(true));
    EXPECT_EQ(game->state().HighScore, 9100);
    EXPECT_TRUE(game->NewGame());
  }
}

// A stage can carry a clock from another one (the limit switched off in a timed stage 1 and
// on again at a later start's title): the time left is only held to the longest limit.
TEST_F(PersistTest, TimeLeftIsBoundByTheLongestLimit) {
  for (int timeLimitOn : {0, 1}) {
    SCOPED_TRACE(::testing::Message() << "time limit " << timeLimitOn);
    SavedGame s;
    s.timeLimitOn = timeLimitOn;
    s.timeLeft = 2400;  // stage 3 allows 1800 of its own
    WriteSaved(s);
    EXPECT_TRUE(RunTitle(true));
    s.timeLeft = 2401;
    WriteSaved(s);
    EXPECT_FALSE(RunTitle(true));
  }
}

// Any file at all: either no offer and a normal title, or a game that resumes consistently.
void ExpectSafeStart(const Game& g, bool offered) {
  if (offered) {
    ExpectConsistentGame(g);
  } else {
    EXPECT_TRUE(g.NewGame());
    EXPECT_EQ(g.state().Stage, 0);
    EXPECT_EQ(g.state().form.LblYomi.Caption, kShiftPrompt);
  }
}

TEST_F(PersistTest, TruncatedRecordsStartNormally) {
  const std::string full = RecordOf(SavedGame{});
  for (std::size_t size = 0; size < full.size(); ++size) {
    SCOPED_TRACE("size " + std::to_string(size));
    dir.Write("data/record2.dat", full.substr(0, size));
    const bool offered = RunTitle(true);
    ExpectSafeStart(*game, offered);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(PersistTest, LongerRecordsUseTheFirst688Bytes) {
  WriteSaved(SavedGame{});
  dir.Write("data/record2.dat", RecordOf(SavedGame{}) + std::string(500, '\x7F'));
  ASSERT_TRUE(RunTitle(true));
  ExpectConsistentGame(*game);
  EXPECT_EQ(game->state().Stage, 3);
}

TEST_F(PersistTest, RandomFilesStartNormally) {
  std::mt19937 gen(20240611);
  for (int round = 0; round < 300; ++round) {
    std::string bytes(gen() % 1000, '\0');
    for (char& b : bytes) b = static_cast<char>(gen());
    // Half of them look like a saved game at a glance.
    if (round % 2 && bytes.size() >= 476) PutBytes(bytes, 472, 4, 1 + static_cast<int>(gen() % 5));
    dir.Write("data/record2.dat", bytes);
    SCOPED_TRACE("round " + std::to_string(round));
    const bool offered = RunTitle(true);
    ExpectSafeStart(*game, offered);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST_F(PersistTest, EverySingleBitFlipIsRefusedOrLoadsValidly) {
  const std::string valid = RecordOf(SavedGame{});
  dir.Write("data/Settei2.ini", Cp932Ini(RecordDataSection()));
  int offered = 0, refused = 0;
  for (std::size_t byte = 0; byte < valid.size(); ++byte)
    for (int bit = 0; bit < 8; ++bit) {
      std::string bytes = valid;
      bytes[byte] = static_cast<char>(bytes[byte] ^ (1 << bit));
      dir.Write("data/record2.dat", bytes);
      SCOPED_TRACE("byte " + std::to_string(byte) + " bit " + std::to_string(bit));
      const bool wasOffered = RunTitle(true);
      ExpectSafeStart(*game, wasOffered);
      (wasOffered ? offered : refused)++;
      if (::testing::Test::HasFailure()) return;
    }
  // Both outcomes occur: flips in unused bits load, flips in checked fields are refused.
  EXPECT_GT(offered, 0);
  EXPECT_GT(refused, 0);
}

// ---- writes that fail ----

class SaveFaultTest : public PersistTest {
 protected:
  void TearDown() override { SetFileFaultHook(nullptr); }
  // The files of an earlier save on disk, and a different game in play that is about to be
  // saved over them.
  void PlayOverEarlierSave(const std::string& oldRecord, const std::string& oldIni, int score) {
    dir.Write("data/record2.dat", oldRecord);
    dir.Write("data/Settei2.ini", oldIni);
    platform.messages.clear();
    Restart();
    SavedGame now;
    now.score = score;
    PutIntoGame(*game, now);
    PutAnswer(*game, 0, u"新", game->state().KaitoFixed[0]);
  }
};

TEST_F(SaveFaultTest, AnyFailedFileStepLeavesBothOldFilesAndSaysSo) {
  // The files of an earlier save, with the font choice beside it.
  SavedGame earlier;
  earlier.score = 111;
  const std::string oldRecord = RecordOf(earlier);
  const std::string oldIni =
      Cp932Ini(u"[Font]\nName=IPAPMincho\n" + RecordDataSection() +
               u"[TuikaMondai4]\nJukugo=一期一会\nImi=古い\nYomi=ふるい\n");
  int steps = 0;
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    PlayOverEarlierSave(oldRecord, oldIni, 2222);
    int count = 0;
    bool failed = false;
    SetFileFaultHook([&](FileStep, const std::filesystem::path&) {
      if (++count != failAt) return true;
      failed = true;
      return false;
    });
    platform.answers = {true};
    game->FormCloseQuery();
    SetFileFaultHook(nullptr);
    // Past the last step the save went through; so it did when only a step after the commit
    // failed (removing an old file's second name, a last flush).
    if (!failed || platform.messages == std::vector<std::u16string>{kSaved}) {
      EXPECT_EQ(platform.messages, std::vector<std::u16string>{kSaved});
      EXPECT_EQ(Int32At(dir.Read("data/record2.dat"), 452), 2222);
      EXPECT_EQ(IniFile(dir.path() / "data" / "Settei2.ini").ReadString("RecordData", "Kaitoran0", u""),
                u"新");
    } else {
      EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
      EXPECT_EQ(dir.Read("data/record2.dat"), oldRecord);
      EXPECT_EQ(dir.Read("data/Settei2.ini"), oldIni);
    }
    RecoverFolder(dir.path() / "data");  // as the next start does
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "data"), {}), 2)
        << "a temporary file was left behind";
    if (!failed) {
      steps = failAt - 1;
      break;
    }
    ASSERT_LT(failAt, 50);
  }
  // Per file: made, given the old one's mode, written, flushed; a second name for each old
  // file; the journal made, written, flushed, put in place; a flush; two renames; a flush;
  // the commit; a flush; the two second names removed.
  EXPECT_EQ(steps, 8 + 2 + 4 + 1 + 2 + 1 + 1 + 1 + 2);
}

TEST_F(SaveFaultTest, AFailedRecordWriteRemovesAnINIFileItCreated) {
  Start();
  PutIntoGame(*game, SavedGame{});
  SetFileFaultHook([](FileStep step, const std::filesystem::path& target) {
    return !(step == FileStep::Rename && target.filename() == "record2.dat");
  });
  platform.answers = {true};
  game->FormCloseQuery();
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
  EXPECT_FALSE(FileExists("data/record2.dat"));
  EXPECT_FALSE(FileExists("data/Settei2.ini"));
}

// A failed record write puts the INI file back; should even that fail, the journal left
// behind puts it back at the next start, and the earlier game is offered whole.
TEST_F(SaveFaultTest, AFailedRecordWriteLeavesTheOldGameAtTheLatestAtTheNextStart) {
  const std::string oldRecord = RecordOf(SavedGame{});
  const std::string oldIni = Cp932Ini(u"[Font]\nName=IPAPMincho\n" + RecordDataSection());
  for (const bool restoreFails : {false, true}) {
    SCOPED_TRACE(restoreFails ? "the restore fails too" : "the restore works");
    PlayOverEarlierSave(oldRecord, oldIni, 4321);
    SetFileFaultHook([&](FileStep step, const std::filesystem::path& target) {
      if (target.filename() == "record2.dat") return step != FileStep::Rename;
      return !(restoreFails && step == FileStep::Restore);
    });
    platform.answers = {true};
    game->FormCloseQuery();
    SetFileFaultHook(nullptr);
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
    EXPECT_EQ(dir.Read("data/record2.dat"), oldRecord);
    const std::u16string kaitoran =
        IniFile(dir.path() / "data" / "Settei2.ini").ReadString("RecordData", "Kaitoran0", u"");
    EXPECT_EQ(kaitoran, restoreFails ? u"新" : TextsOf(SavedGame{}, BuiltInMondai(SavedGame{})).kaitoran[0]);
    EXPECT_TRUE(RunTitle(true));
    EXPECT_EQ(dir.Read("data/record2.dat"), oldRecord);
    EXPECT_EQ(dir.Read("data/Settei2.ini"), oldIni);
    EXPECT_EQ(game->state().Score, SavedGame{}.score);
  }
}

TEST_F(SaveFaultTest, AReadOnlyDataFolderReportsTheFailure) {
  Start();
  PutIntoGame(*game, SavedGame{});
  SetFileFaultHook([](FileStep, const std::filesystem::path&) { return false; });
  platform.answers = {true};
  game->FormCloseQuery();
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
  EXPECT_FALSE(FileExists("data/record2.dat"));
}

TEST_F(SaveFaultTest, AFailedSaveLetsThePlayerStayAndSaveAgain) {
  // いいえ keeps the window open with the game as it was; はい closes without a save.
  for (const bool closeAnyway : {false, true}) {
    SCOPED_TRACE(closeAnyway ? "close without saving" : "stay");
    Start();
    PutIntoGame(*game, SavedGame{});
    game->Exit1Click();
    const bool timerWasOn = game->state().TimerOn;
    SetFileFaultHook([](FileStep, const std::filesystem::path&) { return false; });
    platform.answers = {true, closeAnyway};
    platform.questions.clear();
    platform.messages.clear();
    EXPECT_EQ(game->FormCloseQuery(), closeAnyway);
    SetFileFaultHook(nullptr);
    ASSERT_EQ(platform.questions.size(), 2u);
    EXPECT_EQ(platform.questions[1], kCloseWithoutSaving);
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{kNotSaved});
    if (closeAnyway) continue;
    EXPECT_EQ(game->state().TimerOn, timerWasOn);
    EXPECT_FALSE(game->state().CloseRequested) << "the next menu choice would close the window";
    // Space freed: the next close saves.
    platform.messages.clear();
    platform.answers = {true};
    EXPECT_TRUE(game->FormCloseQuery());
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{kSaved});
    EXPECT_TRUE(FileExists("data/record2.dat"));
  }
}

// ---- a whole round trip ----

TEST_F(PersistTest, AGameSavedAndResumedIsTheSameGame) {
  Start(99);
  game->FormKeyDown(kVkShift);  // a real deal
  ASSERT_FALSE(game->NewGame());
  ASSERT_EQ(game->state().Stage, 1);
  const auto map = game->state().Map;
  const auto mondai = game->state().MondaiIndex;
  const int curRow = game->state().CurRow, curCol = game->state().CurCol;
  platform.answers = {true};
  game->FormCloseQuery();
  ASSERT_EQ(platform.messages, std::vector<std::u16string>{kSaved});

  ASSERT_TRUE(RunTitle(true));
  ExpectConsistentGame(*game);
  EXPECT_EQ(game->state().MondaiIndex, mondai);
  EXPECT_EQ(game->state().CurRow, curRow);
  EXPECT_EQ(game->state().CurCol, curCol);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(game->state().Map[r][c].Moji, map[r][c].Moji);
      EXPECT_EQ(game->state().Map[r][c].OrgJukugoNo, map[r][c].OrgJukugoNo);
    }
}

}  // namespace
}  // namespace mojimori::testing
