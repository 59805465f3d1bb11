#pragma once
// The sound switch (設定 > 効果音): a desktop port that passes everything on to the real one
// but drops the sounds while the switch is off. The game keeps calling PlayWave as it always
// did; the choice is kept in Settei2.ini in a section of its own.
#include <filesystem>

#include "platform/Platform.h"

namespace mojimori {

class SoundSwitch : public Platform {
 public:
  static constexpr const char* kSection = "Sound";
  static constexpr const char* kKey = "Effects";

  // settings: the Settei2.ini file that keeps the choice.
  SoundSwitch(Platform& inner, std::filesystem::path settings);

  bool On() const { return on_; }
  // Reads the choice (on unless the file says "0"); returns it for the menu item to show.
  bool Restore();
  // The menu item was chosen: flips the switch, keeps it and returns it. Switching off also cuts
  // off a sound that is playing. A choice that cannot be kept is reported.
  bool Toggle();

  std::optional<PictureSize> LoadPicture(const std::filesystem::path& file) override {
    return inner_.LoadPicture(file);
  }
  void PlaySound(const std::filesystem::path& file) override {
    if (on_) inner_.PlaySound(file);
  }
  bool AskYesNo(const std::u16string& question) override { return inner_.AskYesNo(question); }
  void ShowMessage(const std::u16string& text) override { inner_.ShowMessage(text); }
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
  std::filesystem::path settings_;
  bool on_ = true;
};

}  // namespace mojimori
