// The application shell both front ends draw from: the menu tree and its dispatch, the stored
// switches, the start-up and close sequences, the save at a hidden page, and the state of the
// 熟語帳 and the 振り返り.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <variant>

#include "PlayHelpers.h"
#include "RoundHelpers.h"
#include "ScriptedPlayer.h"
#include "SessionFixture.h"
#include "model/JukugoTable.h"
#include "model/Messages.h"
#include "notebook/Notebook.h"
#include "persist/SaveArchive.h"
#include "platform/Cp932.h"
#include "platform/IniFile.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

std::vector<std::u16string> Dealt(const Game& g) {
  return {g.state().Mondai.begin(), g.state().Mondai.end()};
}

// The tree as lines of text, one per menu and item, so that a difference reads plainly.
std::vector<std::string> Lines(const std::vector<MenuTop>& menus) {
  static const char* const kKinds[] = {"command", "radio", "check", "separator", "submenu"};
  std::vector<std::string> lines;
  // A submenu's items follow it, indented once more.
  const std::function<void(const MenuEntry&, const std::string&)> item =
      [&](const MenuEntry& e, const std::string& indent) {
        std::string line = indent + e.Name + " \"" + ToUtf8(e.Caption) + "\" " +
                           kKinds[static_cast<int>(e.Kind)];
        if (e.Checked) line += " checked";
        if (!e.Enabled) line += " disabled";
        if (!e.Shortcut.empty()) line += " " + e.Shortcut;
        lines.push_back(line);
        for (const MenuEntry& child : e.Children) item(child, indent + "  ");
      };
  for (const MenuTop& top : menus) {
    lines.push_back(top.Name + " " + ToUtf8(top.Caption));
    for (const MenuEntry& e : top.Items) item(e, "  ");
  }
  return lines;
}

// Everything a chosen item could have done that a test can see; equal before and after an
// item that must do nothing.
struct Trace {
  std::vector<std::string> menus;
  std::size_t questions, messages, problems, documents, fontDialogs, texts, urls, sounds;
  int aboutBoxes;
  Phase phase;
  bool closed;
  std::string settings;
  friend bool operator==(const Trace&, const Trace&) = default;
};

// Every journal, rename and commit of the file system, in order: "rename record2.dat", ...
void RecordFileSteps(std::vector<std::string>& steps) {
  SetFileFaultHook([&steps](FileStep step, const std::filesystem::path& target) {
    if (step == FileStep::Journal) steps.push_back("journal");
    if (step == FileStep::Rename) steps.push_back("rename " + target.filename().string());
    if (step == FileStep::Commit) steps.push_back("commit");
    return true;
  });
}

// Every rename fails: no file the game writes is replaced.
void FailEveryRename() {
  SetFileFaultHook([](FileStep step, const std::filesystem::path&) { return step != FileStep::Rename; });
}

// Hiragana as katakana, the way a player may type a reading.
std::u16string Katakana(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'ぁ' && c <= u'ゖ') c = static_cast<char16_t>(c + 0x60);
  return text;
}

class ShellTest : public SessionTest {
 public:
  void TearDown() override { SetFileFaultHook(nullptr); }

