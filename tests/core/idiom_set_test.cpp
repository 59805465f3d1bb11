// The sets of idioms (設定 → 問題集): the shipped 小学生 set as a whole, its file's checks, the
// deal from it, the choice kept, and a saved game that resumes with its own set or is refused.
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "SchoolKanji.h"
#include "model/IdiomSets.h"
#include "model/JukugoTable.h"
#include "model/Messages.h"
#include "notebook/NotebookView.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"

namespace mojimori {
namespace {

using testing::DecodeUtf8;
using testing::IsKanji;
using testing::Utf8;

const std::u8string_view kSchoolFile = u8"問題集_小学生.txt";

std::string ShippedBytes() {
  std::ifstream in(std::filesystem::path(MOJIMORI_SOURCE_DIR) / "data" / std::filesystem::path(kSchoolFile),
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---- the shipped set, every idiom ----

// Four-character headwords of Debian's edict and their readings. The dictionary is EUC-JP;
// a line iconv cannot read is left out.
std::map<std::u16string, std::set<std::u16string>> EdictFourCharacterReadings() {
  std::map<std::u16string, std::set<std::u16string>> readings;
  std::ifstream in("/usr/share/edict/edict", std::ios::binary);
  if (!in) return readings;
  iconv_t cd = iconv_open("UTF-8", "EUC-JP");
  if (cd == reinterpret_cast<iconv_t>(-1)) return readings;
  const auto strip = [](std::u16string s) {  // "(P)", "(iK)", a reading's restriction
    for (std::size_t open; (open = s.find(u'(')) != std::u16string::npos;) {
      const std::size_t close = s.find(u')', open);
      s.erase(open, close == std::u16string::npos ? std::u16string::npos : close - open + 1);
    }
    return s;
  };
  const auto split = [](const std::u16string& s) {
    std::vector<std::u16string> parts;
    for (std::size_t from = 0;;) {
      const std::size_t semi = s.find(u';', from);
      parts.push_back(s.substr(from, semi == std::u16string::npos ? semi : semi - from));
      if (semi == std::u16string::npos) return parts;
      from = semi + 1;
    }
  };
  std::string line;
  while (std::getline(in, line)) {
    std::string out(line.size() * 2 + 4, '\0');
    char* src = line.data();
    char* dst = out.data();
    std::size_t srcLeft = line.size(), dstLeft = out.size();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1)) continue;
    out.resize(out.size() - dstLeft);
    const std::u16string text = DecodeUtf8(out);
    const std::size_t space = text.find(u' ');
    const std::size_t open = text.find(u'['), close = text.find(u']');
    if (space == std::u16string::npos || open != space + 1 || close == std::u16string::npos) continue;
    const std::vector<std::u16string> yomi = split(text.substr(open + 1, close - open - 1));
    for (const std::u16string& head : split(text.substr(0, space))) {
      const std::u16string jukugo = strip(head);
      if (jukugo.size() != 4) continue;
      for (const std::u16string& y : yomi) readings[jukugo].insert(strip(y));
    }
  }
  iconv_close(cd);
  return readings;
}

TEST(SchoolSetTest, EveryIdiomIsForAPupil) {
  const IdiomSetRead set = ParseIdiomSet(ShippedBytes(), u"小学生");
  ASSERT_TRUE(set.ok()) << set.Line << " " << Utf8(set.Problem);
  EXPECT_GE(set.Entries.size(), 150u);
  const std::map<char16_t, int> grade = testing::SchoolGrades();
  ASSERT_EQ(grade.size(), 1026u);
  std::set<std::u16string> meanings;
  for (const TuikaEntry& e : set.Entries) {
    const std::string id = Utf8(e.Jukugo) + " " + Utf8(e.Imi);
    ASSERT_EQ(e.Jukugo.size(), 4u) << id;
    // Every kanji of the idiom is taught at primary school; 々 repeats the one before it.
    for (std::size_t p = 0; p < 4; ++p) {
      const char16_t c = e.Jukugo[p];
      EXPECT_TRUE(grade.count(c) || (c == u'々' && p > 0)) << id;
    }
    // The meaning: kanji of the first four grades only (a ten-year-old has met them), none
    // of the characters the player is still looking for, one line of the hint, 、 and 。 as
    // its only punctuation, and a text the designed labels show (code page 932).
    for (char16_t c : e.Imi) {
      if (IsKanji(c)) {
        const auto g = grade.find(c);
        EXPECT_TRUE(g != grade.end() && g->second <= 4) << id << " " << Utf8({&c, 1});
      } else {
        const bool kana = (c >= u'ぁ' && c <= u'ゖ') || (c >= u'ァ' && c <= u'ヶ');
        EXPECT_TRUE(kana || c == u'ー' || c == u'々' || c == u'、' || c == u'。') << id << " " << Utf8({&c, 1});
      }
    }
    for (std::size_t p = 1; p < 4; ++p) {
      if (e.Jukugo[p] == u'々') continue;
      EXPECT_EQ(e.Imi.find(e.Jukugo[p]), std::u16string::npos) << id << " shows " << Utf8({&e.Jukugo[p], 1});
    }
    EXPECT_GE(e.Imi.size(), 7u) << id;
    EXPECT_LE(e.Imi.size(), 38u) << id;
    EXPECT_TRUE(meanings.insert(e.Imi).second) << id << " twice";
    for (const std::u16string& s : {e.Jukugo, e.Imi, e.Yomi}) EXPECT_EQ(FromCp932(ToCp932(s)), s) << id;
    for (char16_t c : e.Yomi) EXPECT_TRUE(c >= u'ぁ' && c <= u'ゖ') << id << " " << Utf8(e.Yomi);
  }
}

TEST(SchoolSetTest, EveryReadingIsTheDictionarysWhereItHasTheIdiom) {
  const std::map<std::u16string, std::set<std::u16string>> edict = EdictFourCharacterReadings();
  ASSERT_GT(edict.size(), 10000u) << "Debian's edict is needed: apt-get install edict (scripts/install-deps.sh)";
  // The dictionary's readings are checked here for the known idioms; a reading differing
  // from all of them fails.
  ASSERT_EQ(*edict.at(u"一石二鳥").begin(), u"いっせきにちょう");
  const IdiomSetRead set = ParseIdiomSet(ShippedBytes(), u"小学生");
  ASSERT_TRUE(set.ok());
  // The idioms edict does not have, whose readings were checked by hand instead.
  const std::set<std::u16string> kNotInEdict = {};
  std::set<std::u16string> missing;
  for (const TuikaEntry& e : set.Entries) {
    const auto found = edict.find(e.Jukugo);
    if (found == edict.end()) {
      missing.insert(e.Jukugo);
      continue;
    }
    EXPECT_TRUE(found->second.count(e.Yomi)) << Utf8(e.Jukugo) << " read " << Utf8(e.Yomi);
  }
  EXPECT_EQ(missing, kNotInEdict);
}

// ---- the file's checks ----

std::string SetFile(const std::string& body, const std::string& header = "モジモリ問題集\t小学生\t6\n") {
  return "# 説明の行\n\n" + header + body;
}

const std::string kSixIdioms =
    "一石二鳥\tいっせきにちょう\tひとつのことで、よいことがふたつあること\n"
    "十人十色\tじゅうにんといろ\t好みや考えは、ひとりひとりちがうこと\n"
    "一期一会\tいちごいちえ\t今の出あいを大切にすること\n"
    "以心伝心\tいしんでんしん\tことばにしなくても、思いが通じること\n"
    "右往左往\tうおうさおう\tあわてて、あちこち動き回ること\n"
    "温故知新\tおんこちしん\t昔のことから、今に役立つ考えを見つけること\n";

TEST(IdiomSetFileTest, AWholeFileIsReadWithCommentsBlankLinesAndEitherLineEnd) {
  const std::string lf = SetFile(kSixIdioms);
  std::string crlf;
  for (char c : "\xEF\xBB\xBF" + lf) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const std::string& bytes : {lf, crlf}) {
    const IdiomSetRead read = ParseIdiomSet(bytes, u"小学生");
    ASSERT_TRUE(read.ok()) << Utf8(read.Problem);
    ASSERT_EQ(read.Entries.size(), 6u);
    EXPECT_EQ(read.Entries[1], (TuikaEntry{u"十人十色", u"好みや考えは、ひとりひとりちがうこと", u"じゅうにんといろ"}));
  }
}

TEST(IdiomSetFileTest, DamageIsRefusedWithTheLineAndWhy) {
  const std::string kFive = kSixIdioms.substr(0, kSixIdioms.rfind("温故知新"));
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t line;
    std::u16string_view problem;  // the start of what the player is told
  };
  const Case cases[] = {
      {"not UTF-8", SetFile(kSixIdioms + "\x82\xA0\n"), 0, u"UTF-8 の文字として"},
      {"a NUL byte", SetFile(kSixIdioms) + std::string(1, '\0'), 0, u"UTF-8 の文字として"},
      {"no first line", "# 説明だけ\n", 0, u"「モジモリ問題集」で始まる"},
      {"another file", SetFile(kSixIdioms, "■ モジモリ　追加問題ファイル ■\n"), 3, u"最初の行が"},
      {"another set", SetFile(kSixIdioms, "モジモリ問題集\t中学生\t6\n"), 3, u"問題集の名前が「小学生」では"},
      {"no count", SetFile(kSixIdioms, "モジモリ問題集\t小学生\t六\n"), 3, u"問題の数が"},
      {"too few to deal", SetFile(kFive, "モジモリ問題集\t小学生\t5\n"), 3, u"問題の数が"},
      {"cut short", SetFile(kFive), 0, u"問題が 5 問しかありません（6 問のはずです）"},
      {"one too many", SetFile(kSixIdioms + "一心同体\tいっしんどうたい\tひとつになること\n"), 10,
       u"最初の行に書かれた数より多く"},
      {"two fields", SetFile("一石二鳥\tいっせきにちょう\n" + kSixIdioms), 4, u"熟語、読み、意味の3つ"},
      {"five characters", SetFile("一石二鳥鳥\tいっせき\tひとつのこと\n" + kSixIdioms), 4, u"熟語が4文字では"},
      {"katakana reading", SetFile("一石二鳥\tイッセキニチョウ\tひとつのこと\n" + kSixIdioms), 4,
       u"読みがひらがなで"},
      {"no meaning", SetFile("一石二鳥\tいっせきにちょう\t\n" + kSixIdioms), 4, u"意味が書かれていないか"},
      {"twice", SetFile(kFive + "十人十色\tじゅうにんといろ\tもう一度\n"), 9, u"熟語「十人十色」が2回"},
  };
  for (const Case& c : cases) {
    const IdiomSetRead read = ParseIdiomSet(c.bytes, u"小学生");
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_TRUE(read.Entries.empty() || !read.ok()) << c.what;
    EXPECT_EQ(read.Line, c.line) << c.what;
    EXPECT_TRUE(std::u16string_view(read.Problem).starts_with(c.problem)) << c.what << ": " << Utf8(read.Problem);
  }
  // A meaning one character longer than the hint line holds.
  std::u16string long38(38, u'あ');
  const std::string ok = SetFile("一心同体\tいっしんどうたい\t" + Utf8(long38) + "\n" + kFive);
  EXPECT_TRUE(ParseIdiomSet(ok, u"小学生").ok());
  const std::string tooLong = SetFile("一心同体\tいっしんどうたい\t" + Utf8(long38 + u"あ") + "\n" + kFive);
  EXPECT_EQ(ParseIdiomSet(tooLong, u"小学生").Line, 4u);
}

