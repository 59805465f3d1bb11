// Moving to the per-user folder when the program folder cannot be written: nothing the
// player had beside the program is lost, and nothing already in the per-user folder is
// replaced. Tests run as root, where a read-only folder can still be written; the program
// folder is made unwritable through the probe the game asks instead.
#include <gtest/gtest.h>

#include <chrono>

#include "GameFixture.h"
#include "PersistHelpers.h"
#include "persist/AppFolders.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

class AppFoldersTest : public PersistTest {
 protected:
  TempDir user;
  fs::path userFolder() const { return user.path() / "mojimori"; }
  // The program folder answers "not writable", as a read-only install or a full disk does.
  FolderProbe ReadOnlyProgramFolder() const {
    const fs::path data = dir.path() / "data";
    return [data](const fs::path& folder) { return folder != data; };
  }
  void TearDown() override { SetFileFaultHook(nullptr); }
};

TEST_F(AppFoldersTest, AWritableProgramFolderKeepsEverythingThere) {
  dir.Write("data/record2.dat", "r");
  const AppPaths paths =
      ChooseAppPaths(dir.path(), userFolder(), [](const fs::path&) { return true; });
  EXPECT_EQ(paths.DataDir, dir.path() / "data");
  EXPECT_EQ(paths.TextDir, dir.path());
  EXPECT_FALSE(fs::exists(userFolder()));
}

TEST_F(AppFoldersTest, TheSavedGameHighScoreFontAndAddedIdiomsMoveAlongAndTheGameIsOffered) {
  // A game saved beside the program, with an added idiom in slot 4 and a font choice.
  dir.Write(u8"追加問題.txt",
            TuikaFile({{u"一期一会", u"意味", u"よみ"}, {u"以心伝心", u"意味", u"よみ"}}));
  SavedGame s;
  s.mondai[4] = 171;
  s.highScore = 12345;
  WriteSaved(s);
  dir.Write("data/Settei2.ini",
            Cp932Ini(RecordDataSection(s) + u"[TuikaMondai4]\nJukugo=以心伝心\nImi=意味\nYomi=よみ\n"
                                           u"[Font]\nName=ＭＳ Ｐ明朝\n"));
  dir.Write("data/Font2.dat", std::string(1, '\x01'));
  const std::string record = dir.Read("data/record2.dat");
  const std::string ini = dir.Read("data/Settei2.ini");

  dir.Write("data/Jukugocho.txt", "notebook");
  dir.Write("data/Unrelated.txt", "left behind");

  const AppPaths paths =
      ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder());
  ASSERT_EQ(paths.DataDir, userFolder());
  EXPECT_EQ(paths.TextDir, userFolder());
  EXPECT_EQ(paths.MediaDir, dir.path() / "data");
  // A file a feature beside the game names moves too; one nobody names stays behind.
  EXPECT_EQ(user.Read("mojimori/Jukugocho.txt"), "notebook");
  EXPECT_FALSE(fs::exists(userFolder() / "Unrelated.txt"));
  EXPECT_EQ(user.Read("mojimori/record2.dat"), record);
  EXPECT_EQ(user.Read("mojimori/Settei2.ini"), ini);
  EXPECT_EQ(user.Read("mojimori/Font2.dat"), std::string(1, '\x01'));
  EXPECT_EQ(user.Read(fs::path("mojimori") / u8"追加問題.txt"), dir.Read(u8"追加問題.txt"));

  // The next start from the per-user folder offers the game and resumes it whole.
  game = std::make_unique<Game>(platform, paths);
  game->FormCreate();
  EXPECT_EQ(game->state().HighScore, 12345);
  platform.answers = {true};
  Tick(10);
  ASSERT_FALSE(platform.questions.empty());
  EXPECT_FALSE(game->NewGame());
  EXPECT_EQ(game->state().MondaiIndex[4], 171);
  EXPECT_EQ(game->state().form.LblMoji[0].LabelFont.Name, u"ＭＳ Ｐ明朝");
}

