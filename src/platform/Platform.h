#pragma once
// The one port between the game core and the desktop. Qt implements it in src/app; tests use
// a scripted fake.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/Controls.h"

namespace mojimori {

struct PictureSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // Loads (and keeps) a picture; nullopt when it is missing or unreadable.
  virtual std::optional<PictureSize> LoadPicture(const std::filesystem::path& file) = 0;
  // Starts a sound and returns at once; a new sound cuts off the one playing; a missing
  // file is silent.
  virtual void PlaySound(const std::filesystem::path& file) = 0;
  // A modal Yes/No question (Yes is the default, Escape answers No). Timer ticks keep
  // arriving while it is open.
  virtual bool AskYesNo(const std::u16string& question) = 0;
  // A plain modal message with an OK button.
  virtual void ShowMessage(const std::u16string& text) = 0;
  // Something went wrong that the player should know, without stopping the game
  // (a missing picture, say). Never modal.
  virtual void ReportProblem(const std::u16string& text) = 0;
  // The system font dialog; nullopt when cancelled. Only Name and Style of the result count.
  virtual std::optional<Font> ChooseFont(const Font& initial) = 0;
  // Names of the fonts installed for the screen.
  virtual std::vector<std::u16string> ScreenFonts() = 0;
  // Opens a file or a web address with the desktop's default program. False when the
  // desktop has nothing to open it with (no opener, no browser), so the player can be told.
  virtual bool OpenDocument(const std::filesystem::path& file) = 0;
  virtual bool OpenUrl(const std::string& url) = 0;
  // Shows a text to read in a window of the game's own (the help text where the desktop
  // cannot open it), and returns at once.
  virtual void ShowText(const std::u16string& title, const std::u16string& text) = 0;
  // Shows the about box modally.
  virtual void ShowAboutBox() = 0;
};

}  // namespace mojimori
