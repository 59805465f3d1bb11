// What an unlucky player met in saves that were cut off: a kill between the renames of the
// INI file and the record, temporary files piling up after kills, and file modes lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "GameFixture.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

constexpr int kKilled = 77;

class SaveFaultsTest : public GameTest {
 protected:
  std::string oldRecord, oldIni, newRecord, newIni;

  void TearDown() override { SetFileFaultHook(nullptr); }

  // A saved game on disk (just after the deal), then the same game one step further (a
  // character in the answer row), whose save differs from it in both files.
  Game& SaveThenPlayOn() {
    Game& g = Start(2024);
    g.FormKeyDown(kVkShift);
    EXPECT_TRUE(g.SaveGame());
    oldRecord = dir.Read("data/record2.dat");
    oldIni = dir.Read("data/Settei2.ini");
    g.FormKeyDown(g.state().CurCol < 4 ? kVkRight : kVkLeft);
    EXPECT_FALSE(g.state().Kaitoran[0].empty());
    return g;
  }

  // Saves in a child process that dies the moment the save reaches its n-th step of kind
  // `step`; true when it did die there.
  bool SaveKilledAt(Game& g, FileStep step, int n) {
    const pid_t child = fork();
    if (child == 0) {
      int seen = 0;
      SetFileFaultHook([&](FileStep s, const std::filesystem::path&) {
        if (s == step && ++seen == n) _exit(kKilled);
        return true;
      });
      g.SaveGame();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
  }

  std::set<std::string> DataFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
      names.insert(e.path().filename().string());
    return names;
  }

  // The next start: the saved game is offered and resumed, whichever one stands.
  void ExpectOldOrNewGameWholeAndOffered() {
    platform.questions.clear();
    platform.answers = {true};
    Game& next = Restart();
    for (int i = 0; i < 10; ++i) next.Timer1Timer();
    const std::string record = dir.Read("data/record2.dat");
    const std::string ini = dir.Read("data/Settei2.ini");
    const bool isNew = record == newRecord;
    EXPECT_TRUE(record == oldRecord || isNew) << "a record of neither save";
    EXPECT_EQ(ini, isNew ? newIni : oldIni) << "the INI file of one save beside the record of the other";
    EXPECT_EQ(platform.questions, std::vector<std::u16string>{u"前回の続きからゲームを始めますか？"});
    EXPECT_FALSE(next.NewGame()) << "the saved game was not resumed";
    EXPECT_EQ(next.state().Kaitoran[0].empty(), !isNew);
  }
};

// A kill after the INI file is in place but before the record is: the next start must find
// one whole save, not a new INI file beside the old record.
TEST_F(SaveFaultsTest, AKillBetweenTheTwoRenamesLeavesOneWholeSaveToResume) {
  Game& g = SaveThenPlayOn();
  ASSERT_TRUE(g.SaveGame());
  newRecord = dir.Read("data/record2.dat");
  newIni = dir.Read("data/Settei2.ini");
  dir.Write("data/record2.dat", oldRecord);
  dir.Write("data/Settei2.ini", oldIni);

  ASSERT_TRUE(SaveKilledAt(g, FileStep::Rename, 2));
  ExpectOldOrNewGameWholeAndOffered();
}

// Kills while the new files lie complete under temporary names: the next start removes
// whatever they left, so that nothing piles up in the player's folder.
TEST_F(SaveFaultsTest, LeftoversOfKilledSavesAreGoneAfterTheNextStart) {
  Game& g = SaveThenPlayOn();
  const std::set<std::string> files = DataFiles();
  for (const int rename : {1, 2}) {
    SCOPED_TRACE("killed at rename " + std::to_string(rename));
    ASSERT_TRUE(SaveKilledAt(g, FileStep::Rename, rename));
  }
  EXPECT_GT(DataFiles().size(), files.size()) << "the kills left nothing to clean up";
  Restart();
  EXPECT_EQ(DataFiles(), files);
}

// A player who made the saved game private (600) keeps it private after every save.
TEST_F(SaveFaultsTest, ASaveKeepsTheModesOfTheFilesItReplaces) {
  Game& g = SaveThenPlayOn();
  const std::filesystem::path data = dir.path() / "data";
  for (const char* name : {"record2.dat", "Settei2.ini"})
    ASSERT_EQ(chmod((data / name).c_str(), 0600), 0);
  ASSERT_TRUE(g.SaveGame());
  for (const char* name : {"record2.dat", "Settei2.ini"}) {
    struct stat st {};
    ASSERT_EQ(stat((data / name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
}

}  // namespace
}  // namespace mojimori::testing
