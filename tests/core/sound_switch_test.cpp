// The sound switch (設定 > 効果音), and the saved game left alone by the features beside the
// game (the sound switch and the idiom notebook).
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "settings/SoundSwitch.h"

namespace mojimori::testing {
namespace {

// The file's lines (CR LF ends) without the section `name` and its entries.
std::string WithoutSection(const std::string& bytes, const std::string& name) {
  std::string out;
  bool skipping = false;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line[0] == '[') skipping = line.rfind("[" + name + "]", 0) == 0;
    if (!skipping) out += line;
    start = end;
  }
  return out;
}

// A run of the program in one folder: the game plays its sounds through the switch, as
// main() sets it up.
struct ProgramRun {
  explicit ProgramRun(const TempDir& dir, FakePlatform& platform, std::uint64_t seed = 99)
      : sound(platform, dir.path() / "data" / "Settei2.ini"),
        game(sound, AppPaths::Beside(dir.path())) {
    game.FormCreate();
    game.Seed(seed);
    game.ShowSwitch(Game::SideSwitch::Sound, sound.Restore());
  }
  SoundSwitch sound;
  Game game;
};

class SoundSwitchTest : public ::testing::Test {
 protected:
  TempDir dir;
  FakePlatform platform;
};

TEST_F(SoundSwitchTest, OnByDefaultOffSilencesEverySoundAndARestartKeepsIt) {
  {
    ProgramRun run(dir, platform);
    EXPECT_TRUE(run.sound.On());
    EXPECT_TRUE(run.game.state().form.Sound1.Checked);
    run.game.FormKeyDown(kVkShift);
    run.game.FailStage();
    EXPECT_EQ(platform.sounds, std::vector<std::string>{"ending1.wav"});

    platform.sounds.clear();
    run.game.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());
    EXPECT_FALSE(run.game.state().form.Sound1.Checked);
    // A sound still playing is cut off at once: an empty name plays nothing.
    EXPECT_EQ(platform.sounds, std::vector<std::string>{""});
  }
  {
    platform.sounds.clear();
    ProgramRun run(dir, platform);
    EXPECT_FALSE(run.sound.On());
    EXPECT_FALSE(run.game.state().form.Sound1.Checked);
    // Every sound of the game goes through PlayWave; none of them comes out.
    run.game.FormKeyDown(kVkShift);
    for (const char* wave : {"seikai.wav", "buzz02.wav", "ending1.wav", "fanfare2.wav",
                             "fanfare4.wav", "fanfare5.wav"})
      run.game.PlayWave(wave);
    run.game.FailStage();
    EXPECT_TRUE(platform.sounds.empty());
    // Everything else still reaches the desktop.
    platform.answers = {true};
    EXPECT_TRUE(run.game.platform().AskYesNo(u"質問"));
    run.game.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());
  }
  {
    ProgramRun run(dir, platform);
    EXPECT_TRUE(run.sound.On());
    EXPECT_TRUE(run.game.state().form.Sound1.Checked);
  }
}

TEST_F(SoundSwitchTest, TheChoiceSurvivesEveryOtherWriteOfTheSettingsFile) {
  // A file with every section the game keeps there, and one a user added by hand.
  dir.Write("data/Settei2.ini",
            "[Font]\r\nName=IPAPGothic\r\n[About]\r\nURL=https://example.jp/\r\n"
            "[Mine]\r\nKey=value\r\n");
  platform.fontChoice = Font{u"IPAPMincho", 12, clBlack, fsBold};
  {
    ProgramRun run(dir, platform);
    run.game.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());  // off
    run.game.F1Click();                      // the font choice rewrites the file
    run.game.FormKeyDown(kVkShift);
    platform.answers = {true};
    run.game.FormCloseQuery();  // the saved game rewrites it too
    ASSERT_EQ(platform.messages.back(), u"保存しました。");
  }
  const IniFile ini(dir.path() / "data" / "Settei2.ini");
  EXPECT_EQ(ini.ReadString("Sound", "Effects", u"?"), u"0");
  EXPECT_EQ(ini.ReadString("Font", "Name", u"?"), u"IPAPMincho");
  EXPECT_EQ(ini.ReadString("About", "URL", u"?"), u"https://example.jp/");
  EXPECT_EQ(ini.ReadString("Mine", "Key", u"?"), u"value");
  EXPECT_TRUE(ini.HasKey("RecordData", "Kaitoran0"));
  ProgramRun run(dir, platform);
  EXPECT_FALSE(run.sound.On());
  EXPECT_EQ(run.game.state().form.LblMoji[0].LabelFont.Name, u"IPAPMincho");  // the font came back too
}

