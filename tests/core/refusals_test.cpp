// Files the game cannot use are told once, by name and reason, and kept aside instead of
// being overwritten: a damaged saved game, a settings file that cannot be read whole, added
// idioms that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "PersistHelpers.h"
#include "persist/KeepAside.h"
#include "model/TuikaFile.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

namespace fs = std::filesystem;

// The search covers all the messages, so two calls may be satisfied by different ones. Where name
// and reason must stand together, the caller first asserts that there is exactly one.
bool Mentions(const std::vector<std::u16string>& problems, std::u16string_view part) {
  for (const std::u16string& p : problems)
    if (p.find(part) != std::u16string::npos) return true;
  return false;
}

TEST_F(PersistTest, ADamagedRecordIsToldKeptAsideAndTheHighScoreStays) {
  struct Case {
    const char* name;
    // Takes the bytes of a good record and returns the damaged ones. Each case spoils one thing,
    // so the reason told can be traced to it.
    std::function<std::string(std::string)> damage;
    std::u16string reason;
  };
  const Case cases[] = {
      {"cut short", [](std::string r) { return r.substr(0, 500); }, u"途中で切れている"},
      {"stage byte flipped", [](std::string r) { return r.replace(472, 1, 1, char(9)); }, u"内容が壊れている"},
      {"life beyond the stage's", [](std::string r) { return r.replace(408, 1, 1, char(77)); }, u"内容が壊れている"},
      {"a board slot out of range", [](std::string r) { return r.replace(0, 1, 1, char(42)); }, u"内容が壊れている"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SavedGame saved;
    // Differs from the default of 8100, so a score that was kept cannot be confused with one that
    // was reset.
    saved.highScore = 9999;
    WriteSaved(saved);
    const std::string damaged = c.damage(dir.Read("data/record2.dat"));
    dir.Write("data/record2.dat", damaged);
    // The fake platform is shared by all the cases, and messages left from the last one would
    // break the count of one.
    platform.problems.clear();
    EXPECT_FALSE(RunTitle(true)) << "a damaged game must not be offered";
    ASSERT_EQ(platform.problems.size(), 1u);
    EXPECT_TRUE(Mentions(platform.problems, u"record2.dat"));
    EXPECT_TRUE(Mentions(platform.problems, c.reason));
    EXPECT_TRUE(Mentions(platform.problems, u"record2-damaged-1.dat"));
    // The copy must match byte for byte, since it is all that remains of the player's file once a
    // new record takes its place.
    EXPECT_EQ(dir.Read("data/record2-damaged-1.dat"), damaged);
    // In its place a record without a game: nothing to offer, nothing to tell, next time.
    platform.problems.clear();
    EXPECT_FALSE(RunTitle(true));
    EXPECT_TRUE(platform.problems.empty());
    // The score can be rescued only if bytes 480 to 483 are there. The record cut to 500 bytes
    // still has them.
    if (damaged.size() >= 484) {
      EXPECT_EQ(Int32At(dir.Read("data/record2.dat"), 480), 9999);
    }
    // The next case expects the number 1 in the name again, so this copy has to go.
    fs::remove(dir.path() / "data" / "record2-damaged-1.dat");
  }
}

TEST_F(PersistTest, ARecordWhoseTextsDoNotFitIsToldAsSuch) {
  SavedGame saved;
  WriteSaved(saved);
  // The settings file of another game: its answer row cannot lie on this board.
  dir.Write("data/Settei2.ini", Cp932Ini(u"[RecordData]\nKaitoran0=鬱\nKaitoran1=鬱\n"));
  // The record is intact here and only the texts disagree with it, so the reason must differ from
  // the two for damaged bytes.
  EXPECT_FALSE(RunTitle(true));
  EXPECT_TRUE(Mentions(platform.problems, u"設定ファイルに保存した文字と合わない"));
  EXPECT_TRUE(fs::exists(dir.path() / "data" / "record2-damaged-1.dat"));
}

// Texts longer than the game ever keeps cannot come from its own save: the next save would
// write them again, past the room the settings file leaves. Each at its longest is offered.
TEST_F(PersistTest, ASavedGameWithTextsLongerThanTheGameKeepsIsRefused) {
  struct Case {
    std::u16string section;  // lines of the settings file besides the saved game's own
    bool addedIdiom;         // slot 4 holds an added idiom taken over from the file
  };
  const auto text = [](std::size_t units) { return std::u16string(units, u'長'); };
  const std::size_t most = IniFile::kMaxTextUnits;
  const std::size_t seikai = IniFile::kMaxIdiomUnits + IniFile::kMaxTextUnits + 2;
  for (const std::size_t extra : {0, 1}) {
    const Case cases[] = {
        {u"LblImi=" + text(most + extra), false},
        {u"LblYomi=" + text(most + extra), false},
        {u"LblSeikai=" + text(seikai + extra), false},
        {u"[TuikaMondai4]\nJukugo=モジモリ\nImi=" + text(most + extra) + u"\nYomi=もじもり", true},
        {u"[TuikaMondai4]\nJukugo=モジモリ\nImi=意味\nYomi=" + text(most + extra), true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(ToUtf8(c.section.substr(0, 20)) + (extra ? " (one too long)" : ""));
      SavedGame saved;
      if (c.addedIdiom) saved.mondai[4] = 170;
      dir.Write("data/record2.dat", RecordOf(saved));
      // Of two equal keys the first counts.
      dir.Write("data/Settei2.ini",
                Cp932Ini(u"[RecordData]\n" + c.section + u"\n" + RecordDataSection(saved)));
      platform.problems.clear();
      EXPECT_EQ(RunTitle(false), extra == 0);
      EXPECT_EQ(Mentions(platform.problems, u"設定ファイルに保存した文字と合わない"), extra == 1);
      fs::remove(dir.path() / "data" / "record2-damaged-1.dat");
    }
  }
}

// Something other than a file at a name the game writes would make every save fail (and
// each close advise freeing disk space). Start-up tells it, with that cause, and moves it
// aside whole; the next save works.
TEST_F(PersistTest, AThingOfTheWrongKindAtAFileOfTheGameIsToldAndMovedAside) {
  struct Case {
    const char* name;
    const char* at;
    std::function<void(const fs::path&)> make;
    std::u16string told;
    const char* aside;
  };
  const auto folder = [](const fs::path& p) {
    fs::create_directories(p / "inside");
    std::ofstream(p / "inside" / "kept.txt") << "kept";
  };
  const Case cases[] = {
      {"a folder at the record", "record2.dat", folder, u"普通のファイルではないため使えません。", "record2-damaged-1.dat"},
      {"a pipe at the record", "record2.dat", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       u"普通のファイルではないため使えません。", "record2-damaged-1.dat"},
      {"a folder at the save's journal", ".mojimori-journal", folder, u"の名前でフォルダがある",
       ".mojimori-journal-damaged-1"},
      {"a folder at the font's style", "Font2.dat", folder, u"普通のファイルではないため使えません。",
       "Font2-damaged-1.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    const fs::path data = fresh.path() / "data";
    c.make(data / c.at);
    FakePlatform p;
    Game g(p, AppPaths::Beside(fresh.path()));
    g.FormCreate();
    ASSERT_EQ(p.problems.size(), 1u);
    EXPECT_NE(p.problems[0].find(FileNameText(data / c.at)), std::u16string::npos);
    EXPECT_NE(p.problems[0].find(c.told), std::u16string::npos);
    EXPECT_EQ(p.problems[0].find(u"書き込めるように"), std::u16string::npos);  // not the folder's fault
    EXPECT_NE(p.problems[0].find(FileNameText(data / c.aside)), std::u16string::npos);
    EXPECT_FALSE(fs::exists(fs::symlink_status(data / c.at)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(data / c.aside)));
    if (fs::is_directory(data / c.aside)) {
      EXPECT_TRUE(fs::exists(data / c.aside / "inside" / "kept.txt"));
    }
    EXPECT_EQ(g.state().form.LblHighScore.Caption, u"8100 ");
    g.Seed(5);
    g.FormKeyDown(kVkShift);
    p.answers = {true};
    g.FormCloseQuery();
    EXPECT_EQ(p.messages, std::vector<std::u16string>{u"保存しました。"});
    EXPECT_TRUE(fs::is_regular_file(data / "record2.dat"));
  }
}

TEST_F(PersistTest, AGoodSaveIsOfferedAndNothingIsTold) {
  WriteSaved(SavedGame{});
  // The result tells whether the game was offered, not how the offer was answered: it is true here
  // although the argument is false.
  EXPECT_TRUE(RunTitle(false));
  EXPECT_TRUE(platform.problems.empty());
  EXPECT_FALSE(fs::exists(dir.path() / "data" / "record2-damaged-1.dat"));
}

// What cannot be read whole is moved aside, so that later saves are not blocked.
TEST_F(PersistTest, ASettingsFileThatCannotBeReadIsSetAsideAndSavesWorkAgain) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::u16string reason;
  };
  const Case cases[] = {
      {"larger than any the game writes",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary)
             << "[Font]\r\nName=IPAPMincho\r\n" << std::string(IniFile::kMaxBytes + 10, 'x');
       },
       u"大きすぎる"},
      // Read whole, but no room is left for what a save of the game adds to it.
      {"of exactly the limit",
       [](const fs::path& p) {
         std::string bytes = "[Font]\r\nName=IPAPMincho\r\n[Filler]\r\n";
         for (int i = 0; bytes.size() < IniFile::kMaxBytes - 40; ++i)
           bytes += "Key" + std::to_string(i) + "=0123456789\r\n";
         bytes += "Last=" + std::string(IniFile::kMaxBytes - bytes.size() - 7, 'y') + "\r\n";
         ASSERT_EQ(bytes.size(), IniFile::kMaxBytes);
         std::ofstream(p, std::ios::binary) << bytes;
       },
       u"大きすぎる"},
      {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, u"普通のファイルではない"},
      {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       u"普通のファイルではない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    fs::create_directories(fresh.path() / "data");
    const fs::path ini = fresh.path() / "data" / "Settei2.ini";
    c.make(ini);
    FakePlatform p;
    Game g(p, AppPaths::Beside(fresh.path()));
    g.FormCreate();
    ASSERT_EQ(p.problems.size(), 1u);
    EXPECT_NE(p.problems[0].find(u"Settei2.ini"), std::u16string::npos);
    EXPECT_NE(p.problems[0].find(c.reason), std::u16string::npos);
    EXPECT_NE(p.problems[0].find(u"Settei2-damaged-1.ini"), std::u16string::npos);
    EXPECT_TRUE(fs::exists(fs::symlink_status(fresh.path() / "data" / "Settei2-damaged-1.ini")));
    // A game played and saved now is saved.
    g.Seed(5);
    g.FormKeyDown(kVkShift);
    p.answers = {true};
    g.FormCloseQuery();
    EXPECT_EQ(p.messages, std::vector<std::u16string>{u"保存しました。"});
    EXPECT_TRUE(fs::is_regular_file(ini));
  }
}

