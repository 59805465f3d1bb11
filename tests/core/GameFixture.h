#pragma once
// A game started in a fresh temporary program folder, with the fake platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "FakePlatform.h"
#include "model/Game.h"

namespace mojimori::testing {

class TempDir {
 public:
  TempDir() {
    static std::mt19937_64 gen{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() / ("mojimori-test-" + std::to_string(gen()));
    std::filesystem::create_directories(path_ / "data");
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_ / "data", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

  void Write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
  }
  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path_;
};

// Files may be placed into dir before Start() runs FormCreate.
class GameTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakePlatform platform;
  std::unique_ptr<Game> game;

  Game& Start(std::uint64_t seed = 12345) {
    game = std::make_unique<Game>(platform, AppPaths::Beside(dir.path()));
    game->FormCreate();
    game->Seed(seed);
    return *game;
  }
  // A game restarted in the same folder, as the next run of the program.
  Game& Restart(std::uint64_t seed = 777) {
    game.reset();
    return Start(seed);
  }
};

}  // namespace mojimori::testing
