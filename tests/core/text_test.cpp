// Code page 932, UTF-8 detection, splitting text into lines and writing files safely.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "GameFixture.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "platform/TextLines.h"

namespace mojimori::testing {
namespace {

TEST(Cp932Test, RoundTripsJapaneseText) {
  // "表" and "ソ" end in 0x5C, "ー" ... characters whose second byte is a backslash or a
  // bracket must survive.
  const std::u16string text = u"表示ソフト能力「四字熟語」ｱｲｳ　々〆ー～①Ⅱ\\[]abc";
  const std::string bytes = ToCp932(text);
  EXPECT_EQ(bytes.substr(0, 4), "\x95\x5C\x8E\xA6");
  EXPECT_EQ(FromCp932(bytes), text);
}

TEST(Cp932Test, InvalidBytesBecomeReplacementCharacters) {
  struct Case { std::string bytes; std::u16string text; };
  const Case cases[] = {
      {"\x82", u"\uFFFD"},                 // a lead byte cut off at the end
      {"a\xA0" "b", u"a\uFFFDb"},          // a byte that is no character at all
      {"\x82\xA0\x81", u"あ\uFFFD"},       // valid, then a truncated pair
      {"\xFF\xFF", u"\uFFFD\uFFFD"},
      {std::string("x\0y", 3), std::u16string(u"x\0y", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromCp932(c.bytes), c.text);
}

TEST(Cp932Test, UnrepresentableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToCp932(u"a😀b"), "a??b");  // a surrogate pair: two code units, two marks
  EXPECT_EQ(ToCp932(u"한"), "?");
}

TEST(Utf8Test, Validation) {
  struct Case { std::string bytes; bool valid; };
  const Case cases[] = {{"plain", true},        {"\xE5\x9B\x9B", true},   {"\xE5\x9B", false},
                        {"\xC0\xAF", false},    {"\xED\xA0\x80", false}, {"\x82\xA0", false},
                        {"\xF0\x9F\x98\x80", true}, {"\xF4\x90\x80\x80", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  EXPECT_EQ(FromUtf8("\xE5\x9B\x9B\xE5\xAD\x97"), u"四字");
  EXPECT_EQ(ToUtf8(u"四字"), "\xE5\x9B\x9B\xE5\xAD\x97");
}

TEST(SplitLinesTest, LineEnds) {
  using V = std::vector<std::string>;
  struct Case { std::string text; V lines; };
  const Case cases[] = {
      {"", V{}},
      {"a", V{"a"}},
      {"a\n", V{"a"}},
      {"a\n\n", V{"a", ""}},
      {"a\r\nb\rc\nd", V{"a", "b", "c", "d"}},
      {"a\r\r\n", V{"a", ""}},
      {"\n", V{""}},
      {std::string("a\nb\0c\nd", 7), V{"a", "b"}},
      {" a \n", V{" a "}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines);
}

class SafeFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  void TearDown() override {
    SetFileFaultHook(nullptr);
    SetTempNameHook(nullptr);
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "data"))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SafeFileTest, ReplacesTheWholeFile) {
  const auto file = dir.path() / "data" / "f.dat";
  dir.Write("data/f.dat", "old contents that are longer");
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(dir.Read("data/f.dat"), "new");
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"f.dat"});
}

TEST_F(SafeFileTest, EveryFailedStepLeavesTheOldFileAndNoLitter) {
  const auto file = dir.path() / "data" / "f.dat";
  for (FileStep failing : {FileStep::Create, FileStep::Mode, FileStep::Write, FileStep::Flush,
                           FileStep::Backup, FileStep::Rename, FileStep::SyncFolder}) {
    SCOPED_TRACE(static_cast<int>(failing));
    dir.Write("data/f.dat", "old");
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    EXPECT_FALSE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(dir.Read("data/f.dat"), "old");
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"f.dat"}) << "a temporary file was left behind";
  }
}

// A write counts as done only once the rename is on disk: the folder holding the new name is
// flushed after the rename, and a failed flush puts the old file back.
TEST_F(SafeFileTest, TheFolderIsFlushedAfterTheRename) {
  std::vector<FileStep> steps;
  SetFileFaultHook([&](FileStep step, const std::filesystem::path&) {
    steps.push_back(step);
    return true;
  });
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "data" / "f.dat", "new"));
  const std::vector<FileStep> want = {FileStep::Create, FileStep::Write, FileStep::Flush,
                                      FileStep::Rename, FileStep::SyncFolder};
  EXPECT_EQ(steps, want);
}