// ---- the game with a set ----

class IdiomSetGameTest : public testing::GameTest {
 protected:
  void ShipSet() { dir.Write(std::filesystem::path(kSchoolFile), ShippedBytes()); }
  void Choose(std::u16string_view name) {
    dir.Write("data/Settei2.ini", ToCp932(u"[Set]\r\nName=" + std::u16string(name) + u"\r\n"));
  }
  std::vector<TuikaEntry> Shipped() { return ParseIdiomSet(ShippedBytes(), u"小学生").Entries; }
  // What Shift does at the title or after a decided attempt: the next round on a fresh board.
  void DealRound(Game& g) {
    g.StartRound();
    g.MakeBoard(6);
  }
  IniFile Settings() { return IniFile(dir.path() / "data" / "Settei2.ini"); }
  void TitleTicks(Game& g) {
    for (int i = 0; i < 10; ++i) g.Timer1Timer();
  }
};

TEST_F(IdiomSetGameTest, TheChosenSetIsDealtAsAddedIdiomsAfterThePlayersOwn) {
  ShipSet();
  Choose(u"小学生");
  // Two idioms of the player's own: they come first and are dealt with the set.
  std::string tuika;
  for (int i = 0; i < 15; ++i) tuika += "説明\n";
  tuika += "森林浴場\n森の中の場所\nしんりんよくじょう\n草木花鳥\n草と木と花と鳥\nそうもくかちょう\n";
  dir.Write(std::filesystem::path(kTuikaFileName), tuika);
  Game& g = Start();
  const std::vector<TuikaEntry> set = Shipped();
  ASSERT_FALSE(g.DealsBuiltIn());
  ASSERT_EQ(g.state().TuikaCount, 2 + static_cast<int>(set.size()));
  EXPECT_EQ(g.IdiomText(170), u"森林浴場");
  EXPECT_EQ(g.IdiomText(172), set[0].Jukugo);
  EXPECT_EQ(g.IdiomMeaning(172), set[0].Imi);
  EXPECT_EQ(g.IdiomReading(172), set[0].Yomi);
  // The whole pool comes round before any idiom comes again, and none of it is built in.
  const int pool = g.state().TuikaCount;
  std::set<int> dealt;
  for (int round = 0; round < pool / 6; ++round) {
    DealRound(g);
    for (int index : g.state().MondaiIndex) {
      EXPECT_GE(index, 170);
      EXPECT_TRUE(dealt.insert(index).second) << "dealt twice: " << Utf8(g.IdiomText(index));
    }
  }
  EXPECT_EQ(dealt.size(), static_cast<std::size_t>(pool / 6 * 6));
  EXPECT_EQ(g.state().JukugoUsedCount, 0);
  // The 熟語帳 lists what is dealt: the player's idioms and the set, not the built-in table.
  const std::vector<IdiomEntry> listed = GameIdioms(g);
  EXPECT_EQ(listed.size(), static_cast<std::size_t>(pool));
  EXPECT_EQ(listed.front().Jukugo, u"森林浴場");
  EXPECT_TRUE(platform.problems.empty());
}

