#pragma once
// The application shell: everything both front ends need around the rules, written once.
// A session owns the game, the idiom notebook and the switches of the 設定 menu, and holds
// - the menu tree (order, captions with their Alt letters and keys, check marks, enabled
//   state, separators) and one dispatch by item name;
// - the start-up sequence and the close sequence (which answers close or stay);
// - the state of the 熟語帳 and the 振り返り while the game runs (view, order, search, the
//   chosen row), with the commands that change it;
// - what a screen reader is told of the board (Speech.h).
// A front end draws what the session says, forwards events to it, does what a chosen item
// asks of it (FrontAction: open its notebook window, close the window, pick a file) and
// implements Platform. It keeps no list of items and no state of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileNames.h"
#include "model/Furigana.h"
#include "model/Game.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookView.h"
#include "shell/ShellPlatform.h"
#include "shell/Speech.h"
#include "shell/Switches.h"

namespace mojimori {

// ---- the menu tree ----

enum class ItemKind { Command, Radio, Check, Separator, Submenu };

struct MenuEntry {
  std::string Name;        // "T1", "Sound1", ... (the game's own names for designed items)
  std::u16string Caption;  // with its Alt letter marked by "&"; empty for a separator
  ItemKind Kind = ItemKind::Command;
  bool Checked = false;
  bool Enabled = true;
  std::string Shortcut;  // a key of its own as portable key text ("Ctrl+R"), or empty
  // A submenu's items, in order (its Alt letters are its own); empty for every other kind.
  std::vector<MenuEntry> Children = {};
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct MenuTop {
  std::string Name;  // "G1", "S1", "Help1"
  std::u16string Caption;
  std::vector<MenuEntry> Items;
  friend bool operator==(const MenuTop&, const MenuTop&) = default;
};

// What the front end does once the session has handled a chosen item.
enum class FrontAction {
  None,
  ShowNotebook,   // open the 熟語帳 window on NotebookChoices()
  ShowReview,     // open the 振り返り window, taking the keys
  ShowSummary,    // open the 学習の記録 window on SummaryNow()
  Close,          // the close sequence said close: the window goes
  PickTuikaFile,  // browser: let the player choose a 追加問題.txt for ImportTuikaFile
  PickSaveFile,   // browser: let the player choose a save archive for ImportSaveArchive
  ExportSave,     // browser: ExportSaveArchive, then hand the bytes to the player
};

// ---- the notebook window ----

struct NotebookViewChoice {
  NotebookFilter Filter;
  std::u16string_view Caption;
  std::string_view Shortcut;  // "Alt+1" ...
};
inline constexpr std::array<NotebookViewChoice, 5> kNotebookViews = {{
    {NotebookFilter::All, u"すべて", "Alt+1"},
    {NotebookFilter::Met, u"出会った", "Alt+2"},
    {NotebookFilter::Weak, u"苦手", "Alt+3"},
    {NotebookFilter::NotYet, u"まだ", "Alt+4"},
    {NotebookFilter::Due, u"今日の復習", "Alt+5"},
}};
struct NotebookOrderChoice {
  NotebookOrder Order;
  std::u16string_view Caption;
};
inline constexpr std::array<NotebookOrderChoice, 4> kNotebookOrders = {{
    {NotebookOrder::Table, u"表の順"},
    {NotebookOrder::Reading, u"あいうえお順"},
    {NotebookOrder::LastMet, u"最後に出会った順"},
    {NotebookOrder::NextReview, u"復習が近い順"},
}};
// The window's fixed texts, shared by both front ends.
inline constexpr std::u16string_view kNotebookTitle = u"熟語帳";
inline constexpr std::u16string_view kNotebookSearchHint = u"漢字または読みでさがす";
inline constexpr std::u16string_view kNotebookOrderLabel = u"並べ方(&O):";
inline constexpr std::u16string_view kNothingFound = u"見つかりません";
// The last two from each row's memory: NextReviewText and RecallText.
inline constexpr std::array<std::u16string_view, 9> kNotebookColumns = {
    u"熟語", u"読み", u"意味", u"正解", u"不正解", u"未回答", u"最後に出会った日", u"次の復習",
    u"覚えぐあい"};
// The print button's caption, with its Alt letter.
inline constexpr std::u16string_view kNotebookPrint = u"プリント(&P)";

struct NotebookState {
  NotebookFilter Filter = NotebookFilter::All;
  NotebookOrder Order = NotebookOrder::Table;
  std::u16string Search;
  std::u16string Chosen;  // the idiom of the chosen row, empty for none
  // Opened at one idiom (from the review): that row is brought into view and takes the keys;
  // otherwise the search box does.
  bool FocusChosen = false;
  friend bool operator==(const NotebookState&, const NotebookState&) = default;
};

// What the 熟語帳 shows now.
struct NotebookPage {
  std::vector<NotebookRow> Rows;
  std::size_t Total = 0;      // idioms in the game
  std::u16string Summary;     // "170語のうち 12語を表示"
  bool NothingFound = false;  // no row: the window says kNothingFound
  int ChosenRow = -1;         // index into Rows of NotebookState::Chosen, or -1
};

// ---- 学習の記録 (the summary window) ----

struct SummaryPage {
  std::u16string Title;                 // "学習の記録"
  std::vector<SummaryFigure> Figures;  // 今日の復習, 覚えた, 出会った, 連続
  std::u16string LearnedReason;        // why an idiom counts as learned
  std::vector<Chart> Charts;           // the last 30 days, the last 90 days
  std::u16string ChartTitle;           // "覚えた熟語と復習する熟語の数"
};
inline constexpr std::array<int, 2> kSummaryChartDays = {30, 90};

// ---- the review window ----

// How the review says that a row opens in the 熟語帳: for a mouse, and for a finger (the
// browser's review once a touch has been seen: a row is tapped, then its button).
struct ReviewOpenHint {
  std::u16string_view Mouse, Touch;
};
inline constexpr ReviewOpenHint kReviewOpenHint = {
    u"行をダブルクリックすると熟語帳で見られます",
    u"行をタップして「熟語帳で見る」をタップすると熟語帳で見られます"};

struct ReviewPage {
  std::u16string Heading;
  std::vector<ReviewRow> Rows;
  int ChosenRow = 0;
};

class Session {
 public:
  // platform: the front end's port. paths: where the files are (the desktop chose them and
  // holds the folder's lock). today: the date of a meeting, for the notebook.
  Session(Platform& platform, AppPaths paths, Host host,
          std::function<std::string()> today = LocalDate);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The start-up sequence, before the window is shown: the game's FormCreate, Settei2.ini's
  // switches (read once), the notebook, and the notebook wired to the game.
  void Start();

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  Notebook& notebook() { return notebook_; }
  const Notebook& notebook() const { return notebook_; }
  // The port the game plays through (sounds gated by 効果音).
  ShellPlatform& platform() { return platform_; }
  Host host() const { return host_; }
  // What a screen reader is told of the board (the browser's live region and leaf grid).
  Speech& speech() { return speech_; }