// A program folder that could not be written for a while (a full disk at start-up): the game
// moves, and stays moved, so that the game saved meanwhile is the one offered next time.
TEST_F(AppFoldersTest, AProgramFolderThatWasFullForAWhileDoesNotHideWhatWasSavedSince) {
  dir.Write("data/record2.dat", "before");
  const auto writable = [](const fs::path&) { return true; };
  ASSERT_EQ(ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder()).DataDir,
            userFolder());
  user.Write("mojimori/record2.dat", "saved while the disk was full");
  const AppPaths next = ChooseAppPaths(dir.path(), userFolder(), writable);
  EXPECT_EQ(next.DataDir, userFolder());
  EXPECT_EQ(next.TextDir, userFolder());
  // Another copy of the program, never moved, keeps its own folder.
  TempDir other;
  EXPECT_EQ(ChooseAppPaths(other.path(), userFolder(), writable).DataDir, other.path() / "data");
}

TEST_F(AppFoldersTest, ANewerSaveInThePerUserFolderIsNeverReplaced) {
  dir.Write("data/record2.dat", "program");
  dir.Write("data/Settei2.ini", "program");
  user.Write("mojimori/record2.dat", "mine");
  fs::last_write_time(dir.path() / "data" / "record2.dat",
                      fs::last_write_time(userFolder() / "record2.dat") - std::chrono::hours(1));
  fs::create_symlink(user.path() / "nowhere", userFolder() / "Font2.dat");
  dir.Write("data/Font2.dat", "program");
  std::u16string notice;
  const AppPaths paths = ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder(), &notice);
  EXPECT_EQ(paths.DataDir, userFolder());
  EXPECT_EQ(user.Read("mojimori/record2.dat"), "mine");
  EXPECT_FALSE(fs::exists(userFolder() / "Settei2.ini")) << "the program's texts must not join my record";
  EXPECT_TRUE(fs::is_symlink(userFolder() / "Font2.dat"));
  EXPECT_FALSE(fs::exists(user.path() / "nowhere"));
  EXPECT_EQ(notice, u"");
}

// An old save left in the per-user folder (another install, an earlier move) must not hide
// the newer one beside the program for good: the pair moves, the old pair is kept aside.
TEST_F(AppFoldersTest, AnOlderSaveInThePerUserFolderGivesWayAndIsKeptAside) {
  user.Write("mojimori/record2.dat", "old record");
  user.Write("mojimori/Settei2.ini", "old texts");
  dir.Write("data/record2.dat", "new record");
  dir.Write("data/Settei2.ini", "new texts");
  fs::last_write_time(userFolder() / "record2.dat",
                      fs::last_write_time(dir.path() / "data" / "record2.dat") - std::chrono::hours(1));
  std::u16string notice;
  const AppPaths paths = ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder(), &notice);
  ASSERT_EQ(paths.DataDir, userFolder());
  EXPECT_EQ(user.Read("mojimori/record2.dat"), "new record");
  EXPECT_EQ(user.Read("mojimori/Settei2.ini"), "new texts");
  EXPECT_EQ(user.Read("mojimori/record2-old-1.dat"), "old record");
  EXPECT_EQ(user.Read("mojimori/Settei2-old-1.ini"), "old texts");
  EXPECT_NE(notice.find(u"に移しました"), std::u16string::npos);
  EXPECT_NE(notice.find(u"record2-old-1.dat"), std::u16string::npos);
}

// Once moved, a per-user folder that cannot be written for a while does not send the game
// back to the older save beside the program; the player is told that saves fail for now.
TEST_F(AppFoldersTest, AReadOnlyPerUserFolderKeepsItsNewerSaveAndSaysSavesFail) {
  dir.Write("data/record2.dat", "older, beside the program");
  ASSERT_EQ(ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder()).DataDir, userFolder());
  user.Write("mojimori/record2.dat", "saved since");
  const fs::path userData = userFolder();
  for (const bool programWritable : {false, true}) {
    SCOPED_TRACE(programWritable ? "program folder writable" : "program folder read-only");
    const fs::path programData = dir.path() / "data";
    std::u16string notice;
    const AppPaths paths = ChooseAppPaths(
        dir.path(), userFolder(),
        [&](const fs::path& folder) { return folder == programData ? programWritable : false; },
        &notice);
    EXPECT_EQ(paths.DataDir, userData);
    EXPECT_EQ(user.Read("mojimori/record2.dat"), "saved since");
    EXPECT_NE(notice.find(u"保存できません"), std::u16string::npos);
  }
}

