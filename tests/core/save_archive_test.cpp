// Carrying the save data in one .zip: the stored-zip reader and writer, the archive the game
// writes and reads back, archives that must be refused without changing anything, and added
// idioms given as a file.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "PersistHelpers.h"
#include "model/TuikaFile.h"
#include "model/TuikaImport.h"
#include "notebook/Notebook.h"
#include "persist/RecordCodec.h"
#include "persist/SaveArchive.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"
#include "platform/StoredZip.h"

namespace mojimori::testing {
namespace {

// Made by Info-ZIP's zip -0 (a.txt "hello\n", empty.dat ""), and by a writer that streams
// (b.txt "streamed\n", sizes and CRC after the data).
const std::string kInfoZip("\x50\x4b\x03\x04\x0a\x00\x00\x00\x00\x00\x5d\x73\x90\x5d\x20\x30\x3a\x36\x06\x00\x00\x00\x06\x00\x00\x00\x05\x00\x00\x00\x61\x2e\x74\x78\x74\x68\x65\x6c\x6c\x6f\x0a\x50\x4b\x03\x04\x0a\x00\x00\x00\x00\x00\x5d\x73\x90\x5d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x00\x65\x6d\x70\x74\x79\x2e\x64\x61\x74\x50\x4b\x01\x02\x1e\x03\x0a\x00\x00\x00\x00\x00\x5d\x73\x90\x5d\x20\x30\x3a\x36\x06\x00\x00\x00\x06\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xa4\x81\x00\x00\x00\x00\x61\x2e\x74\x78\x74\x50\x4b\x01\x02\x1e\x03\x0a\x00\x00\x00\x00\x00\x5d\x73\x90\x5d\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xa4\x81\x29\x00\x00\x00\x65\x6d\x70\x74\x79\x2e\x64\x61\x74\x50\x4b\x05\x06\x00\x00\x00\x00\x02\x00\x02\x00\x6a\x00\x00\x00\x50\x00\x00\x00\x00\x00", 208);
const std::string kStreamed("\x50\x4b\x03\x04\x14\x00\x08\x00\x00\x00\x00\x00\x21\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x05\x00\x00\x00\x62\x2e\x74\x78\x74\x73\x74\x72\x65\x61\x6d\x65\x64\x0a\x50\x4b\x07\x08\x6a\x14\xb5\xe6\x09\x00\x00\x00\x09\x00\x00\x00\x50\x4b\x01\x02\x14\x03\x14\x00\x08\x00\x00\x00\x00\x00\x21\x00\x6a\x14\xb5\xe6\x09\x00\x00\x00\x09\x00\x00\x00\x05\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x62\x2e\x74\x78\x74\x50\x4b\x05\x06\x00\x00\x00\x00\x01\x00\x01\x00\x33\x00\x00\x00\x3c\x00\x00\x00\x00\x00", 133);

std::vector<ZipEntry> Read(std::string_view bytes, std::size_t max = 16) {
  auto r = ReadStoredZip(bytes, max);
  if (auto* fault = std::get_if<ZipFault>(&r)) {
    ADD_FAILURE() << "zip refused: " << static_cast<int>(*fault);
    return {};
  }
  return std::get<std::vector<ZipEntry>>(r);
}

TEST(StoredZip, CrcAndArchivesOfOtherWriters) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Read(kInfoZip), (std::vector<ZipEntry>{{"a.txt", "hello\n"}, {"empty.dat", ""}}));
  EXPECT_EQ(Read(kStreamed), (std::vector<ZipEntry>{{"b.txt", "streamed\n"}}));
}

