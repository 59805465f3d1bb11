// A close request sent by the desktop right after a round's end reaches the game's close
// question, wherever the round's first sound stands. (The sound module is loaded only when it
// lies beside the test program; the build leaves it one folder up.)
#include <QCloseEvent>
#include <QWindow>

#include "FrontendFixture.h"

namespace mojimori::testing {
namespace {

// Counts the times the window is blocked by a modal window: Qt drops a desktop's close
// request to a blocked window without a word.
class BlockWatch : public QObject {
 public:
  int blocked = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowBlocked) ++blocked;
    return false;
  }
};

TEST_F(FrontendTest, ACloseRightAfterARoundsSoundsAlwaysReachesTheCloseQuestion) {
  struct Case {
    const char* when;
    int waitMs;  // between the round's end (its first sound) and the close request
  };
  const Case cases[] = {
      {"while the sound module and the sound load", 0},
      {"while the sound starts", 30},
      {"after the sound", 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Start();
    StartPlay();
    BlockWatch watch;
    window->windowHandle()->installEventFilter(&watch);
    game->FailStage(true);  // the round ends with its sound (the first of this port)
    window->Refresh();
    if (c.waitMs) QTest::qWait(c.waitMs);
    // As the desktop's close button arrives: a spontaneous close to the native window,
    // delivered from the event loop.
    QCoreApplication::postEvent(window->windowHandle(), new QCloseEvent);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_EQ(platform.questions.size(), 1u);  // the save question, asked once
    EXPECT_EQ(watch.blocked, 0);
    window->windowHandle()->removeEventFilter(&watch);
    window.reset();
    session.reset();
    platform.questions.clear();
  }
}

}  // namespace
}  // namespace mojimori::testing