TEST_F(IdiomSetGameTest, WithStandardChosenEverythingDealsAsDesigned) {
  // The same seed deals the same boards whether the set's file lies beside the program and
  // 標準 is named, or neither.
  const auto boards = [&](Game& g) {
    std::vector<std::u16string> seen;
    for (int round = 0; round < 30; ++round) {
      DealRound(g);
      for (const auto& line : g.state().Map)
        for (const TMap& leaf : line) seen.push_back(leaf.Moji);
    }
    return seen;
  };
  const std::vector<std::u16string> designed = boards(Start(99));
  EXPECT_TRUE(game->DealsBuiltIn());
  EXPECT_EQ(GameIdioms(*game).size(), 170u);
  ShipSet();
  Choose(u"標準");
  EXPECT_EQ(boards(Restart(99)), designed);
  EXPECT_EQ(game->state().TuikaCount, 0);
  Choose(u"小学生");
  EXPECT_NE(boards(Restart(99)), designed);
  EXPECT_TRUE(platform.problems.empty());
}

TEST_F(IdiomSetGameTest, ASetThatCannotBeReadIsToldAndStandardIsDealt) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::u16string told;
  };
  // A copy broken off after its 100th line: the header is line 8, so 92 idioms are left.
  const std::string shipped = ShippedBytes();
  std::size_t cut = 0;
  for (int line = 0; line < 100; ++line) cut = shipped.find('\n', cut) + 1;
  const std::u16string cutShort = u"問題集_小学生.txt：問題が 92 問しかありません（" +
                                  ToU16(static_cast<int>(Shipped().size())) + u" 問のはずです）。";
  const std::u16string wrongLine = u"問題集_小学生.txt の " + ToU16(static_cast<int>(Shipped().size()) + 9) +
                                   u" 行目：熟語が4文字ではありません。";
  const Case cases[] = {
      {"missing", std::nullopt, u"問題集_小学生.txt：ファイルが見つかりません。"},
      {"cut short", shipped.substr(0, cut), cutShort},
      {"a wrong line", shipped + "一石\tいっせき\tこわれた行\n", wrongLine},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / std::filesystem::path(kSchoolFile));
    if (c.file) dir.Write(std::filesystem::path(kSchoolFile), *c.file);
    Choose(u"小学生");
    platform.problems.clear();
    Game& g = Restart();
    EXPECT_TRUE(g.DealsBuiltIn()) << c.what;
    EXPECT_EQ(g.state().TuikaCount, 0) << c.what;
    ASSERT_EQ(platform.problems.size(), 1u) << c.what;
    const std::u16string& told = platform.problems[0];
    EXPECT_TRUE(told.starts_with(u"問題集「小学生」を読み込めないため、「標準」の問題を出します。")) << Utf8(told);
    EXPECT_NE(told.find(c.told), std::u16string::npos) << c.what << ": " << Utf8(told);
    DealRound(g);
    EXPECT_LT(*std::max_element(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end()), 170) << c.what;
  }
}

