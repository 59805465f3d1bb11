// One game per data folder: a second copy is turned away, a crashed copy's lock never blocks.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "app/FolderLock.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

TEST(FolderLock, ASecondCopyOnTheSameFolderIsTurnedAway) {
  TempDir dir;
  const FolderLock first(dir.path() / "data");  // a first run: the folder is made
  ASSERT_TRUE(first.Held());
  const FolderLock second(dir.path() / "data");
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.OtherCopyRunning());
  // Another folder is another game.
  const FolderLock elsewhere(dir.path() / "other");
  EXPECT_TRUE(elsewhere.Held());
}

TEST(FolderLock, ALockLeftByACrashedCopyDoesNotBlock) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Takes the lock and dies without cleaning up, as a crash would.
    auto* lock = new FolderLock(data);
    _exit(lock->Held() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(data / FolderLock::kFileName)) << "the crash left its lock file";
  const FolderLock next(data);
  EXPECT_TRUE(next.Held());
  EXPECT_FALSE(next.OtherCopyRunning());
}

TEST(FolderLock, APlantedLinkIsNeitherFollowedNorAReasonToRefuse) {
  TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directories(data);
  const fs::path victim = dir.path() / "victim.txt";
  { std::ofstream(victim) << "the player's own file"; }
  fs::create_symlink(victim, data / FolderLock::kFileName);
  {
    const FolderLock lock(data);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.OtherCopyRunning());
  }
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "the player's own file");
}

TEST(FolderLock, TheFileGoesWithTheLastCopy) {
  TempDir dir;
  { const FolderLock lock(dir.path()); }
  EXPECT_FALSE(fs::exists(dir.path() / FolderLock::kFileName));
}

}  // namespace
}  // namespace mojimori::testing
