#pragma once
// The port the game plays through inside a session: it passes everything on to the front
// end's port, drops the sounds while 効果音 is off, and, while a save is made without the
// player (the browser's page being hidden), answers no question and keeps the messages
// instead of showing them, so that the caller decides what to tell.
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace mojimori {

class ShellPlatform : public Platform {
 public:
  ShellPlatform(Platform& inner, std::function<bool()> soundOn)
      : inner_(inner), soundOn_(std::move(soundOn)) {}

  Platform& Inner() { return inner_; }
  bool quiet = false;
  std::vector<std::u16string> keptMessages;

  std::optional<PictureSize> LoadPicture(const std::filesystem::path& file) override {
    return inner_.LoadPicture(file);
  }
  void PlaySound(const std::filesystem::path& file) override {
    if (soundOn_()) inner_.PlaySound(file);
  }
  bool AskYesNo(const std::u16string& question) override {
    return !quiet && inner_.AskYesNo(question);
  }
  void ShowMessage(const std::u16string& text) override {
    if (quiet) keptMessages.push_back(text);
    else inner_.ShowMessage(text);
  }
  void ReportProblem(const std::u16string& text) override { inner_.ReportProblem(text); }
  std::optional<Font> ChooseFont(const Font& initial) override {
    return inner_.ChooseFont(initial);
  }
  std::vector<std::u16string> ScreenFonts() override { return inner_.ScreenFonts(); }
  bool OpenDocument(const std::filesystem::path& file) override {
    return inner_.OpenDocument(file);
  }
  bool OpenUrl(const std::string& url) override { return inner_.OpenUrl(url); }
  void ShowText(const std::u16string& title, const std::u16string& text) override {
    inner_.ShowText(title, text);
  }
  void ShowAboutBox() override { inner_.ShowAboutBox(); }

 private:
  Platform& inner_;
  std::function<bool()> soundOn_;
};

}  // namespace mojimori