TEST(StoredZip, WhatItWritesReadsBackWithItsDate) {
  std::string binary(70000, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  const std::vector<ZipEntry> entries = {{"record2.dat", binary}, {"熟語.txt", "漢字\n"}, {"e", ""}};
  const std::string zip = WriteStoredZip(entries, ToDosTime(2026, 12, 16, 14, 30, 58));
  EXPECT_EQ(Read(zip), entries);
  // The local header's date: 2026-12-16 14:30:58.
  EXPECT_EQ(static_cast<unsigned char>(zip[10]) | static_cast<unsigned char>(zip[11]) << 8,
            (14 << 11) | (30 << 5) | 29);
  EXPECT_EQ(static_cast<unsigned char>(zip[12]) | static_cast<unsigned char>(zip[13]) << 8,
            (46 << 9) | (12 << 5) | 16);
  EXPECT_EQ(std::get<ZipFault>(ReadStoredZip(zip, 2)), ZipFault::TooManyFiles);
  EXPECT_EQ(Read(WriteStoredZip({})), std::vector<ZipEntry>{});
}

// Every cut of a valid archive is refused, never read past its end.
TEST(StoredZip, EveryTruncationIsRefused) {
  const std::string zip = WriteStoredZip(std::vector<ZipEntry>{{"a", "xyz"}, {"b", "12345"}});
  for (std::size_t n = 0; n < zip.size(); ++n)
    EXPECT_TRUE(std::holds_alternative<ZipFault>(ReadStoredZip(zip.substr(0, n), 16))) << n;
}

// ---- the save archive ----

const std::u16string kNotRead = u"このセーブデータは読み込めません。\r";
const std::u16string kCloseQuestion = u"ゲームを保存しますか？\r以前のデータは破棄されます。";

std::string NotebookText() {
  Notebook n("unused", [] { return std::string("2026-12-16"); });
  n.Take({PlayEventKind::Dealt, {u"温故知新", u"一期一会", u"𠮟咤激励", u"四字熟語", u"以心伝心", u"切磋琢磨"}});
  n.Take({PlayEventKind::Answered, {u"一期一会"}});
  return n.ToText();
}

class SaveArchiveTest : public PersistTest {
 protected:
  // A saved game at stage 3 with its texts, a font choice and a notebook.
  std::map<std::string, std::string> SavedFiles(int highScore = 9100) {
    SavedGame s;
    s.highScore = highScore;
    return {{"record2.dat", RecordOf(s)},
            {"Settei2.ini", Cp932Ini(u"[Font]\nName=IPAPMincho\n" + RecordDataSection(s))},
            {"Font2.dat", std::string(1, '\x02')},
            {"Jukugocho.txt", NotebookText()}};
  }
  void WriteFiles(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files) dir.Write("data/" + name, bytes);
  }
  std::map<std::string, std::string> FilesOnDisk() {
    std::map<std::string, std::string> files;
    for (std::string_view name : kSaveFileNames)
      if (FileExists(("data/" + std::string(name)).c_str()))
        files[std::string(name)] = dir.Read("data/" + std::string(name));
    return files;
  }
  static std::string Archive(const std::map<std::string, std::string>& files) {
    std::vector<ZipEntry> entries;
    for (const auto& [name, bytes] : files) entries.push_back({name, bytes});
    return WriteStoredZip(entries);
  }
};

TEST_F(SaveArchiveTest, AnExportedSaveImportsElsewhereAndResumes) {
  const auto files = SavedFiles();
  WriteFiles(files);
  Start();  // at the title: nothing to ask
  const std::optional<std::string> zip = ExportSaveArchive(*game, {});
  ASSERT_TRUE(zip);
  EXPECT_TRUE(platform.questions.empty());
  std::map<std::string, std::string> inside;
  for (const ZipEntry& e : Read(*zip)) inside[e.name] = e.bytes;
  EXPECT_EQ(inside, files);

  // Another computer, with a save of its own.
  TempDir other;
  for (const auto& [name, bytes] : SavedFiles(100)) other.Write("data/" + name, "old " + bytes);
  FakePlatform elsewhere;
  Game g(elsewhere, AppPaths::Beside(other.path()));
  g.FormCreate();
  elsewhere.answers = {true};
  EXPECT_TRUE(ImportSaveArchive(g, *zip));
  EXPECT_EQ(elsewhere.messages.back(), u"セーブデータを読み込みました。\rゲームを最初の画面から始め直します。");
  for (const auto& [name, bytes] : files) EXPECT_EQ(other.Read("data/" + name), bytes) << name;

  // This folder's next start offers the imported game.
  std::filesystem::copy(other.path() / "data", dir.path() / "data",
                        std::filesystem::copy_options::overwrite_existing |
                            std::filesystem::copy_options::recursive);
  EXPECT_TRUE(RunTitle(true));
  EXPECT_EQ(game->state().HighScore, 9100);
  EXPECT_EQ(game->state().Stage, 3);
  EXPECT_FALSE(game->NewGame());
}

