// A save killed at any moment leaves the old files or the new ones, never a broken file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>

#include "GameAccess.h"
#include "GameFixture.h"

namespace mojimori::testing {
namespace {

using SaveCrashTest = GameTest;

TEST_F(SaveCrashTest, AKilledSaveLeavesTheOldOrTheNewRecord) {
  Game& g = Start(2024);
  g.FormKeyDown(kVkShift);
  // The two states the child alternates between differ in the score alone.
  Arrange(g, {.Score = 100});
  ASSERT_TRUE(g.SaveGame());
  const std::string recordA = dir.Read("data/record2.dat");
  Arrange(g, {.Score = 200});
  ASSERT_TRUE(g.SaveGame());
  const std::string recordB = dir.Read("data/record2.dat");
  const std::string settings = dir.Read("data/Settei2.ini");
  ASSERT_NE(recordA, recordB);
  ASSERT_EQ(recordA.size(), 688u);

  std::mt19937 gen(7);
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        Arrange(g, {.Score = i % 2 ? 100 : 200});
        g.SaveGame();
      }
    }
    usleep(1000 + gen() % 30000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string now = dir.Read("data/record2.dat");
    EXPECT_TRUE(now == recordA || now == recordB) << "round " << round << ": " << now.size()
                                                  << " bytes";
    EXPECT_EQ(dir.Read("data/Settei2.ini"), settings) << "round " << round;
  }
  // A kill inside a write leaves its temporary file behind (never one of the game's files);
  // seeing some shows that kills did land in the middle of saves.
  int leftovers = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
    if (e.path().filename().string().find(".tmp") != std::string::npos) ++leftovers;
  std::cout << "temporary files left by killed saves: " << leftovers << "\n";
}

}  // namespace
}  // namespace mojimori::testing
