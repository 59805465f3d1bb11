// Every menu item calls its handler; opening a menu is G1Click; the about box is modal and
// answers the mouse.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>

#include "FrontendFixture.h"
#include "app/TextWindow.h"
#include "app/AboutBox.h"
#include "app/ControlPainting.h"

namespace mojimori::testing {
namespace {

// The tests drive the real main window through its menus, then read back the game's state, the
// labels as drawn and what the test platform recorded. A table of cases feeds one parameterized
// test that triggers an item and checks its effect; the separate tests cover the menu texts, the
// pause that an opened menu brings, the modal about box and the help window. Answers and choices
// for a dialog must be set on the platform before the item is triggered, because the handler uses
// them during that call.
class MenusTest : public FrontendTest {};

TEST_F(MenusTest, TheMenuBarHasTheDesignedMenusAndItems) {
  Start();
  const QList<QAction*> top = window->menuBar()->actions();
  ASSERT_EQ(top.size(), 3);
  EXPECT_EQ(top[0]->text(), QStringLiteral("ゲーム(&G)"));
  EXPECT_EQ(top[1]->text(), QStringLiteral("設定(&S)"));
  EXPECT_EQ(top[2]->text(), QStringLiteral("ヘルプ(&H)"));
  auto texts = [](QMenu* m) {
    QStringList t;
    for (QAction* a : m->actions()) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
  };
  // The notebook, the review and the switches join the designed items.
  EXPECT_EQ(texts(window->Menu("G1")),
            (QStringList{"制限時間あり(&T)", "制限時間なし(&N)", "熟語帳(&J)", "振り返り(&R)",
                         "学習の記録(&K)", "-", "終了(&E)"}));
  EXPECT_EQ(texts(window->Menu("S1")),
            (QStringList{"問題の追加(&A)", "書体の変更(&F)", "問題集(&Q)", "効果音(&M)",
                         "振り返りを自動で表示(&R)", "苦手を練習(&P)", "復習を優先(&Y)",
                         "ふりがなを表示(&U)"}));
  // 問題集 is a submenu of its own radio items, 標準 checked at start.
  ASSERT_NE(window->Menu("IdiomSet1"), nullptr);
  EXPECT_EQ(window->Action("IdiomSet1")->menu(), window->Menu("IdiomSet1"));
  EXPECT_EQ(texts(window->Menu("IdiomSet1")), (QStringList{"標準(&N)", "小学生(&K)"}));
  EXPECT_TRUE(window->Action("SetStandard1")->isChecked());
  EXPECT_FALSE(window->Action("SetSchool1")->isChecked());
  EXPECT_FALSE(window->Action("Furigana1")->isChecked()) << "the designed window unless chosen";
  EXPECT_TRUE(window->Action("Sound1")->isCheckable());
  EXPECT_TRUE(window->Action("Sound1")->isChecked());
  EXPECT_FALSE(window->Action("Notebook1")->isCheckable());
  EXPECT_EQ(texts(window->Menu("Help1")),
            (QStringList{"ヘルプ(&H)", "-", "バージョン情報(&V)"}));
  // The time-limit items are radio items, off at start.
  EXPECT_TRUE(window->Action("T1")->isCheckable());
  EXPECT_FALSE(window->Action("T1")->isChecked());
  EXPECT_TRUE(window->Action("T2")->isChecked());
}

// The menu bar is drawn from the session's tree and holds nothing else: every item, its
// caption, kind, key and state, in the session's order, after start-up and after play changed
// the states (the browser compares its menus with the same tree).
TEST_F(MenusTest, TheMenuBarIsExactlyTheSessionsTree) {
  std::filesystem::copy_file(std::filesystem::path(MOJIMORI_SOURCE_DIR) / "data" /
                                 std::filesystem::path(kIdiomSets[1].File),
                             dir.path() / std::filesystem::path(kIdiomSets[1].File));
  Start();
  EXPECT_EQ(window->BuiltMenus(), session->Menus());
  // A radio item of the submenu moves its check; the time limit's stay as they were.
  window->Action("SetSchool1")->trigger();
  EXPECT_EQ(game->state().ChosenSet, IdiomSetId::School);
  EXPECT_TRUE(window->Action("SetSchool1")->isChecked());
  EXPECT_FALSE(window->Action("SetStandard1")->isChecked());
  EXPECT_TRUE(window->Action("T2")->isChecked());
  EXPECT_EQ(window->BuiltMenus(), session->Menus());
  StartPlay();
  window->CancelButton()->click();  // 振り返り becomes available
  window->Action("Practice1")->trigger();
  window->Action("Furigana1")->trigger();
  window->Refresh();
  const std::vector<MenuTop> tree = session->Menus();
  EXPECT_EQ(window->BuiltMenus(), tree);
  ASSERT_EQ(tree.size(), 3u);
  ASSERT_GE(tree[0].Items.size(), 4u);
  EXPECT_TRUE(tree[0].Items[3].Enabled);  // 振り返り
}

// One row of the table below. The label is both the test's name and its printed form. `before`
// runs after Start() and may be null; `check` is called without a test for null, so each row must
// supply it.
struct MenuCase {
  const char* label;
  std::string item;
  std::function<void(MenusTest&)> before;
  std::function<void(MenusTest&)> check;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// MenuCase. Without it a failure would print the struct's raw bytes.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.label; }

// Deriving from MenusTest lets the test body pass *this to the row's functions, which take a
// MenusTest&.
class MenuItemTest : public MenusTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuItemTest, ChoosingTheItemRunsItsHandler) {
  Start();
  const MenuCase& c = GetParam();
  if (c.before) c.before(*this);
  QAction* action = window->Action(c.item);
  // An unknown item name ends the test here instead of calling trigger() on a null pointer.
  ASSERT_NE(action, nullptr);
  // For a checkable item Qt flips the check mark first and then runs the handler, so a handler
  // that refuses the change has to put the mark back.
  action->trigger();
  c.check(*this);
}

// The question is compared character for character, the kCR between its two lines included.
const std::u16string kAskOn = std::u16string(u"最初からのスタートになりますが、") + kCR +
                              u"制限時間を設定しますか？";

// No fixture exists yet when this table is built, so the functions capture nothing and get the
// fixture as an argument. Each row runs with a fixture of its own and can't rely on what another
// row left behind.
const MenuCase kMenuCases[] = {
    {"TimeLimitOnAnsweredNo", "T1", [](MenusTest& t) { t.platform.answers = {false}; },
     [](MenusTest& t) {
       // ASSERT protects the index on the next line; inside this function it leaves only the
       // function, which is enough because nothing follows `check`.
       ASSERT_EQ(t.platform.questions.size(), 1u);
       EXPECT_EQ(t.platform.questions[0], kAskOn);
       EXPECT_FALSE(t.window->Action("T1")->isChecked());  // Qt's own toggle undone
       EXPECT_TRUE(t.window->Action("T2")->isChecked());
       EXPECT_TRUE(t.Drawn(t.game->state().form.LblTimeLimit).isNull());
     }},
    {"TimeLimitOnAnsweredYes", "T1", [](MenusTest& t) { t.platform.answers = {true}; },
     [](MenusTest& t) {
       EXPECT_TRUE(t.game->state().TimeLimitOn);
       EXPECT_TRUE(t.window->Action("T1")->isChecked());
       EXPECT_FALSE(t.window->Action("T2")->isChecked());
       EXPECT_FALSE(t.Drawn(t.game->state().form.LblTimeLimit).isNull());
     }},
    {"TimeLimitOffWhenAlreadyOff", "T2", nullptr,
     [](MenusTest& t) {
       // T2 is already the checked item, so choosing it must not ask about a restart.
       EXPECT_TRUE(t.platform.questions.empty());
       EXPECT_TRUE(t.window->Action("T2")->isChecked());  // still checked after the click
     }},
    {"AddIdioms", "A1", nullptr,
     [](MenusTest& t) {
       ASSERT_EQ(t.platform.documents.size(), 1u);
       EXPECT_EQ(t.platform.documents[0].filename(), std::filesystem::path(u8"追加問題.txt"));
     }},
    {"ChooseFont", "F1",
     [](MenusTest& t) {
       // Stands for what the player picks in the font dialog. Two style flags are combined to show
       // that neither is lost on the way to the label.
       Font chosen;
       chosen.Name = u"IPAPMincho";
       chosen.Style = fsBold | fsItalic;
       t.platform.fontChoice = chosen;
     },
     [](MenusTest& t) {
       EXPECT_EQ(t.platform.fontDialogs, 1);
       EXPECT_EQ(t.game->state().form.LblKaito[0].LabelFont.Name, u"IPAPMincho");
       EXPECT_EQ(t.game->state().form.LblKaito[0].LabelFont.Style, fsBold | fsItalic);
       // The choice must be on disk as soon as the handler returns, not only after the game
       // closes.
       EXPECT_TRUE(std::filesystem::exists(t.dir.path() / "data" / "Font2.dat"));
     }},
    {"Help", "Help2", nullptr,
     [](MenusTest& t) {
       ASSERT_EQ(t.platform.documents.size(), 1u);
       EXPECT_EQ(t.platform.documents[0], t.dir.path() / u8"作品について.txt");
     }},
    {"Exit", "Exit1", nullptr,
     [](MenusTest& t) {
       EXPECT_TRUE(t.game->state().CloseRequested);
       EXPECT_FALSE(t.window->isVisible());
       // Closed for good: ticks no longer run the game.
       const int frame = t.game->state().AnimFrame;
       // qWait keeps the event loop running, so a timer that was still alive could advance the
       // frame. Blocking the thread instead would prove nothing.
       QTest::qWait(250);
       EXPECT_EQ(t.game->state().AnimFrame, frame);
     }},
};

// GoogleTest builds test names from the label, for example
// Items/MenuItemTest.ChoosingTheItemRunsItsHandler/Help. Labels must therefore be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Items, MenuItemTest, ::testing::ValuesIn(kMenuCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(MenusTest, OpeningAMenuDuringTimeLimitPlayPausesUntilShift) {
  Start();
  platform.answers = {true};
  window->Action("T1")->trigger();
  StartPlay();
  ASSERT_TRUE(game->state().TimeLimitOn);
  // A reference, so each later Drawn(moji) looks at the label's current state and not at a copy
  // from before the pause.
  const Label& moji = game->state().form.LblMoji[0];
  EXPECT_FALSE(Drawn(moji).isNull());

