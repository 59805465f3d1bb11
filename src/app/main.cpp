// モジモリ: start-up. The game core is created, its FormCreate runs before the window is
// shown, and the event loop runs until the window closes.
#include <QApplication>
#include <filesystem>

#include "app/AppLocation.h"
#include "app/MainWindow.h"
#include "app/QtPlatform.h"
#include "model/Game.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("モジモリ"));
  mojimori::InstallFontSubstitutions();

  const std::filesystem::path appDir(QCoreApplication::applicationDirPath().toStdU16String());
  mojimori::QtPlatform platform;
  mojimori::Game game(platform, mojimori::ChooseAppPaths(appDir, mojimori::UserDataFolder()));
  mojimori::TForm1 window(game, platform);
  game.FormCreate();
  window.Refresh();
  window.show();
  return app.exec();
}
