// モジモリ in the browser: the entry points the page calls. Each one forwards one event of the
// page to the session (src/shell/Session.h), as the desktop window does, then sends the page
// what changed. The messages are declared in web/wire/wire.schema.json.
//
// The page calls them one at a time and never while one is still running (a box of the game
// keeps one running until it is answered): see web/src/core.ts. Only mj_wrap, the line breaks
// of what the page draws, is called at any time: it never waits.
#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <string>
#include <tuple>
#include <vector>

#include "model/FileNames.h"
#include "model/Game.h"
#include "model/LineWrap.h"
#include "model/TuikaImport.h"
#include "persist/SaveArchive.h"
#include "shell/Session.h"
#include "web/FormView.h"
#include "web/WebPlatform.h"
#include "web/Wire.h"

// clang-format off
EM_JS(void, mj_js_present, (const char* json), {
  Module.page.present(UTF8ToString(json));
});
EM_JS(void, mj_js_closed, (), {
  Module.page.closed();
});
EM_JS(void, mj_js_show_review, (const char* json), {
  Module.page.showReview(UTF8ToString(json));
});
EM_JS(void, mj_js_pick_file, (const char* kind), {
  Module.page.pickFile(UTF8ToString(kind));
});
// clang-format on

namespace mojimori {
namespace {

// The program's own files (the two text files it ships) are built into the module; the
// player's files live in the data folder, whose files are kept in the browser's IndexedDB. The
// pictures and sounds are the page's: the core knows them only by name.
const std::filesystem::path kAppDir = "/mojimori";
const std::filesystem::path kDataDir = "/home/web_user/.local/share/mojimori";

AppPaths WebPaths() { return AppPaths{kAppDir, kAppDir / "data", kDataDir, kDataDir}; }

// The session holds the game and everything around it; the page only draws and forwards.
struct WebApp {
  WebPlatform platform;
  Session session{platform, WebPaths(), Host::Browser};
  FormView view{session.game().state().form.Stack};
  std::string lastMenuKey;  // the key of the tree the page has (Session::MenuKey)
  std::optional<std::vector<RubySpan>> lastHint;  // the readings over the hint the page has
  LeafCells lastCells;      // the leaves' names the page has
  bool sayWhole = false;    // the player asked for the whole state (mj_speak_all)
};

std::unique_ptr<WebApp> app;

bool Playing() { return app && !app->session.Closed(); }

void ShowReview(bool activate) {
  if (const std::optional<ReviewPage> review = app->session.Review())
    mj_js_show_review(ReviewJson(*review, activate).c_str());
}

// Sends the page what changed. Every event the page forwards ends here, as the desktop
// window's Refresh: an attempt that has just ended then brings its review up by itself while
// 振り返りを自動で表示 is on, leaving the keys to the board.
void Present() {
  if (!app) return;
  const std::string controls = app->view.Changes();
  // The menu tree goes whole, and only when anything of it changed.
  std::string menuJson;
  if (std::string key = app->session.MenuKey(); key != app->lastMenuKey) {
    menuJson = MenusJson(app->session.Menus());
    app->lastMenuKey = std::move(key);
  }
  // The readings over the hint, whenever they change (the switch, or another hint shown).
  std::optional<std::vector<RubySpan>> hint = app->session.HintReadings();
  std::string hintJson;
  if (hint != app->lastHint) {
    hintJson = HintJson(hint);
    app->lastHint = std::move(hint);
  }
  // What a screen reader is told: the cells' names when they change, and the words to say.
  Speech& speech = app->session.speech();
  std::optional<LeafCells> cells = speech.Cells();
  if (*cells == app->lastCells) cells.reset();
  else app->lastCells = *cells;
  std::u16string say = speech.News();
  if (app->sayWhole) say += (say.empty() ? u"" : u"。") + speech.Whole();
  app->sayWhole = false;
  const std::string speechJson = cells || !say.empty() ? SpeechJson(cells, say) : "";
  if (!controls.empty() || !menuJson.empty() || !hintJson.empty() || !speechJson.empty())
    mj_js_present(PresentJson(controls, menuJson, hintJson, speechJson).c_str());
  if (app->session.ReviewDue()) ShowReview(false);
}

void Tick() {
  if (!Playing()) return;
  app->session.game().Timer1Timer();  // the core knows whether its timer runs
  Present();
}

// 熟語帳: the page shows what the session says and tells it each choice of the player's. The
// session has already been told where it opens (OpenNotebook).
void RunNotebook() {
  Session& s = app->session;
  app->platform.RunBox("notebook",
                       NotebookBoxJson(s.NotebookChoices(), s.NotebookNow(), s.WorksheetNow()),
                       [&s](const BoxEvent& e) {
                         switch (e.kind) {
                           case BoxEvent::Kind::Close: return true;
                           case BoxEvent::Kind::View: s.SetNotebookFilter(e.view); break;
                           case BoxEvent::Kind::Order: s.SetNotebookOrder(e.order); break;
                           case BoxEvent::Kind::Search: s.SetNotebookSearch(e.text); break;
                           case BoxEvent::Kind::Row:
                             // The page shows the row it chose: nothing to send back.
                             s.ChooseNotebookRow(e.text);
                             return false;
                           default: return false;
                         }
                         app->platform.UpdateBox(
                             NotebookUpdateJson(s.NotebookChoices(), s.NotebookNow(), s.WorksheetNow()));
                         return false;
                       });
  s.NotebookClosed();
}

// The version window: the about form's controls, drawn by the page.
void ShowAbout() {
  Game& game = app->session.game();
  // The menu handler fills the box before asking for it; a box opened another way still shows
  // the address.
  if (game.state().about.Label2.Caption.empty()) game.PrepareAboutBox();
  const AboutForm& about = game.state().about;
  FormView view(about.Stack);
  app->platform.RunBox(
      "about", AboutBoxJson(about.Caption, about.ClientWidth, about.ClientHeight, view.Changes()),
      [&](const BoxEvent& e) {
        if (e.kind == BoxEvent::Kind::Close) return true;
        if (e.kind == BoxEvent::Kind::AboutLink) game.Label2Click();
        if (e.kind == BoxEvent::Kind::AboutPointer)
          game.AboutMouseMove(e.overLink ? static_cast<const Control*>(&about.Label2)
                                         : static_cast<const Control*>(&about.ImgHaikei));
        const std::string changes = view.Changes();
        if (!changes.empty()) app->platform.UpdateBox(changes);
        return false;
      });
}

void ExportSave();

// What is left for the page once the session has handled a chosen item.
void Do(FrontAction action) {
  switch (action) {
    case FrontAction::None: break;
    case FrontAction::ShowNotebook: RunNotebook(); break;
    case FrontAction::ShowReview: ShowReview(true); break;
    case FrontAction::ShowSummary:
      // 学習の記録: the page shows it until closed; nothing in it changes the game.
      app->platform.RunBox("summary", SummaryBoxJson(app->session.SummaryNow()),
                           [](const BoxEvent& e) { return e.kind == BoxEvent::Kind::Close; });
      break;
    case FrontAction::Close:
      // The close sequence said close (the game is saved, or the player chose not to): the
      // page shows that the game has ended.
      Present();
      mj_js_closed();
      break;
    case FrontAction::PickTuikaFile: mj_js_pick_file("tuika"); break;
    case FrontAction::PickSaveFile: mj_js_pick_file("save"); break;
    case FrontAction::ExportSave: ExportSave(); break;
  }
}

}  // namespace
}  // namespace mojimori

