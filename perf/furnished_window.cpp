// The same-furniture reference for start-up time and memory: the least Qt Widgets program that
// carries what the game's window carries before it draws anything of its own. It loads the
// toolkit's Japanese translations, sets the same application font for menus and dialogs, has a
// menu bar with the game's three menus, and draws one line of text in each face the title
// draws in its first frame. It opens no picture and reads no file of the game's.
//
//   furnished_window
//
// What it copies, and from where (keep them alike when the game changes):
//  * the translations: InstallToolkitTranslations (src/app/Toolkit.cpp);
//  * the application font: main.cpp (MenuFamilies, no shaping, no hinting);
//  * the faces: the designed Gothic mapped through the substitutions (InstallFontSubstitutions,
//    GothicFamilies in src/app/AppLocation.cpp) and made as ToQFont does (ControlPainting.cpp).
//    The title's first frame draws Gothic bold (the stage and counters), Gothic bold italic
//    (the score and the high score) and Gothic regular (the key hint under each button); the
//    Mincho face is first drawn at the tenth tick, so it is not here.
// Built with the game's flags, so the difference to the game is the game's own work.
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QTranslator>
#include <QWidget>

namespace {

const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");

QFont Gothic(int pixels, bool bold, bool italic) {
  QFont f(kGothic);
  const QStringList installed = QFont::substitutes(kGothic);
  if (!installed.isEmpty()) f.setFamilies(installed);
  f.setPixelSize(pixels);
  f.setStyleStrategy(QFont::PreferNoShaping);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

class Area : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0xF0, 0xF0, 0xF0));
    painter.setFont(Gothic(32, true, false));
    painter.drawText(9, 156, QStringLiteral("1回目"));
    painter.setFont(Gothic(32, true, true));
    painter.drawText(648, 140, QStringLiteral("8100"));
    painter.setFont(Gothic(9, false, false));
    painter.drawText(34, 446, QStringLiteral("Alt+R"));
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("モジモリ"));

  const QLocale japanese(QLocale::Japanese, QLocale::Japan);
  QLocale::setDefault(japanese);
  QTranslator translator;
  if (translator.load(japanese, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&translator);

  QFont::insertSubstitutions(kGothic, {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                       QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic")});
  QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"),
                             {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAPMincho"),
                              QStringLiteral("IPAMincho")});
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                    QStringLiteral("IPAGothic"), QStringLiteral("VL PGothic")});
  font.setStyleStrategy(QFont::PreferNoShaping);
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("モジモリ"));
  for (const QString& title :
       {QStringLiteral("ゲーム(&G)"), QStringLiteral("設定(&S)"), QStringLiteral("ヘルプ(&H)")})
    window.menuBar()->addMenu(title);
  auto* area = new Area;
  area->setFixedSize(740, 500);
  window.setCentralWidget(area);
  window.show();
  return app.exec();
}
