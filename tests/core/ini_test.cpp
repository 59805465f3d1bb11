// The settings file layer: Windows INI rules over code page 932 text.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>

#include "GameFixture.h"
#include "PersistHelpers.h"
#include "model/TuikaFile.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

IniFile Parse(const std::u16string& text) { return IniFile::FromBytes(Cp932Ini(text)); }

struct ReadCase {
  const char* name;
  std::u16string file;
  const char* section;
  const char* key;
  std::optional<std::u16string> value;
};

TEST(IniFile, ReadsAsWindowsDoes) {
  const ReadCase cases[] = {
      {"names without case", u"[recorddata]\nKAITORAN0=温\n", "RecordData", "Kaitoran0", u"温"},
      {"first duplicate key wins", u"[Font]\nName=first\nname=second\n", "Font", "Name", u"first"},
      {"first duplicate section wins", u"[Font]\nName=first\n[Other]\nA=1\n[FONT]\nName=second\n",
       "Font", "Name", u"first"},
      {"key only in the later duplicate section", u"[Font]\nName=a\n[font]\nSize=12\n", "Font",
       "Size", u"12"},
      {"spaces and tabs trimmed", u"[S]\n  Key \t=  \t値 の 中  \t\n", "S", "Key", u"値 の 中"},
      {"full-width spaces are kept", u"[S]\nKey=　値　\n", "S", "Key", u"　値　"},
      {"empty value is present", u"[S]\nKey=\n", "S", "Key", u""},
      {"missing key", u"[S]\nOther=1\n", "S", "Key", std::nullopt},
      {"missing section", u"[T]\nKey=1\n", "S", "Key", std::nullopt},
      {"comment lines", u"[S]\n;Key=no\nKey=yes\n", "S", "Key", u"yes"},
      {"lone LF and CR LF mixed", u"[S]\r\nA=1\nKey=2\r\n", "S", "Key", u"2"},
      // Trail bytes 0x5B '[' and 0x5D ']' (ー, ‐) inside a section name.
      {"section with bracket trail bytes", u"[ー‐ソ]\nKey=ok\n", "ー‐ソ", "Key", u"ok"},
      // ア is 83 41 and ャ is 83 61: only the ASCII case of the trail byte differs.
      {"trail bytes are not case-folded (1)", u"[S]\nア=one\nャ=two\n", "S", "ア", u"one"},
      {"trail bytes are not case-folded (2)", u"[S]\nア=one\nャ=two\n", "S", "ャ", u"two"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const IniFile ini = Parse(c.file);
    EXPECT_EQ(ini.Find(c.section, c.key), c.value);
    EXPECT_EQ(ini.HasKey(c.section, c.key), c.value.has_value());
    EXPECT_EQ(ini.ReadString(c.section, c.key, u"既定"), c.value.value_or(u"既定"));
  }
}

TEST(IniFile, ValuesWithBackslashTrailBytesRoundTripThroughTheFile) {
  TempDir dir;
  const auto path = dir.path() / "data" / "Settei2.ini";
  // 表 (95 5C), ソ (83 5C), ー (81 5B), ‐ (81 5D), 能 (94 5C).
  const std::u16string value = u"表示ソー‐能力";
  {
    IniFile ini(path);
    EXPECT_FALSE(ini.Exists());
    ini.WriteString("TuikaMondai0", "Imi", value);
    ini.WriteString("TuikaMondai0", "Yomi", u"ひょうじ");
    ASSERT_TRUE(ini.Save());
  }
  const std::string bytes = dir.Read("data/Settei2.ini");
  EXPECT_NE(bytes.find("Imi=" + ToCp932(value) + "\r\n"), std::string::npos);
  EXPECT_NE(bytes.find(std::string("\x95\x5C\x8E\xA6\x83\x5C", 6)), std::string::npos);
  const IniFile back(path);
  EXPECT_TRUE(back.Exists());
  EXPECT_EQ(back.ReadString("TuikaMondai0", "Imi", u""), value);
  EXPECT_EQ(back.ReadString("TuikaMondai0", "Yomi", u""), u"ひょうじ");
}

TEST(IniFile, WritingKeepsOtherSectionsAndDropsDuplicatesOfTheKeyWritten) {
  const std::u16string file =
      u"; settings\n[Font]\nName=ＭＳ Ｐ明朝\n[About]\nURL=http://example.com/a\n"
      u"[RecordData]\nLblImi=old\nlblimi=older\n";
  IniFile ini = Parse(file);
  ini.WriteString("RECORDDATA", "LblImi", u"new");
  ini.WriteString("TuikaMondai4", "Jukugo", u"一期一会");
  const IniFile back = IniFile::FromBytes(ini.ToBytes());
  EXPECT_EQ(back.ReadString("Font", "Name", u""), u"ＭＳ Ｐ明朝");
  EXPECT_EQ(back.ReadString("About", "URL", u""), u"http://example.com/a");
  EXPECT_EQ(back.ReadString("RecordData", "LblImi", u""), u"new");
  EXPECT_EQ(back.ReadString("TuikaMondai4", "Jukugo", u""), u"一期一会");
  const std::string bytes = ini.ToBytes();
  EXPECT_EQ(bytes.find("older"), std::string::npos);
  EXPECT_NE(bytes.find("Name=" + ToCp932(u"ＭＳ Ｐ明朝") + "\r\n"), std::string::npos);
  // Windows line ends only.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at " << i;
    }
  }
}