using mojimori::app;
using mojimori::Playing;

extern "C" {

// Starts the game: the data folder is read from the store, then the session starts as the
// desktop's does. Returns 0 when the browser gave no store (the game runs, but keeps
// nothing).
EMSCRIPTEN_KEEPALIVE int mj_start() {
  using namespace mojimori;
  if (app) return 1;
  {
    // The shipped text files under their own names (see src/web/CMakeLists.txt).
    std::error_code ec;
    std::filesystem::rename(kAppDir / "embedded/tuika.txt", kAppDir / mojimori::kTuikaFileName, ec);
    std::filesystem::rename(kAppDir / "embedded/help.txt", kAppDir / mojimori::kHelpFileName, ec);
    std::filesystem::rename(kAppDir / "embedded/shogakusei.txt",
                            kAppDir / std::filesystem::path(kIdiomSets[1].File), ec);
  }
  app = std::make_unique<WebApp>();
  WebPlatform& platform = app->platform;
  const bool stored = platform.MountStore(kDataDir);
  platform.tick = Tick;
  platform.present = Present;
  platform.tickInterval = app->session.game().state().form.Timer1.Interval;
  platform.aboutBox = ShowAbout;
  if (!stored)
    platform.ReportProblem(
        u"このブラウザーではデータを保存できません。ゲームの記録や設定は、ページを閉じると失われます。");
  app->session.Start();
  Present();
  return stored ? 1 : 0;
}

// One tick of the 100 ms timer.
EMSCRIPTEN_KEEPALIVE void mj_tick() { mojimori::Tick(); }

// A key of the game (GameKey in web/wire/wire.schema.json).
EMSCRIPTEN_KEEPALIVE void mj_key(int code) {
  if (!Playing()) return;
  app->session.game().FormKeyDown(code);
  mojimori::Present();
}

// A top-level menu opens (whichever it is, as on the desktop).
EMSCRIPTEN_KEEPALIVE void mj_menu_open() {
  if (!Playing()) return;
  app->session.MenuOpened();
  mojimori::Present();
}

// A menu item by the name the session gave it, chosen from its menu or with its key.
EMSCRIPTEN_KEEPALIVE void mj_menu(const char* name) {
  if (!Playing() || !name) return;
  mojimori::Do(app->session.Choose(name));
  mojimori::Present();
}

// A button of the form by its control's name (ButtonName: BtnCancel リセット, BtnDemo 正解例).
EMSCRIPTEN_KEEPALIVE void mj_button(const char* name) {
  using namespace mojimori;
  if (!Playing() || !name) return;
  Game& g = app->session.game();
  const std::string_view button = name;
  if (button == g.state().form.BtnCancel.Name) g.BtnCancelClick();
  if (button == g.state().form.BtnDemo.Name) g.BtnDemoClick();
  Present();
}

// A tap on leaf `index` (row * 5 + column, as in ImgLeaf<index>): a leaf beside ニョロ's is the
// arrow key towards it, ニョロ's own leaf is Space. Whether the move is allowed is the game's to
// decide; the page learns whether the tap did anything (1) or was refused (0), to show it.
EMSCRIPTEN_KEEPALIVE int mj_tap_leaf(int index) {
  using namespace mojimori;
  if (!Playing() || index < 0 || index >= 25) return 0;
  const Game& g = app->session.game();
  const int dRow = index / 5 - g.state().CurRow, dCol = index % 5 - g.state().CurCol;
  int key = 0;
  if (dRow == 0 && dCol == 0) key = kVkSpace;
  else if (dRow == 0 && dCol == 1) key = kVkRight;
  else if (dRow == 0 && dCol == -1) key = kVkLeft;
  else if (dRow == 1 && dCol == 0) key = kVkDown;
  else if (dRow == -1 && dCol == 0) key = kVkUp;
  if (key == 0) return 0;
  // Taken when ニョロ moved, a character was eaten or the phase changed.
  const auto where = [&g] {
    const GameState& s = g.state();
    return std::tuple(s.CurRow, s.CurCol, s.KaitoPos, s.KaitoCount, g.phase());
  };
  const auto before = where();
  mj_key(key);
  return where() == before ? 0 : 1;
}

// The player asks where the game stands (Enter): the whole state is said with what changed.
EMSCRIPTEN_KEEPALIVE void mj_speak_all() {
  if (!Playing()) return;
  app->sayWhole = true;
  mojimori::Present();
}

// The chosen row of the review (the arrows, a click).
EMSCRIPTEN_KEEPALIVE void mj_review_row(int row) {
  if (!Playing()) return;
  app->session.ChooseReviewRow(row);
}

// 熟語帳で見る in the review (or a double click on its row): the notebook at the chosen row's
// idiom.
EMSCRIPTEN_KEEPALIVE void mj_review_notebook() {
  using namespace mojimori;
  if (!Playing()) return;
  const std::u16string idiom = app->session.ReviewChosenIdiom();
  if (idiom.empty()) return;
  app->session.OpenNotebook(idiom);
  RunNotebook();
  Present();
}

// The page was hidden (another tab, the home screen, the tab closing): the session pauses the
// game and saves it as a close with はい would, without asking and without the message of a
// save that worked; a save that failed is told. All of it happens
// before this returns, without waiting for IndexedDB: a closing tab may not give it the time,
// and a snapshot in localStorage keeps the save meanwhile (src/web/library_store.js).
EMSCRIPTEN_KEEPALIVE void mj_page_hidden() {
  if (!Playing()) return;
  app->platform.WaitForStore(false);
  app->session.SaveOnHide();
  app->platform.WaitForStore(true);
  mojimori::Present();
}

// The core's line breaks (WrapLines) of a text the page measures and draws (web/src/linewrap.ts):
// `length` UTF-16 units of text, as many advances, `keeps` kept words as [begin, length] pairs,
// and the places a line prefers to start (`preferred`: length + 1 bytes, 0 or 1, the phrases of
// mj_phrases; null for none). Writes each line's [begin, end) into lines (room for 2 * length)
// and returns how many. It runs
// through at once, touching nothing of the game: the page calls it as it draws, while a call
// waits on a box and from inside the core's own hooks alike.
EMSCRIPTEN_KEEPALIVE int mj_wrap(const char16_t* text, int length, const double* advance, double width,
                                 const int* keep, int keeps, const unsigned char* preferred, int* lines) {
  using namespace mojimori;
  if (!text || !advance || !lines || length <= 0) return 0;
  const std::size_t n = static_cast<std::size_t>(length);
  std::vector<RubySpan> kept;
  for (int i = 0; keep && i < keeps; ++i) {
    const int begin = keep[2 * i], size = keep[2 * i + 1];
    if (begin >= 0 && size > 0 && size <= length - begin)
      kept.push_back({static_cast<std::size_t>(begin), static_cast<std::size_t>(size), {}});
  }
  std::vector<bool> prefer;
  if (preferred) prefer.assign(preferred, preferred + n + 1);
  const std::vector<WrapLine> wrapped =
      WrapLines(std::u16string_view(text, n), std::span<const double>(advance, n), width, kept, prefer);
  for (std::size_t i = 0; i < wrapped.size(); ++i) {
    lines[2 * i] = static_cast<int>(wrapped[i].Begin);
    lines[2 * i + 1] = static_cast<int>(wrapped[i].End);
  }
  return static_cast<int>(wrapped.size());
}

// Where the phrases of a text begin (PhraseStarts), from where its words begin as the page's
// word breaker says (`words`, length + 1 bytes, 0 or 1): `out` gets length + 1 bytes. For text
// the browser itself lays out, so that it breaks lines only between phrases.
EMSCRIPTEN_KEEPALIVE void mj_phrases(const char16_t* text, int length, const unsigned char* words,
                                     unsigned char* out) {
  using namespace mojimori;
  if (!text || !words || !out || length < 0) return;
  const std::size_t n = static_cast<std::size_t>(length);
  const std::vector<bool> phrases =
      PhraseStarts(std::u16string_view(text, n), std::vector<bool>(words, words + n + 1));
  for (std::size_t k = 0; k <= n; ++k) out[k] = phrases[k] ? 1 : 0;
}

}  // extern "C"

