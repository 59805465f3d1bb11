// モジモリ: start-up. The game core is created, its FormCreate runs before the window is
// shown, and the event loop runs until the window closes.
#include <QApplication>
#include <QFont>
#include <QMessageBox>
#include <QThreadPool>
#include <filesystem>

#include "app/AppLocation.h"
#include "app/FolderLock.h"
#include "app/MainWindow.h"
#include "app/QtPlatform.h"
#include "app/Toolkit.h"
#include "model/FileNames.h"
#include "shell/Session.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt hands a fill of a hundred spans or more to its global pool in parts, starting a thread
  // for each part that finds no idle one; the life bar's frame lines are such a fill, in the
  // first frame and at every repaint. One pool thread takes the parts in turn: the fills of a
  // 740 x 519 window are small, and starting threads for them costs more than it saves.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  QApplication::setApplicationName(QStringLiteral("モジモリ"));
  mojimori::InstallToolkitTranslations(app);
  mojimori::InstallFontSubstitutions();
  {
    // Menus and dialogs in a Japanese face of our choosing: with the default font fontconfig
    // would open yet another font file just for them. IPA P Gothic rather than Noto: its
    // regular face opens in a fraction of the time, and the menus need no bold.
    QFont font = QApplication::font();
    font.setFamilies(mojimori::MenuFamilies());
    // Kana and kanji need no shaping. Unhinted, because FreeType's auto-hinter would first load
    // some thirty reference ideographs from all over the font to measure it: 1.4 MiB of the
    // font file in memory for a menu bar that looks the same either way.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);
  }

  const std::filesystem::path appDir(QCoreApplication::applicationDirPath().toStdU16String());
  std::u16string folderNotice;  // told once the window is up
  const mojimori::AppPaths paths = mojimori::ChooseAppPaths(
      appDir, mojimori::UserDataFolder(), &folderNotice);
  // Held until the program ends. Another copy playing on the same folder keeps it, and a
  // folder that cannot be locked at all could not keep one off: either way this copy says why
  // and leaves without touching a file.
  const mojimori::FolderLock lock(paths.DataDir);
  if (!lock.Held()) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("モジモリ"),
                    QString::fromStdU16String(lock.Refusal()), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return 0;
  }
  mojimori::QtPlatform platform;
  // The shell owns the game, the notebook and the switches; its start-up runs before the
  // window is shown.
  mojimori::Session session(platform, paths, mojimori::Host::Desktop);
  mojimori::TForm1 window(session, platform);
  session.Start();
  window.Refresh();
  window.show();
  if (!folderNotice.empty()) platform.ReportProblem(folderNotice);
  return app.exec();
}
