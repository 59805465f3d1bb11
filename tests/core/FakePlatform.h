#pragma once
// A scripted stand-in for the desktop: records what the game asked of it and answers
// questions from a script.
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace mojimori::testing {

class FakePlatform : public Platform {
 public:
  // Picture sizes by file name; any other picture loads as 40 x 30 unless listed as missing.
  std::map<std::string, PictureSize> pictureSizes = {
      {"Haikei.bmp", {740, 500}},      {"Leaf.bmp", {70, 38}},
      {"FukidashiR.bmp", {260, 160}},  {"FukidashiL.bmp", {260, 160}},
      {"Title.bmp", {400, 150}},       {"GameOver.bmp", {420, 120}},
      {"StageClear.bmp", {420, 120}},  {"Perfect.bmp", {420, 120}},
      {"GameClear.bmp", {420, 120}},   {"Rogo.jpg", {250, 30}},
  };
  std::set<std::string> missingPictures;
  std::vector<std::string> picturesLoaded;  // file names, in load order
  std::vector<std::string> sounds;          // file names, in play order
  std::vector<std::u16string> questions;
  std::deque<bool> answers;  // answers to questions in order; No once empty
  std::function<void()> whileAsking;  // runs while a question is open (timer ticks)
  std::vector<std::u16string> messages;
  std::vector<std::u16string> problems;
  std::optional<Font> fontChoice;  // the font dialog's answer; nullopt = cancelled
  std::vector<Font> fontDialogsShown;  // the initial font of each dialog
  std::vector<std::u16string> screenFonts = {u"IPAPGothic", u"IPAPMincho", u"Noto Sans CJK JP"};
  std::vector<std::filesystem::path> documentsOpened;
  std::vector<std::string> urlsOpened;
  bool canOpen = true;  // false: a desktop without an opener or a browser
  int aboutBoxes = 0;
  struct ShownText {
    std::u16string title, text;
  };
  std::vector<ShownText> textsShown;

  std::optional<PictureSize> LoadPicture(const std::filesystem::path& file) override {
    const std::string name = file.filename().string();
    picturesLoaded.push_back(name);
    if (missingPictures.count(name)) return std::nullopt;
    auto it = pictureSizes.find(name);
    return it != pictureSizes.end() ? it->second : PictureSize{40, 30};
  }
  void PlaySound(const std::filesystem::path& file) override {
    sounds.push_back(file.filename().string());
  }
  bool AskYesNo(const std::u16string& question) override {
    questions.push_back(question);
    if (whileAsking) whileAsking();
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
  void ReportProblem(const std::u16string& text) override { problems.push_back(text); }
  std::optional<Font> ChooseFont(const Font& initial) override {
    fontDialogsShown.push_back(initial);
    return fontChoice;
  }
  std::vector<std::u16string> ScreenFonts() override { return screenFonts; }
  bool OpenDocument(const std::filesystem::path& file) override {
    documentsOpened.push_back(file);
    return canOpen;
  }
  bool OpenUrl(const std::string& url) override {
    urlsOpened.push_back(url);
    return canOpen;
  }
  void ShowAboutBox() override { ++aboutBoxes; }
  void ShowText(const std::u16string& title, const std::u16string& text) override {
    textsShown.push_back({title, text});
  }
};

}  // namespace mojimori::testing