// Whatever already stands under the temporary name, a link to another file or somebody
// else's file, is neither written through nor replaced; the write takes another name.
TEST_F(SafeFileTest, NeverWritesThroughWhatStandsAtTheTemporaryName) {
  struct Case {
    const char* name;
    bool link;
  };
  for (const Case c : {Case{"a planted link", true}, Case{"a file of somebody else", false}}) {
    SCOPED_TRACE(c.name);
    const auto file = dir.path() / "data" / "f.dat";
    const auto planted = dir.path() / "data" / "f.dat.planted";
    const auto victim = dir.path() / "victim.txt";
    std::filesystem::remove(planted);
    dir.Write("victim.txt", "precious");
    dir.Write("data/f.dat", "old");
    if (c.link) {
      std::filesystem::create_symlink(victim, planted);
    } else {
      dir.Write("data/f.dat.planted", "theirs");
    }
    int named = 0;
    SetTempNameHook([&](const std::filesystem::path& target) {
      return ++named == 1 ? planted : std::filesystem::path(target.string() + ".fresh");
    });
    const bool written = WriteFileAtomically(file, "new");
    SetTempNameHook(nullptr);
    EXPECT_TRUE(written);
    EXPECT_EQ(dir.Read("data/f.dat"), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_EQ(dir.Read("victim.txt"), "precious");
    EXPECT_EQ(std::filesystem::is_symlink(planted), c.link);
    if (!c.link) {
      EXPECT_EQ(dir.Read("data/f.dat.planted"), "theirs");
    }
  }
}

// Several files as one commit: a failure at any step leaves every one of them as it was, at
// the latest once the folder is recovered (a failure while putting the old files back leaves
// the journal for that), and nothing else behind.
TEST_F(SafeFileTest, FilesWrittenTogetherChangeAllOrNone) {
  const auto a = dir.path() / "data" / "a.ini";
  const auto b = dir.path() / "data" / "b.dat";
  const FileWrite files[] = {{a, "new a"}, {b, "new b"}};
  int steps = 0;
  for (int failAt = 1;; ++failAt) {
    SCOPED_TRACE("failing step " + std::to_string(failAt));
    dir.Write("data/a.ini", "old a");
    std::filesystem::remove(b);  // b is new: putting it back means removing it
    int count = 0;
    SetFileFaultHook([&](FileStep, const std::filesystem::path&) { return ++count != failAt; });
    const WriteResult result = WriteFilesTogether(files);
    SetFileFaultHook(nullptr);
    if (count < failAt) {
      steps = count;
      EXPECT_EQ(result, WriteResult::Written);
      EXPECT_EQ(dir.Read("data/a.ini"), "new a");
      EXPECT_EQ(dir.Read("data/b.dat"), "new b");
      EXPECT_EQ(DataFiles(), (std::vector<std::string>{"a.ini", "b.dat"}));
      break;
    }
    if (result == WriteResult::Written) {
      // Only a step after the commit failed (removing the old file's second name).
      EXPECT_EQ(dir.Read("data/a.ini"), "new a");
      EXPECT_EQ(dir.Read("data/b.dat"), "new b");
    } else {
      RecoverFolder(dir.path() / "data");
      EXPECT_EQ(dir.Read("data/a.ini"), "old a");
      EXPECT_FALSE(std::filesystem::exists(b));
    }
    RecoverFolder(dir.path() / "data");
    const std::vector<std::string> left = DataFiles();
    EXPECT_TRUE(left == std::vector<std::string>{"a.ini"} ||
                left == (std::vector<std::string>{"a.ini", "b.dat"}))
        << "a temporary or backup file was left behind: " << left.size() << " files";
    ASSERT_LT(failAt, 40);
  }
  // The new a made, given the old one's mode, written and flushed; the new b the same but
  // for the mode; a second name for the old a; the journal made, written, flushed and put in
  // place; a flush; two renames; a flush; the commit; a flush; the second name removed.
  EXPECT_EQ(steps, 4 + 3 + 1 + 4 + 1 + 2 + 1 + 1 + 1 + 1);

  // Neither the rename of b nor putting a back works: a is new for now, and the next start
  // (or the next write) puts it back from the journal.
  dir.Write("data/a.ini", "old a");
  std::filesystem::remove(b);
  SetFileFaultHook([](FileStep step, const std::filesystem::path& target) {
    return !(step == FileStep::Rename && target.filename() == "b.dat") &&
           step != FileStep::Restore;
  });
  EXPECT_EQ(WriteFilesTogether(files), WriteResult::Unchanged);
  SetFileFaultHook(nullptr);
  EXPECT_EQ(dir.Read("data/a.ini"), "new a");
  const Recovery recovery = RecoverFolder(dir.path() / "data");
  EXPECT_TRUE(recovery.ok);
  EXPECT_TRUE(recovery.rolledBack);
  EXPECT_EQ(dir.Read("data/a.ini"), "old a");
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"a.ini"});
}