TEST(TuikaDropped, WhatCannotBeUsedIsToldWithItsLines) {
  const std::string header = [] {
    std::string h;
    for (int i = 0; i < 15; ++i) h += "header\n";
    return h;
  }();
  struct Case {
    const char* name;
    std::string body;
    std::size_t used;
    std::vector<std::size_t> lines;
    bool mixed;
  };
  const Case cases[] = {
      {"all good, blank lines at the end", "一期一会\nいみ\nよみ\n\n\n", 1, {}, false},
      {"five characters", "一期一会会\nいみ\nよみ\n温故知新\nいみ\nよみ\n", 1, {16}, false},
      {"an empty meaning", "温故知新\nいみ\nよみ\n一期一会\n \nよみ\n", 1, {19}, false},
      {"an entry cut short at the end", "温故知新\nいみ\nよみ\n一期一会\nいみ\n", 1, {19}, false},
      {"a blank entry between two is no entry", "温故知新\nいみ\nよみ\n\n\n\n一期一会\nいみ\nよみ\n", 2, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TuikaDropped dropped;
    // Entries are read in threes, and a bad one must not shift those after it: the entry that
    // follows the five-character one is still used.
    EXPECT_EQ(ParseTuikaFile(header + c.body, &dropped).size(), c.used);
    EXPECT_EQ(dropped.lines, c.lines);
    EXPECT_EQ(dropped.mixedEncoding, c.mixed);
    // Dropped lines are the only thing to tell in these cases, so the message is empty exactly
    // when the list is.
    EXPECT_EQ(TuikaDroppedMessage(dropped).empty(), c.lines.empty());
  }
}

TEST(TuikaDropped, MixedEncodingsAndLimitsAreTold) {
  std::string header;
  for (int i = 0; i < 15; ++i) header += "header\n";
  // One entry in UTF-8, one in code page 932 (温故知新 / おんこちしん).
  const std::string cp932 = "\x89\xB7\x8C\xCC\x92\x6D\x90\x56\n\x82\xA2\x82\xDD\n\x82\xE6\x82\xDD\n";
  TuikaDropped mixed;
  ParseTuikaFile(header + "一期一会\nいみ\nよみ\n" + cp932, &mixed);
  EXPECT_TRUE(mixed.mixedEncoding);
  EXPECT_NE(TuikaDroppedMessage(mixed).find(u"UTF-8 と Shift_JIS"), std::u16string::npos);

  TuikaDropped big;
  std::string many = header;
  while (many.size() <= kMaxTuikaBytes) many += "温故知新\nむかしをたずねる\nおんこちしん\n";
  ParseTuikaFile(many, &big);
  // Which limit is met first depends on the two constants, so either one will do.
  EXPECT_TRUE(big.pastSizeLimit || big.pastEntryLimit);
  EXPECT_FALSE(TuikaDroppedMessage(big).empty());
}

TEST_F(GameTest, TheShippedTemplateTellsNothing) {
  const std::optional<std::string> bytes =
      ReadFileBytes(std::filesystem::path(MOJIMORI_SOURCE_DIR) / "data" / u8"追加問題.txt", 1 << 20);
  // Stops here if the file could not be read, since dereferencing an empty optional is undefined.
  ASSERT_TRUE(bytes);
  TuikaDropped dropped;
  // The template has no entries of its own, and its text must not be taken for broken ones, or a
  // player who never edited it would be told of a problem.
  EXPECT_TRUE(ParseTuikaFile(*bytes, &dropped).empty());
  EXPECT_FALSE(dropped.Any());
}

}  // namespace
}  // namespace mojimori::testing