  Trace Now() const {
    return {Lines(session->Menus()),         platform.questions.size(),
            platform.messages.size(),        platform.problems.size(),
            platform.documentsOpened.size(), platform.fontDialogsShown.size(),
            platform.textsShown.size(),      platform.urlsOpened.size(),
            platform.sounds.size(),          platform.aboutBoxes,
            session->game().phase(),         session->Closed(),
            Settings()};
  }
  // The shipped 小学生 set beside the program, as an install has it.
  void InstallSchoolSet() {
    std::ifstream in(std::filesystem::path(MOJIMORI_SOURCE_DIR) / "data" /
                         std::filesystem::path(kIdiomSets[1].File),
                     std::ios::binary);
    dir.Write(std::filesystem::path(kIdiomSets[1].File), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  // An attempt played and given up with one idiom answered: the notebook has a review.
  void EndAnAttempt() {
    AnswerSlot(game(), 5);
    game().BtnCancelClick();
  }
  // Timed play, an attempt dealt.
  void PlayTimed() {
    platform.answers = {true};
    session->Choose("T1");
    game().FormKeyDown(kVkShift);
    ASSERT_TRUE(game().Playing());
    ASSERT_TRUE(game().state().TimeLimitOn);
  }
  bool Exists(const char* name) const {
    return std::filesystem::exists(dir.path() / "data" / name);
  }
};

// ---- the menu tree ----

const std::vector<std::string> kDesktopMenus = {
    "G1 ゲーム(&G)",
    "  T1 \"制限時間あり(&T)\" radio",
    "  T2 \"制限時間なし(&N)\" radio checked",
    "  Notebook1 \"熟語帳(&J)\" command",
    "  Review1 \"振り返り(&R)\" command disabled Ctrl+R",
    "  Summary1 \"学習の記録(&K)\" command",
    "  N1 \"\" separator",
    "  Exit1 \"終了(&E)\" command",
    "S1 設定(&S)",
    "  A1 \"問題の追加(&A)\" command",
    "  F1 \"書体の変更(&F)\" command",
    "  IdiomSet1 \"問題集(&Q)\" submenu",
    "    SetStandard1 \"標準(&N)\" radio checked",
    "    SetSchool1 \"小学生(&K)\" radio",
    "  Sound1 \"効果音(&M)\" check checked",
    "  AutoReview1 \"振り返りを自動で表示(&R)\" check",
    "  Practice1 \"苦手を練習(&P)\" check",
    "  DueFirst1 \"復習を優先(&Y)\" check",
    "  Furigana1 \"ふりがなを表示(&U)\" check",
    "Help1 ヘルプ(&H)",
    "  Help2 \"ヘルプ(&H)\" command",
    "  N2 \"\" separator",
    "  About1 \"バージョン情報(&V)\" command",
};
// What the browser adds: the player's files carried in and out, in 設定.
const std::set<std::string> kBrowserOnly = {"TuikaImport", "SaveExport", "SaveImport"};

TEST_F(ShellTest, TheDesktopMenusAreTheDesignedOnesWithTheFeatureItemsInTheirPlaces) {
  Session& s = Run();
  EXPECT_EQ(Lines(s.Menus()), kDesktopMenus);
  // The review is enabled once an attempt has ended, and the checks follow the choices.
  game().FormKeyDown(kVkShift);
  EXPECT_FALSE(Enabled("Review1"));
  EndAnAttempt();
  platform.answers = {true};
  s.Choose("T1");
  s.Choose("Sound1");
  s.Choose("Practice1");
  std::vector<std::string> expected = kDesktopMenus;
  // Each item's line found by its name, so that a new item elsewhere leaves this as it is.
  const auto set = [&expected](const std::string& line) {
    const std::string name = line.substr(0, line.find(' ', 2) + 1);
    const auto at = std::find_if(expected.begin(), expected.end(),
                                 [&](const std::string& l) { return l.rfind(name, 0) == 0; });
    ASSERT_NE(at, expected.end()) << name;
    *at = line;
  };
  set("  T1 \"制限時間あり(&T)\" radio checked");
  set("  T2 \"制限時間なし(&N)\" radio");
  set("  Review1 \"振り返り(&R)\" command Ctrl+R");
  set("  Sound1 \"効果音(&M)\" check");
  set("  Practice1 \"苦手を練習(&P)\" check checked");
  EXPECT_EQ(Lines(s.Menus()), expected);
}

TEST_F(ShellTest, TheBrowserMenusAreTheDesktopsAndOnlyItsFileItems) {
  // Both hosts driven alike, compared fresh and after choices that change every kind of state.
  const auto both = [this](const std::function<void(Session&)>& drive) {
    std::vector<std::vector<std::string>> trees;
    for (Host host : {Host::Desktop, Host::Browser}) {
      TempDir folder;
      Session s(platform, AppPaths::Beside(folder.path()), host, [] { return std::string(kSessionToday); });
      s.Start();
      s.game().Seed(55);
      // The switches the browser starts otherwise are set as the desktop's first (their
      // defaults are checked below and in the test of each switch).
      if (host == Host::Browser)
        for (const SwitchSpec& sw : kSwitches)
          if (DefaultOn(sw, Host::Browser) != sw.Default) s.Choose(sw.Item);
      drive(s);
      trees.push_back(Lines(s.Menus()));
    }
    return trees;
  };
  const auto fresh = both([](Session&) {});
  const auto played = both([this](Session& s) {
    platform.answers = {true};
    s.Choose("T1");
    s.game().FormKeyDown(kVkShift);
    AnswerSlot(s.game(), 5);
    s.game().BtnCancelClick();
    s.Choose("Sound1");
    s.Choose("AutoReview1");
    s.Choose("Furigana1");
  });
  EXPECT_NE(fresh[0], played[0]);
  for (const auto& trees : {fresh, played}) {
    std::vector<std::string> withoutFileItems;
    std::vector<std::string> fileItems;
    for (const std::string& line : trees[1]) {
      const std::string name = line.substr(2, line.find(' ', 2) - 2);
      if (line.starts_with("  ") && kBrowserOnly.count(name)) fileItems.push_back(line);
      else withoutFileItems.push_back(line);
    }
    EXPECT_EQ(withoutFileItems, trees[0]);
    EXPECT_EQ(fileItems.size(), kBrowserOnly.size());
  }
  // Where the browser's items stand: the idioms read in beside 問題の追加, the save data
  // after 書体の変更.
  Session& s = Run(1, Host::Browser);
  std::vector<std::string> settings;
  const std::vector<MenuTop> menus = s.Menus();
  for (const MenuEntry& e : menus[1].Items) settings.push_back(e.Name + " " + ToUtf8(e.Caption));
  EXPECT_EQ(settings, (std::vector<std::string>{
                          "A1 問題の追加(&A)", "TuikaImport 追加問題の読み込み(&D)",
                          "F1 書体の変更(&F)", "SaveExport セーブデータの書き出し(&E)",
                          "SaveImport セーブデータの読み込み(&I)", "IdiomSet1 問題集(&Q)",
                          "Sound1 効果音(&M)", "AutoReview1 振り返りを自動で表示(&R)",
                          "Practice1 苦手を練習(&P)", "DueFirst1 復習を優先(&Y)",
                          "Furigana1 ふりがなを表示(&U)"}));
}

TEST_F(ShellTest, TheMenuKeyChangesExactlyWhenTheTreeDoes) {
  // The front ends rebuild nothing while the key stays: a key blind to any field of the tree
  // (a check, an enabled state, a caption, a submenu's radio) would leave a stale menu.
  InstallSchoolSet();
  for (Host host : {Host::Desktop, Host::Browser}) {
    SCOPED_TRACE(host == Host::Desktop ? "desktop" : "browser");
    std::filesystem::remove(dir.path() / "data" / "Settei2.ini");
    Session& s = Run(9, host);
    std::vector<std::pair<std::vector<MenuTop>, std::string>> seen;
    const auto look = [&] { seen.emplace_back(s.Menus(), s.MenuKey()); };
    look();
    look();  // nothing happened: the same key
    s.game().FormKeyDown(kVkShift);  // a game dealt: items greyed
    look();
    s.MenuOpened();
    look();
    AnswerSlot(s.game(), 5);
    look();
    s.game().BtnCancelClick();  // an attempt ended: 振り返り can be chosen
    look();
    for (const char* item : {"Sound1", "Furigana1", "SetSchool1", "T1", "Sound1"}) {
      platform.answers = {true};
      s.Choose(item);
      look();
    }
    int changes = 0;
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_EQ(seen[i].first == seen[j].first, seen[i].second == seen[j].second)
            << "steps " << j << " and " << i;
        changes += seen[i].first != seen[j].first && j + 1 == i;
      }
    EXPECT_EQ(seen[0].second, seen[1].second);
    EXPECT_GE(changes, 6);  // the sequence did change the tree, step after step
  }
}

TEST_F(ShellTest, EveryItemHasItsOwnNameAndEachMenuItsOwnAltLetters) {
  for (Host host : {Host::Desktop, Host::Browser}) {
    SCOPED_TRACE(host == Host::Desktop ? "desktop" : "browser");
    std::set<std::string> names;
    int submenus = 0;
    // A submenu's letters are its own, as a menu's are.
    const std::function<void(const std::vector<MenuEntry>&, const std::string&)> menu =
        [&](const std::vector<MenuEntry>& items, const std::string& in) {
          std::set<char16_t> letters;
          for (const MenuEntry& e : items) {
            EXPECT_TRUE(names.insert(e.Name).second) << e.Name;
            EXPECT_EQ(e.Kind == ItemKind::Submenu, !e.Children.empty()) << e.Name;
            if (e.Kind == ItemKind::Separator) continue;
            const std::size_t at = e.Caption.find(u'&');
            ASSERT_NE(at, std::u16string::npos) << e.Name;
            ASSERT_LT(at + 1, e.Caption.size()) << e.Name;
            EXPECT_TRUE(letters.insert(e.Caption[at + 1]).second) << e.Name << " in " << in;
            if (e.Kind == ItemKind::Submenu) ++submenus, menu(e.Children, e.Name);
          }
        };
    for (const MenuTop& top : Run(1, host).Menus()) {
      EXPECT_TRUE(names.insert(top.Name).second) << top.Name;
      menu(top.Items, top.Name);
    }
    EXPECT_EQ(submenus, 1);
  }
}

TEST_F(ShellTest, TheIdiomSetSubmenuChoosesTheGamesSetAndChecksTheChoice) {
  InstallSchoolSet();
  for (Host host : {Host::Desktop, Host::Browser}) {
    SCOPED_TRACE(host == Host::Desktop ? "desktop" : "browser");
    std::filesystem::remove(dir.path() / "data" / "Settei2.ini");
    Session& s = Run(7, host);
    EXPECT_TRUE(Checked("SetStandard1"));
    EXPECT_FALSE(Checked("SetSchool1"));
    EXPECT_EQ(s.Choose("SetSchool1"), FrontAction::None);
    EXPECT_EQ(s.game().state().ChosenSet, IdiomSetId::School);
    EXPECT_FALSE(Checked("SetStandard1"));
    EXPECT_TRUE(Checked("SetSchool1"));
    // Dealt from the set: every idiom of the round is one of the set's (after the 170).
    s.game().FormKeyDown(kVkShift);
    ASSERT_TRUE(s.game().Playing());
    for (int index : s.game().state().MondaiIndex) EXPECT_GE(index, 170);
    // During a game the choice asks first; いいえ keeps the game and the check.
    platform.answers = {false};
    EXPECT_EQ(s.Choose("SetStandard1"), FrontAction::None);
    EXPECT_TRUE(Checked("SetSchool1"));
    EXPECT_TRUE(s.game().Playing());
    // The choice is the next run's.
    Run(7, host);
    EXPECT_TRUE(Checked("SetSchool1"));
    // The submenu itself is no item to run.
    const Trace before = Now();
    EXPECT_EQ(session->Choose("IdiomSet1"), FrontAction::None);
    EXPECT_EQ(Now(), before);
  }
}

// ---- choosing an item ----

struct ChooseCase {
  const char* label;
  Host host;
  const char* item;
  std::function<void(ShellTest&)> before;
  FrontAction action;
  std::function<void(ShellTest&)> check;
};

class ShellChooseTest : public ShellTest, public ::testing::WithParamInterface<ChooseCase> {};

void PrintTo(const ChooseCase& c, std::ostream* os) { *os << c.label; }

TEST_P(ShellChooseTest, TheItemRunsItsHandlerAndSaysWhatIsLeftForTheFrontEnd) {
  const ChooseCase& c = GetParam();
  Run(31, c.host);
  if (c.before) c.before(*this);
  EXPECT_EQ(session->Choose(c.item), c.action);
  c.check(*this);
}

const ChooseCase kChooseCases[] = {
    {"time limit on, answered yes", Host::Desktop, "T1",
     [](ShellTest& t) { t.platform.answers = {true}; }, FrontAction::None,
     [](ShellTest& t) {
       EXPECT_EQ(t.platform.questions.size(), 1u);
       EXPECT_TRUE(t.game().state().TimeLimitOn);
       EXPECT_TRUE(t.Checked("T1"));
       EXPECT_FALSE(t.Checked("T2"));
     }},
    {"time limit off while off asks nothing", Host::Desktop, "T2", nullptr, FrontAction::None,
     [](ShellTest& t) {
       EXPECT_TRUE(t.platform.questions.empty());
       EXPECT_TRUE(t.Checked("T2"));
     }},
    {"the notebook", Host::Desktop, "Notebook1", nullptr, FrontAction::ShowNotebook,
     [](ShellTest& t) { EXPECT_FALSE(t.session->NotebookChoices().FocusChosen); }},
    {"学習の記録, in one step from the title", Host::Desktop, "Summary1", nullptr,
     FrontAction::ShowSummary, [](ShellTest& t) { EXPECT_FALSE(t.game().Playing()); }},
    {"the review once an attempt ended, pausing timed play", Host::Desktop, "Review1",
     [](ShellTest& t) {
       t.PlayTimed();
       t.EndAnAttempt();
       ASSERT_TRUE(t.game().Playing());
     },
     FrontAction::ShowReview, [](ShellTest& t) { EXPECT_TRUE(t.game().Paused()); }},
    {"終了 at the title", Host::Desktop, "Exit1", nullptr, FrontAction::Close,
     [](ShellTest& t) {
       EXPECT_TRUE(t.session->Closed());
       EXPECT_TRUE(t.platform.questions.empty());
     }},
    {"終了 during a game, saved", Host::Browser, "Exit1",
     [](ShellTest& t) {
       t.game().FormKeyDown(kVkShift);
       t.platform.answers = {true};
     },
     FrontAction::Close,
     [](ShellTest& t) {
       EXPECT_EQ(t.platform.questions, std::vector<std::u16string>{kSaveQuestion});
       EXPECT_EQ(t.platform.messages.back(), u"保存しました。");
       EXPECT_TRUE(t.Exists("record2.dat"));
     }},
    {"問題の追加", Host::Desktop, "A1", nullptr, FrontAction::None,
     [](ShellTest& t) {
       ASSERT_EQ(t.platform.documentsOpened.size(), 1u);
       EXPECT_EQ(t.platform.documentsOpened[0].filename(), std::filesystem::path(kTuikaFileName));
     }},
    {"書体の変更", Host::Browser, "F1", nullptr, FrontAction::None,
     [](ShellTest& t) { EXPECT_EQ(t.platform.fontDialogsShown.size(), 1u); }},
    {"ヘルプ", Host::Desktop, "Help2", nullptr, FrontAction::None,
     [](ShellTest& t) {
       ASSERT_EQ(t.platform.documentsOpened.size(), 1u);
       EXPECT_EQ(t.platform.documentsOpened[0].filename(), std::filesystem::path(u8"作品について.txt"));
     }},
    {"バージョン情報", Host::Desktop, "About1", nullptr, FrontAction::None,
     [](ShellTest& t) { EXPECT_EQ(t.platform.aboutBoxes, 1); }},
    {"追加問題の読み込み", Host::Browser, "TuikaImport", nullptr, FrontAction::PickTuikaFile,
     [](ShellTest& t) { EXPECT_TRUE(t.platform.questions.empty()); }},
    {"セーブデータの書き出し", Host::Browser, "SaveExport", nullptr, FrontAction::ExportSave,
     [](ShellTest& t) { EXPECT_TRUE(t.platform.questions.empty()); }},
    {"セーブデータの読み込み", Host::Browser, "SaveImport", nullptr, FrontAction::PickSaveFile,
     [](ShellTest& t) { EXPECT_TRUE(t.platform.questions.empty()); }},
};
INSTANTIATE_TEST_SUITE_P(Items, ShellChooseTest, ::testing::ValuesIn(kChooseCases));

TEST_F(ShellTest, EachSwitchFlipsIsKeptInTheSettingsFileAndReadAtTheNextStart) {
  for (Host host : {Host::Desktop, Host::Browser})
    for (const SwitchSpec& sw : kSwitches) {
      SCOPED_TRACE(std::string(sw.Item) + (host == Host::Desktop ? " desktop" : " browser"));
      const bool byDefault = DefaultOn(sw, host);
      std::filesystem::remove(dir.path() / "data" / "Settei2.ini");
      Session& s = Run(2468, host);
      EXPECT_EQ(s.SwitchOn(sw.Id), byDefault);
      EXPECT_EQ(Checked(sw.Item), byDefault);
      EXPECT_FALSE(Exists("Settei2.ini")) << "nothing is written until the player chooses";
      for (const bool on : {!byDefault, byDefault}) {
        EXPECT_EQ(session->Choose(sw.Item), FrontAction::None);
        EXPECT_EQ(session->SwitchOn(sw.Id), on);
        EXPECT_EQ(Checked(sw.Item), on);
        EXPECT_EQ(IniFile(dir.path() / "data" / "Settei2.ini").ReadString(sw.Section, sw.Key, u"?"),
                  on ? u"1" : u"0");
        // Only this switch changed.
        for (const SwitchSpec& other : kSwitches)
          if (other.Id != sw.Id) {
            EXPECT_EQ(session->SwitchOn(other.Id), DefaultOn(other, host)) << other.Item;
          }
        Run(2468, host);
        EXPECT_EQ(session->SwitchOn(sw.Id), on);
        EXPECT_EQ(Checked(sw.Item), on);
      }
      // A damaged value is the host's default.
      dir.Write("data/Settei2.ini", "[" + std::string(sw.Section) + "]\r\n" + std::string(sw.Key) + "=2\r\n");
      EXPECT_EQ(Run(2468, host).SwitchOn(sw.Id), byDefault);
    }
  // The readings over the hint: off on the desktop (the designed window), on in the browser.
  EXPECT_FALSE(DefaultOn(SpecOf(SwitchId::Furigana), Host::Desktop));
  EXPECT_TRUE(DefaultOn(SpecOf(SwitchId::Furigana), Host::Browser));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ShellTest, TheHintCarriesTheNotebooksReadingsOnlyWhileFuriganaIsOn) {
  for (Host host : {Host::Desktop, Host::Browser}) {
    SCOPED_TRACE(host == Host::Desktop ? "desktop" : "browser");
    std::filesystem::remove(dir.path() / "data" / "Settei2.ini");
    Session& s = Run(3, host);
    DealByHand(s.game(), {125, 16, 1, 2, 3, 4});
    EXPECT_EQ(s.HintReadings(), host == Host::Browser ? std::optional(std::vector<RubySpan>{}) : std::nullopt)
        << "no hint on show";
    // ニョロ steps onto the first character of 125, whose meaning has readings.
    PutChar(s.game(), 2, 3, 0, 1);
    s.game().FormKeyDown(kVkRight);
    ASSERT_TRUE(s.game().state().form.LblImi.Visible);
    const std::vector<RubySpan> readings = PlaceFurigana(125, kBuiltInIdioms[125].Imi);
    ASSERT_FALSE(readings.empty());
    using Readings = std::optional<std::vector<RubySpan>>;
    EXPECT_EQ(s.HintReadings(), host == Host::Browser ? Readings(readings) : std::nullopt)
        << "the host's default";
    s.Choose("Furigana1");
    EXPECT_EQ(s.HintReadings(), host == Host::Browser ? std::nullopt : Readings(readings));
  }
}

TEST_F(ShellTest, ADisabledOrUnknownItemAndAnyItemAfterTheCloseDoNothing) {
  Session& s = Run();
  PlayTimed();
  platform.questions.clear();
  struct Case {
    const char* label;
    const char* item;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"the review before any attempt ended", "Review1", nullptr},
      {"a designed item disabled", "A1", [this] { ControlsOf(game()).A1.Enabled = false; }},
      {"a separator", "N1", nullptr},
      {"a menu's own name", "S1", nullptr},
      {"no name", "", nullptr},
      {"an unknown name", "Sound2", nullptr},
      {"a browser item on the desktop", "SaveExport", nullptr},
      {"another browser item on the desktop", "TuikaImport", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.before) c.before();
    const Trace before = Now();
    EXPECT_EQ(s.Choose(c.item), FrontAction::None);
    EXPECT_EQ(Now(), before);
    EXPECT_TRUE(game().Playing()) << "not even the pause of an opened menu";
  }
  ControlsOf(game()).A1.Enabled = true;
  EXPECT_FALSE(MenuEntryOf(s, "Review1")->Enabled);

