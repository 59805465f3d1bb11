// Keys reach the game's FormKeyDown whatever part of the window has the focus, and the
// window shows what they changed.
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>

#include "FrontendFixture.h"
#include "app/ControlPainting.h"

namespace mojimori::testing {
namespace {

TEST(GameKeyCodeTest, MapsTheSixGameKeysAndNothingElse) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    int expected;
  };
  const Case cases[] = {
      {Qt::Key_Right, Qt::NoModifier, 0, 39},
      {Qt::Key_Left, Qt::NoModifier, 0, 37},
      {Qt::Key_Down, Qt::NoModifier, 0, 40},
      {Qt::Key_Up, Qt::NoModifier, 0, 38},
      {Qt::Key_Space, Qt::NoModifier, 0, 32},
      {Qt::Key_Shift, Qt::ShiftModifier, 50, 16},  // left Shift (X11 scan code)
      {Qt::Key_Shift, Qt::ShiftModifier, 62, 16},  // right Shift
      {Qt::Key_Left, Qt::KeypadModifier, 0, 37},   // the number pad's arrows
      {Qt::Key_Right, Qt::ShiftModifier, 0, 39},   // Shift held does not change the arrow
      {Qt::Key_Return, Qt::NoModifier, 0, 0},
      {Qt::Key_A, Qt::NoModifier, 0, 0},
      {Qt::Key_Control, Qt::ControlModifier, 0, 0},
  };
  for (const Case& c : cases) {
    const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
    EXPECT_EQ(GameKeyCode(event), c.expected) << "key " << c.key << " scan " << c.scanCode;
  }
}

class KeysTest : public FrontendTest {};

TEST_F(KeysTest, ShiftStartsPlayAndArrowsMoveTheDrawnCrawler) {
  Start();
  EXPECT_FALSE(game->Playing());
  StartPlay();
  StandOnEmptyCentre();
  const QRect before = Drawn(game->form.ImgNyoro);
  ASSERT_FALSE(before.isNull());

  Press(Qt::Key_Left);
  EXPECT_EQ(game->CurCol, 1);
  EXPECT_EQ(game->Facing, 1);
  const QRect after = Drawn(game->form.ImgNyoro);
  EXPECT_EQ(after.left(), game->Map[2][1].Left - 10);
  EXPECT_EQ(after.left() - before.left(), -100);  // one leaf to the left on screen
  // The character stepped on is shown tentatively in the first slot, grey.
  const QColor slot = Grab().pixelColor(game->form.LblKaito[0].Left + 1,
                                        game->form.LblKaito[0].Top + 1);
  EXPECT_EQ(slot, ToQColor(clMedGray));

  Press(Qt::Key_Space);  // eats it: the slot turns fuchsia, the leaf empties
  EXPECT_EQ(game->KaitoPos, 1);
  EXPECT_TRUE(game->Map[2][1].Moji.empty());
  EXPECT_EQ(Grab().pixelColor(game->form.LblKaito[0].Left + 1, game->form.LblKaito[0].Top + 1),
            ToQColor(clFuchsia));
}

TEST_F(KeysTest, EachArrowMovesOneLeafItsWay) {
  struct Case {
    Qt::Key key;
    int row, col;
  };
  const Case cases[] = {{Qt::Key_Right, 2, 3}, {Qt::Key_Left, 2, 1}, {Qt::Key_Down, 3, 2},
                        {Qt::Key_Up, 1, 2}};
  Start();
  StartPlay();
  for (const Case& c : cases) {
    StandOnEmptyCentre();
    Press(c.key);
    EXPECT_EQ(game->CurRow, c.row) << "key " << c.key;
    EXPECT_EQ(game->CurCol, c.col) << "key " << c.key;
    const QRect sprite = Drawn(game->form.ImgNyoro);
    if (c.row == 2) {
      EXPECT_EQ(sprite.left(), game->Map[c.row][c.col].Left - 10);
    } else {
      EXPECT_EQ(sprite.top(), game->Map[c.row][c.col].Top + 5);
    }
    // Back to an empty leaf for the next case: eat what was stepped on.
    Press(Qt::Key_Space);
  }
}

