// The player's added-idiom file: layout, validity rules and both encodings.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <sys/stat.h>
#include <fstream>
#include <functional>
#include <ctime>
#include <random>

#include "GameFixture.h"
#include "model/TuikaFile.h"
#include "platform/Characters.h"
#include "platform/Cp932.h"

namespace mojimori::testing {
namespace {

struct Entry {
  std::u16string idiom, meaning, reading;
  friend bool operator==(const Entry&, const Entry&) = default;
};

std::u16string Header(int lines) {
  std::u16string h;
  for (int i = 1; i <= lines; ++i) h += u"説明" + ToU16(i) + u"\n";
  return h;
}

const std::u16string kValid1 = u"花鳥風月\n自然の美しい風景\nかちょうふうげつ\n";
const std::u16string kValid2 = u"日進月歩\n絶えず進歩すること\nにっしんげっぽ\n";
const Entry kEntry1{u"花鳥風月", u"自然の美しい風景", u"かちょうふうげつ"};
const Entry kEntry2{u"日進月歩", u"絶えず進歩すること", u"にっしんげっぽ"};

struct LoaderCase {
  const char* name;
  std::u16string text;
  std::vector<Entry> expected;
};

std::vector<LoaderCase> LoaderCases() {
  return {
      {"17 lines hold no entry", Header(15) + u"花鳥風月\n自然の美しい風景\n", {}},
      {"18 lines hold one", Header(15) + kValid1, {kEntry1}},
      {"no break after the last line", Header(15) + u"花鳥風月\n自然の美しい風景\nかちょうふうげつ",
       {kEntry1}},
      {"20 lines: the incomplete tail is dropped", Header(15) + kValid1 + u"日進月歩\n絶えず\n",
       {kEntry1}},
      {"five characters skip the entry only", Header(15) + u"花鳥風月夜\n意味\nよみ\n" + kValid2,
       {kEntry2}},
      {"white space around an idiom is not part of it",
       Header(15) + u"花鳥風月 \n自然の美しい風景\nかちょうふうげつ\n" + kValid2, {kEntry1, kEntry2}},
      {"white space is dropped at both ends of all three lines",
       Header(15) + u"\t花鳥風月　\n 自然の美しい風景\t\n　かちょうふうげつ \n", {kEntry1}},
      {"white space inside a line stays", Header(15) + u"花 鳥風\n意 味\nよ　み\n",
       {{u"花 鳥風", u"意 味", u"よ　み"}}},
      {"five characters stay five however they are spaced",
       Header(15) + u"花鳥 風月\n意味\nよみ\n" + kValid2, {kEntry2}},
      {"meaning of one space", Header(15) + u"花鳥風月\n \nよみ\n" + kValid2, {kEntry2}},
      {"meaning of one full-width space", Header(15) + u"花鳥風月\n　\nよみ\n" + kValid2, {kEntry2}},
      {"empty reading", Header(15) + u"花鳥風月\n意味\n\n" + kValid2, {kEntry2}},
      {"a meaning of nothing but white space is refused",
       Header(15) + u"花鳥風月\n 　\t\nよみ\n" + kValid2, {kEntry2}},
      {"so is a reading", Header(15) + u"花鳥風月\n意味\n  \n" + kValid2, {kEntry2}},
      {"four ASCII letters are an idiom", Header(15) + u"ABCD\n英字の問題\nえいじ\n",
       {{u"ABCD", u"英字の問題", u"えいじ"}}},
      {"duplicates are all kept", Header(15) + kValid1 + kValid1, {kEntry1, kEntry1}},
      {"a 14-line header puts every entry out of step",
       Header(14) + u"花鳥風月\n意味四字\nよみ\n次の行\n",
       // Line 15 (the idiom) is header; lines 16 to 18 are meaning, reading and the next line.
       {{u"意味四字", u"よみ", u"次の行"}}},
      {"a NUL ends the text", Header(15) + kValid1 + std::u16string(u"日進月歩\0\n意味\nよみ\n", 13),
       {kEntry1}},
      {"a meaning and a reading of 1000 characters pass",
       Header(15) + u"花鳥風月\n" + std::u16string(1000, u'意') + u"\n" + std::u16string(1000, u'よ') + u"\n",
       {{u"花鳥風月", std::u16string(1000, u'意'), std::u16string(1000, u'よ')}}},
      {"a meaning of 1001 characters skips the entry",
       Header(15) + u"花鳥風月\n" + std::u16string(1001, u'意') + u"\nよみ\n" + kValid2, {kEntry2}},
      {"a reading of 1001 characters skips the entry",
       Header(15) + u"花鳥風月\n意味\n" + std::u16string(1001, u'よ') + u"\n" + kValid2, {kEntry2}},
      {"CR-only line ends", u"1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12\r13\r14\r15\r花鳥風月\r自然の美しい風景\rかちょうふうげつ\r",
       {kEntry1}},
      {"CR LF line ends", u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n日進月歩\r\n絶えず進歩すること\r\nにっしんげっぽ\r\n",
       {kEntry2}},
  };
}

enum class Encoding { Cp932, Utf8, Utf8WithBom };

class TuikaLoaderTest : public GameTest, public ::testing::WithParamInterface<Encoding> {
 protected:
  void WriteFile(const std::u16string& text) {
    std::string bytes;
    switch (GetParam()) {
      case Encoding::Cp932: bytes = ToCp932(text); break;
      case Encoding::Utf8: bytes = ToUtf8(text); break;
      case Encoding::Utf8WithBom: bytes = "\xEF\xBB\xBF" + ToUtf8(text); break;
    }
    dir.Write("追加問題.txt", bytes);
  }
};

TEST_P(TuikaLoaderTest, Cases) {
  for (const LoaderCase& c : LoaderCases()) {
    SCOPED_TRACE(c.name);
    WriteFile(c.text);
    Game& g = Restart();
    ASSERT_EQ(g.state().TuikaCount, static_cast<int>(c.expected.size()));
    ASSERT_EQ(g.state().TuikaJukugo.size(), c.expected.size());
    ASSERT_EQ(g.state().TuikaImi.size(), c.expected.size());
    ASSERT_EQ(g.state().TuikaYomi.size(), c.expected.size());
    ASSERT_EQ(g.state().TuikaUsed.size(), c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      EXPECT_EQ((Entry{g.state().TuikaJukugo[k], g.state().TuikaImi[k], g.state().TuikaYomi[k]}), c.expected[k]);
      EXPECT_FALSE(g.state().TuikaUsed[k]);
      // Added idiom k is idiom index 170 + k.
      EXPECT_EQ(g.IdiomText(170 + static_cast<int>(k)), c.expected[k].idiom);
      EXPECT_EQ(g.IdiomReading(170 + static_cast<int>(k)), c.expected[k].reading);
    }
    EXPECT_EQ(g.state().TuikaUsedCount, 0);
  }
}

// Four characters, one with a long tail of marks a reader draws over it (UTF-8 only: code
// page 932 has no such marks): no idiom needs more than 64 units, and the settings file,
// which keeps the idioms of a saved round, leaves room for no longer one.
TEST_F(GameTest, AnAddedIdiomOfMoreThan64UnitsIsSkipped) {
  for (const std::size_t marks : {std::size_t{60}, std::size_t{61}}) {
    SCOPED_TRACE(marks);
    const std::u16string idiom = u"花" + std::u16string(marks, u'\u0301') + u"鳥風月";
    dir.Write("追加問題.txt", ToUtf8(Header(15) + idiom + u"\n意味\nよみ\n" + kValid2));
    Game& g = Restart();
    const std::vector<std::u16string> expected =
        idiom.size() <= 64 ? std::vector<std::u16string>{idiom, kEntry2.idiom}
                           : std::vector<std::u16string>{kEntry2.idiom};
    EXPECT_EQ(g.state().TuikaJukugo, expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Encodings, TuikaLoaderTest,
                         ::testing::Values(Encoding::Cp932, Encoding::Utf8, Encoding::Utf8WithBom));

using TuikaFileTest = GameTest;

// A character is what a reader sees as one: a character outside the Basic Multilingual Plane
// (two UTF-16 units), a kanji with a variation selector, a letter with a combining mark.
TEST_F(TuikaFileTest, IdiomsAreCountedInCharactersAsAReaderSeesThem) {
  const struct {
    std::u16string idiom;
    bool loads;
  } cases[] = {
      {u"𠮟咤激励", true},                // U+20B9F: five UTF-16 units
      {u"葛\U000E0100城古道", true},      // 葛 with an ideographic variation selector
      {u"Cafe\u0301", true},             // e with a combining acute accent
      {u"𠮟𠮟咤激励", false},
      {u"鷗鷺忘機", true},                // outside code page 932, inside the BMP
      {u"𠮟咤激", false},
      // Text code page 932 holds counts one UTF-16 unit a character, as the original game
      // counts it: the half-width voiced mark is a character of its own.
      {u"ｶﾞｸｾ", true},
      {u"ｶﾞｯｺｳ", false},
  };
  std::u16string text = Header(15);
  for (const auto& c : cases) text += c.idiom + u"\n意味\nよみ\n";
  dir.Write("追加問題.txt", ToUtf8(text));
  Game& g = Start();
  std::vector<std::u16string> loaded(g.state().TuikaJukugo.begin(), g.state().TuikaJukugo.end());
  std::vector<std::u16string> expected;
  for (const auto& c : cases)
    if (c.loads) expected.push_back(c.idiom);
  EXPECT_EQ(loaded, expected);
  // On the board the mark stands on a leaf of its own.
  EXPECT_EQ(CharacterAt(u"ｶﾞｸｾ", 2), u"ﾞ");
  EXPECT_EQ(FirstCharacters(u"ｶﾞｸｾ", 1), u"ｶ");
  EXPECT_EQ(CharacterAt(u"Cafe\u0301", 4), u"e\u0301");
}

TEST_F(TuikaFileTest, NoFileNoAddedIdioms) {
  Game& g = Start();
  EXPECT_EQ(g.state().TuikaCount, 0);
  EXPECT_TRUE(g.state().TuikaJukugo.empty());
}

TEST_F(TuikaFileTest, TheShippedTemplateHoldsNoEntries) {
  const char* source = std::getenv("MOJIMORI_SOURCE_DIR");
  const std::filesystem::path shipped =
      std::filesystem::path(source ? source : MOJIMORI_SOURCE_DIR) / "data" / "追加問題.txt";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  std::filesystem::copy_file(shipped, dir.path() / "追加問題.txt");
  Game& g = Start();
  EXPECT_EQ(g.state().TuikaCount, 0);
}

// A file the loader cannot take as text adds no idioms (or only those before the point it
// stops), and the player is told why instead of finding the idioms silently missing. The
// file is the player's own: it stays where it is.
TEST_F(TuikaFileTest, AFileThatIsNoTextIsTold) {
  const auto utf16 = [](const std::u16string& text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
      const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
      bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::u16string told;
  };
  const std::u16string file = Header(15) + kValid1;
  const auto write = [](std::string bytes) {
    return [bytes](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary) << bytes; };
  };
  const Case cases[] = {
      {"UTF-16 with its mark", write(utf16(file, false)), u"UTF-16 で保存されているため"},
      {"UTF-16, big-endian", write(utf16(file, true)), u"UTF-16 で保存されているため"},
      {"UTF-16 without a mark", write(utf16(file, false).substr(2)), u"文字ではないデータ（NUL）"},
      {"a picture", write(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)), u"文字ではないデータ（NUL）"},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
       u"普通のファイルではない"},
      {"a pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       u"普通のファイルではない"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = dir.path() / "追加問題.txt";
    std::filesystem::remove_all(path);
    c.make(path);
    platform.problems.clear();
    Game& g = Start();
    EXPECT_EQ(g.state().TuikaCount, 0);
    ASSERT_EQ(platform.problems.size(), 1u);
    EXPECT_NE(platform.problems[0].find(u"追加問題.txt"), std::u16string::npos);
    EXPECT_NE(platform.problems[0].find(c.told), std::u16string::npos);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path)));
  }
}

