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
#include "app/GameButton.h"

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
  const QRect before = Drawn(game->state().form.ImgNyoro);
  ASSERT_FALSE(before.isNull());

  Press(Qt::Key_Left);
  EXPECT_EQ(game->state().CurCol, 1);
  EXPECT_EQ(game->state().Facing, 1);
  const QRect after = Drawn(game->state().form.ImgNyoro);
  EXPECT_EQ(after.left(), game->state().Map[2][1].Left - 10);
  EXPECT_EQ(after.left() - before.left(), -100);  // one leaf to the left on screen
  // The character stepped on is shown tentatively in the first slot, grey.
  const QColor slot = Grab().pixelColor(game->state().form.LblKaito[0].Left + 1,
                                        game->state().form.LblKaito[0].Top + 1);
  EXPECT_EQ(slot, ToQColor(clMedGray));

  Press(Qt::Key_Space);  // eats it: the slot turns fuchsia, the leaf empties
  EXPECT_EQ(game->state().KaitoPos, 1);
  EXPECT_TRUE(game->state().Map[2][1].Moji.empty());
  EXPECT_EQ(Grab().pixelColor(game->state().form.LblKaito[0].Left + 1, game->state().form.LblKaito[0].Top + 1),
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
    EXPECT_EQ(game->state().CurRow, c.row) << "key " << c.key;
    EXPECT_EQ(game->state().CurCol, c.col) << "key " << c.key;
    const QRect sprite = Drawn(game->state().form.ImgNyoro);
    if (c.row == 2) {
      EXPECT_EQ(sprite.left(), game->state().Map[c.row][c.col].Left - 10);
    } else {
      EXPECT_EQ(sprite.top(), game->state().Map[c.row][c.col].Top + 5);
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
    testing::PutMoji(*game, 2, col, u"");
    testing::ControlsOf(*game).LblMoji[10 + col].Caption.clear();
  }
  testing::PutCrawler(*game, 2, 0);
  window->Refresh();

  // One press, then the keyboard's auto-repeat while the key is held.
  for (bool repeat : {false, true, true, true}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(KeyTarget(), &press);
  }
  EXPECT_EQ(game->state().CurCol, 4);
  EXPECT_EQ(Drawn(game->state().form.ImgNyoro).left(), game->state().Map[2][4].Left - 10);
}

TEST_F(KeysTest, KeysReachTheGameAfterAButtonWasClicked) {
  Start();
  StartPlay();
  QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
  EXPECT_EQ(game->state().RetryCount, 1);  // the click reached BtnCancelClick: a new attempt
  EXPECT_NE(QApplication::focusWidget(), window->CancelButton());
  ASSERT_TRUE(game->Playing());
  StandOnEmptyCentre();
  Press(Qt::Key_Down);
  EXPECT_EQ(game->state().CurRow, 3);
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

// Opens a top-level menu from the keyboard (Alt and its letter) and closes it with one
// Escape, as a player who looked into 設定 and changed nothing.
void OpenAndEscape(FrontendTest& t, const char* name, Qt::Key letter) {
  QTest::keyClick(t.KeyTarget(), letter, Qt::AltModifier);
  QMenu* menu = t.window->Menu(name);
  ASSERT_TRUE(QTest::qWaitFor([menu] { return QApplication::activePopupWidget() == menu; }))
      << name;
  QTest::keyClick(menu, Qt::Key_Escape);
  QTest::qWait(20);  // the menu has finished closing
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
  // The keys are the game area's again, wherever the system sends the next one.
  EXPECT_TRUE(QTest::qWaitFor([&t] { return QApplication::focusWidget() == &t.Area(); }, 500));
}

TEST_F(KeysTest, OneEscapeAfterAMenuGivesTheArrowsBackToNyoro) {
  Start();
  StartPlay();
  for (auto [name, letter] : {std::pair{"S1", Qt::Key_S}, std::pair{"G1", Qt::Key_G},
                              std::pair{"Help1", Qt::Key_H}}) {
    SCOPED_TRACE(name);
    StandOnEmptyCentre();
    OpenAndEscape(*this, name, letter);
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu opened again
    EXPECT_EQ(game->state().CurRow, 3);
    Press(Qt::Key_Space);  // back on an empty leaf for the next menu
  }
}

TEST_F(KeysTest, AfterAPauseByMenuShiftResumesAndTheArrowsMove) {
  Start();
  platform.answers = {true};
  window->Action("T1")->trigger();  // time-limit play: opening a menu pauses
  StartPlay();
  StandOnEmptyCentre();
  OpenAndEscape(*this, "S1", Qt::Key_S);
  ASSERT_TRUE(game->Paused());
  Press(Qt::Key_Shift);
  EXPECT_FALSE(game->Paused());
  Press(Qt::Key_Down);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_FALSE(game->Paused());
  EXPECT_EQ(game->state().CurRow, 3);
}

TEST_F(KeysTest, WalkingTheMenuBarWithTheArrowsStillWorks) {
  Start();
  QTest::keyClick(KeyTarget(), Qt::Key_G, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activePopupWidget() == window->Menu("G1"); }));
  QTest::keyClick(window->Menu("G1"), Qt::Key_Right);  // to the neighbouring 設定
  QTest::qWait(20);
  EXPECT_EQ(QApplication::activePopupWidget(), window->Menu("S1"));
  QTest::keyClick(window->Menu("S1"), Qt::Key_Escape);
  QTest::qWait(20);
  EXPECT_EQ(QApplication::focusWidget(), &Area());
}