  // Closed: nothing more reaches the game, nor the settings file.
  EndAnAttempt();
  platform.answers = {false};
  ASSERT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  const Trace closed = Now();
  for (const char* item : {"T2", "Sound1", "Practice1", "Notebook1", "Review1", "Exit1", "A1", "About1"}) {
    SCOPED_TRACE(item);
    EXPECT_EQ(s.Choose(item), FrontAction::None);
    EXPECT_EQ(Now(), closed);
  }
  s.MenuOpened();
  EXPECT_TRUE(game().Playing());
  s.Choose("AutoReview1");
  EXPECT_FALSE(s.ReviewDue());
}

// ---- the close sequence ----

TEST_F(ShellTest, AtTheTitleTheWindowClosesWithoutAQuestion) {
  Session& s = Run();
  EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  EXPECT_TRUE(s.Closed());
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_FALSE(Exists("record2.dat"));
  EXPECT_FALSE(Exists("Jukugocho.txt"));
  // Asked again (a second close event), it still says close and asks nothing.
  EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  EXPECT_TRUE(platform.questions.empty());
}

TEST_F(ShellTest, ASavedCloseWritesTheGameAndTheNotebookInOneCommit) {
  Session& s = Run();
  game().FormKeyDown(kVkShift);
  EndAnAttempt();  // the notebook is written by itself at the attempt's end
  EatDealt(game(), 5, 1);
  const std::vector<std::u16string> dealt = Dealt(game());
  const int score = game().state().Score;
  platform.answers = {true};
  std::vector<std::string> steps;
  RecordFileSteps(steps);
  EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  SetFileFaultHook(nullptr);
  EXPECT_TRUE(s.Closed());
  EXPECT_EQ(platform.questions, std::vector<std::u16string>{kSaveQuestion});
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{u"保存しました。"});
  // One journal, the three files renamed under it, one commit, and nothing written after.
  ASSERT_EQ(steps.size(), 5u) << ::testing::PrintToString(steps);
  EXPECT_EQ(steps.front(), "journal");
  EXPECT_EQ(std::set<std::string>(steps.begin() + 1, steps.end() - 1),
            (std::set<std::string>{"rename record2.dat", "rename Settei2.ini", "rename Jukugocho.txt"}));
  EXPECT_EQ(steps.back(), "commit");
  EXPECT_FALSE(s.notebook().Changed());

  // The next run resumes the game, and the notebook goes on with the attempt that was open.
  Session& next = Run();
  std::vector<std::u16string> open;
  for (const OpenIdiom& o : next.notebook().OpenAttempt()) open.push_back(o.Idiom);
  EXPECT_EQ(open, dealt);
  platform.answers = {true};
  for (int i = 0; i < 10; ++i) next.game().Timer1Timer();
  EXPECT_EQ(next.game().state().Score, score);
  EXPECT_EQ(Dealt(next.game()), dealt);
}

