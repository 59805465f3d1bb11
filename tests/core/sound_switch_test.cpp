// The sound switch (設定 > 効果音), and the saved game left alone by what the session adds to
// the game (the sound switch, the idiom notebook and the learning switches).
#include <gtest/gtest.h>

#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "SessionFixture.h"
#include "notebook/Notebook.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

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

class SoundSwitchTest : public SessionTest {
 protected:
  Session& Run(std::uint64_t seed = 99) { return SessionTest::Run(seed); }
};

TEST_F(SoundSwitchTest, OnByDefaultOffSilencesEverySoundAndARestartKeepsIt) {
  {
    Session& s = Run();
    EXPECT_TRUE(s.SwitchOn(SwitchId::Sound));
    EXPECT_TRUE(Checked("Sound1"));
    EXPECT_EQ(MenuEntryOf(s, "Sound1")->Kind, ItemKind::Check);
    s.game().FormKeyDown(kVkShift);
    s.game().FailStage();
    EXPECT_EQ(platform.sounds, std::vector<std::string>{"ending1.wav"});

    platform.sounds.clear();
    EXPECT_EQ(s.Choose("Sound1"), FrontAction::None);
    EXPECT_FALSE(Checked("Sound1"));
    // A sound still playing is cut off at once: an empty name plays nothing.
    EXPECT_EQ(platform.sounds, std::vector<std::string>{""});
  }
  {
    platform.sounds.clear();
    Session& s = Run();
    EXPECT_FALSE(s.SwitchOn(SwitchId::Sound));
    EXPECT_FALSE(Checked("Sound1"));
    // Every sound of the game goes through PlayWave; none of them comes out.
    s.game().FormKeyDown(kVkShift);
    for (const char* wave : {"seikai.wav", "buzz02.wav", "ending1.wav", "fanfare2.wav",
                             "fanfare4.wav", "fanfare5.wav"})
      s.game().PlayWave(wave);
    s.game().FailStage();
    EXPECT_TRUE(platform.sounds.empty());
    // Everything else still reaches the desktop.
    platform.answers = {true};
    EXPECT_TRUE(s.game().platform().AskYesNo(u"質問"));
    platform.messages.clear();
    s.game().platform().ShowMessage(u"知らせ");
    EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"知らせ"});
    // Switched on again, nothing is cut off and the next sound plays.
    s.Choose("Sound1");
    EXPECT_TRUE(platform.sounds.empty());
    s.game().PlayWave("seikai.wav");
    EXPECT_EQ(platform.sounds, std::vector<std::string>{"seikai.wav"});
  }
  {
    Session& s = Run();
    EXPECT_TRUE(s.SwitchOn(SwitchId::Sound));
    EXPECT_TRUE(Checked("Sound1"));
  }
  // A damaged value never silences the game: only an explicit 0 does.
  dir.Write("data/Settei2.ini", "[Sound]\r\nEffects=off\r\n");
  EXPECT_TRUE(Run().SwitchOn(SwitchId::Sound));
  EXPECT_TRUE(Checked("Sound1"));
}

TEST_F(SoundSwitchTest, TheChoiceSurvivesEveryOtherWriteOfTheSettingsFile) {
  // A file with every section the game keeps there, and one a user added by hand.
  dir.Write("data/Settei2.ini",
            "[Font]\r\nName=IPAPGothic\r\n[About]\r\nURL=https://example.jp/\r\n"
            "[Mine]\r\nKey=value\r\n");
  platform.fontChoice = Font{u"IPAPMincho", 12, clBlack, fsBold};
  {
    Session& s = Run();
    s.Choose("Sound1");  // off
    s.Choose("F1");      // the font choice rewrites the file
    s.game().FormKeyDown(kVkShift);
    platform.answers = {true};
    ASSERT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);  // the saved game rewrites it too
    ASSERT_EQ(platform.messages.back(), u"保存しました。");
  }
  const IniFile ini(dir.path() / "data" / "Settei2.ini");
  EXPECT_EQ(ini.ReadString("Sound", "Effects", u"?"), u"0");
  EXPECT_EQ(ini.ReadString("Font", "Name", u"?"), u"IPAPMincho");
  EXPECT_EQ(ini.ReadString("About", "URL", u"?"), u"https://example.jp/");
  EXPECT_EQ(ini.ReadString("Mine", "Key", u"?"), u"value");
  EXPECT_TRUE(ini.HasKey("RecordData", "Kaitoran0"));
  Session& s = Run();
  EXPECT_FALSE(s.SwitchOn(SwitchId::Sound));
  EXPECT_EQ(s.game().state().form.LblMoji[0].LabelFont.Name, u"IPAPMincho");  // the font came back too
}

