#pragma once
// The game's port to the desktop, done with Qt: pictures, sounds, questions and messages,
// the font dialog, opening files and web addresses, the about box.
#include <QPointer>
#include <QStringList>
#include <map>
#include <memory>
#include <string>

#include "app/PictureCache.h"
#include "platform/Platform.h"

class QMessageBox;
class QWidget;

namespace mojimori {

class Game;
class SoundPlayer;
class TextWindow;

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;

  // The game whose about box to show and the window that owns the dialogs.
  void Attach(Game* game, QWidget* window);
  PictureCache& Pictures() { return pictures_; }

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

  // Every problem reported so far, each once.
  const QStringList& Problems() const { return problems_; }
  // The open box listing problems, or null.
  QMessageBox* ProblemBox() const;
  // The window showing a text, or null.
  TextWindow* Reader() const;
  // Whether sounds can be heard at all (an audio output exists).
  bool SoundAvailable();

 private:
  PictureCache pictures_;
  Game* game_ = nullptr;
  QPointer<QWidget> window_;
  // The sound player, from a module loaded on the first sound; null when it is missing.
  SoundPlayer* Player();
  std::unique_ptr<SoundPlayer> player_;
  bool playerLoaded_ = false;
  QPointer<QMessageBox> problemBox_;
  QPointer<TextWindow> reader_;
  QStringList problems_;
  QStringList boxLines_;  // the problems listed in the open box
};

// Accepts only web addresses (http and https); anything else is not opened.
bool IsWebAddress(const std::string& url);

}  // namespace mojimori