TEST_F(ShellTest, AFailedSaveAndいいえKeepsTheGameGoing) {
  struct Case {
    const char* label;
    bool viaExit;             // 終了 in the menu, else the window's close button
    bool closeWithoutSaving;  // the answer to 「保存せずに終了しますか？…」
  };
  const Case cases[] = {
      {"the close button, いいえ", false, false},
      {"終了, いいえ", true, false},
      {"the close button, はい", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform.questions.clear();
    platform.messages.clear();
    std::filesystem::remove_all(dir.path() / "data");
    Session& s = Run();
    PlayTimed();
    EatDealt(game(), 5, 1);
    platform.questions.clear();
    const int score = game().state().Score;
    platform.answers = {true, c.closeWithoutSaving};
    FailEveryRename();
    bool closes;
    if (c.viaExit) closes = s.Choose("Exit1") == FrontAction::Close;
    else closes = s.CloseQuery() == Session::CloseAnswer::Close;
    SetFileFaultHook(nullptr);
    EXPECT_EQ(platform.questions, (std::vector<std::u16string>{kSaveQuestion, kCloseWithoutSaving}));
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages[0], u"ゲームを保存できませんでした。");
    EXPECT_EQ(std::count(platform.messages.begin(), platform.messages.end(), u"保存しました。"), 0);
    EXPECT_FALSE(Exists("record2.dat"));
    EXPECT_EQ(closes, c.closeWithoutSaving);
    EXPECT_EQ(s.Closed(), c.closeWithoutSaving);
    if (c.closeWithoutSaving) continue;
    // The game goes on as before: the clock runs, the keys play, the menus answer.
    EXPECT_TRUE(game().Playing());
    EXPECT_TRUE(game().state().TimerOn);
    EXPECT_FALSE(game().state().CloseRequested);
    const int clock = game().state().TimeLeft;
    for (int i = 0; i < 10; ++i) game().Timer1Timer();
    EXPECT_EQ(game().state().TimeLeft, clock - 10);
    EatDealt(game(), 5, 2);
    EXPECT_EQ(game().state().Kaitoran[1], CharacterAt(Dealt(game())[5], 2));
    EXPECT_EQ(game().state().Score, score);
    // With room again the next close saves it.
    platform.answers = {true};
    EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
    EXPECT_EQ(platform.messages.back(), u"保存しました。");
    EXPECT_TRUE(Exists("record2.dat"));
    EXPECT_TRUE(Exists("Jukugocho.txt"));
  }
}

TEST_F(ShellTest, ARetiredSessionClosesAndHidesWithoutWritingOverTheNewSaveData) {
  Session& s = Run();
  game().FormKeyDown(kVkShift);
  EatDealt(game(), 5, 1);
  s.Retire();
  platform.answers = {true, true};
  EXPECT_TRUE(s.SaveOnHide());
  EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_FALSE(Exists("record2.dat"));
  EXPECT_FALSE(Exists("Settei2.ini"));
  EXPECT_FALSE(Exists("Jukugocho.txt"));
}

// ---- the page hidden ----