TEST_F(SoundSwitchTest, SwitchingChangesNothingElseInTheFile) {
  const std::string before =
      "[Font]\r\nName=IPAPGothic\r\n[RecordData]\r\nKaitoran0=\x88\xea\r\nLblImi=\r\n";
  dir.Write("data/Settei2.ini", before);
  Run().Choose("Sound1");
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
  Session& s = Run();
  SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
  s.Choose("Sound1");
  SetFileFaultHook(nullptr);
  EXPECT_FALSE(s.SwitchOn(SwitchId::Sound));  // it holds for this run
  EXPECT_FALSE(Checked("Sound1"));
  s.game().PlayWave("seikai.wav");
  EXPECT_EQ(platform.sounds, std::vector<std::string>{""});  // the cut-off, then nothing
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_NE(platform.messages[0].find(u"効果音"), std::u16string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "Settei2.ini"));
}

// ---- the saved game is the same for the designed game alone and for a session (the notebook
// with its learning switches off, the sound switched off) ----

// Plays a fixed game in a fresh folder: added idioms dealt, two answered, a third begun, a
// font chosen, a game over, a new attempt, then the game saved on closing. Returns the
// folder's files.
struct Saved {
  std::string record, settings, fontStyle, notebook;
};

Saved PlayFixedGame(bool inSession) {
  TempDir dir;
  FakePlatform platform;
  platform.fontChoice = Font{u"IPAPMincho", 12, clBlack, fsBold | fsItalic};
  std::unique_ptr<Game> alone;
  std::unique_ptr<Session> session;
  if (inSession) {
    session = std::make_unique<Session>(platform, AppPaths::Beside(dir.path()), Host::Desktop,
                                        [] { return std::string(kSessionToday); });
    session->Start();
  } else {
    alone = std::make_unique<Game>(platform, AppPaths::Beside(dir.path()));
    alone->FormCreate();
  }
  Game& g = inSession ? session->game() : *alone;
  g.Seed(4321);
  if (session) {
    // The learning switches as a player finds them: off; the sound switched off.
    EXPECT_FALSE(session->SwitchOn(SwitchId::Practice));
    EXPECT_FALSE(session->SwitchOn(SwitchId::AutoReview));
    session->Choose("Sound1");
  }
  SetTuika(g, {u"自作一号", u"自作二号", u"自作三号", u"自作四号", u"自作五号", u"自作六号"});
  LeaveUndealt(g, {3, 30, 60});
  g.FormKeyDown(kVkShift);
  AnswerSlot(g, 5);
  AnswerSlot(g, 4);
  if (session) session->Choose("F1");
  else g.F1Click();
  g.BtnCancelClick();
  EatDealt(g, 5, 1);
  platform.answers = {true};
  if (session) EXPECT_EQ(session->CloseQuery(), Session::CloseAnswer::Close);
  else EXPECT_TRUE(g.FormCloseQuery());
  EXPECT_EQ(platform.messages.back(), u"保存しました。");
  Saved saved{dir.Read("data/record2.dat"), dir.Read("data/Settei2.ini"),
              dir.Read("data/Font2.dat"), dir.Read("data/Jukugocho.txt")};
  if (session) {
    EXPECT_NE(saved.settings.find("[Sound]"), std::string::npos);
    EXPECT_FALSE(session->notebook().Records().empty());
    EXPECT_TRUE(session->notebook().LastReview());  // the notebook heard the attempt given up
    EXPECT_FALSE(session->notebook().Changed());     // and was saved with the game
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
  // The notebook is a file of its own beside them.
  EXPECT_TRUE(plain.notebook.empty());
  EXPECT_TRUE(Notebook::Parse(watched.notebook));
}

}  // namespace
}  // namespace mojimori::testing
