// モジモリ in the browser: the entry points the page calls. Each one forwards one event of the
// page to the same handler the desktop window calls, then sends the page what changed.
//
// The page calls them one at a time and never while one is still running (a box of the game
// keeps one running until it is answered): see web/src/core.ts.
#include <emscripten.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <string>

#include "model/FileNames.h"
#include "model/Furigana.h"
#include "model/Game.h"
#include "model/TuikaImport.h"
#include "notebook/Learning.h"
#include "notebook/Notebook.h"
#include "notebook/NotebookView.h"
#include "persist/SaveArchive.h"
#include "platform/Cp932.h"
#include "settings/SettingSwitch.h"
#include "settings/SoundSwitch.h"
#include "web/FormView.h"
#include "web/WebPlatform.h"

// clang-format off
EM_JS(void, mj_js_present, (const char* json), {
  Module.page.present(UTF8ToString(json));
});
EM_JS(void, mj_js_closed, (), {
  Module.page.closed();
});
EM_JS(void, mj_js_show_review, (const char* json, int activate), {
  Module.page.showReview(UTF8ToString(json), activate !== 0);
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

struct WebGame {
  WebPlatform platform;
  SoundSwitch sound{platform, kDataDir / kSettingsFileName};
  Game game{sound, WebPaths()};
  Notebook notebook{kDataDir / Notebook::kFileName, LocalDate,
                    [this](const std::u16string& text) { platform.ReportProblem(text); }};
  // The learning switches of the 設定 menu, kept in Settei2.ini as on the desktop.
  SettingSwitch autoReview{SettingSwitch::kAutoReview, kDataDir / kSettingsFileName, platform};
  SettingSwitch practice{SettingSwitch::kPractice, kDataDir / kSettingsFileName, platform};
  std::optional<ReviewWatch> reviewWatch;  // from the notebook's load on
  FormView view{game.state().form.Stack};
  std::string lastMenu;
  bool closed = false;
};

std::unique_ptr<WebGame> app;

std::string MenuJson(const MainForm& f) {
  std::string json = "[";
  const MenuItem* items[] = {&f.G1,     &f.T1,          &f.T2,        &f.Notebook1, &f.Review1,
                             &f.N1,     &f.Exit1,       &f.S1,        &f.A1,        &f.F1,
                             &f.Sound1, &f.AutoReview1, &f.Practice1, &f.Help1,     &f.Help2,
                             &f.N2,     &f.About1};
  for (const MenuItem* item : items) {
    if (json.size() > 1) json += ",";
    json += MenuItemJson(*item);
  }
  return json + "]";
}

void ShowReview(bool activate);

// Sends the page what changed. Every event the page forwards ends here, as the desktop
// window's Refresh: an attempt that has just ended then brings its review up by itself while
// 振り返りを自動で表示 is on, leaving the keys to the board.
void Present() {
  if (!app) return;
  const std::string controls = app->view.Changes();
  std::string menu = MenuJson(app->game.state().form);
  const bool menuChanged = menu != app->lastMenu;
  if (!controls.empty() || menuChanged) {
    const std::string json =
        "{\"controls\":" + (controls.empty() ? std::string("null") : controls) +
        ",\"menu\":" + (menuChanged ? menu : std::string("null")) + "}";
    if (menuChanged) app->lastMenu = std::move(menu);
    mj_js_present(json.c_str());
  }
  if (!app->closed && app->reviewWatch && app->reviewWatch->Due(app->notebook, app->autoReview))
    ShowReview(false);
}

void Tick() {
  if (!app || app->closed) return;
  app->game.Timer1Timer();  // the core knows whether its timer runs
  Present();
}

void SaveNotebook() {
  if (!app->notebook.Save())
    app->platform.ShowMessage(std::u16string(Notebook::kSaveFailed));
}

// The window closes as the desktop one does: the close's question, the notebook, then
// nothing more reaches the game. The page says that the game has ended.
void Close() {
  // いいえ after a failed save: the game goes on, as the desktop keeps its window.
  if (!app->game.FormCloseQuery()) {
    Present();
    return;
  }
  SaveNotebook();
  app->closed = true;
  Present();
  mj_js_closed();
}

// A meaning as pieces, [text] or [kanji, reading]: the readings of its hard words go over them.
std::string MeaningJson(const IdiomEntry& entry) {
  std::string json = "[";
  std::size_t at = 0;
  auto piece = [&json](std::u16string_view text, const std::u16string* ruby) {
    if (text.empty()) return;
    if (json.size() > 1) json += ",";
    json += "[" + JsonString(text) + (ruby ? "," + JsonString(*ruby) : std::string()) + "]";
  };
  const std::u16string_view imi = entry.Imi;
  for (const RubySpan& span : MeaningFurigana(entry.Jukugo, entry.Imi)) {
    if (span.Begin < at || span.Begin + span.Length > imi.size()) continue;
    piece(imi.substr(at, span.Begin - at), nullptr);
    piece(imi.substr(span.Begin, span.Length), &span.Ruby);
    at = span.Begin + span.Length;
  }
  piece(imi.substr(at), nullptr);
  return json + "]";
}

std::string NotebookJson(const std::vector<NotebookRow>& rows, std::size_t total) {
  std::string json = "{\"total\":" + std::to_string(total) + ",\"rows\":[";
  bool first = true;
  for (const NotebookRow& row : rows) {
    if (!first) json += ",";
    first = false;
    const IdiomRecord& r = row.Record;
    json += "[" + JsonString(row.Entry.Jukugo) + "," + JsonString(row.Entry.Yomi) + "," +
            MeaningJson(row.Entry) + "," + std::to_string(r.Correct) + "," +
            std::to_string(r.Wrong) + "," + std::to_string(r.NotReached) + "," +
            JsonString(ShownDate(r.LastMet)) + "," + (IsWeak(r) ? "1" : "0") + "]";
  }
  return json + "]}";
}

// 熟語帳: the page shows the rows; the view, the search and the order are the notebook's.
// Opened for an idiom (from the review), it shows every idiom with that one's row chosen, or,
// when the tables no longer hold it, the search for its text, as the desktop window does.
void ShowNotebook(const std::u16string& idiom = {}) {
  const std::vector<IdiomEntry> idioms = GameIdioms(app->game);
  NotebookFilter filter = NotebookFilter::All;
  NotebookOrder order = NotebookOrder::Table;
  std::u16string search;
  const bool held = std::any_of(idioms.begin(), idioms.end(),
                                [&](const IdiomEntry& e) { return e.Jukugo == idiom; });
  if (!idiom.empty() && !held) search = idiom;
  auto rows = [&] {
    return NotebookJson(NotebookRows(app->notebook, idioms, filter, search, order), idioms.size());
  };
  std::string first = rows();
  if (!idiom.empty()) {
    first.pop_back();  // the closing brace: the row to choose and the search join the object
    first += ",\"focus\":" + JsonString(held ? idiom : std::u16string()) +
             ",\"search\":" + JsonString(search) + "}";
  }
  // Events: 1-4 a view (すべて, 出会った, 苦手, まだ), 10 and 11 an order (表の順,
  // あいうえお順), 20 a new search text.
  app->platform.RunBox("notebook", first, [&](int event, const std::string& text) {
    if (event == 0) return true;
    if (event >= 1 && event <= 4) filter = static_cast<NotebookFilter>(event - 1);
    if (event == 10) order = NotebookOrder::Table;
    if (event == 11) order = NotebookOrder::Reading;
    if (event == 20) search = FromUtf8(text);
    app->platform.UpdateBox(rows());
    return false;
  });
  SaveNotebook();
}

// 振り返り: the review of the attempt that ended last, in a window beside the board that does
// not hold up the game. Its rows: [mark, "correct" | "wrong" | "open" | "earlier", idiom,
// reading, meaning pieces, what became of it, where it shows the answers given as [begin,
// length] in UTF-16 code units].
void ShowReview(bool activate) {
  const std::optional<RoundReview>& review = app->notebook.LastReview();
  if (!review) return;
  const std::vector<ReviewRow> rows = ReviewRows(*review, GameIdioms(app->game));
  std::string json = "{\"heading\":" + JsonString(ReviewHeading(*review, rows)) + ",\"rows\":[";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ReviewRow& row = rows[i];
    const char* kind = row.Result == Outcome::Correct ? "correct"
                       : row.Result == Outcome::Wrong ? "wrong"
                       : row.Result == Outcome::Earlier ? "earlier"
                                                        : "open";
    std::string answers = "[";
    for (const RubySpan& span : AnswerSpans(row))
      answers += (answers.size() > 1 ? ",[" : "[") + std::to_string(span.Begin) + "," +
                 std::to_string(span.Length) + "]";
    json += std::string(i ? "," : "") + "[" + JsonString(ResultMarkText(row.Result)) + ",\"" +
            kind + "\"," + JsonString(row.Entry.Jukugo) + "," + JsonString(row.Entry.Yomi) + "," +
            MeaningJson(row.Entry) + "," + JsonString(ResultText(row)) + "," + answers + "]]";
  }
  json += "]}";
  mj_js_show_review(json.c_str(), activate ? 1 : 0);
}

// The version window: the about form's controls, drawn by the page. Events: 1 the address
// clicked, 2 the pointer over the address, 3 the pointer over the rest of the box.
void ShowAbout() {
  Game& game = app->game;
  // The menu handler fills the box before asking for it; a box opened another way still shows
  // the address.
  if (game.state().about.Label2.Caption.empty()) game.PrepareAboutBox();
  const AboutForm& about = game.state().about;
  FormView view(about.Stack);
  const std::string json = "{\"title\":" + JsonString(about.Caption) +
                           ",\"w\":" + std::to_string(about.ClientWidth) +
                           ",\"h\":" + std::to_string(about.ClientHeight) +
                           ",\"view\":" + view.Changes() + "}";
  app->platform.RunBox("about", json, [&](int event, const std::string&) {
    if (event == 0) return true;
    if (event == 1) game.Label2Click();
    if (event == 2) game.AboutMouseMove(&about.Label2);
    if (event == 3) game.AboutMouseMove(&about.ImgHaikei);
    const std::string changes = view.Changes();
    if (!changes.empty()) app->platform.UpdateBox(changes);
    return false;
  });
}

}  // namespace
}  // namespace mojimori