TEST_F(SoundSwitchTest, SwitchingChangesNothingElseInTheFile) {
  const std::string before =
      "[Font]\r\nName=IPAPGothic\r\n[RecordData]\r\nKaitoran0=\x88\xea\r\nLblImi=\r\n";
  dir.Write("data/Settei2.ini", before);
  ProgramRun run(dir, platform);
  run.game.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());
  const std::string after = dir.Read("data/Settei2.ini");
  // Every write of this file puts it in the same layout; apart from that, only the switch's
  // own section is new.
  auto trimmed = [](std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
  };
  EXPECT_EQ(trimmed(WithoutSection(after, "Sound")), trimmed(IniFile::FromBytes(before).ToBytes()));
  EXPECT_EQ(IniFile::FromBytes(after).ReadString("RecordData", "Kaitoran0", u""), u"一");
  EXPECT_NE(after.find("[Sound]\r\nEffects=0\r\n"), std::string::npos);
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(SoundSwitchTest, AChoiceThatCannotBeKeptIsReported) {
  ProgramRun run(dir, platform);
  SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
  run.game.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());
  SetFileFaultHook(nullptr);
  EXPECT_FALSE(run.sound.On());  // it holds for this run
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].find(u"効果音"), std::u16string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Settei2.ini"));
}

// ---- the saved game is the same with and without the features beside the game (the notebook
// with its learning switches off, the sound switch) ----

// Plays a fixed game in a fresh folder: added idioms dealt, two answered, a third begun, a
// font chosen, a game over, a new attempt, then the game saved on closing. Returns the
// folder's files.
struct Saved {
  std::string record, settings, fontStyle;
};

Saved PlayFixedGame(bool withSideFeatures) {
  TempDir dir;
  FakePlatform platform;
  platform.fontChoice = Font{u"IPAPMincho", 12, clBlack, fsBold | fsItalic};
  ProgramRun run(dir, platform, 4321);
  Game& g = run.game;
  std::unique_ptr<Notebook> notebook;
  // The learning switches as a player finds them: off.
  SettingSwitch practice(SettingSwitch::kPractice, dir.path() / "data" / "Settei2.ini", platform);
  if (withSideFeatures) {
    notebook = std::make_unique<Notebook>(dir.path() / "data" / "Jukugocho.txt");
    notebook->Load();
    g.ShowSwitch(Game::SideSwitch::Practice, practice.Restore());
    ConnectNotebook(g, *notebook, practice);
    g.ShowSwitch(Game::SideSwitch::Sound, run.sound.Toggle());
  }
  SetTuika(g, {u"自作一号", u"自作二号", u"自作三号", u"自作四号", u"自作五号", u"自作六号"});
  LeaveUndealt(g, {3, 30, 60});
  g.FormKeyDown(kVkShift);
  AnswerSlot(g, 5);
  AnswerSlot(g, 4);
  g.F1Click();
  g.BtnCancelClick();
  EatDealt(g, 5, 1);
  platform.answers = {true};
  g.FormCloseQuery();
  if (notebook) {
    EXPECT_TRUE(notebook->Save());
  }
  EXPECT_EQ(platform.messages.back(), u"保存しました。");
  Saved saved{dir.Read("data/record2.dat"), dir.Read("data/Settei2.ini"),
              dir.Read("data/Font2.dat")};
  if (withSideFeatures) {
    EXPECT_NE(saved.settings.find("[Sound]"), std::string::npos);
    EXPECT_FALSE(notebook->Records().empty());
    EXPECT_TRUE(notebook->LastReview());  // the notebook heard the attempt given up
  }
  return saved;
}

TEST(SideFeaturesTest, TheSavedGameIsByteForByteTheSameWithAndWithoutThem) {
  const Saved plain = PlayFixedGame(false);
  const Saved watched = PlayFixedGame(true);
  ASSERT_EQ(plain.record.size(), static_cast<std::size_t>(kRecordSize));
  EXPECT_EQ(watched.record, plain.record);
  EXPECT_EQ(watched.fontStyle, plain.fontStyle);
  // The settings file: every section the game keeps (the added idioms of the round, the
  // answer row and hints, the font) is the same; the sound switch only adds its own.
  ASSERT_NE(plain.settings.find("[TuikaMondai"), std::string::npos);
  ASSERT_NE(plain.settings.find("[RecordData]"), std::string::npos);
  ASSERT_NE(plain.settings.find("[Font]"), std::string::npos);
  EXPECT_EQ(plain.settings.find("[Sound]"), std::string::npos);
  EXPECT_EQ(WithoutSection(watched.settings, "Sound"), plain.settings);
}

}  // namespace
}  // namespace mojimori::testing