TEST_F(TuikaFileTest, ABrokenHeaderDoesNotSpoilCp932Entries) {
  // Neither valid UTF-8 nor clean code page 932 in the header: read as code page 932, and
  // the entries after it still load.
  dir.Write("追加問題.txt", std::string("\xFF\xFE\x80 broken\n") + ToCp932(Header(14) + kValid1));
  Game& g = Start();
  ASSERT_EQ(g.state().TuikaCount, 1);
  EXPECT_EQ(g.state().TuikaJukugo[0], kEntry1.idiom);
}

TEST_F(TuikaFileTest, UnreadableTextLoadsWhatItCanQuickly) {
  std::mt19937 gen(42);
  std::string bytes(5 * 1024 * 1024, '\0');
  for (char& b : bytes) {
    b = static_cast<char>(gen() % 256);
    if (b == '\0') b = '\n';  // keep the NUL from ending the text at once
  }
  dir.Write("追加問題.txt", bytes);
  // CPU time, not wall time: the limit is about the loader's own work, and a busy machine
  // running other tests at once must not fail it.
  const std::clock_t start = std::clock();
  Game& g = Start();
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_LT(seconds, 1.0);
#else
  EXPECT_LT(seconds, 5.0);  // the sanitizers make every step several times slower
#endif
  for (int k = 0; k < g.state().TuikaCount; ++k) EXPECT_EQ(CharacterCount(g.state().TuikaJukugo[k]), 4);
}