TEST_F(ShellTest, AHiddenPagePausesAndSavesWithoutAskingOrSayingSo) {
  Session& s = Run(4711, Host::Browser);
  PlayTimed();
  EatDealt(game(), 5, 1);
  platform.questions.clear();
  const std::vector<std::u16string> dealt = Dealt(game());
  EXPECT_TRUE(s.SaveOnHide());
  EXPECT_TRUE(game().Paused());
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(platform.problems.empty());
  EXPECT_FALSE(s.notebook().Changed());
  EXPECT_FALSE(s.Closed());
  const std::string saved[] = {dir.Read("data/record2.dat"), Settings(), dir.Read("data/Jukugocho.txt")};
  // Hidden again at once (the tab closing after a switch away): the same save.
  EXPECT_TRUE(s.SaveOnHide());
  EXPECT_TRUE(game().Paused());
  EXPECT_EQ(dir.Read("data/record2.dat"), saved[0]);

  // The same play saved with ゲーム → 終了 → はい leaves the same files.
  {
    TempDir other;
    FakePlatform desktop;
    Session d(desktop, AppPaths::Beside(other.path()), Host::Desktop, [this] { return today; });
    d.Start();
    d.game().Seed(4711);
    desktop.answers = {true};
    d.Choose("T1");
    d.game().FormKeyDown(kVkShift);
    EatDealt(d.game(), 5, 1);
    desktop.answers = {true};
    d.MenuOpened();
    ASSERT_EQ(d.Choose("Exit1"), FrontAction::Close);
    ASSERT_EQ(desktop.messages.back(), u"保存しました。");
    EXPECT_EQ(other.Read("data/record2.dat"), saved[0]);
    EXPECT_EQ(other.Read("data/Settei2.ini"), saved[1]);
    EXPECT_EQ(other.Read("data/Jukugocho.txt"), saved[2]);
  }

  // The next visit resumes it, with the notebook's attempt open.
  Session& next = Run(1, Host::Browser);
  EXPECT_EQ(next.notebook().OpenAttempt().size(), 6u);
  platform.answers = {true};
  for (int i = 0; i < 10; ++i) next.game().Timer1Timer();
  ASSERT_FALSE(next.game().NewGame());
  EXPECT_EQ(Dealt(next.game()), dealt);
  EXPECT_EQ(next.game().state().Kaitoran[0], CharacterAt(dealt[5], 1));
}

TEST_F(ShellTest, AFailedSaveOfAHiddenPageIsToldAndNothingElseIsAsked) {
  Session& s = Run(4711, Host::Browser);
  game().FormKeyDown(kVkShift);
  EatDealt(game(), 5, 1);
  FailEveryRename();
  EXPECT_FALSE(s.SaveOnHide());
  SetFileFaultHook(nullptr);
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(platform.messages.empty());
  ASSERT_FALSE(platform.problems.empty());
  EXPECT_EQ(platform.problems[0], u"ゲームを保存できませんでした。");
  EXPECT_FALSE(Exists("record2.dat"));
  // Untimed play goes on; a later close saves it.
  EXPECT_TRUE(game().Playing());
  EXPECT_FALSE(s.Closed());
  platform.answers = {true};
  EXPECT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  EXPECT_EQ(platform.messages.back(), u"保存しました。");
}

TEST_F(ShellTest, AHiddenPageAtTheTitleWritesNothingButAChangedNotebook) {
  Session& s = Run(1, Host::Browser);
  EXPECT_TRUE(s.SaveOnHide());
  EXPECT_FALSE(Exists("record2.dat"));
  EXPECT_FALSE(Exists("Jukugocho.txt"));
  // A time-limit switch leaves a new game pending, no game to save; the notebook of the play
  // before it is kept all the same.
  game().FormKeyDown(kVkShift);
  EndAnAttempt();
  platform.answers = {true};
  s.Choose("T1");
  ASSERT_TRUE(game().NewGame());
  ASSERT_TRUE(s.notebook().Changed());  // the attempt dealt after the one given up
  platform.questions.clear();
  EXPECT_TRUE(s.SaveOnHide());
  EXPECT_FALSE(Exists("record2.dat"));
  EXPECT_TRUE(Exists("Jukugocho.txt"));
  EXPECT_FALSE(s.notebook().Changed());
  EXPECT_TRUE(platform.questions.empty());
  EXPECT_TRUE(platform.messages.empty());
}

// ---- the 熟語帳 ----

class ShellNotebookTest : public ShellTest {
 protected:
  // Two attempts met on two days: the first played and given up (five weak), the second
  // dealt on the later day and still open.
  void MeetTwoRounds() {
    today = "2026-12-10";
    game().FormKeyDown(kVkShift);
    first = Dealt(game());
    AnswerSlot(game(), 5);
    today = "2026-12-12";
    game().BtnCancelClick();
    second = Dealt(game());
  }
  std::vector<std::u16string> Idioms(const NotebookPage& page) const {
    std::vector<std::u16string> idioms;
    for (const NotebookRow& r : page.Rows) idioms.push_back(r.Entry.Jukugo);
    return idioms;
  }
  std::vector<std::u16string> first, second;
};

TEST_F(ShellNotebookTest, ItOpensOnEveryIdiomInTableOrder) {
  Session& s = Run();
  EXPECT_EQ(s.NotebookChoices(), NotebookState{});
  const NotebookPage page = s.NotebookNow();
  ASSERT_EQ(page.Rows.size(), 170u);
  EXPECT_EQ(page.Total, 170u);
  EXPECT_EQ(page.Summary, u"170語のうち 170語を表示");
  EXPECT_FALSE(page.NothingFound);
  EXPECT_EQ(page.ChosenRow, -1);
  for (int i = 0; i < 170; ++i) EXPECT_EQ(page.Rows[i].Entry.Jukugo, game().state().Jukugo[i]);
  // Added idioms follow the table's, and count in the total.
  SetTuika(game(), {u"自作熟語"});
  const NotebookPage more = s.NotebookNow();
  EXPECT_EQ(more.Total, 171u);
  EXPECT_EQ(more.Rows.back().Entry.Jukugo, u"自作熟語");
}

TEST_F(ShellNotebookTest, TheViewsAndTheThreeOrders) {
  Session& s = Run();
  MeetTwoRounds();
  struct ViewCase {
    NotebookFilter filter;
    std::size_t rows;
  };
  for (const ViewCase& v : {ViewCase{NotebookFilter::All, 170}, ViewCase{NotebookFilter::Met, 12},
                            ViewCase{NotebookFilter::Weak, 5}, ViewCase{NotebookFilter::NotYet, 158}}) {
    SCOPED_TRACE(static_cast<int>(v.filter));
    s.SetNotebookFilter(v.filter);
    for (const NotebookOrderChoice& o : kNotebookOrders) {
      s.SetNotebookOrder(o.Order);
      const NotebookPage page = s.NotebookNow();
      EXPECT_EQ(page.Rows.size(), v.rows) << ToUtf8(std::u16string(o.Caption));
      EXPECT_EQ(page.Summary, u"170語のうち " + FromUtf8(std::to_string(v.rows)) + u"語を表示");
    }
  }
  s.SetNotebookFilter(NotebookFilter::Weak);
  s.SetNotebookOrder(NotebookOrder::Table);
  std::vector<std::u16string> weak(first.begin(), first.end() - 1);
  std::vector<std::u16string> weakRows = Idioms(s.NotebookNow());
  EXPECT_EQ(std::set<std::u16string>(weakRows.begin(), weakRows.end()),
            std::set<std::u16string>(weak.begin(), weak.end()));

  s.SetNotebookFilter(NotebookFilter::All);
  const std::vector<std::u16string> table = Idioms(s.NotebookNow());
  // 最後に出会った順: the later day's round, then the earlier one, then the idioms never met in
  // table order.
  s.SetNotebookOrder(NotebookOrder::LastMet);
  const std::vector<std::u16string> lastMet = Idioms(s.NotebookNow());
  ASSERT_EQ(lastMet.size(), 170u);
  EXPECT_EQ(std::set<std::u16string>(lastMet.begin(), lastMet.begin() + 6),
            std::set<std::u16string>(second.begin(), second.end()));
  EXPECT_EQ(std::set<std::u16string>(lastMet.begin() + 6, lastMet.begin() + 12),
            std::set<std::u16string>(first.begin(), first.end()));
  std::vector<std::u16string> neverMet;
  for (const std::u16string& idiom : table)
    if (!s.notebook().Find(idiom)) neverMet.push_back(idiom);
  EXPECT_EQ(std::vector<std::u16string>(lastMet.begin() + 12, lastMet.end()), neverMet);
  // あいうえお順: by reading, from あ.
  s.SetNotebookOrder(NotebookOrder::Reading);
  const NotebookPage reading = s.NotebookNow();
  ASSERT_EQ(reading.Rows.size(), 170u);
  EXPECT_EQ(reading.Rows.front().Entry.Yomi.substr(0, 1), u"あ");
  EXPECT_NE(reading.Rows.back().Entry.Yomi.substr(0, 1), u"あ");
  EXPECT_NE(Idioms(reading), table);
  std::vector<std::u16string> sorted = Idioms(reading);
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::u16string> tableSorted = table;
  std::sort(tableSorted.begin(), tableSorted.end());
  EXPECT_EQ(sorted, tableSorted);
}