TEST_F(IdiomSetGameTest, ChoosingASetIsKeptAndAGameInProgressEndsOnlyOnYes) {
  ShipSet();
  Game& g = Start();
  // At the title nothing is dealt: the set takes the table's place at once, without a question.
  ASSERT_TRUE(g.ChooseIdiomSet(IdiomSetId::School));
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_FALSE(g.DealsBuiltIn());
  EXPECT_EQ(Settings().ReadString("Set", "Name", u""), u"小学生");
  EXPECT_FALSE(g.ChooseIdiomSet(IdiomSetId::School)) << "the checked item changes nothing";

  g.FormKeyDown(kVkShift);
  ASSERT_EQ(g.phase(), Phase::Playing);
  const std::array<int, 6> round = g.state().MondaiIndex;
  // No: the game goes on as it was, the choice unchanged.
  platform.answers = {false};
  EXPECT_FALSE(g.ChooseIdiomSet(IdiomSetId::Standard));
  ASSERT_EQ(platform.questions.size(), 1u);
  EXPECT_EQ(platform.questions[0], kRestartWarning + u"\r問題集を「標準」にしますか？");
  EXPECT_EQ(g.phase(), Phase::Playing);
  EXPECT_EQ(g.state().MondaiIndex, round);
  EXPECT_EQ(Settings().ReadString("Set", "Name", u""), u"小学生");
  // Yes: a new game is pending, and it deals from the built-in table.
  platform.answers = {true};
  EXPECT_TRUE(g.ChooseIdiomSet(IdiomSetId::Standard));
  EXPECT_EQ(g.phase(), Phase::Title);
  EXPECT_EQ(g.state().Stage, 0);
  EXPECT_EQ(Settings().ReadString("Set", "Name", u""), u"標準");
  g.FormKeyDown(kVkShift);
  EXPECT_TRUE(g.DealsBuiltIn());
  EXPECT_LT(*std::max_element(g.state().MondaiIndex.begin(), g.state().MondaiIndex.end()), 170);
  // The choice is what the next start deals.
  Choose(u"小学生");
  EXPECT_FALSE(Restart().DealsBuiltIn());
}

