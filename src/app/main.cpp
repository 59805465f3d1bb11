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
    // Menus and dialogs in a Japanese face of our choosing: with the default font fontconfig
    // would open yet another font file just for them. IPA P Gothic rather than Noto: its
    // regular face opens in a fraction of the time, and the menus need no bold.
    QFont font = QApplication::font();
    font.setFamilies(mojimori::MenuFamilies());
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