// 今日の復習 lists the idioms met whose review is due; 復習が近い順 puts the idioms met by their
// next review (the least likely recalled first among a day's), then those never met in table
// order; both follow the clock.
TEST_F(ShellNotebookTest, TheDueViewAndTheNextReviewOrderFollowTheClock) {
  Session& s = Run();
  MeetTwoRounds();
  s.SetNotebookOrder(NotebookOrder::NextReview);
  for (const char* date : {"2026-12-12", "2026-12-13", "2026-12-30"}) {
    SCOPED_TRACE(date);
    today = date;
    s.SetNotebookFilter(NotebookFilter::All);
    const NotebookPage all = s.NotebookNow();
    ASSERT_EQ(all.Rows.size(), 170u);
    // The six of the first round were reviewed as it was given up; the second is still open.
    for (std::size_t i = 0; i < 170; ++i) EXPECT_EQ(all.Rows[i].Memory.Met, i < 6) << i;
    for (std::size_t i = 1; i < 6; ++i) {
      const MemoryNow &a = all.Rows[i - 1].Memory, &b = all.Rows[i].Memory;
      EXPECT_TRUE(a.DueInDays < b.DueInDays ||
                  (a.DueInDays == b.DueInDays && a.Retrievability <= b.Retrievability)) << i;
    }
    std::vector<std::u16string> neverMet;
    for (const std::u16string& idiom : game().state().Jukugo)
      if (std::find(first.begin(), first.end(), idiom) == first.end()) neverMet.push_back(idiom);
    const std::vector<std::u16string> order = Idioms(all);
    EXPECT_EQ(std::vector<std::u16string>(order.begin() + 6, order.end()), neverMet);

    std::vector<std::u16string> due;
    for (const NotebookRow& r : all.Rows)
      if (r.Memory.Met && r.Memory.DueInDays == 0) due.push_back(r.Entry.Jukugo);
    s.SetNotebookFilter(NotebookFilter::Due);
    const NotebookPage duePage = s.NotebookNow();
    EXPECT_EQ(Idioms(duePage), due);
    EXPECT_EQ(duePage.NothingFound, due.empty());
    for (const NotebookRow& r : duePage.Rows) EXPECT_EQ(NextReviewText(r.Memory), u"今日");
  }
  // Two and a half weeks on every idiom met is due; before the first meeting's next day none.
  EXPECT_EQ(s.NotebookNow().Rows.size(), 6u);
  today = "2026-12-12";
  for (const NotebookRow& r : s.NotebookNow().Rows) EXPECT_EQ(r.Memory.OverdueDays, 0);
}

// プリント: the view shown, in its order, at most a sheet's worth, named by its view.
TEST_F(ShellNotebookTest, TheWorksheetIsTheViewShown) {
  Session& s = Run();
  MeetTwoRounds();
  s.SetNotebookFilter(NotebookFilter::Weak);
  s.SetNotebookOrder(NotebookOrder::Reading);
  const NotebookPage weak = s.NotebookNow();
  Worksheet sheet = s.WorksheetNow();
  ASSERT_EQ(sheet.Items.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(sheet.Items[i].Jukugo, weak.Rows[i].Entry.Jukugo);
    EXPECT_EQ(sheet.Items[i].Yomi, weak.Rows[i].Entry.Yomi);
    EXPECT_EQ(sheet.Items[i].Imi, weak.Rows[i].Entry.Imi);
  }
  EXPECT_EQ(sheet.Subtitle, u"熟語帳「苦手」から 5問");
  EXPECT_EQ(sheet.Title, u"四字熟語テスト");
  s.SetNotebookFilter(NotebookFilter::All);
  s.SetNotebookOrder(NotebookOrder::Table);
  sheet = s.WorksheetNow();
  ASSERT_EQ(sheet.Items.size(), kWorksheetMost);
  EXPECT_EQ(sheet.Items.back().Jukugo, game().state().Jukugo[kWorksheetMost - 1]);
  EXPECT_EQ(sheet.Subtitle, u"熟語帳「すべて」から 10問（170語のうち上から）");
  s.SetNotebookSearch(u"ありえない語");
  EXPECT_TRUE(s.WorksheetNow().Items.empty());
}

// 学習の記録: the notebook's figures and its series over the last 30 and 90 days.
TEST_F(ShellNotebookTest, TheSummaryPageIsTheNotebooksFiguresAndSeries) {
  Session& s = Run();
  MeetTwoRounds();
  today = "2026-12-13";
  const SummaryPage page = s.SummaryNow();
  const NotebookSummary counts = s.notebook().Summary();
  EXPECT_EQ(counts.Met, 12);  // the second round's dealt too, though none reviewed yet
  EXPECT_EQ(page.Figures, (std::vector<SummaryFigure>{
                              {u"今日の復習", FromUtf8(std::to_string(counts.DueToday)) + u"語"},
                              {u"覚えた", u"0語"},
                              {u"出会った", u"12語"},
                              {u"連続", u"1日"}}));  // yesterday played, the day before not
  EXPECT_NE(page.LearnedReason.find(u"21日以上"), std::u16string::npos);
  ASSERT_EQ(page.Charts.size(), 2u);
  for (std::size_t c = 0; c < 2; ++c) {
    const Chart& chart = page.Charts[c];
    const std::vector<DayCount> series = s.notebook().Series(kSummaryChartDays[c]);
    ASSERT_EQ(chart.Days, kSummaryChartDays[c]);
    ASSERT_EQ(chart.Due.size(), series.size());
    for (std::size_t i = 0; i < series.size(); ++i) {
      EXPECT_EQ(chart.Due[i], series[i].Due);
      EXPECT_EQ(chart.Learned[i], series[i].Learned);
    }
    EXPECT_EQ(chart.Dates.back(), u"12/13");
    EXPECT_EQ(chart.Labelled.front(), 0u);
    EXPECT_EQ(chart.Labelled.back(), series.size() - 1);
  }
  EXPECT_EQ(page.Charts[0].Caption, u"30日");
  EXPECT_EQ(page.Charts[1].Caption, u"90日");
}

