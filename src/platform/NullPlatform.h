#pragma once
// A desktop that shows nothing and answers every question at once, for running the game core
// without a window (benchmarks, fuzz seeds).
#include "platform/Platform.h"

namespace mojimori {

class NullPlatform : public Platform {
 public:
  explicit NullPlatform(bool answer = false) : answer_(answer) {}
  std::optional<PictureSize> LoadPicture(const std::filesystem::path&) override {
    return PictureSize{70, 38};
  }
  void PlaySound(const std::filesystem::path&) override {}
  bool AskYesNo(const std::u16string&) override { return answer_; }
  void ShowMessage(const std::u16string&) override {}
  void ReportProblem(const std::u16string&) override {}
  std::optional<Font> ChooseFont(const Font&) override { return std::nullopt; }
  std::vector<std::u16string> ScreenFonts() override { return {}; }
  bool OpenDocument(const std::filesystem::path&) override { return true; }
  bool OpenUrl(const std::string&) override { return true; }
  void ShowText(const std::u16string&, const std::u16string&) override {}
  void ShowAboutBox() override {}

 private:
  bool answer_;
};

}  // namespace mojimori