using mojimori::app;

extern "C" {

// Starts the game: the data folder is read from the store, then the game starts as the
// desktop one does. Returns 0 when the browser gave no store (the game runs, but keeps
// nothing).
EMSCRIPTEN_KEEPALIVE int mj_start() {
  using namespace mojimori;
  if (app) return 1;
  {
    // The shipped text files under their own names (see src/web/CMakeLists.txt).
    std::error_code ec;
    std::filesystem::rename(kAppDir / "embedded/tuika.txt", kAppDir / mojimori::kTuikaFileName, ec);
    std::filesystem::rename(kAppDir / "embedded/help.txt", kAppDir / mojimori::kHelpFileName, ec);
  }
  app = std::make_unique<WebGame>();
  WebPlatform& platform = app->platform;
  const bool stored = platform.MountStore(kDataDir);
  platform.tick = Tick;
  platform.present = Present;
  platform.tickInterval = app->game.state().form.Timer1.Interval;
  platform.aboutBox = ShowAbout;
  if (!stored)
    platform.ReportProblem(
        u"このブラウザーではデータを保存できません。ゲームの記録や設定は、ページを閉じると失われます。");
  app->game.FormCreate();
  app->notebook.Load();
  app->game.ShowSwitch(Game::SideSwitch::Sound, app->sound.Restore());
  // The learning switches: the notebook hears the game and, with 苦手を練習 on, gives each
  // deal its weak idioms.
  app->game.ShowSwitch(Game::SideSwitch::AutoReview, app->autoReview.Restore());
  app->game.ShowSwitch(Game::SideSwitch::Practice, app->practice.Restore());
  ConnectNotebook(app->game, app->notebook, app->practice);
  app->reviewWatch.emplace(app->notebook);
  Present();
  return stored ? 1 : 0;
}

// One tick of the 100 ms timer.
EMSCRIPTEN_KEEPALIVE void mj_tick() { mojimori::Tick(); }

// A key of the game: 16 Shift, 32 Space, 37-40 the arrows.
EMSCRIPTEN_KEEPALIVE void mj_key(int code) {
  if (!app || app->closed) return;
  app->game.FormKeyDown(code);
  mojimori::Present();
}

// A top-level menu opens (whichever it is, as on the desktop).
EMSCRIPTEN_KEEPALIVE void mj_menu_open() {
  if (!app || app->closed) return;
  app->game.G1Click();
  mojimori::Present();
}

// A menu item by the name the core gives it.
EMSCRIPTEN_KEEPALIVE void mj_menu(const char* name) {
  using namespace mojimori;
  if (!app || app->closed) return;
  Game& g = app->game;
  const std::string item = name ? name : "";
  if (item == "T1") g.T1Click();
  else if (item == "T2") g.T2Click();
  else if (item == "Notebook1") ShowNotebook();
  else if (item == "Review1") ShowReview(true);
  else if (item == "Exit1") g.Exit1Click();
  else if (item == "A1") g.A1Click();
  else if (item == "F1") g.F1Click();
  else if (item == "Sound1") g.ShowSwitch(Game::SideSwitch::Sound, app->sound.Toggle());
  else if (item == "AutoReview1") g.ShowSwitch(Game::SideSwitch::AutoReview, app->autoReview.Toggle());
  else if (item == "Practice1") g.ShowSwitch(Game::SideSwitch::Practice, app->practice.Toggle());
  else if (item == "Help2") g.Help2Click();
  else if (item == "About1") g.About1Click();
  Present();
  if (g.state().CloseRequested) Close();
}

// The two buttons: 0 リセット, 1 正解例.
EMSCRIPTEN_KEEPALIVE void mj_button(int which) {
  if (!app || app->closed) return;
  if (which == 0) app->game.BtnCancelClick();
  if (which == 1) app->game.BtnDemoClick();
  mojimori::Present();
}

// A tap on leaf `index` (row * 5 + column): a leaf beside ニョロ's is the arrow key towards it,
// ニョロ's own leaf is Space. Whether the move is allowed is the game's to decide.
EMSCRIPTEN_KEEPALIVE void mj_tap_leaf(int index) {
  using namespace mojimori;
  if (!app || app->closed || index < 0 || index >= 25) return;
  const Game& g = app->game;
  const int dRow = index / 5 - g.state().CurRow, dCol = index % 5 - g.state().CurCol;
  int key = 0;
  if (dRow == 0 && dCol == 0) key = kVkSpace;
  else if (dRow == 0 && dCol == 1) key = kVkRight;
  else if (dRow == 0 && dCol == -1) key = kVkLeft;
  else if (dRow == 1 && dCol == 0) key = kVkDown;
  else if (dRow == -1 && dCol == 0) key = kVkUp;
  if (key != 0) mj_key(key);
}

// 熟語帳で見る in the review (or a double click on its row): the notebook at that idiom.
EMSCRIPTEN_KEEPALIVE void mj_review_notebook(const char* idiom) {
  using namespace mojimori;
  if (!app || app->closed || !idiom) return;
  ShowNotebook(FromUtf8(idiom));
  Present();
}

// The page was hidden (another tab, the home screen, the tab closing): the game is paused as
// opening the menu pauses it, and saved as a close with はい saves it, without asking and
// without the message of a save that worked. A save that failed is told. All of it happens
// before this returns, without waiting for IndexedDB: a closing tab may not give it the time,
// and a snapshot in localStorage keeps the save meanwhile (src/web/library_store.js).
EMSCRIPTEN_KEEPALIVE void mj_page_hidden() {
  using namespace mojimori;
  if (!app || app->closed) return;
  Game& g = app->game;
  app->platform.WaitForStore(false);
  g.G1Click();
  if (g.HasGameToSave()) {
    WebPlatform& platform = app->platform;
    platform.quiet = true;
    const bool saved = g.SaveGame();
    platform.quiet = false;
    if (!saved)
      for (const std::u16string& text : platform.keptMessages) platform.ReportProblem(text);
    platform.keptMessages.clear();
  }
  if (!app->notebook.Save()) app->platform.ReportProblem(std::u16string(Notebook::kSaveFailed));
  app->platform.WaitForStore(true);
  Present();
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

}  // namespace
}  // namespace mojimori

