// One game per data folder: a second copy is turned away, a crashed copy's lock never blocks,
// nothing planted in the folder lets a second copy in, and a folder that cannot be locked is
// told.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "GameFixture.h"
#include "app/FolderLock.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

const std::u16string kRunning =
    u"モジモリはすでに起動しています。\n同じ保存データで2つのモジモリを同時に遊ぶことはできません。";

TEST(FolderLock, ASecondCopyOnTheSameFolderIsTurnedAway) {
  TempDir dir;
  const FolderLock first(dir.path() / "data");  // a first run: the folder is made
  ASSERT_TRUE(first.Held());
  EXPECT_EQ(first.Refusal(), u"");
  const FolderLock second(dir.path() / "data");
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(second.OtherCopyRunning());
  EXPECT_EQ(second.Refusal(), kRunning);
  // Another folder is another game.
  const FolderLock elsewhere(dir.path() / "other");
  EXPECT_TRUE(elsewhere.Held());
  // A link to the folder reaches the same saves: the same lock.
  fs::create_directory_symlink(dir.path() / "data", dir.path() / "link");
  EXPECT_TRUE(FolderLock(dir.path() / "link").OtherCopyRunning());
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
  const FolderLock next(data);
  EXPECT_TRUE(next.Held());
  EXPECT_FALSE(next.OtherCopyRunning());
}

// The lock is the folder's own: no file at any name stands in for it, so nothing planted
// there (at the name of the lock file an earlier version used, say) lets two copies run, and
// the lock leaves no file behind.
TEST(FolderLock, NothingInTheFolderLetsASecondCopyIn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data, const fs::path& victim)> plant;
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d, const fs::path&) { fs::create_directory(d / ".mojimori.lock"); }},
      {"a link to a file", [](const fs::path& d, const fs::path& v) { fs::create_symlink(v, d / ".mojimori.lock"); }},
      {"a dangling link", [](const fs::path& d, const fs::path&) { fs::create_symlink("/nowhere/at/all", d / ".mojimori.lock"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    const fs::path victim = dir.path() / "victim.txt";
    { std::ofstream(victim) << "the player's own file"; }
    c.plant(data, victim);
    const auto before = std::distance(fs::directory_iterator(data), {});
    {
      const FolderLock first(data);
      EXPECT_TRUE(first.Held());
      const FolderLock second(data);
      EXPECT_TRUE(second.OtherCopyRunning());
      EXPECT_EQ(second.Refusal(), kRunning);
      EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), before);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(data), {}), before);
    std::ifstream in(victim);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "the player's own file");
  }
}

// Where no lock can be taken, a second copy could not be kept off the folder: the player is
// told why, in Japanese, and with the folder's name.
TEST(FolderLock, AFolderThatCannotBeLockedIsTold) {
  TempDir dir;
  const fs::path data = dir.path() / "saves";
  { std::ofstream(data) << "a file where the folder should be"; }
  const FolderLock lock(data);
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.OtherCopyRunning());
  const std::u16string told = lock.Refusal();
  const std::u8string name = data.u8string();
  EXPECT_NE(told.find(std::u16string(name.begin(), name.end())), std::u16string::npos);
  EXPECT_NE(told.find(u"はフォルダではないため、モジモリを起動できません。"), std::u16string::npos);
}

}  // namespace
}  // namespace mojimori::testing
