#include "web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "model/FileNames.h"
#include "platform/Cp932.h"
#include "platform/SafeFile.h"
#include "web/FormView.h"

// The page's side of the port: Module.page, set by the page before the module starts
// (web/src/core.ts declares it).
// clang-format off
EM_JS(int, mj_js_picture_size, (const char* name), {
  return Module.page.pictureSize(UTF8ToString(name));
});
EM_JS(void, mj_js_play_sound, (const char* name), {
  Module.page.playSound(UTF8ToString(name));
});
EM_JS(int, mj_js_open_box, (const char* kind, const char* json), {
  return Module.page.openBox(UTF8ToString(kind), UTF8ToString(json));
});
EM_JS(void, mj_js_update_box, (int id, const char* json), {
  Module.page.updateBox(id, UTF8ToString(json));
});
EM_JS(void, mj_js_close_box, (int id), {
  Module.page.closeBox(id);
});
// The next event of a box (BoxEvent in web/wire/wire.schema.json), "" for none yet.
EM_JS(char*, mj_js_box_event, (int id), {
  const text = Module.page.boxEvent(id);
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
EM_JS(void, mj_js_report, (const char* text), {
  Module.page.report(UTF8ToString(text));
});
EM_JS(int, mj_js_show_document, (const char* title, const char* text), {
  return Module.page.showDocument(UTF8ToString(title), UTF8ToString(text)) ? 1 : 0;
});
EM_JS(int, mj_js_open_url, (const char* url), {
  return Module.page.openUrl(UTF8ToString(url)) ? 1 : 0;
});
EM_JS(char*, mj_js_fonts, (), {
  const text = Module.page.fonts().join("\n");
  const size = lengthBytesUTF8(text) + 1;
  const buffer = _malloc(size);
  stringToUTF8(text, buffer, size);
  return buffer;
});
// clang-format on

// The data folder's store (src/web/library_store.js): 0 while working, 1 done, 2 failed.
extern "C" {
void mj_store_mount(const char* folder, const char* names, int saveSetCount);
void mj_store_wait(int wait);
int mj_store_state();
int mj_store_problems();
char* mj_store_damaged();
}

namespace mojimori {
namespace {

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

// Takes ownership of a buffer allocated on the JavaScript side. Null gives an empty string, and
// free accepts null.
std::string TakeString(char* text) {
  std::string result = text ? text : "";
  std::free(text);
  return result;
}

// Text files the game opens for the player are UTF-8 or code page 932, as it reads them.
std::u16string DecodeText(const std::string& bytes) {
  // UTF-8 is tested first because its multi-byte patterns are strict: Japanese text in code page
  // 932 rarely passes as UTF-8 by accident.
  return IsValidUtf8(bytes) ? FromUtf8(bytes) : FromCp932(bytes);
}

}  // namespace

// Polls once before looking at the clock, so even a timeout of 0 gets a real answer. A result of 0
// means the time ran out.
int WaitFor(const std::function<int()>& poll, double timeoutMs) {
  const double end = emscripten_get_now() + timeoutMs;
  int answer = poll();
  while (answer == 0 && emscripten_get_now() < end) {
    emscripten_sleep(4);
    answer = poll();
  }
  return answer;
}

BoxEvent WebPlatform::RunBox(const char* kind, const std::string& json,
                             const std::function<bool(const BoxEvent& event)>& onEvent) {
  // The page shows the game as it is when the box opens, and then what the ticks change.
  if (present) present();
  const int id = mj_js_open_box(kind, json.c_str());
  const int outer = openBox_;
  openBox_ = id;
  double nextTick = emscripten_get_now() + tickInterval;
  BoxEvent result;
  for (;;) {
    const std::string sent = TakeString(mj_js_box_event(id));
    if (!sent.empty()) {
      const std::optional<BoxEvent> event = ParseBoxEvent(sent);
      if (event && onEvent(*event)) {
        result = *event;
        break;
      }
      continue;  // more events may be waiting
    }
    const double now = emscripten_get_now();
    if (now >= nextTick) {
      // A late tick does not catch up, as on the desktop.
      nextTick = now + tickInterval;
      if (tick) tick();
    }
    const double wait = nextTick - emscripten_get_now();
    emscripten_sleep(wait < 1 ? 1 : wait > 20 ? 20 : static_cast<unsigned>(wait));
  }
  openBox_ = outer;
  mj_js_close_box(id);
  if (present) present();
  return result;
}

void WebPlatform::UpdateBox(const std::string& json) {
  if (openBox_ != 0) mj_js_update_box(openBox_, json.c_str());
}

namespace {

// What a stored file holds, for the player.
std::u16string StoredFileText(std::string_view name) {
  if (name == kRecordFileName) return u"ゲームの記録と続きのゲーム";
  if (name == kSettingsFileName) return u"設定";
  if (name == kFontStyleFileName) return u"書体の設定";
  if (name == kNotebookFileName) return u"熟語帳";
  return u"追加問題";
}

// The damaged entries the store kept aside (one name a line, "" for the record as a whole),
// named, and what goes on working.
std::u16string DamagedStoreText(const std::string& lines) {
  std::u16string which;
  bool whole = false;
  std::size_t start = 0;
  while (start <= lines.size()) {
    const std::size_t end = std::min(lines.find('\n', start), lines.size());
    const std::string name = lines.substr(start, end - start);
    start = end + 1;
    const auto known = std::find(kStoredFiles.begin(), kStoredFiles.end(), name);
    if (name.empty()) {
      whole = true;
      continue;
    }
    if (!which.empty()) which += u"、";
    // A name outside the list is the store's damage, never shown as it came.
    which += known == kStoredFiles.end() ? u"名前の分からないデータ"
                                         : u"「" + FromUtf8(name) + u"」（" + StoredFileText(name) + u"）";
  }
  if (whole || which.empty())
    return u"ブラウザーに保存されていたデータが全体に壊れていたため、読み込めませんでした。"
           u"壊れたデータは別に残し、新しく始めます。ゲームはこのまま遊べ、これからの記録と設定は保存されます。";
  return u"ブラウザーに保存されていた" + which +
         u"が壊れていたため、読み込めませんでした。壊れたデータは別に残しました。"
         u"ほかのデータはそのまま使い、これからの記録と設定は保存されます。";
}

}  // namespace

bool WebPlatform::MountStore(const std::filesystem::path& folder) {
  // The store keeps exactly the files the core lists, the save set first.
  std::string names;
  for (std::string_view name : kStoredFiles) {
    if (!names.empty()) names += '\n';
    names += name;
  }
  mj_store_mount(folder.string().c_str(), names.c_str(), static_cast<int>(kSaveSetFiles.size()));
  const bool stored = WaitFor(mj_store_state, 30000) == 1;
  const int problems = mj_store_problems();
  if (problems & 4)
    ReportProblem(
        u"このブラウザーには、新しい版のモジモリが保存したデータがあります。この版では読み込めないため、"
        u"そのデータには手を付けず、今回のゲームの記録や設定は保存しません。"
        u"ページを読み込み直して、新しい版で遊んでください。");
  if (problems & 1) ReportProblem(DamagedStoreText(TakeString(mj_store_damaged())));
  if (problems & 2)
    ReportProblem(
        u"ページを閉じたときに保存したデータが壊れていたため、その前に保存したデータから始めます。");
  return stored;
}

void WebPlatform::WaitForStore(bool wait) { mj_store_wait(wait ? 1 : 0); }

std::optional<PictureSize> WebPlatform::LoadPicture(const std::filesystem::path& file) {
  const int packed = mj_js_picture_size(file.filename().string().c_str());
  // One int carries both sides, the first in the upper 16 bits: 740 and 500 arrive as 48497140.
  // Zero or less means no picture.
  if (packed <= 0) return std::nullopt;
  return PictureSize{packed >> 16, packed & 0xffff};
}

void WebPlatform::PlaySound(const std::filesystem::path& file) {
  mj_js_play_sound(file.filename().string().c_str());
}

namespace {
bool Answered(const BoxEvent& e) {
  return e.kind == BoxEvent::Kind::Ok || e.kind == BoxEvent::Kind::Close;
}
}  // namespace

bool WebPlatform::AskYesNo(const std::u16string& question) {
  return RunBox("ask", TextBoxJson(question), Answered).kind == BoxEvent::Kind::Ok;
}

// A message is answered by OK and by closing alike.
void WebPlatform::ShowMessage(const std::u16string& text) {
  RunBox("message", TextBoxJson(text), Answered);
}

void WebPlatform::ReportProblem(const std::u16string& text) { mj_js_report(Utf8(text).c_str()); }

std::optional<Font> WebPlatform::ChooseFont(const Font& initial) {
  const BoxEvent answer =
      RunBox("font", FontBoxJson(ScreenFonts(), initial.Name, initial.Style), [](const BoxEvent& e) {
        return e.kind == BoxEvent::Kind::Font || e.kind == BoxEvent::Kind::Close;
      });
  if (answer.kind != BoxEvent::Kind::Font) return std::nullopt;
  Font font = initial;
  font.Style = static_cast<std::uint8_t>(answer.style);
  font.Name = answer.text;
  return font;
}

std::vector<std::u16string> WebPlatform::ScreenFonts() {
  std::vector<std::u16string> names;
  const std::string all = TakeString(mj_js_fonts());
  std::size_t start = 0;
  // Empty lines are skipped: "A\n\nB" gives A and B. The last name has no line break after it, so
  // its end is the string's size, and the next start then lies past it and ends the loop.
  while (start <= all.size()) {
    const std::size_t end = std::min(all.find('\n', start), all.size());
    if (end > start) names.push_back(FromUtf8(all.substr(start, end - start)));
    start = end + 1;
  }
  return names;
}

bool WebPlatform::OpenDocument(const std::filesystem::path& file) {
  // The browser has no editor to hand the file to: the page shows the text itself.
  const std::optional<std::string> bytes = ReadFileBytes(file, 1 << 20);
  if (!bytes) return false;
  return mj_js_show_document(file.filename().string().c_str(), Utf8(DecodeText(*bytes)).c_str()) != 0;
}

bool WebPlatform::OpenUrl(const std::string& url) { return mj_js_open_url(url.c_str()) != 0; }

void WebPlatform::ShowText(const std::u16string& title, const std::u16string& text) {
  mj_js_show_document(Utf8(title).c_str(), Utf8(text).c_str());
}

void WebPlatform::ShowAboutBox() {
  // Calling an empty std::function would throw, so an unset handler does nothing.
  if (aboutBox) aboutBox();
}

}  // namespace mojimori