TEST(ChartTest, TheScaleIsOneTwoOrFiveTimesAPowerOfTenAndReachesTheMost) {
  struct Case {
    int most, step, top;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{3, 1, 3}, Case{5, 1, 5}, Case{6, 2, 6}, Case{11, 5, 15},
                        Case{170, 50, 200}, Case{40000, 10000, 40000}}) {
    SCOPED_TRACE(c.most);
    const Chart chart = MakeChart({{"2026-12-01", 1, c.most, 0}, {"2026-12-02", 0, 0, c.most / 2}});
    EXPECT_EQ(chart.Step, c.step);
    EXPECT_EQ(chart.Top, c.top);
    EXPECT_LE(chart.Top / chart.Step, 5);
    EXPECT_EQ(chart.Dates, (std::vector<std::u16string>{u"12/1", u"12/2"}));
  }
  // Labels about every week over 30 days (none crowding the last), every month over 90.
  std::vector<DayCount> days(30, DayCount{"2026-12-01"});
  EXPECT_EQ(MakeChart(days).Labelled, (std::vector<std::size_t>{0, 7, 14, 21, 29}));
  days.resize(90, DayCount{"2026-12-01"});
  EXPECT_EQ(MakeChart(days).Labelled, (std::vector<std::size_t>{0, 30, 60, 89}));
}

TEST_F(ShellNotebookTest, ASearchByTextOrReadingAndNothingFound) {
  Session& s = Run();
  MeetTwoRounds();
  const std::u16string idiom = game().state().Jukugo[0];
  const std::u16string reading = game().IdiomReading(0);
  struct Case {
    const char* label;
    std::u16string search;
  };
  ASSERT_NE(Katakana(reading), reading);
  for (const Case& c : {Case{"the idiom", idiom}, Case{"its reading", reading},
                        Case{"its reading in katakana", Katakana(reading)},
                        Case{"its reading, spaces around", u"　" + reading + u" "}}) {
    SCOPED_TRACE(c.label);
    s.SetNotebookSearch(c.search);
    const NotebookPage page = s.NotebookNow();
    EXPECT_FALSE(page.NothingFound);
    const std::vector<std::u16string> found = Idioms(page);
    EXPECT_NE(std::find(found.begin(), found.end(), idiom), found.end());
    EXPECT_LT(found.size(), 170u);
    EXPECT_EQ(page.Summary, u"170語のうち " + FromUtf8(std::to_string(page.Rows.size())) + u"語を表示");
  }
  s.SetNotebookSearch(u"ありえない語");
  NotebookPage none = s.NotebookNow();
  EXPECT_TRUE(none.Rows.empty());
  EXPECT_TRUE(none.NothingFound);
  EXPECT_EQ(none.Summary, u"170語のうち 0語を表示");
  EXPECT_EQ(kNothingFound, u"見つかりません");
  // A view with no row finds nothing too: a never-met idiom searched among the met ones.
  const std::u16string neverMet = [&] {
    for (const std::u16string& j : game().state().Jukugo)
      if (!s.notebook().Find(j)) return j;
    return std::u16string();
  }();
  s.SetNotebookSearch(neverMet);
  EXPECT_FALSE(s.NotebookNow().NothingFound);
  s.SetNotebookFilter(NotebookFilter::Met);
  EXPECT_TRUE(s.NotebookNow().NothingFound);
  s.SetNotebookSearch(u"");
  EXPECT_FALSE(s.NotebookNow().NothingFound);
}

TEST_F(ShellNotebookTest, TheChosenRowFollowsItsIdiomThroughOrdersAndViews) {
  Session& s = Run();
  MeetTwoRounds();
  const std::u16string chosen = second[2];
  s.ChooseNotebookRow(chosen);
  for (const NotebookOrderChoice& o : kNotebookOrders) {
    s.SetNotebookOrder(o.Order);
    const NotebookPage page = s.NotebookNow();
    ASSERT_GE(page.ChosenRow, 0);
    EXPECT_EQ(page.Rows[static_cast<std::size_t>(page.ChosenRow)].Entry.Jukugo, chosen);
  }
  // Hidden by the view it is no row, and it comes back with the view.
  s.SetNotebookFilter(NotebookFilter::NotYet);
  EXPECT_EQ(s.NotebookNow().ChosenRow, -1);
  s.SetNotebookFilter(NotebookFilter::Met);
  const NotebookPage met = s.NotebookNow();
  ASSERT_GE(met.ChosenRow, 0);
  EXPECT_EQ(met.Rows[static_cast<std::size_t>(met.ChosenRow)].Entry.Jukugo, chosen);
  s.ChooseNotebookRow(u"");
  EXPECT_EQ(s.NotebookNow().ChosenRow, -1);
}

TEST_F(ShellNotebookTest, OpenedAtAnIdiomOrFromTheMenu) {
  Session& s = Run();
  MeetTwoRounds();
  s.SetNotebookFilter(NotebookFilter::Weak);
  s.SetNotebookOrder(NotebookOrder::LastMet);
  s.SetNotebookSearch(u"ありえない語");
  // At an idiom the tables hold (one the weak view does not show): every idiom, that row.
  const std::u16string held = first[5];
  s.OpenNotebook(held);
  EXPECT_EQ(s.NotebookChoices(),
            (NotebookState{NotebookFilter::All, NotebookOrder::LastMet, u"", held, true}));
  NotebookPage page = s.NotebookNow();
  ASSERT_GE(page.ChosenRow, 0);
  EXPECT_EQ(page.Rows[static_cast<std::size_t>(page.ChosenRow)].Entry.Jukugo, held);
  // At one they no longer hold (an added idiom taken out of the file): a search for it, which
  // tells that it is not found.
  s.OpenNotebook(u"消えた熟語");
  EXPECT_EQ(s.NotebookChoices(),
            (NotebookState{NotebookFilter::All, NotebookOrder::LastMet, u"消えた熟語", u"", false}));
  EXPECT_TRUE(s.NotebookNow().NothingFound);
  // From the menu: as the player left it, the search box taking the keys (also when the
  // window was still open at that row).
  s.OpenNotebook(held);
  s.OpenNotebook();
  EXPECT_FALSE(s.NotebookChoices().FocusChosen);
  s.OpenNotebook(held);
  s.NotebookClosed();
  EXPECT_EQ(s.Choose("Notebook1"), FrontAction::ShowNotebook);
  EXPECT_EQ(s.NotebookChoices(),
            (NotebookState{NotebookFilter::All, NotebookOrder::LastMet, u"", held, false}));
}

TEST_F(ShellNotebookTest, ItsStateIsKeptBetweenOpeningsAndTheNotebookWrittenAtEachClosing) {
  Session& s = Run();
  MeetTwoRounds();
  ASSERT_TRUE(s.notebook().Changed());  // the second round's deal
  ASSERT_EQ(s.Choose("Notebook1"), FrontAction::ShowNotebook);
  s.SetNotebookFilter(NotebookFilter::Met);
  s.SetNotebookOrder(NotebookOrder::Reading);
  s.SetNotebookSearch(u"い");
  s.ChooseNotebookRow(second[0]);
  const NotebookState left = s.NotebookChoices();
  s.NotebookClosed();
  EXPECT_FALSE(s.notebook().Changed());
  ASSERT_TRUE(Notebook::Parse(dir.Read("data/Jukugocho.txt")));
  // The game goes on between the openings.
  AnswerSlot(game(), 5);
  ASSERT_EQ(s.Choose("Notebook1"), FrontAction::ShowNotebook);
  EXPECT_EQ(s.NotebookChoices(), left);
  // A closing whose write fails is told.
  FailEveryRename();
  s.NotebookClosed();
  SetFileFaultHook(nullptr);
  EXPECT_EQ(platform.messages, std::vector<std::u16string>{std::u16string(Notebook::kSaveFailed)});
  EXPECT_TRUE(s.notebook().Changed());
}

// ---- the 振り返り ----