// An installed game whose per-user folder became read-only, with a save there the game never
// marked as moved (a folder restored from a save archive, an earlier version): nothing can be
// saved anywhere, so the game goes where the latest save is. It is offered with its high
// score, and a save then fails with the usual message, leaving both files as they were.
TEST_F(AppFoldersTest, WithBothFoldersReadOnlyThePerUserSaveIsOfferedAndASaveFailsKeepingIt) {
  SavedGame s;
  s.highScore = 9100;
  user.Write("mojimori/record2.dat", RecordOf(s));
  user.Write("mojimori/Settei2.ini", Cp932Ini(RecordDataSection(s)));
  const std::string record = user.Read("mojimori/record2.dat");
  const std::string ini = user.Read("mojimori/Settei2.ini");
  const auto nowhere = [](const fs::path&) { return false; };

  for (const bool programHasOlder : {false, true}) {
    SCOPED_TRACE(programHasOlder ? "an older save beside the program" : "none beside the program");
    if (programHasOlder) {
      SavedGame older;
      older.highScore = 8100;
      WriteSaved(older);
      fs::last_write_time(dir.path() / "data/record2.dat",
                          fs::last_write_time(userFolder() / "record2.dat") - std::chrono::hours(1));
    }
    std::u16string notice;
    const AppPaths paths = ChooseAppPaths(dir.path(), userFolder(), nowhere, &notice);
    ASSERT_EQ(paths.DataDir, userFolder());
    EXPECT_EQ(paths.TextDir, userFolder());
    EXPECT_NE(notice.find(u"今回はゲームを保存できません。"), std::u16string::npos);

    game = std::make_unique<Game>(platform, paths);
    game->FormCreate();
    EXPECT_EQ(game->state().form.LblHighScore.Caption, u"9100 ");
    platform.questions.clear();
    platform.answers = {true};
    Tick(10);
    EXPECT_EQ(platform.questions, std::vector<std::u16string>{kResumeQuestion});
    ASSERT_FALSE(game->NewGame());

    // The folder takes no file (as root a read-only folder would: the writes are refused here).
    SetFileFaultHook([](FileStep step, const fs::path&) { return step != FileStep::Create; });
    platform.messages.clear();
    platform.answers = {true, false};  // save: yes; then stay rather than close unsaved
    EXPECT_FALSE(game->FormCloseQuery());
    SetFileFaultHook(nullptr);
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"ゲームを保存できませんでした。"});
    EXPECT_EQ(user.Read("mojimori/record2.dat"), record);
    EXPECT_EQ(user.Read("mojimori/Settei2.ini"), ini);
    if (programHasOlder) {
      SavedGame older;
      older.highScore = 8100;
      EXPECT_EQ(dir.Read("data/record2.dat"), RecordOf(older));
    }
  }

  // A newer save beside the program is the one offered.
  dir.Write("data/record2.dat", RecordOf(s));
  fs::last_write_time(dir.path() / "data/record2.dat",
                      fs::last_write_time(userFolder() / "record2.dat") + std::chrono::hours(1));
  EXPECT_EQ(ChooseAppPaths(dir.path(), userFolder(), nowhere).DataDir, dir.path() / "data");
}

// A full disk everywhere: the per-user folder cannot take the saved game, so the game stays
// where it can still read and offer it.
TEST_F(AppFoldersTest, WhenTheCopyFailsTheProgramFolderIsKept) {
  dir.Write("data/record2.dat", "program");
  dir.Write("data/Settei2.ini", "program");
  int writes = 0;
  SetFileFaultHook([&](FileStep step, const fs::path&) {
    if (step != FileStep::Write) return true;
    return ++writes < 2;  // the second file fails
  });
  const AppPaths paths = ChooseAppPaths(dir.path(), userFolder(), ReadOnlyProgramFolder());
  EXPECT_EQ(paths.DataDir, dir.path() / "data");
  EXPECT_EQ(paths.TextDir, dir.path());
  EXPECT_FALSE(fs::exists(userFolder() / "Settei2.ini"));

  // A per-user folder that cannot be written at all is not chosen either.
  const AppPaths none = ChooseAppPaths(dir.path(), userFolder(), [](const fs::path&) { return false; });
  EXPECT_EQ(none.DataDir, dir.path() / "data");
}

}  // namespace
}  // namespace mojimori::testing