// ---- the player's files carried in and out (web/src/savedata.ts) ----

// clang-format off
EM_JS(void, mj_js_take_file, (char* into, int size), {
  HEAPU8.set(Module.page.pendingFile().subarray(0, size), into);
});
EM_JS(void, mj_js_save_file, (const char* name, const char* data, int size), {
  Module.page.saveFile(UTF8ToString(name), HEAPU8.slice(data, data + size));
});
// clang-format on

namespace mojimori {
namespace {

// The file the page holds for the core (its bytes, at most what the page read).
std::string PendingFile(int size) {
  std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
  if (!bytes.empty()) mj_js_take_file(bytes.data(), size);
  return bytes;
}

// 設定 → セーブデータの書き出し: the notebook as it stands is written first, so that the
// archive holds it; the archive goes to the page to download.
void ExportSave() {
  app->session.SaveNotebook();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::optional<std::string> zip = ExportSaveArchive(
      app->session.game(), ToDosTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                     local.tm_hour, local.tm_min, local.tm_sec));
  Present();
  if (!zip) return;
  char name[64];
  std::strftime(name, sizeof name, "mojimori-save-%Y%m%d-%H%M.zip", &local);
  mj_js_save_file(name, zip->data(), static_cast<int>(zip->size()));
}

}  // namespace
}  // namespace mojimori

extern "C" {

// A save archive the player chose (FileKind save), with the page's file of `size` bytes.
// Returns 1 when the save data was replaced: nothing of this run may be saved over it any more
// (a hidden page saves nothing), and the page starts the game afresh.
EMSCRIPTEN_KEEPALIVE int mj_import_save(int size) {
  using namespace mojimori;
  if (!Playing()) return 0;
  const bool replaced = ImportSaveArchive(app->session.game(), PendingFile(size));
  Present();
  if (replaced) app->session.Retire();
  return replaced ? 1 : 0;
}

// A 追加問題.txt the player chose (FileKind tuika), with the page's file.
EMSCRIPTEN_KEEPALIVE int mj_import_tuika(int size) {
  using namespace mojimori;
  if (!Playing()) return 0;
  const bool kept = ImportTuikaFile(app->session.game(), PendingFile(size));
  Present();
  return kept ? 1 : 0;
}

}  // extern "C"