extern "C" {

// 設定 → セーブデータの書き出し: the notebook as it stands is written first, so that the
// archive holds it. Returns 1 when a file was handed to the page to download.
EMSCRIPTEN_KEEPALIVE int mj_export_save() {
  using namespace mojimori;
  if (!app || app->closed) return 0;
  SaveNotebook();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::optional<std::string> zip = ExportSaveArchive(
      app->game, ToDosTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec));
  Present();
  if (!zip) return 0;
  char name[64];
  std::strftime(name, sizeof name, "mojimori-save-%Y%m%d-%H%M.zip", &local);
  mj_js_save_file(name, zip->data(), static_cast<int>(zip->size()));
  return 1;
}

// 設定 → セーブデータの読み込み, with the page's file of `size` bytes. Returns 1 when the save
// data was replaced: nothing of this run may be saved over it any more (a hidden page saves
// nothing), and the page starts the game afresh.
EMSCRIPTEN_KEEPALIVE int mj_import_save(int size) {
  using namespace mojimori;
  if (!app || app->closed) return 0;
  const bool replaced = ImportSaveArchive(app->game, PendingFile(size));
  Present();
  if (replaced) app->closed = true;
  return replaced ? 1 : 0;
}

// 設定 → 追加問題の読み込み (or a file dropped on the page), with the page's file.
EMSCRIPTEN_KEEPALIVE int mj_import_tuika(int size) {
  using namespace mojimori;
  if (!app || app->closed) return 0;
  const bool kept = ImportTuikaFile(app->game, PendingFile(size));
  Present();
  return kept ? 1 : 0;
}

}  // extern "C"