TEST_F(ShellTest, TheReviewShowsTheLastEndedAttemptWithItsChosenRow) {
  Session& s = Run();
  EXPECT_FALSE(s.Review());
  EXPECT_EQ(s.ReviewChosenIdiom(), u"");
  game().FormKeyDown(kVkShift);
  const std::vector<std::u16string> dealt = Dealt(game());
  EndAnAttempt();
  std::optional<ReviewPage> page = s.Review();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->Rows.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(page->Rows[i].Entry.Jukugo, dealt[i]);
  EXPECT_EQ(page->Rows[5].Result, Outcome::Correct);
  EXPECT_EQ(page->Rows[0].Result, Outcome::Open);
  EXPECT_FALSE(page->Heading.empty());
  EXPECT_EQ(page->ChosenRow, 0);
  // The chosen row stays within the rows.
  for (const auto& [chosen, shown] : std::vector<std::pair<int, int>>{{3, 3}, {99, 5}, {-4, 0}, {5, 5}}) {
    s.ChooseReviewRow(chosen);
    EXPECT_EQ(s.Review()->ChosenRow, shown) << chosen;
    EXPECT_EQ(s.ReviewChosenIdiom(), dealt[static_cast<std::size_t>(shown)]);
  }
  // 熟語帳で見る: the notebook at the chosen row's idiom.
  s.OpenNotebook(s.ReviewChosenIdiom());
  EXPECT_EQ(s.NotebookChoices().Chosen, dealt[5]);
  EXPECT_TRUE(s.NotebookChoices().FocusChosen);
}

TEST_F(ShellTest, TheReviewIsDueOncePerEndedAttemptOnlyWhileItsSwitchIsOn) {
  Session& s = Run();
  game().FormKeyDown(kVkShift);
  // Off: never, and switching it on does not bring back an attempt already ended.
  for (int i = 0; i < 2; ++i) {
    EndAnAttempt();
    EXPECT_FALSE(s.ReviewDue());
  }
  s.Choose("AutoReview1");
  EXPECT_FALSE(s.ReviewDue());
  // On: once for each attempt, asked after every event.
  for (int i = 0; i < 2; ++i) {
    AnswerSlot(game(), 5);
    EXPECT_FALSE(s.ReviewDue());
    s.ChooseReviewRow(4);
    game().BtnCancelClick();
    EXPECT_TRUE(s.ReviewDue());
    EXPECT_EQ(s.Review()->ChosenRow, 0) << "a new review starts at its first row";
    EXPECT_FALSE(s.ReviewDue());
    game().Timer1Timer();
    EXPECT_FALSE(s.ReviewDue());
  }
  // Two attempts ended between two asks: shown once, with the last.
  EndAnAttempt();
  const std::vector<std::u16string> last = Dealt(game());
  AnswerSlot(game(), 5);
  game().BtnCancelClick();
  EXPECT_TRUE(s.ReviewDue());
  EXPECT_FALSE(s.ReviewDue());
  EXPECT_EQ(s.Review()->Rows[0].Entry.Jukugo, last[0]);
  // Switched off again: never.
  s.Choose("AutoReview1");
  EndAnAttempt();
  EXPECT_FALSE(s.ReviewDue());
}

// ---- start-up ----

TEST_F(ShellTest, TheSwitchesAreReadOnceAtStartUp) {
  dir.Write("data/Settei2.ini", "[Sound]\r\nEffects=0\r\n[Review]\r\nShowAtEnd=1\r\n");
  Session& s = Run();
  const std::vector<std::string> menus = Lines(s.Menus());
  // The file changed under the running game (another copy, a hand edit): this run keeps
  // what it read.
  dir.Write("data/Settei2.ini",
            "[Sound]\r\nEffects=1\r\n[Review]\r\nShowAtEnd=0\r\n[Practice]\r\nWeakFirst=1\r\n");
  EXPECT_FALSE(s.SwitchOn(SwitchId::Sound));
  EXPECT_TRUE(s.SwitchOn(SwitchId::AutoReview));
  EXPECT_FALSE(s.SwitchOn(SwitchId::Practice));
  EXPECT_EQ(Lines(s.Menus()), menus);
  game().FormKeyDown(kVkShift);
  EndAnAttempt();
  EXPECT_TRUE(s.ReviewDue());
  EXPECT_TRUE(platform.sounds.empty());
  // Weak idioms wait in the notebook, and the deal does not take them first.
  const std::vector<std::u16string> dealt = Dealt(game());
  const std::vector<std::u16string> weak(dealt.begin(), dealt.end() - 1);
  EndAnAttempt();
  for (const std::u16string& idiom : Dealt(game()))
    EXPECT_EQ(std::find(weak.begin(), weak.end(), idiom), weak.end());
  // The next start reads the file as it is then.
  Session& next = Run();
  EXPECT_TRUE(next.SwitchOn(SwitchId::Sound));
  EXPECT_FALSE(next.SwitchOn(SwitchId::AutoReview));
  EXPECT_TRUE(next.SwitchOn(SwitchId::Practice));
  EXPECT_TRUE(Checked("Sound1"));
  EXPECT_FALSE(Checked("AutoReview1"));
  EXPECT_TRUE(Checked("Practice1"));
}

// ---- the files of a save ----

TEST_F(ShellTest, TheSaveSetIsEveryFileASaveLeavesAndWhatTheArchiveCarries) {
  Session& s = Run();
  platform.fontChoice = Font{u"IPAPMincho", 12, clBlack, fsBold};
  s.Choose("F1");
  s.Choose("Sound1");
  game().FormKeyDown(kVkShift);
  EatDealt(game(), 5, 1);
  platform.answers = {true};
  ASSERT_EQ(s.CloseQuery(), Session::CloseAnswer::Close);
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "data"))
    left.insert(entry.path().filename().string());
  const std::span<const std::string_view> set = Session::SaveSet();
  EXPECT_EQ(left, std::set<std::string>(set.begin(), set.end()));
  const auto collected = CollectSaveFiles(s.game());
  ASSERT_TRUE(std::holds_alternative<std::vector<ZipEntry>>(collected));
  std::vector<std::string> names;
  for (const ZipEntry& e : std::get<std::vector<ZipEntry>>(collected)) names.push_back(e.name);
  EXPECT_EQ(names, std::vector<std::string>(set.begin(), set.end()));
}

// After a demonstration the review says that 正解例 solved the attempt, beside what the player
// had answered before handing it over; no row calls an idiom 正解例 solved unanswered. Both
// front ends show this page (the desktop's review window, the page's through ReviewJson).
TEST_F(ShellTest, TheReviewOfADemonstrationSaysThatItSolvedTheAttempt) {
  struct Case {
    const char* what;
    int answered;  // idioms the player answered before handing over
    std::u16string heading;
  };
  const Case cases[] = {
      {"handed over at once", 0, u"正解例が解きました　自分で正解 0／6（熟語帳には数えていません）"},
      {"after one answer", 1, u"正解例が解きました　自分で正解 1／6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session& s = Run(41);
    s.game().FormKeyDown(kVkShift);
    for (int slot = 5; slot > 5 - c.answered; --slot) AnswerSlot(s.game(), slot);
    s.game().BtnDemoClick();
    for (int tick = 0; tick < 5000 && s.game().DemoOn(); ++tick) s.game().Timer1Timer();
    ASSERT_FALSE(s.game().DemoOn());
    const std::optional<ReviewPage> page = s.Review();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Heading, c.heading);
    ASSERT_EQ(page->Rows.size(), 6u);
    int solvedByDemo = 0;
    for (const ReviewRow& row : page->Rows) {
      EXPECT_NE(ResultText(row), u"未回答") << ToUtf8(row.Entry.Jukugo);
      if (row.Demonstrated) {
        ++solvedByDemo;
        EXPECT_EQ(ResultText(row), u"正解例が解答");
        EXPECT_EQ(ResultMarkText(row), u"例");
      } else {
        EXPECT_EQ(ResultText(row), u"正解");
      }
    }
    EXPECT_EQ(solvedByDemo, 6 - c.answered);
  }
}

}  // namespace
}  // namespace mojimori::testing