TEST_F(SaveArchiveTest, ExportDuringAGameAsksTheCloseQuestionFirst) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    std::filesystem::remove_all(dir.path() / "data");
    std::filesystem::create_directories(dir.path() / "data");
    Start();
    game->FormKeyDown(kVkShift);  // stage 1 under way
    ASSERT_FALSE(game->NewGame());
    platform.answers = {yes};
    bool timerOnWhileAsked = true;
    platform.whileAsking = [&] { timerOnWhileAsked = game->state().TimerOn; };
    const std::optional<std::string> zip = ExportSaveArchive(*game, {});
    platform.whileAsking = nullptr;
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0], kCloseQuestion);
    EXPECT_FALSE(timerOnWhileAsked);
    EXPECT_TRUE(game->state().TimerOn);  // the game goes on
    if (yes) {
      ASSERT_TRUE(zip);
      std::map<std::string, std::string> inside;
      for (const ZipEntry& e : Read(*zip)) inside[e.name] = e.bytes;
      EXPECT_EQ(inside, FilesOnDisk());
      EXPECT_EQ(Int32At(inside.at("record2.dat"), 472), 1);
      EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"保存しました。"});
    } else {
      // Nothing was saved, and there was nothing before.
      EXPECT_FALSE(zip);
      EXPECT_EQ(platform.messages.back(), u"書き出すセーブデータがまだありません。");
    }
    platform.messages.clear();
    platform.questions.clear();
  }
}

TEST_F(SaveArchiveTest, AFailedSaveExportsNothing) {
  Start();
  game->FormKeyDown(kVkShift);
  platform.answers = {true};
  SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
  const std::optional<std::string> zip = ExportSaveArchive(*game, {});
  SetFileFaultHook(nullptr);
  EXPECT_FALSE(zip);
  EXPECT_EQ(platform.messages.back(), u"ゲームを保存できませんでした。");
}

struct DamagedCase {
  const char* name;
  std::function<std::string(std::map<std::string, std::string>)> archive;
  std::u16string says;  // the reason the player reads
};

std::string WithField(std::string zip, std::size_t at, std::uint16_t value, bool everyHeader) {
  // Sets a 16-bit field of the first local header (at) and, if asked, of the directory entry.
  zip[at] = static_cast<char>(value & 0xFF);
  zip[at + 1] = static_cast<char>(value >> 8);
  if (everyHeader) {
    const std::size_t central = zip.find("PK\x01\x02");
    zip[central + at + 2] = static_cast<char>(value & 0xFF);
    zip[central + at + 3] = static_cast<char>(value >> 8);
  }
  return zip;
}