// リセット and 正解例 are pressed from the keyboard, only while the game offers them.
TEST_F(KeysTest, TheButtonsHaveKeysThatWorkWhileTheyAreEnabled) {
  Start();
  QTest::keyClick(KeyTarget(), Qt::Key_R, Qt::AltModifier);  // at the title: both disabled
  QTest::keyClick(KeyTarget(), Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(game->state().RetryCount, 0);
  EXPECT_FALSE(game->DemoOn());
  EXPECT_FALSE(game->Playing());

  StartPlay();
  QTest::keyClick(KeyTarget(), Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(game->state().RetryCount, 1);  // given up: a new attempt
  ASSERT_TRUE(window->DemoButton()->isEnabled());
  QTest::keyClick(KeyTarget(), Qt::Key_D, Qt::AltModifier);
  EXPECT_TRUE(game->DemoOn());
  EXPECT_EQ(window->DemoButton()->text(), QStringLiteral("停止"));
  QTest::keyClick(KeyTarget(), Qt::Key_D, Qt::AltModifier);  // the same key stops it
  EXPECT_EQ(window->DemoButton()->text(), QStringLiteral("正解例"));
  // The keys stay with the game after the buttons were pressed.
  EXPECT_EQ(QApplication::focusWidget(), &Area());
}

TEST_F(KeysTest, TheButtonsKeepTheirPlaceAndShowTheirKeys) {
  Start();
  StartPlay();
  struct Case {
    QToolButton* button;
    QRect box;
    const char* key;
  };
  for (const Case& c : {Case{window->CancelButton(), QRect(16, 416, 65, 33), "Alt+R"},
                        Case{window->DemoButton(), QRect(16, 456, 65, 33), "Alt+D"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(c.button->geometry(), c.box);
    EXPECT_FALSE(c.button->autoRaise());  // raised like a button, not flat text
    auto* b = qobject_cast<GameButton*>(c.button);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->KeyHint(), QString::fromLatin1(c.key));
    // The key is drawn in the lower part of the button, below the caption.
    const QImage shot = c.button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ink = c.button->palette().color(QPalette::Active, QPalette::ButtonText);
    EXPECT_GT(CountNear(shot, QRect(0, 22, 65, 10), ink, 200), 8);
    EXPECT_GT(CountNear(shot, QRect(0, 3, 65, 17), ink, 200), 20);
  }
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
  EXPECT_EQ(game->state().Stage, 1) << which;
  // Handled once, not again by each parent it would propagate to.
  StandOnEmptyCentre();
  QTest::keyClick(receiver, Qt::Key_Right);
  EXPECT_EQ(game->state().CurCol, 3) << which;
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
  testing::Arrange(*game, {.TimerOn = false});  // as a paused demonstration leaves it
  const int frame = game->state().AnimFrame;
  QTest::qWait(350);
  EXPECT_EQ(game->state().AnimFrame, frame);
  testing::Arrange(*game, {.TimerOn = true});
  QTest::qWait(350);
  EXPECT_NE(game->state().AnimFrame, frame);
  EXPECT_FALSE(Drawn(game->state().form.ImgNyoro).isNull());  // the crawler got its picture
}

}  // namespace
}  // namespace mojimori::testing