  // ---- the stored switches ----
  bool SwitchOn(SwitchId id) const { return switches_.On(id); }
  // The readings drawn over the board's hint (LblImi) while ふりがなを表示 is on: HintFurigana
  // (none for a hint without hard words, which keeps the band for readings all the same, so
  // that every hint stands in one place); nullopt while it is off (the hint as designed).
  std::optional<std::vector<RubySpan>> HintReadings() const;

  // ---- menus ----
  // The whole tree as it stands now (a front end compares by item name).
  std::vector<MenuTop> Menus() const;
  // The tree as one flat string: equal keys, equal trees. A front end keeps the key of what it
  // shows and asks for the tree only when the key has changed, so that a tick that changes
  // nothing of the menus builds none of them.
  std::string MenuKey() const;
  // A top-level menu opened, whichever (time-limit play pauses, a demonstration halts).
  void MenuOpened();
  // The item `name` was chosen (from its menu or its key): the session runs it and says what
  // is left for the front end. A disabled or unknown item does nothing.
  FrontAction Choose(std::string_view name);

  // ---- the close sequence ----
  enum class CloseAnswer { Close, Stay };
  // The window is asked to close (the close button, 終了): during a game the question of
  // saving; after a failed save the player may stay. On Close the notebook is written and
  // nothing more reaches the game.
  CloseAnswer CloseQuery();
  bool Closed() const { return closed_; }
  // The browser's page is hidden (another tab, the home screen, the tab closing): the game
  // pauses as a menu makes it and is saved as a close with はい saves it, without asking and
  // without the message of a save that worked; a failed save is told. False when it failed.
  bool SaveOnHide();
  // The save data was replaced under the game (a save archive read back): nothing of this
  // run may be saved over it any more.
  void Retire() { closed_ = true; }

  // Writes the notebook; a failure is told in a message. False when it failed.
  bool SaveNotebook();

  // ---- the 熟語帳 ----
  const NotebookState& NotebookChoices() const { return notebookState_; }
  // Opening the window: at `idiom` (from the review) every idiom is listed with that row
  // chosen, or, when the tables no longer hold it, a search for its text; without one the
  // window opens as the player left it.
  void OpenNotebook(std::u16string_view idiom = {});
  void SetNotebookFilter(NotebookFilter filter);
  void SetNotebookOrder(NotebookOrder order);
  void SetNotebookSearch(std::u16string text);
  void ChooseNotebookRow(std::u16string idiom);
  NotebookPage NotebookNow() const;
  // The window closed: the notebook is written (the player may have waited long in it).
  void NotebookClosed();
  // The worksheet of the view shown now (プリント).
  Worksheet WorksheetNow() const;

  // ---- 学習の記録 ----
  SummaryPage SummaryNow() const;

  // ---- the 振り返り ----
  bool ReviewAvailable() const { return notebook_.LastReview().has_value(); }
  // Asked at the end of every event a front end forwards: true once for each attempt that
  // ended since the last call, while 振り返りを自動で表示 is on (the review then shows itself
  // without taking the keys).
  bool ReviewDue();
  std::optional<ReviewPage> Review() const;
  void ChooseReviewRow(int row);
  // The idiom of the chosen row, for 熟語帳で見る (empty when there is none).
  std::u16string ReviewChosenIdiom() const;

  // ---- the files ----
  // The files that form a save, in the order a save archive holds them.
  static std::span<const std::string_view> SaveSet();

 private:
  template <class Visitor>
  void WalkMenus(Visitor&& visit) const;
  ShellPlatform platform_;
  Host host_;
  StoredSwitches switches_;
  Game game_;
  mojimori::Notebook notebook_;
  NotebookState notebookState_;
  int reviewSeen_ = 0;
  int reviewChosen_ = 0;
  bool closed_ = false;
  Speech speech_{game_};
};

}  // namespace mojimori