TEST_F(SaveArchiveTest, DamagedArchivesAreRefusedAndChangeNothing) {
  using Files = std::map<std::string, std::string>;
  const auto archive = [](Files f) { return Archive(f); };
  const auto damage = [](std::function<void(Files&)> change) {
    return [change](Files f) { change(f); return Archive(f); };
  };
  const auto renamed = [](std::string to) {
    return [to](Files f) {
      f[to] = f.at("record2.dat");
      f.erase("record2.dat");
      return Archive(f);
    };
  };
  const DamagedCase cases[] = {
      {"not a zip", [](Files) { return std::string("record2.dat and friends"); }, u"ZIPファイルではない"},
      {"cut short", [&](Files f) { const std::string z = archive(f); return z.substr(0, z.size() - 30); },
       u"ZIPファイルではない"},
      {"too large", [](Files) { return std::string(kMaxSaveArchiveBytes + 1, 'P'); }, u"大きすぎます（6MBまで）"},
      {"a flipped byte in the record", [&](Files f) {
         std::string z = archive(f);
         z[z.find("record2.dat") + 11 + 300] ^= 1;  // inside the record's data
         return z;
       }, u"CRCが合いません"},
      {"compressed", [&](Files f) { return WithField(archive(f), 8, 8, true); }, u"圧縮されています"},
      {"encrypted", [&](Files f) { return WithField(archive(f), 6, 1, true); }, u"暗号化"},
      {"headers disagree", [&](Files f) { return WithField(archive(f), 26, 3, false); }, u"ファイルが壊れています"},
      {"empty", [&](Files) { return archive({}); }, u"セーブデータが入っていません"},
      {"too many files", [&](Files f) {
         for (int i = 0; i < 20; ++i) f["x" + std::to_string(i)] = "";
         return archive(f);
       }, u"ファイルが多すぎます"},
      {"a file of another game", damage([](Files& f) { f["save.dat"] = "x"; }), u"「save.dat」はモジモリのセーブデータのファイルではありません。"},
      {"a path up", renamed("../record2.dat"), u"「../record2.dat」はモジモリのセーブデータ"},
      {"a folder", renamed("data/record2.dat"), u"「data/record2.dat」はモジモリのセーブデータ"},
      {"an absolute path", renamed("/record2.dat"), u"「/record2.dat」はモジモリ"},
      {"another case", renamed("RECORD2.DAT"), u"「RECORD2.DAT」はモジモリ"},
      {"an unreadable name", renamed(std::string("rec\x01\xff")), u"セーブデータではないファイルが入っています"},
      {"twice the record", [](Files f) {
         std::vector<ZipEntry> e = {{"record2.dat", f["record2.dat"]}, {"record2.dat", f["record2.dat"]}};
         return WriteStoredZip(e);
       }, u"「record2.dat」が2つ入っています。"},
      {"a short record", damage([](Files& f) { f["record2.dat"].pop_back(); }), u"688バイトではありません"},
      {"a long record", damage([](Files& f) { f["record2.dat"] += '\0'; }), u"688バイトではありません"},
      {"stage 6", damage([](Files& f) { PutBytes(f["record2.dat"], 472, 4, 6); }), u"続きのゲームが壊れています"},
      {"a life too many", damage([](Files& f) { PutBytes(f["record2.dat"], 408, 4, 9); }), u"続きのゲームが壊れています"},
      {"a negative best score", damage([](Files& f) { PutBytes(f["record2.dat"], 480, 4, -5); }), u"最高得点が壊れています"},
      {"a best score above any kept", damage([](Files& f) { PutBytes(f["record2.dat"], 480, 4, kMaxScore + 1); }),
       u"最高得点が壊れています"},
      // One correct answer would take it past the top of a 32-bit number.
      {"a score near the top", damage([](Files& f) { PutBytes(f["record2.dat"], 452, 4, 2147483600); }),
       u"続きのゲームが壊れています"},
      {"a settings file that leaves no room for a save",
       damage([](Files& f) {
         f["Settei2.ini"] += "[Filler]\r\nKey=" + std::string(IniFile::kMaxBytes - f["Settei2.ini"].size() - 30, 'x') + "\r\n";
       }),
       u"「Settei2.ini」が大きすぎます。"},
      {"the record without its texts", damage([](Files& f) { f["Settei2.ini"] = Cp932Ini(u"[Font]\nName=IPAPMincho\n"); }),
       u"「record2.dat」と「Settei2.ini」の続きのゲームが合わないため"},
      {"a settings file too large", damage([](Files& f) { f["Settei2.ini"] = std::string(IniFile::kMaxBytes + 1, ';'); }),
       u"「Settei2.ini」が大きすぎます。"},
      {"two style bytes", damage([](Files& f) { f["Font2.dat"] = "\x01\x02"; }), u"「Font2.dat」が1バイトではありません。"},
      {"no style byte", damage([](Files& f) { f["Font2.dat"] = ""; }), u"「Font2.dat」が1バイトではありません。"},
      {"a damaged notebook", damage([](Files& f) { f["Jukugocho.txt"].resize(20); }), u"（熟語帳）が壊れています"},
  };
  const Files before = SavedFiles(4200);
  WriteFiles(before);
  Start();
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    platform.questions.clear();
    platform.answers = {true};
    EXPECT_FALSE(ImportSaveArchive(*game, c.archive(SavedFiles())));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].starts_with(kNotRead)) << ToUtf8(platform.messages[0]);
    EXPECT_NE(platform.messages[0].find(c.says), std::u16string::npos) << ToUtf8(platform.messages[0]);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(FilesOnDisk(), before);
  }
  // The same archive undamaged is taken.
  platform.answers = {true};
  EXPECT_TRUE(ImportSaveArchive(*game, archive(SavedFiles())));
  EXPECT_EQ(FilesOnDisk(), SavedFiles());
}

TEST_F(SaveArchiveTest, DeclinedOrUnwritableImportChangesNothing) {
  const auto before = SavedFiles(4200);
  WriteFiles(before);
  Start();
  game->FormKeyDown(kVkShift);  // a game in progress is told it will not be saved
  platform.answers = {false};
  EXPECT_FALSE(ImportSaveArchive(*game, Archive(SavedFiles())));
  ASSERT_EQ(platform.questions.size(), 1u);
  EXPECT_NE(platform.questions[0].find(u"遊んでいるゲームは保存されません。"), std::u16string::npos);
  EXPECT_EQ(FilesOnDisk(), before);

  // The third of the four renames fails: the two before it are put back.
  int renames = 0;
  SetFileFaultHook([&](FileStep step, const std::filesystem::path&) {
    return step != FileStep::Rename || ++renames != 3;
  });
  platform.answers = {true};
  EXPECT_FALSE(ImportSaveArchive(*game, Archive(SavedFiles())));
  SetFileFaultHook(nullptr);
  EXPECT_EQ(renames, 3);
  EXPECT_EQ(platform.messages.back(),
            u"セーブデータを書き込めなかったため、読み込みをやめました。\r今のセーブデータはそのままです。");
  EXPECT_EQ(FilesOnDisk(), before);
}