#if !defined(__SANITIZE_ADDRESS__)
// Peak resident memory of this process so far, in bytes (not under AddressSanitizer, whose
// shadow memory and quarantine would be counted too).
long PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}
#endif

// Entry k of a generated file, with a meaning of `length` characters (and k).
std::string GeneratedEntry(int k, int length) {
  const std::u16string digits = ToU16(k % 1000);
  const std::u16string idiom = u"問" + std::u16string(3 - digits.size(), u'〇') + digits;
  return ToUtf8(idiom + u"\n" + std::u16string(static_cast<std::size_t>(length), u'意') + ToU16(k) +
                u"\nよみ\n");
}

// The loader stops at its limits and reads no further: what lies beyond (up to a gigabyte of
// nothing, as a sparse file) is neither read nor held in memory.
TEST_F(TuikaFileTest, LoadingStopsAtTheLimitsAndReadsNoFurther) {
  const int kMax = static_cast<int>(kMaxTuikaEntries);
  const std::string header = ToUtf8(Header(15));
  // Long meanings reach the size limit first: count the whole entries within it.
  int withinSize = 0;
  for (std::size_t used = header.size() + GeneratedEntry(0, 200).size(); used <= kMaxTuikaBytes;
       used += GeneratedEntry(++withinSize, 200).size()) {
  }
  ASSERT_LT(withinSize, 7000);
  struct Case {
    const char* name;
    int entries, length;  // entries written, and their meaning's length
    std::uintmax_t hole;  // the file is padded to this size with nothing
    int loaded;
  };
  const Case cases[] = {
      {"the entry limit", kMax, 100, 0, kMax},
      {"more entries than the limit", kMax + 50, 100, 0, kMax},
      {"more bytes than the limit", 7000, 200, 0, withinSize},
      {"a gigabyte behind the limits", kMax + 50, 100, std::uintmax_t{1} << 30, kMax},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = header;
    for (int k = 0; k < c.entries; ++k) bytes += GeneratedEntry(k, c.length);
    dir.Write("追加問題.txt", bytes);
    if (c.hole) std::filesystem::resize_file(dir.path() / "追加問題.txt", c.hole);
    bytes.clear();
    bytes.shrink_to_fit();
#if !defined(__SANITIZE_ADDRESS__)
    const long peakBefore = PeakMemory();
#endif
    const std::clock_t start = std::clock();
    Game& g = Restart();
    [[maybe_unused]] const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    ASSERT_EQ(g.state().TuikaCount, c.loaded);
    EXPECT_EQ(g.state().TuikaImi.back(),
              std::u16string(static_cast<std::size_t>(c.length), u'意') + ToU16(c.loaded - 1));
#if !defined(__SANITIZE_ADDRESS__)
    // Timed and weighed in the optimised build only: the sanitizers slow everything down
    // several times and count their own memory.
    EXPECT_LT(seconds, 1.0);  // CPU time, so that a busy machine does not fail it
    // A small multiple of the most that is read.
    EXPECT_LT(PeakMemory() - peakBefore, static_cast<long>(8 * kMaxTuikaBytes));
#endif
  }
}

}  // namespace
}  // namespace mojimori::testing
