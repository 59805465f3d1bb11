#pragma once
// The real main window on the offscreen platform, with the dialogs that would wait for a
// person replaced by scripted answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/ControlCanvas.h"
#include "app/MainWindow.h"
#include "app/QtPlatform.h"
#include "GameAccess.h"
#include "model/Game.h"

namespace mojimori::testing {

// Runs answer(box) on the next modal box to open, from inside its own event loop.
inline void WhenModalOpens(std::function<void(QWidget*)> answer) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    answer(modal);
  });
  poll->start();
}

// The generated pictures and sounds of the build.
inline std::filesystem::path MediaFolder() {
  if (const char* dir = std::getenv("MOJIMORI_TEST_DATA")) return dir;
  return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()) / ".." /
         "data";
}

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::mt19937_64 gen{std::random_device{}()};
    path_ = std::filesystem::temp_directory_path() / ("mojimori-frontend-" + std::to_string(gen()));
    std::filesystem::create_directories(path_ / "data");
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The Qt port with a person's answers scripted; pictures, sounds, fonts and the about box
// stay real.
class ScriptedPlatform : public QtPlatform {
 public:
  std::deque<bool> answers;  // No once empty
  std::vector<std::u16string> questions;
  std::vector<std::u16string> messages;
  std::optional<Font> fontChoice;
  bool realFontChooser = false;  // the game's own chooser instead of fontChoice
  int fontDialogs = 0;
  std::vector<std::filesystem::path> documents;
  std::vector<std::string> urls;
  bool canOpen = true;  // false: a desktop without an opener or a browser
  // The real boxes of the Qt port instead of scripted answers, for tests that a person
  // (or a timer acting for one) closes.
  bool realBoxes = false;

  bool AskYesNo(const std::u16string& question) override {
    questions.push_back(question);
    if (realBoxes) return QtPlatform::AskYesNo(question);
    if (answers.empty()) return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  std::function<void(const std::u16string&)> whileShowing;  // runs while a message is open
  void ShowMessage(const std::u16string& text) override {
    messages.push_back(text);
    if (whileShowing) whileShowing(text);
    if (realBoxes) QtPlatform::ShowMessage(text);
  }
  std::optional<Font> ChooseFont(const Font& initial) override {
    ++fontDialogs;
    if (realBoxes || realFontChooser) return QtPlatform::ChooseFont(initial);
    return fontChoice;
  }
  bool OpenDocument(const std::filesystem::path& file) override {
    documents.push_back(file);
    return canOpen;
  }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return canOpen;
  }
};

// Members are public so that tables of cases can reach them.
class FrontendTest : public ::testing::Test {
 public:
  ScratchFolder dir;
  ScriptedPlatform platform;
  std::unique_ptr<Session> session;
  Game* game = nullptr;  // the session's
  std::unique_ptr<TForm1> window;

  // Starts the program as main() does: the session's start-up before the window is shown.
  // The notebook's day is fixed, so that what it shows does not depend on the calendar.
  TForm1& Start(std::filesystem::path media = MediaFolder()) {
    AppPaths paths = AppPaths::Beside(dir.path());
    paths.MediaDir = std::move(media);
    session = std::make_unique<Session>(platform, paths, Host::Desktop,
                                        [] { return std::string("2026-12-16"); });
    game = &session->game();
    window = std::make_unique<TForm1>(*session, platform);
    session->Start();
    game->Seed(4242);
    window->Refresh();
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }

  ControlCanvas& Area() { return *window->GameArea(); }
  QImage Grab() { return Area().grab().toImage().convertToFormat(QImage::Format_RGB32); }
  QRect Drawn(const Control& c) { return Area().DrawnRect(c); }

  // Where a key goes when the player presses it.
  QWidget* KeyTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : window.get();
  }
  void Press(Qt::Key key) { QTest::keyClick(KeyTarget(), key); }
  // Puts the crawler on the centre leaf and empties it, so that it may step any way.
  void StandOnEmptyCentre() {
    if (game->state().form.ImgNyoro.Picture.empty()) game->SpriteStep();  // as the first tick does
    testing::PutLeaf(*game, 2, 2, u"");
    testing::ControlsOf(*game).LblMoji[12].Caption.clear();
    testing::PutCrawler(*game, 2, 2);
    window->Refresh();
  }
  // Shift at the title: a new game at stage 1.
  void StartPlay() {
    Press(Qt::Key_Shift);
    ASSERT_TRUE(game->Playing());
    ASSERT_EQ(game->state().Stage, 1);
  }
};

// Pixels in a rectangle whose colour lies within tolerance of a colour.
inline int CountNear(const QImage& image, const QRect& rect, QColor colour, int tolerance = 40) {
  int n = 0;
  const QRect r = rect.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) <=
          tolerance)
        ++n;
    }
  return n;
}

}  // namespace mojimori::testing