// A file the archive lacks is written as the game reads a missing one: an archive with only
// a notebook leaves no saved game, the starting best score and no font choice behind.
TEST_F(SaveArchiveTest, WhatTheArchiveLacksStartsAfresh) {
  WriteFiles(SavedFiles(4200));
  Start();
  platform.answers = {true};
  EXPECT_TRUE(ImportSaveArchive(*game, Archive({{"Jukugocho.txt", NotebookText()}})));
  const std::string record = dir.Read("data/record2.dat");
  EXPECT_EQ(record.size(), 688u);
  EXPECT_EQ(Int32At(record, 472), 0);
  EXPECT_EQ(dir.Read("data/Settei2.ini"), "");
  EXPECT_EQ(dir.Read("data/Jukugocho.txt"), NotebookText());
  EXPECT_FALSE(RunTitle(true));
  EXPECT_EQ(game->state().HighScore, 8100);
  EXPECT_NE(game->state().form.LblMoji[0].LabelFont.Name, u"IPAPMincho");
  EXPECT_EQ(dir.Read("data/Font2.dat"), std::string(1, static_cast<char>(fsBold)));  // as designed
  Notebook empty(dir.path() / "data" / "Jukugocho.txt");
  std::filesystem::remove(dir.path() / "data" / "Jukugocho.txt");
  platform.answers = {true};
  EXPECT_TRUE(ImportSaveArchive(*game, Archive({{"Font2.dat", "\x01"}})));
  EXPECT_EQ(empty.Load(), Notebook::LoadResult::Loaded);
  EXPECT_TRUE(empty.Records().empty());
}

// ---- added idioms given as a file ----

TEST_F(SaveArchiveTest, AddedIdiomFilesAreCheckedAsTheLoaderReadsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    bool kept;
    std::u16string says;
  };
  const std::string utf8 = [] {
    std::string t;
    for (int i = 0; i < 15; ++i) t += "説明\n";
    return t + "𠮟咤激励\n大声でしかり、励ますこと\nしったげきれい\n鷗鷺忘機\n欲を忘れること\nおうろぼうき\n";
  }();
  const Case cases[] = {
      {"code page 932, one of two entries usable",
       TuikaFile({{u"温故知新", u"昔を学ぶ", u"おんこちしん"}, {u"三文字", u"短い", u"さんもじ"}}), true,
       u"追加問題を1問読み込みました。\r1問は書き方が正しくないため使いません。\r次の起動から出題されます。"},
      {"UTF-8 with characters beyond the basic plane", utf8, true,
       u"追加問題を2問読み込みました。\r次の起動から出題されます。"},
      {"too large", std::string(kMaxTuikaBytes + 1, 'a'), false,
       u"この追加問題のファイルは使えません。\rファイルが大きすぎます（4MBまで）。"},
      {"no usable idiom", TuikaFile({{u"五文字熟語", u"長い", u"ながい"}}), false,
       u"使える問題が1つもありませんでした。"},
      {"only a header", std::string(15, '\n'), false, u"使える問題が1つもありませんでした。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.path() / u8"追加問題.txt");
    Start();
    platform.messages.clear();
    EXPECT_EQ(ImportTuikaFile(*game, c.bytes), c.kept);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].find(c.says), std::u16string::npos) << ToUtf8(platform.messages[0]);
    EXPECT_EQ(FileExists(reinterpret_cast<const char*>(u8"追加問題.txt")), c.kept);
    if (!c.kept) continue;
    EXPECT_EQ(dir.Read(u8"追加問題.txt"), c.bytes);
    EXPECT_EQ(game->state().TuikaCount, 0);  // from the next start
    Restart();
    EXPECT_EQ(game->state().TuikaJukugo.size(), ParseTuikaFile(c.bytes).size());
    EXPECT_EQ(game->state().TuikaJukugo.front(), ParseTuikaFile(c.bytes).front().Jukugo);
  }
}

}  // namespace
}  // namespace mojimori::testing
