// Code page 932, UTF-8 detection, splitting text into lines and writing files safely.
#include <gtest/gtest.h>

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
  void TearDown() override { SetFileFaultHook(nullptr); }
};

TEST_F(SafeFileTest, ReplacesTheWholeFile) {
  const auto file = dir.path() / "data" / "f.dat";
  dir.Write("data/f.dat", "old contents that are longer");
  ASSERT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_EQ(dir.Read("data/f.dat"), "new");
}

TEST_F(SafeFileTest, EveryFailedStepLeavesTheOldFileAndNoLitter) {
  const auto file = dir.path() / "data" / "f.dat";
  for (FileStep failing : {FileStep::Open, FileStep::Write, FileStep::Flush, FileStep::Rename,
                           FileStep::SyncFolder}) {
    dir.Write("data/f.dat", "old");
    SetFileFaultHook([failing](FileStep step, const std::filesystem::path&) { return step != failing; });
    EXPECT_FALSE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(dir.Read("data/f.dat"), "old");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path() / "data")) ++files;
    EXPECT_EQ(files, 1) << "a temporary file was left behind";
  }
}

// A save counts as done only once the rename is on disk: the folder holding the new name is
// flushed after the rename, and a failed flush puts the old file back.
TEST_F(SafeFileTest, TheFolderIsFlushedAfterTheRename) {
  std::vector<FileStep> steps;
  SetFileFaultHook([&](FileStep step, const std::filesystem::path&) {
    steps.push_back(step);
    return true;
  });
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "data" / "f.dat", "new"));
  const std::vector<FileStep> want = {FileStep::Open, FileStep::Write, FileStep::Flush,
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

// Several files as one change: a failure at any step leaves every one of them as it was; a
// file that cannot be put back is reported as such, never as unchanged.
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
      break;
    }
    EXPECT_EQ(result, WriteResult::Unchanged);
    EXPECT_EQ(dir.Read("data/a.ini"), "old a");
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "data"), {}), 1)
        << "a temporary or backup file was left behind";
    ASSERT_LT(failAt, 30);
  }
  EXPECT_EQ(steps, 9);  // open, write, flush, rename of each, one flush of the shared folder

  dir.Write("data/a.ini", "old a");
  SetFileFaultHook([](FileStep step, const std::filesystem::path& target) {
    return !(step == FileStep::Rename && target.filename() == "b.dat") &&
           !(step == FileStep::Restore && target.filename() == "a.ini");
  });
  EXPECT_EQ(WriteFilesTogether(files), WriteResult::Mixed);
  EXPECT_EQ(dir.Read("data/a.ini"), "new a");
}

TEST_F(SafeFileTest, MissingFolderFails) {
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "nope" / "f.dat", "x"));
}

TEST_F(SafeFileTest, ReadsAtMostTheGivenNumberOfBytes) {
  dir.Write("data/big.dat", std::string(1000, 'x'));
  EXPECT_EQ(ReadFileBytes(dir.path() / "data" / "big.dat", 688)->size(), 688u);
  EXPECT_EQ(ReadFileBytes(dir.path() / "data" / "big.dat")->size(), 1000u);
  EXPECT_FALSE(ReadFileBytes(dir.path() / "data" / "none.dat"));
  EXPECT_FALSE(ReadFileBytes(dir.path() / "data"));  // a folder is not a file
}

}  // namespace
}  // namespace mojimori::testing