  QMenu* help = window->Menu("Help1");
  help->popup(window->mapToGlobal(QPoint(100, 10)));
  // popup() returns at once, unlike exec(), so the test waits until the menu is really on the
  // screen before it looks at the pause.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
  EXPECT_TRUE(game->Paused());
  EXPECT_FALSE(game->Playing());
  EXPECT_TRUE(Drawn(moji).isNull());  // the board is hidden during the pause
  EXPECT_FALSE(window->CancelButton()->isEnabled());
  help->close();  // closed without a choice: the pause stays
  // Lets any event left over from closing the menu run first, so a late resume would show up in
  // the next check.
  QApplication::processEvents();
  EXPECT_TRUE(game->Paused());

  const int timeLeft = game->state().TimeLeft;
  QTest::qWait(300);
  EXPECT_EQ(game->state().TimeLeft, timeLeft);  // the clock stands still
  Press(Qt::Key_Shift);
  EXPECT_FALSE(game->Paused());
  EXPECT_TRUE(game->Playing());
  EXPECT_FALSE(Drawn(moji).isNull());
}

// The counterpart of the test above: the same opening of a menu, but with the time limit off, must
// leave play running.
TEST_F(MenusTest, OpeningAMenuWithoutTimeLimitDoesNotPause) {
  Start();
  StartPlay();
  QMenu* game_menu = window->Menu("G1");
  game_menu->popup(window->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(game_menu));
  EXPECT_TRUE(game->Playing());
  EXPECT_FALSE(game->Paused());
  game_menu->close();
}

TEST_F(MenusTest, TheAboutBoxIsModalAndItsAddressAnswersTheMouse) {
  Start();
  // Filled while the box is open and checked after it has closed, since the box and its canvas
  // can't be relied on after that.
  struct Seen {
    bool found = false;
    QString title;
    QSize size;
    Color overAddress, overBackground;
    QColor addressPixelBlue;
  } seen;
  // sendEvent delivers the event before it returns, so the label's colour can be read on the very
  // next line. No button is held, which makes it a plain hover.
  auto move = [](QWidget* w, QPoint p) {
    QMouseEvent ev(QEvent::MouseMove, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &ev);
  };
  // Must be set up before the item is triggered: trigger() doesn't return while the modal box is
  // open, so the steps have to run from inside it.
  WhenModalOpens([&](QWidget* modal) {
    auto* box = qobject_cast<TForm2*>(modal);
    // Any other modal window is closed so that trigger() can return; `found` stays false and the
    // test fails instead of hanging.
    if (!box) {
      modal->close();
      return;
    }
    seen.found = true;
    seen.title = box->windowTitle();
    seen.size = box->size();
    const AboutForm& about = game->state().about;
    ControlCanvas* canvas = box->Canvas();
    // The address is located by where it is drawn, so hover and click still hit it if the layout
    // moves.
    const QRect address = canvas->DrawnRect(about.Label2);
    move(canvas, address.center());
    seen.overAddress = about.Label2.LabelFont.FontColor;
    move(canvas, QPoint(5, 5));
    seen.overBackground = about.Label2.LabelFont.FontColor;
    QTest::mouseClick(canvas, Qt::LeftButton, {}, address.center());
    box->close();
  });
  window->Action("About1")->trigger();  // returns once the box is closed
  ASSERT_TRUE(seen.found);
  EXPECT_EQ(seen.title, QStringLiteral("モジモリのバージョン情報"));
  EXPECT_EQ(seen.size, QSize(393, 226));
  EXPECT_EQ(seen.overAddress, clBlue);
  EXPECT_EQ(seen.overBackground, clAqua);
  // Exactly one address was opened: the click did it, and the hovering before it did not.
  ASSERT_EQ(platform.urls.size(), 1u);
  EXPECT_EQ(platform.urls[0], game->AboutUrl());
}

// A desktop without a program for text files: the help is read inside the game, in a window
// of its own that scrolls and leaves the game playable.
TEST_F(MenusTest, HelpTheDesktopCannotOpenIsShownInAWindowOfItsOwn) {
  const std::filesystem::path shipped = MediaFolder() / ".." / u8"作品について.txt";
  ASSERT_TRUE(std::filesystem::exists(shipped));
  std::filesystem::copy_file(shipped, dir.path() / u8"作品について.txt");
  // Makes the platform act like a desktop that can't open the file, which leads the handler to the
  // built-in reader.
  platform.canOpen = false;
  Start();
  window->Action("Help2")->trigger();
  EXPECT_TRUE(platform.messages.empty());
  TextWindow* reader = platform.Reader();
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->isVisible());
  EXPECT_FALSE(reader->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(reader->windowTitle(), QStringLiteral("ヘルプ - モジモリ"));
  QFile file(QString::fromStdU16String(shipped.u16string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  // The text widget gives its lines back with a bare line feed, so the file's CR LF pairs are
  // reduced first. replace() changes its string in place, hence the copy of the const text.
  EXPECT_EQ(reader->View()->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  EXPECT_TRUE(reader->View()->isReadOnly());
  // Longer than the window: it scrolls, from the top.
  QScrollBar* bar = reader->View()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(reader->View(), Qt::Key_PageDown);
  EXPECT_GT(bar->value(), 0);

  // Asked again: the same window, from the top. Closed: the keys are the game's again.
  window->Action("Help2")->trigger();
  // The same pointer proves that the window is reused. Page Down had moved it, so the zero below
  // shows a real return to the top.
  EXPECT_EQ(platform.Reader(), reader);
  EXPECT_EQ(bar->value(), 0);
  reader->close();
  // Focus comes back through the event loop, so it is polled for up to 1000 ms before Shift is
  // pressed.
  EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &Area(); }, 1000));
  Press(Qt::Key_Shift);
  EXPECT_TRUE(game->Playing());
}

}  // namespace
}  // namespace mojimori::testing
