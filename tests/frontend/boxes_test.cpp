// Real boxes and dialogs, closed as a player closes them: afterwards the keys the desktop
// sends to the active window reach the game again, without a click on the window.
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "FrontendFixture.h"

namespace mojimori::testing {
namespace {

class BoxesTest : public FrontendTest {
 public:
  // Closes each box as soon as it is up, as Escape or the title-bar button would.
  QTimer closer;
  std::vector<std::string> closed;  // class names of the boxes closed

  void SetUp() override {
    platform.realBoxes = true;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [this] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible()) return;
      closed.push_back(box->metaObject()->className());
      box->close();
    });
    closer.start();
  }

  // A key as the desktop delivers it: to whichever window is active, if any.
  bool PressOnActiveWindow(Qt::Key key) {
    QWindow* active = QGuiApplication::focusWindow();
    if (!active) return false;
    QTest::keyClick(active, key);
    return true;
  }
};

struct BoxCase {
  const char* name;
  const char* boxClass;
  // Opens the box; returns when it has been closed.
  void (*open)(BoxesTest&);
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

const BoxCase kBoxCases[] = {
    {"ResumeQuestion", "QMessageBox",
     [](BoxesTest& t) {
       // A saved game makes the tenth tick after start-up ask whether to resume it.
       t.Start();
       t.StartPlay();
       t.platform.realBoxes = false;  // the save's own message is not the box under test
       ASSERT_TRUE(t.game->SaveGame());
       t.platform.realBoxes = true;
       t.window.reset();
       t.session.reset();
       t.Start();
       ASSERT_TRUE(QTest::qWaitFor([&] { return !t.closed.empty(); }, 5000));
       ASSERT_EQ(t.platform.questions.size(), 1u) << t.closed.front();
       EXPECT_EQ(t.platform.questions[0], u"前回の続きからゲームを始めますか？");
     }},
    {"TimeLimitQuestion", "QMessageBox",
     [](BoxesTest& t) {
       t.Start();
       t.window->Action("T1")->trigger();
     }},
    {"OpenFailureMessage", "QMessageBox",
     [](BoxesTest& t) {
       t.platform.canOpen = false;
       t.Start();
       t.window->Action("Help2")->trigger();
       EXPECT_EQ(t.platform.messages.size(), 1u);
     }},
    {"FontChooser", "mojimori::FontChooser",
     [](BoxesTest& t) {
       t.Start();
       t.window->Action("F1")->trigger();
       EXPECT_EQ(t.platform.fontDialogs, 1);
     }},
    {"AboutBox", "mojimori::TForm2",
     [](BoxesTest& t) {
       t.Start();
       t.window->Action("About1")->trigger();
     }},
};

class BoxClosingTest : public BoxesTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxClosingTest, KeysReachTheGameRightAfterTheBoxCloses) {
  const BoxCase& c = GetParam();
  c.open(*this);
  if (HasFatalFailure()) return;
  ASSERT_EQ(closed, std::vector<std::string>{c.boxClass});
  ASSERT_FALSE(game->Playing());  // every box was answered No or cancelled: still the title

  // The window is active again once the box has gone, with no click on it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 1000));
  ASSERT_TRUE(PressOnActiveWindow(Qt::Key_Shift)) << "no window has the keyboard";
  EXPECT_TRUE(game->Playing());
  EXPECT_EQ(game->state().Stage, 1);
  StandOnEmptyCentre();
  ASSERT_TRUE(PressOnActiveWindow(Qt::Key_Right));
  EXPECT_EQ(game->state().CurCol, 3);
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxClosingTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mojimori::testing