TEST_F(IdiomSetGameTest, ASetThatCannotBeReadCannotBeChosen) {
  Game& g = Start();
  EXPECT_FALSE(g.ChooseIdiomSet(IdiomSetId::School));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].starts_with(u"問題集「小学生」を読み込めないため、選べません。"))
      << Utf8(platform.messages[0]);
  EXPECT_EQ(g.state().ChosenSet, IdiomSetId::Standard);
  EXPECT_FALSE(Settings().HasKey("Set", "Name"));
}

// A game of the 小学生 set dealt and saved.
class SavedSetTest : public IdiomSetGameTest {
 protected:
  std::array<std::u16string, 6> SaveASchoolGame() {
    ShipSet();
    Choose(u"小学生");
    Game& g = Start();
    g.FormKeyDown(kVkShift);
    EXPECT_TRUE(g.SaveGame());
    // The save itself names the set, in the same commit as the round's texts.
    EXPECT_EQ(Settings().ReadString("RecordData", "Set", u""), u"小学生");
    return g.state().Mondai;
  }
};

TEST_F(SavedSetTest, ASavedGameResumesWithTheSetItWasDealtFrom) {
  const std::array<std::u16string, 6> saved = SaveASchoolGame();
  // The player chose 標準 since: the saved game still goes on with its own set.
  IniFile ini = Settings();
  ini.WriteString("Set", "Name", u"標準");
  ASSERT_TRUE(ini.Save());
  Game& g = Restart();
  const int pool = g.state().TuikaCount;
  EXPECT_EQ(pool, static_cast<int>(Shipped().size()));
  platform.answers = {true};
  TitleTicks(g);
  ASSERT_EQ(g.phase(), Phase::Playing);
  EXPECT_EQ(g.state().Mondai, saved);
  // Each idiom is found in the set again, none brought in beside it.
  EXPECT_EQ(g.state().TuikaCount, pool);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(g.IdiomText(g.state().MondaiIndex[n]), saved[n]);
  EXPECT_FALSE(g.DealsBuiltIn());
  EXPECT_TRUE(platform.problems.empty());
  // The next new game deals from the choice.
  platform.answers = {true};
  g.T1Click();
  g.FormKeyDown(kVkShift);
  EXPECT_TRUE(g.DealsBuiltIn());
  // Saved, it no longer names the set the earlier save did, and resumes as 標準.
  const std::array<std::u16string, 6> standard = g.state().Mondai;
  ASSERT_TRUE(g.SaveGame());
  EXPECT_EQ(Settings().ReadString("RecordData", "Set", u""), u"標準");
  Game& again = Restart();
  platform.answers = {true};
  TitleTicks(again);
  ASSERT_EQ(again.phase(), Phase::Playing);
  EXPECT_EQ(again.state().Mondai, standard);
  EXPECT_TRUE(again.DealsBuiltIn());
}

