// The exact bytes of the two save files for scripted games played through keys, ticks,
// buttons and menus. The expected files in tests/core/golden were written by the game as it
// stood before the rules stopped reading the window's controls; a save must still produce
// them byte for byte. Regenerate only for an intended change of the file formats:
//   MOJIMORI_WRITE_GOLDEN=1 core_tests --gtest_filter='SaveBytes*'
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "platform/Cp932.h"

namespace mojimori::testing {
namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(MOJIMORI_SOURCE_DIR) / "tests/core/golden";

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Thirty added idioms, so that rounds deal some and the INI file holds their texts.
std::string AddedIdiomFile() {
  const std::u16string digits = u"一二三四五六七八九十";
  std::u16string text;
  for (int i = 0; i < 15; ++i) text += u"説明\r\n";
  for (int i = 0; i < 30; ++i) {
    const std::u16string middle = digits.substr(i / 10, 1) + digits.substr(i % 10, 1);
    text += u"森" + middle + u"葉\r\n" + u"森の" + middle + u"枚目の葉\r\n" + u"もりのは\r\n";
  }
  return ToUtf8(text);
}

class SaveBytes : public ::testing::Test {
 public:
  std::unique_ptr<TempDir> folder;
  FakePlatform platform;
  std::unique_ptr<Game> game;

  // A new program folder for each script, optionally with the added-idiom file.
  void Start(bool addedIdioms) {
    game.reset();
    folder = std::make_unique<TempDir>();
    if (addedIdioms) folder->Write(u8"追加問題.txt", AddedIdiomFile());
    platform = FakePlatform();
    game = std::make_unique<Game>(platform, AppPaths::Beside(folder->path()));
    game->FormCreate();
    game->Seed(4242);
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) game->Timer1Timer();
  }
  void Press(int key) {
    game->FormKeyDown(key);
    Tick();
  }
  // Walks to the leaf dealt as character `pos` of slot `slot`; false when no walk exists.
  bool WalkTo(int slot, int pos) {
    const auto dealt = FindDealt(*game, slot, pos);
    if (!dealt) return false;
    const auto keys = KeysTo(*game, dealt->first, dealt->second);
    if (!keys) return false;
    for (int key : *keys) Press(key);
    return true;
  }
  void Eat(int slot, int pos) {
    ASSERT_TRUE(WalkTo(slot, pos)) << "slot " << slot << " position " << pos;
    Press(kVkSpace);
  }
  void EatIdiom(int slot) {
    for (int pos = 1; pos <= 4; ++pos) Eat(slot, pos);
  }
  void StartPlaying() {
    Tick(12);
    Press(kVkShift);
  }
};

struct Script {
  const char* name;
  bool addedIdioms;
  std::function<void(SaveBytes&, Game&)> play;
};

TEST_F(SaveBytes, SavedFilesOfScriptedGamesMatchTheGoldenBytes) {
  const Script scripts[] = {
      {"tentative_third", false,
       [](SaveBytes& t, Game&) {
         t.StartPlaying();
         t.Eat(5, 1);
         t.Eat(5, 2);
         ASSERT_TRUE(t.WalkTo(5, 3));  // the third character shown, not fixed
       }},
      {"wrong_answer_revealed", false,
       [](SaveBytes& t, Game& g) {
         t.StartPlaying();
         t.EatIdiom(5);
         t.Eat(4, 1);
         t.Eat(4, 2);
         t.Eat(4, 3);
         // The fourth character from another idiom: wrong, and the hinted idiom is revealed.
         bool wrong = false;
         for (int slot = 3; slot >= 0 && !wrong; --slot)
           for (int pos = 1; pos <= 4 && !wrong; ++pos)
             if (t.WalkTo(slot, pos)) {
               t.Press(kVkSpace);
               wrong = true;
             }
         ASSERT_TRUE(wrong);
         ASSERT_EQ(g.state().form.LblSeikaiHantei.Caption, u"×");
       }},
      {"time_limit_pause", false,
       [](SaveBytes& t, Game& g) {
         t.platform.answers = {true};
         g.T1Click();
         t.StartPlaying();
         t.EatIdiom(5);
         t.Eat(4, 1);
         t.Tick(37);
         g.G1Click();  // opening the menu pauses timed play
         ASSERT_TRUE(g.Paused());
       }},
      {"paused_demonstration", false,
       [](SaveBytes& t, Game& g) {
         t.StartPlaying();
         t.Eat(5, 1);
         g.BtnDemoClick();
         t.Tick(7 * 9 + 20);
         g.BtnDemoClick();  // pause
         t.Tick(5);
       }},
      {"stage_cleared", true,
       [](SaveBytes& t, Game& g) {
         t.StartPlaying();
         for (int slot = 5; slot >= 0; --slot) t.EatIdiom(slot);
         ASSERT_TRUE(g.StageClear());
       }},
      {"later_stage_with_added_idioms", true,
       [](SaveBytes& t, Game& g) {
         t.StartPlaying();
         const auto dealtAdded = [&] {
           return std::any_of(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end(),
                              [](int i) { return i >= 170; });
         };
         // Perfect stages until a round deals an added idiom.
         while (!dealtAdded() && g.state().Stage < 5) {
           for (int slot = 5; slot >= 0; --slot) t.EatIdiom(slot);
           t.Press(kVkShift);
         }
         ASSERT_TRUE(dealtAdded());
         t.EatIdiom(5);
         t.Eat(4, 1);
       }},
  };
  const bool write = std::getenv("MOJIMORI_WRITE_GOLDEN") != nullptr;
  for (const Script& s : scripts) {
    SCOPED_TRACE(s.name);
    Start(s.addedIdioms);
    s.play(*this, *game);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(game->SaveGame());
    const std::string record = folder->Read("data/record2.dat");
    const std::string ini = folder->Read("data/Settei2.ini");
    const std::filesystem::path recordGolden = kGoldenDir / (std::string(s.name) + ".record");
    const std::filesystem::path iniGolden = kGoldenDir / (std::string(s.name) + ".ini");
    if (write) {
      std::filesystem::create_directories(kGoldenDir);
      std::ofstream(recordGolden, std::ios::binary) << record;
      std::ofstream(iniGolden, std::ios::binary) << ini;
      continue;
    }
    ASSERT_TRUE(std::filesystem::exists(recordGolden)) << recordGolden;
    EXPECT_EQ(record.size(), static_cast<std::size_t>(kRecordSize));
    EXPECT_TRUE(record == ReadAll(recordGolden)) << "record2.dat differs from " << recordGolden;
    EXPECT_EQ(ini, ReadAll(iniGolden)) << "Settei2.ini differs from " << iniGolden;
    game.reset();
  }
}

}  // namespace
}  // namespace mojimori::testing
