#pragma once
// The game's port to the browser. Pictures and sounds are the page's (it loads them before
// the game starts); questions, messages and the other boxes are the page's HTML dialogs.
//
// A box is modal as on the desktop: the core waits in a loop here (Asyncify's
// emscripten_sleep hands the browser its turn) that delivers the 100 ms ticks to the game and
// the pictures to the page until the page says the box was answered. The page never calls
// into the core meanwhile; it only leaves the answer where the loop looks for it.
//
// The files live in emscripten's file system (in memory); the files of the data folder the
// core lists (kStoredFiles) are kept in IndexedDB as one record, and a write counts as done
// only once that record holds them: the flush of the folder that ends every write of the game
// does that (src/web/library_store.js).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "web/Wire.h"

namespace mojimori {

class WebPlatform : public Platform {
 public:
  // Opens the box of the given kind (BoxKind in web/wire/wire.schema.json: "ask", "message",
  // "font", "about", "notebook") with its contents and waits, ticking, until onEvent returns
  // true for an event of the page. Returns that event. An event the declaration does not allow
  // is dropped; the page's close (BoxEvent::Kind::Close) is always allowed.
  BoxEvent RunBox(const char* kind, const std::string& json,
                  const std::function<bool(const BoxEvent& event)>& onEvent);
  // Sends new contents to the innermost box that is running (the notebook's rows, the about
  // box's colours).
  void UpdateBox(const std::string& json);

  // What runs at each tick of a box's loop, and what sends the controls to the page.
  std::function<void()> tick;
  std::function<void()> present;
  int tickInterval = 100;

  // Fills the data folder from the browser's store; a damaged store is told, and what could
  // be read of it is used. False when the browser gives no store (the game then runs, but
  // every save fails and is told).
  bool MountStore(const std::filesystem::path& folder);
  // Whether a write waits until IndexedDB has it (always, but while the page is being hidden,
  // when there may be no time: a snapshot in localStorage keeps the save at once).
  void WaitForStore(bool wait);

  std::optional<PictureSize> LoadPicture(const std::filesystem::path& file) override;
  void PlaySound(const std::filesystem::path& file) override;
  bool AskYesNo(const std::u16string& question) override;
  void ShowMessage(const std::u16string& text) override;
  void ReportProblem(const std::u16string& text) override;
  std::optional<Font> ChooseFont(const Font& initial) override;
  std::vector<std::u16string> ScreenFonts() override;
  bool OpenDocument(const std::filesystem::path& file) override;
  bool OpenUrl(const std::string& url) override;
  void ShowAboutBox() override;
  void ShowText(const std::u16string& title, const std::u16string& text) override;

  // The about box needs the game's data and handlers; set by whoever owns the game.
  std::function<void()> aboutBox;

 private:
  int openBox_ = 0;
};

// Waits (handing the browser its turn) until poll() answers something other than 0, or the
// time runs out; returns the last answer.
int WaitFor(const std::function<int()>& poll, double timeoutMs);

}  // namespace mojimori