TEST_F(SafeFileTest, FilesOfDifferentFoldersAreRefused) {
  dir.Write("other/c.dat", "old c");
  const FileWrite files[] = {{dir.path() / "data" / "a.ini", "a"}, {dir.path() / "other" / "c.dat", "c"}};
  EXPECT_EQ(WriteFilesTogether(files), WriteResult::Unchanged);
  EXPECT_EQ(dir.Read("other/c.dat"), "old c");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "a.ini"));
}

// A replaced file keeps the mode the player gave it; a new one is not made executable or
// writable for others.
TEST_F(SafeFileTest, AReplacedFileKeepsItsMode) {
  namespace fs = std::filesystem;
  const auto a = dir.path() / "data" / "a.ini";
  const auto b = dir.path() / "data" / "b.dat";
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read}) {
    dir.Write("data/a.ini", "old");
    fs::permissions(a, mode);
    fs::remove(b);
    const FileWrite files[] = {{a, "new a"}, {b, "new b"}};
    ASSERT_EQ(WriteFilesTogether(files), WriteResult::Written);
    EXPECT_EQ(fs::status(a).permissions(), mode);
    EXPECT_EQ(fs::status(b).permissions() & (fs::perms::others_write | fs::perms::owner_exec),
              fs::perms::none);
  }
}

// Leftovers of killed writes, this version's and those of earlier versions, are removed at
// start-up; the player's files are not, even those with similar names.
TEST_F(SafeFileTest, RecoveryRemovesLeftoversOnly) {
  const std::vector<std::string> leftovers = {
      ".mojimori-tmp-123-456.new", ".mojimori-tmp-123-457.old", ".mojimori-tmp-1-2.journal",
      "record2.dat.tmp4242_17", "Settei2.ini.tmp4242_18.old", ".mojimori-write-probe-99"};
  const std::vector<std::string> kept = {"Jukugocho.txt", "record2.dat", "my.tmp", "notes.tmp1",
                                         "x.tmpa_1", ".mojimori-write-probe-x"};
  for (const std::string& name : leftovers) dir.Write("data/" + name, "x");
  for (const std::string& name : kept) dir.Write("data/" + name, "mine");
  std::filesystem::create_symlink(dir.path() / "nowhere", dir.path() / "data" / ".mojimori-tmp-5-6.new");
  const Recovery r = RecoverFolder(dir.path() / "data");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(r.rolledBack);
  EXPECT_EQ(r.removed, static_cast<int>(leftovers.size()) + 1);
  std::vector<std::string> want = kept;
  std::sort(want.begin(), want.end());
  EXPECT_EQ(DataFiles(), want);
}

// The probe that tells whether a folder can be written makes a file of its own: a link or a
// file planted under its name is left as it was, and the probe is gone afterwards.
TEST_F(SafeFileTest, TheWriteProbeNeverWritesThroughAPlantedName) {
  const auto planted = dir.path() / "data" / "planted";
  dir.Write("victim.txt", "precious");
  std::filesystem::create_symlink(dir.path() / "victim.txt", planted);
  int named = 0;
  SetTempNameHook([&](const std::filesystem::path& target) {
    return ++named == 1 ? planted : target.parent_path() / "probe-of-ours";
  });
  EXPECT_TRUE(CanCreateFilesIn(dir.path() / "data"));
  EXPECT_EQ(named, 2);
  EXPECT_EQ(dir.Read("victim.txt"), "precious");
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"planted"});
  EXPECT_FALSE(CanCreateFilesIn(dir.path() / "missing"));
}

TEST_F(SafeFileTest, MissingFolderFails) {
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "nope" / "f.dat", "x"));
}

// A read stops at its limit and says why it gave less than the whole file or nothing.
TEST_F(SafeFileTest, ReadsAtMostTheGivenNumberOfBytes) {
  dir.Write("data/big.dat", std::string(1000, 'x'));
  struct Case {
    const char* file;
    std::size_t limit;
    std::optional<std::size_t> size;
    ReadProblem problem;
  };
  const Case cases[] = {
      {"data/big.dat", 688, 688, ReadProblem::TooLarge},
      {"data/big.dat", 999, 999, ReadProblem::TooLarge},
      {"data/big.dat", 1000, 1000, ReadProblem::None},
      {"data/big.dat", 1 << 20, 1000, ReadProblem::None},
      {"data/none.dat", 10, std::nullopt, ReadProblem::Missing},
      {"data", 10, std::nullopt, ReadProblem::NotAFile},  // a folder is not a file
      {"/dev/zero", 10, std::nullopt, ReadProblem::NotAFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (" " + std::to_string(c.limit)));
    const std::filesystem::path file = c.file[0] == '/' ? std::filesystem::path(c.file) : dir.path() / c.file;
    ReadProblem problem = ReadProblem::Unreadable;
    const std::optional<std::string> bytes = ReadFileBytes(file, c.limit, &problem);
    EXPECT_EQ(bytes ? std::optional<std::size_t>(bytes->size()) : std::nullopt, c.size);
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
}  // namespace mojimori::testing
