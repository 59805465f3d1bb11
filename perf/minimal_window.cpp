// The reference for start-up time and memory: the least a Qt Widgets program does to show a
// window of the game's outer size with a line of text. Built with the game's flags, so the
// difference to the game is the game's own work.
//
//   minimal_window [WIDTHxHEIGHT] [TEXT]   (default: the game's window under Xvfb, 740x519,
//                                           and a line of Latin text)
//
// A Japanese TEXT shows what a single Japanese font adds on its own.
//
// With MOJIMORI_EXIT_AFTER_FIRST_FRAME=1 it quits as soon as its first frame has been
// painted and handed to the window system, so that an outside timer can measure start-up.
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

namespace {

class ReferenceWindow : public QWidget {
 public:
  explicit ReferenceWindow(bool exitAfterFirstFrame) : exitAfterFirstFrame_(exitAfterFirstFrame) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    // The top level is painted first and the frame is flushed after its children, in the same
    // pass; a zero timer runs once that pass is over.
    if (exitAfterFirstFrame_ && !quitting_) {
      quitting_ = true;
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
  }

 private:
  bool exitAfterFirstFrame_;
  bool quitting_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int width = 740;
  int height = 519;
  if (argc > 1 && std::sscanf(argv[1], "%dx%d", &width, &height) != 2) {
    std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT] [TEXT]\n", argv[0]);
    return 2;
  }
  const QString text = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Qt 6 reference window");
  const bool exitAfterFirstFrame = qEnvironmentVariableIntValue("MOJIMORI_EXIT_AFTER_FIRST_FRAME") == 1;

  ReferenceWindow window(exitAfterFirstFrame);
  window.setWindowTitle(QStringLiteral("Qt reference window"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(text, &window));
  window.setFixedSize(width, height);
  window.show();
  return app.exec();
}
