// モジモリ: start-up. The game core is created, its FormCreate runs before the window is
// shown, and the event loop runs until the window closes.
#include <QApplication>
#include <QFont>
#include <filesystem>

#include "app/AppLocation.h"
#include "app/MainWindow.h"
#include "app/QtPlatform.h"
#include "app/Toolkit.h"
#include "model/Game.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("モジモリ"));
  mojimori::InstallToolkitTranslations(app);
  mojimori::InstallFontSubstitutions();
  {
    // Menus and buttons in the game's own Gothic: otherwise the default font falls back to
    // yet another Japanese font file just for them.
    QFont font = QApplication::font();
    font.setFamilies(mojimori::GothicFamilies());
    QApplication::setFont(font);
  }

  const std::filesystem::path appDir(QCoreApplication::applicationDirPath().toStdU16String());
  mojimori::QtPlatform platform;
  mojimori::Game game(platform, mojimori::ChooseAppPaths(appDir, mojimori::UserDataFolder()));
  mojimori::TForm1 window(game, platform);
  game.FormCreate();
  window.Refresh();
  window.show();
  return app.exec();
}