TEST(IniFile, LineBreaksInAValueCannotInjectKeys) {
  IniFile ini = Parse(u"[RecordData]\nKaitoran0=a\n");
  ini.WriteString("RecordData", "LblImi", u"one\r\nKaitoran0=evil\ntwo");
  const IniFile back = IniFile::FromBytes(ini.ToBytes());
  EXPECT_EQ(back.ReadString("RecordData", "Kaitoran0", u""), u"a");
  EXPECT_EQ(back.ReadString("RecordData", "LblImi", u""), u"one  Kaitoran0=evil two");
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
  TempDir dir;
  const auto path = dir.path() / "data" / "Settei2.ini";
  std::filesystem::create_directories(path);  // a folder where the file should be
  IniFile ini(path);
  EXPECT_FALSE(ini.Exists());
  ini.WriteString("Font", "Name", u"x");
  EXPECT_FALSE(ini.Save());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(IniFile, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  const std::string old = Cp932Ini(u"[Font]\nName=古い\n");
  dir.Write("data/Settei2.ini", old);
  IniFile ini(dir.path() / "data" / "Settei2.ini");
  ini.WriteString("Font", "Name", u"新しい");
  for (FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename}) {
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    EXPECT_FALSE(ini.Save());
    SetFileFaultHook(nullptr);
    EXPECT_EQ(dir.Read("data/Settei2.ini"), old);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "data"), {}), 1);
}

// A settings file longer than any the game writes is read up to the limit and no further,
// in whole lines, and is never written back (that would drop the rest). Up to a gigabyte
// behind the limit (a sparse file) costs neither time nor memory.
TEST(IniFile, ALongFileIsReadUpToTheLimitAndNeverWrittenBack) {
  for (const std::uintmax_t hole : {std::uintmax_t{0}, std::uintmax_t{1} << 30}) {
    SCOPED_TRACE(hole);
    TempDir dir;
    std::u16string text = u"[Font]\nName=IPAPMincho\n[Filler]\n";
    for (int i = 0; text.size() < IniFile::kMaxBytes; ++i) text += u"Key" + ToU16(i) + u"=0123456789\n";
    text += u"[About]\nURL=http://example.com/\n";
    const std::string bytes = Cp932Ini(text);
    dir.Write("data/Settei2.ini", bytes);
    const auto path = dir.path() / "data" / "Settei2.ini";
    if (hole) std::filesystem::resize_file(path, hole);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    IniFile ini(path);
    [[maybe_unused]] const auto elapsed = std::chrono::steady_clock::now() - start;
#if !defined(__SANITIZE_ADDRESS__)
    // Timed and weighed in the optimised build only (the sanitizers slow down and count their
    // own memory).
    EXPECT_LT(elapsed, std::chrono::milliseconds(1000));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT((after.ru_maxrss - before.ru_maxrss) * 1024L, static_cast<long>(16 * IniFile::kMaxBytes));
#endif
    EXPECT_EQ(ini.ReadString("Font", "Name", u""), u"IPAPMincho");
    EXPECT_TRUE(ini.HasKey("Filler", "Key0"));
    EXPECT_FALSE(ini.HasKey("About", "URL"));
    ini.WriteString("Font", "Name", u"IPAPGothic");
    EXPECT_FALSE(ini.BytesToSave());
    EXPECT_FALSE(ini.Save());
    EXPECT_EQ(std::filesystem::file_size(path), hole ? hole : bytes.size());
  }
}