TEST_F(KeysTest, AHeldArrowKeyRepeatsTheMove) {
  Start();
  StartPlay();
  StandOnEmptyCentre();
  for (int col = 0; col < 5; ++col) {
    game->Map[2][col].Moji.clear();
    game->form.LblMoji[10 + col].Caption.clear();
  }
  game->CurCol = 0;
  game->form.ImgNyoro.Left = game->Map[2][0].Left - 10;
  window->Refresh();

  // One press, then the keyboard's auto-repeat while the key is held.
  for (bool repeat : {false, true, true, true}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(KeyTarget(), &press);
  }
  EXPECT_EQ(game->CurCol, 4);
  EXPECT_EQ(Drawn(game->form.ImgNyoro).left(), game->Map[2][4].Left - 10);
}

TEST_F(KeysTest, KeysReachTheGameAfterAButtonWasClicked) {
  Start();
  StartPlay();
  QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(game->RetryCount, 1);  // the click reached BtnCancelClick: a new attempt
  EXPECT_NE(QApplication::focusWidget(), window->CancelButton());
  ASSERT_TRUE(game->Playing());
  StandOnEmptyCentre();
  Press(Qt::Key_Down);
  EXPECT_EQ(game->CurRow, 3);
}

TEST_F(KeysTest, KeysReachTheGameAfterAMenuWasOpenedAndClosed) {
  Start();
  QMenu* menu = window->Menu("G1");
  ASSERT_NE(menu, nullptr);
  menu->popup(window->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  menu->close();
  QApplication::processEvents();
  StartPlay();
}

// Whichever of the window's widgets receives the key, the game gets it.
class KeyReceiverTest : public FrontendTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(KeyReceiverTest, ShiftFromThisWidgetStartsPlay) {
  Start();
  const std::string which = GetParam();
  QWidget* receiver = which == "window"        ? static_cast<QWidget*>(window.get())
                      : which == "game area"   ? static_cast<QWidget*>(&Area())
                      : which == "viewport"    ? window->Scroller()->viewport()
                      : which == "reset"       ? window->CancelButton()
                      : which == "demo"        ? window->DemoButton()
                      : which == "life bar"    ? static_cast<QWidget*>(window->LifeBar())
                                               : static_cast<QWidget*>(window->menuBar());
  QTest::keyClick(receiver, Qt::Key_Shift);
  EXPECT_TRUE(game->Playing()) << which;
  EXPECT_EQ(game->Stage, 1) << which;
  // Handled once, not again by each parent it would propagate to.
  StandOnEmptyCentre();
  QTest::keyClick(receiver, Qt::Key_Right);
  EXPECT_EQ(game->CurCol, 3) << which;
}

INSTANTIATE_TEST_SUITE_P(Widgets, KeyReceiverTest,
                         ::testing::Values("window", "game area", "viewport", "reset", "demo",
                                           "life bar", "menu bar"));

TEST_F(KeysTest, ButtonsNeverTakeTheFocus) {
  Start();
  for (QWidget* w : {static_cast<QWidget*>(window->CancelButton()),
                     static_cast<QWidget*>(window->DemoButton()),
                     static_cast<QWidget*>(window->LifeBar())})
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
}

TEST_F(KeysTest, TicksRunTheGameOnlyWhileItsTimerIsEnabled) {
  Start();
  game->TimerOn = false;  // as a paused demonstration leaves it
  const int frame = game->AnimFrame;
  QTest::qWait(350);
  EXPECT_EQ(game->AnimFrame, frame);
  game->TimerOn = true;
  QTest::qWait(350);
  EXPECT_NE(game->AnimFrame, frame);
  EXPECT_FALSE(Drawn(game->form.ImgNyoro).isNull());  // the crawler got its picture
}

}  // namespace
}  // namespace mojimori::testing