TEST_F(SavedSetTest, ASavedGameWhoseSetIsGoneIsToldAndKeptAside) {
  SaveASchoolGame();
  struct Case {
    const char* what;
    std::u16string_view savedSet;
    bool removeFile;
    std::u16string_view why;
    bool dealsBuiltIn;  // the choice, 小学生, deals when its file is there
  };
  const Case cases[] = {
      {"the file is gone", u"小学生", true,
       u"問題集「小学生」から出題したもので、その問題集を読み込めないため、再開できません。", true},
      {"a set this game does not have", u"中学生", false,
       u"このゲームにない問題集「中学生」から出題したため、再開できません。", false},
  };
  const std::string record = dir.Read("data/record2.dat");
  for (const Case& c : cases) {
    dir.Write("data/record2.dat", record);
    IniFile ini = Settings();
    ini.WriteString("RecordData", "Set", c.savedSet);
    ASSERT_TRUE(ini.Save());
    if (c.removeFile) std::filesystem::remove(dir.path() / std::filesystem::path(kSchoolFile));
    platform.problems.clear();
    platform.questions.clear();
    Game& g = Restart();
    const auto told = std::find_if(platform.problems.begin(), platform.problems.end(),
                                   [&](const std::u16string& p) { return p.find(c.why) != std::u16string::npos; });
    EXPECT_NE(told, platform.problems.end()) << c.what;
    TitleTicks(g);
    EXPECT_TRUE(platform.questions.empty()) << c.what << ": no offer to resume";
    EXPECT_EQ(g.DealsBuiltIn(), c.dealsBuiltIn) << c.what;
    // The refused record is kept aside as a damaged one is.
    bool aside = false;
    for (const auto& f : std::filesystem::directory_iterator(dir.path() / "data"))
      aside |= f.path().filename().string().starts_with("record2-damaged-");
    EXPECT_TRUE(aside) << c.what;
    for (const auto& f : std::filesystem::directory_iterator(dir.path() / "data"))
      if (f.path().filename().string().starts_with("record2-damaged-")) std::filesystem::remove(f.path());
    ShipSet();
  }
}

}  // namespace
}  // namespace mojimori