// The room a file must leave: whatever a file holds besides the game's own entries, the
// game's save with every own entry at its largest, in the larger UTF-8 form, stays within the
// limit, and the file it writes is taken again. Half-width katakana take one byte in code
// page 932 and three in UTF-8, so the larger form is the one counted.
TEST(IniFile, AFileTheGameTakesLeavesRoomForItsLargestSave) {
  const std::u16string fillers[] = {u"0123456789", u"ｶﾀｶﾅｶﾀｶﾅｶﾀ"};
  for (const std::u16string& filler : fillers) {
    SCOPED_TRACE(ToUtf8(filler));
    // As much of the player's own as is taken: one more entry and it would not be.
    const auto withEntries = [&](int count) {
      std::u16string t = u"[Font]\nName=IPAPMincho\n[Filler]\n";
      for (int i = 0; i < count; ++i) t += u"Key" + ToU16(i) + u"=" + filler + u"\n";
      return t;
    };
    const auto taken = [&](int count) {
      return IniFile::FromBytes(Cp932Ini(withEntries(count))).Problem() == IniFile::ReadProblem::None;
    };
    int low = 0, high = 1 << 17;  // taken(low), not taken(high)
    ASSERT_TRUE(taken(low));
    ASSERT_FALSE(taken(high));
    while (high - low > 1) (taken((low + high) / 2) ? low : high) = (low + high) / 2;
    const std::u16string text = withEntries(low);
    TempDir dir;
    dir.Write("data/Settei2.ini", Cp932Ini(text));
    const auto path = dir.path() / "data" / "Settei2.ini";
    for (int save = 0; save < 2; ++save) {
      SCOPED_TRACE(save);
      IniFile ini(path);
      ASSERT_EQ(ini.Problem(), IniFile::ReadProblem::None);
      // Every entry the game writes, at its longest, in characters code page 932 lacks.
      const auto longest = [](std::size_t units) { return std::u16string(units, u'鷗'); };
      for (int n = 0; n < 6; ++n) {
        const std::string section = "TuikaMondai" + std::to_string(n);
        ini.WriteString(section, "Jukugo", longest(IniFile::kMaxIdiomUnits));
        ini.WriteString(section, "Imi", longest(IniFile::kMaxTextUnits));
        ini.WriteString(section, "Yomi", longest(IniFile::kMaxTextUnits));
      }
      for (int i = 0; i < 4; ++i)
        ini.WriteString("RecordData", "Kaitoran" + std::to_string(i), longest(IniFile::kMaxIdiomUnits));
      ini.WriteString("RecordData", "LblImi", longest(IniFile::kMaxTextUnits));
      ini.WriteString("RecordData", "LblSeikai",
                      longest(IniFile::kMaxIdiomUnits) + u"(" + longest(IniFile::kMaxTextUnits) + u")");
      ini.WriteString("RecordData", "LblYomi", longest(IniFile::kMaxTextUnits));
      ini.WriteString("Font", "Name", longest(IniFile::kMaxFontNameUnits));
      for (const auto& [section, key] : {std::pair{"Sound", "Effects"}, {"Review", "ShowAtEnd"}, {"Practice", "WeakFirst"}})
        ini.WriteString(section, key, u"1");
      ASSERT_TRUE(ini.BytesToSave());
      EXPECT_TRUE(ini.Save());
      EXPECT_LE(std::filesystem::file_size(path), IniFile::kMaxBytes);
      EXPECT_EQ(IniFile(path).ReadString("Filler", "Key0", u""), filler);
    }
  }
}

// The largest settings file the game itself writes stays within what is read: six added
// idioms of the longest texts the added-idiom file allows, and the hint labels at their longest.
TEST_F(PersistTest, TheLargestSavedSettingsFileIsReadWhole) {
  std::vector<std::array<std::u16string, 3>> entries;
  const std::u16string longest(kMaxTuikaLineLength, u'長');
  for (int k = 0; k < 6; ++k)
    entries.push_back({u"長文熟" + ToU16(k), longest, std::u16string(kMaxTuikaLineLength, u'よ')});
  dir.Write(u8"追加問題.txt", TuikaFile(entries));
  Start();
  ASSERT_EQ(game->state().TuikaCount, 6);
  SavedGame s;
  s.mondai = {170, 171, 172, 173, 174, 175};
  PutIntoGame(*game, s);
  Arrange(*game, {.ImiText = longest,
                  .YomiText = entries[0][2],
                  .SeikaiText = entries[0][0] + u"(" + entries[0][2] + u")"});
  PutAnswer(*game, 0, u"長", game->state().KaitoFixed[0]);
  platform.answers = {true};
  game->FormCloseQuery();
  ASSERT_EQ(platform.messages, std::vector<std::u16string>{u"保存しました。"});
  const auto path = dir.path() / "data" / "Settei2.ini";
  EXPECT_LE(std::filesystem::file_size(path), IniFile::kMaxBytes / 8);  // far below the limit
  const IniFile ini(path);
  EXPECT_TRUE(ini.BytesToSave());
  EXPECT_EQ(ini.ReadString("TuikaMondai5", "Imi", u""), longest);
}

// The saved game and the font choice share the file.
TEST_F(PersistTest, SavingTheGameKeepsTheFontSection) {
  dir.Write("data/Settei2.ini",
            Cp932Ini(u"[Font]\nName=IPAPMincho\n[About]\nURL=http://example.com/\n"
                     u"[RecordData]\nKaitoran0=古\n"));
  Start();
  PutIntoGame(*game, SavedGame{});
  PutAnswer(*game, 0, u"表", game->state().KaitoFixed[0]);
  platform.answers = {true};
  game->FormCloseQuery();
  ASSERT_EQ(platform.messages, std::vector<std::u16string>{u"保存しました。"});
  const IniFile ini(dir.path() / "data" / "Settei2.ini");
  EXPECT_EQ(ini.ReadString("Font", "Name", u""), u"IPAPMincho");
  EXPECT_EQ(ini.ReadString("About", "URL", u""), u"http://example.com/");
  EXPECT_EQ(ini.ReadString("RecordData", "Kaitoran0", u""), u"表");
  // The next run restores the font from the same file.
  Restart();
  for (const Label* target : game->state().form.FontTargets()) EXPECT_EQ(target->LabelFont.Name, u"IPAPMincho");
}

}  // namespace
}  // namespace mojimori::testing
