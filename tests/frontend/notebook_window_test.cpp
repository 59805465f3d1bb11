// The 熟語帳 window and the 効果音 item on the real main window.
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

#include "FrontendFixture.h"
#include "app/ControlPainting.h"
#include "app/NotebookWindow.h"
#include "notebook/Notebook.h"
#include "platform/SafeFile.h"

namespace mojimori::testing {
namespace {

class NotebookWindowTest : public FrontendTest {
 public:
  // Chooses 熟語帳 and runs `look` on the open window, then closes it.
  bool WithNotebookOpen(const std::function<void(NotebookWindow&)>& look) {
    bool found = false;
    // Closing whatever opened lets trigger() return. If it was not the notebook, `look` is skipped
    // and the result is false, which the callers assert on.
    WhenModalOpens([&](QWidget* modal) {
      if (auto* w = qobject_cast<NotebookWindow*>(modal)) {
        found = true;
        look(*w);
      }
      modal->close();
    });
    window->Action("Notebook1")->trigger();  // returns once the window is closed
    return found;
  }
};

TEST_F(NotebookWindowTest, ShowsEveryIdiomWithWhatThePlayerDidInEachView) {
  Start();
  StartPlay();
  const std::vector<std::u16string> dealt(game->state().Mondai.begin(), game->state().Mondai.end());
  session->notebook().Take({PlayEventKind::Answered, {dealt[0]}});  // as the judge tells it
  window->CancelButton()->click();  // given up: five missed, and six more dealt at once

  struct Seen {
    QString title;
    int all = 0, met = 0, weak = 0, notYet = 0, found = 0;
    QStringList firstRow;
    QString summary, firstByReading, searchedKatakana, firstByLastMet;
    int orders = 0;
  } seen;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    seen.title = w.windowTitle();
    QTableWidget& t = *w.Table();
    seen.all = t.rowCount();
    for (int c = 0; c < t.columnCount(); ++c) seen.firstRow << t.item(0, c)->text();
    w.SetFilter(NotebookFilter::Met);
    seen.met = t.rowCount();
    w.SetFilter(NotebookFilter::Weak);
    seen.weak = t.rowCount();
    w.SetFilter(NotebookFilter::NotYet);
    seen.notYet = t.rowCount();
    w.SetFilter(NotebookFilter::Met);
    seen.summary = w.Summary()->text();
    // The view buttons follow what is shown.
    EXPECT_EQ(w.Views()->checkedId(), static_cast<int>(NotebookFilter::Met));
    w.SetFilter(NotebookFilter::All);
    w.SetOrder(NotebookOrder::Reading);
    seen.firstByReading = t.item(0, 1)->text();
    seen.orders = w.OrderBox()->count();
    w.OrderBox()->setCurrentIndex(2);  // as the player picks it
    seen.firstByLastMet = t.item(0, 6)->text();
    w.SetOrder(NotebookOrder::Table);
    // Keys typed into the window stay there: the crawler does not move.
    const int col = game->state().CurCol, row = game->state().CurRow;
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Space})
      QTest::keyClick(w.SearchBox(), key);
    w.SearchBox()->setText(QString::fromUtf16(u"イッセキニチョウ"));
    seen.found = t.rowCount();
    if (t.rowCount() == 1) seen.searchedKatakana = t.item(0, 0)->text();
    EXPECT_EQ(game->state().CurCol, col);
    EXPECT_EQ(game->state().CurRow, row);
  }));
  EXPECT_EQ(seen.title, QStringLiteral("熟語帳"));
  EXPECT_EQ(seen.all, 170);
  EXPECT_EQ(seen.met, 12);
  EXPECT_EQ(seen.weak, 5);
  EXPECT_EQ(seen.notYet, 158);
  EXPECT_EQ(seen.summary, QStringLiteral("170語のうち 12語を表示"));
  ASSERT_EQ(seen.firstRow.size(), 9);
  EXPECT_EQ(seen.firstRow[0], ToQString(game->state().Jukugo[0]));
  EXPECT_EQ(seen.firstRow[1], ToQString(game->state().Yomi[0]));
  EXPECT_EQ(seen.firstRow[2], ToQString(game->state().Imi[0]));
  EXPECT_EQ(seen.firstByReading.left(1), QStringLiteral("あ"));
  EXPECT_EQ(seen.orders, 4);
  EXPECT_EQ(seen.firstByLastMet, QStringLiteral("2026/12/16"));  // a met idiom comes first
  EXPECT_EQ(seen.found, 1);
  EXPECT_EQ(seen.searchedKatakana, QStringLiteral("一石二鳥"));
}

TEST_F(NotebookWindowTest, ClosingItLeavesTheGameAsTheMenuLeftItAndWritesTheFile) {
  Start();
  platform.answers = {true};
  window->Action("T1")->trigger();
  StartPlay();
  QMenu* menu = window->Menu("G1");
  menu->popup(window->mapToGlobal(QPoint(10, 10)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  menu->close();
  ASSERT_TRUE(game->Paused());
  const int timeLeft = game->state().TimeLeft;
  const std::u16string bubble = game->state().form.LblMsg.Caption;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow&) { QTest::qWait(300); }));
  EXPECT_TRUE(game->Paused());
  EXPECT_FALSE(game->Playing());
  EXPECT_EQ(game->state().TimeLeft, timeLeft);  // the clock stood still while it was open
  EXPECT_EQ(game->state().form.LblMsg.Caption, bubble);
  EXPECT_TRUE(Drawn(game->state().form.LblMoji[0]).isNull());  // the board stays hidden until Shift
  // The deal is in the notebook's file once the window has closed.
  const auto text = ReadFileBytes(dir.path() / "data" / "Jukugocho.txt", Notebook::kMaxFileBytes);
  ASSERT_TRUE(text);
  const auto contents = Notebook::Parse(*text);
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->open.size(), 6u);
  Press(Qt::Key_Shift);
  EXPECT_TRUE(game->Playing());
}

// The saved game and its notebook are one save: by the time 「保存しました。」 is shown the
// notebook's file holds the attempt the record holds, so that a crash while the box is open
// loses nothing.
TEST_F(NotebookWindowTest, TheNotebookIsOnDiskWhenTheSaveIsReported) {
  Start();
  StartPlay();
  const std::vector<std::u16string> dealt(game->state().Mondai.begin(), game->state().Mondai.end());
  std::optional<Notebook::Contents> onDisk;
  platform.whileShowing = [&](const std::u16string& text) {
    if (text != u"保存しました。") return;
    if (const auto bytes = ReadFileBytes(dir.path() / "data" / "Jukugocho.txt", Notebook::kMaxFileBytes))
      onDisk = Notebook::Parse(*bytes);
  };
  platform.answers = {true};
  window->close();
  platform.whileShowing = nullptr;
  ASSERT_EQ(platform.messages, std::vector<std::u16string>{u"保存しました。"});
  ASSERT_TRUE(onDisk) << "no notebook on disk when the save was reported";
  std::vector<std::u16string> open;
  for (const OpenIdiom& o : onDisk->open) open.push_back(o.Idiom);
  EXPECT_EQ(open, dealt);
}

TEST_F(NotebookWindowTest, TheOrderIsChosenWithKeysAndRememberedWhenItReopens) {
  Start();
  NotebookOrder shown = NotebookOrder::Table;
  QString first;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    w.OrderBox()->setFocus();  // as 並べ方(&O) does
    QTest::keyClick(w.OrderBox(), Qt::Key_Down);
    shown = session->NotebookChoices().Order;
    first = w.Table()->item(0, 1)->text();
  }));
  EXPECT_EQ(shown, NotebookOrder::Reading);
  EXPECT_EQ(first.left(1), QStringLiteral("あ"));
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    shown = session->NotebookChoices().Order;
    first = w.Table()->item(0, 1)->text();
    EXPECT_EQ(w.OrderBox()->currentText(), QStringLiteral("あいうえお順"));
    QTest::keyClick(w.OrderBox(), Qt::Key_Up);
  }));
  EXPECT_EQ(shown, NotebookOrder::Reading);
  EXPECT_EQ(first.left(1), QStringLiteral("あ"));
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow&) { shown = session->NotebookChoices().Order; }));
  EXPECT_EQ(shown, NotebookOrder::Table);
}

TEST_F(NotebookWindowTest, ASearchThatFindsNothingSaysSo) {
  Start();
  bool emptyShown = true, foundShown = false;
  QString text;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    emptyShown = w.NothingFound()->isVisible();
    w.SetSearch(QStringLiteral("ぬぬぬ"));
    EXPECT_EQ(w.Table()->rowCount(), 0);
    foundShown = w.NothingFound()->isVisible();
    text = w.NothingFound()->text();
    EXPECT_TRUE(w.Table()->viewport()->rect().contains(w.NothingFound()->geometry().center()));
    w.SetSearch(QString());
    emptyShown = emptyShown || w.NothingFound()->isVisible();
  }));
  EXPECT_FALSE(emptyShown);
  EXPECT_TRUE(foundShown);
  EXPECT_EQ(text, QStringLiteral("見つかりません"));
}

TEST_F(NotebookWindowTest, TheSoundItemFlipsTheSwitchAndShowsIt) {
  Start();
  QAction* item = window->Action("Sound1");
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(session->SwitchOn(SwitchId::Sound));
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(session->SwitchOn(SwitchId::Sound));
  EXPECT_TRUE(item->isChecked());
}

// The window keeps nothing itself: what the player chose comes back at the next opening,
// and a window opened from the menu puts the keys in the search box.
TEST_F(NotebookWindowTest, ViewSearchOrderAndRowComeBackAndTheSearchBoxHasTheKeys) {
  Start();
  StartPlay();
  session->notebook().Take({PlayEventKind::Answered, {game->state().Mondai[0]}});
  window->CancelButton()->click();  // five idioms not reached: 苦手
  bool searchHadKeys = false;
  QString chosen;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    QApplication::processEvents();
    searchHadKeys = w.SearchBox()->hasFocus();
    w.SetFilter(NotebookFilter::Weak);
    w.OrderBox()->setCurrentIndex(1);
    ASSERT_EQ(w.Table()->rowCount(), 5);
    w.Table()->setCurrentCell(2, 0);
    chosen = w.Table()->item(2, 0)->text();
  }));
  EXPECT_TRUE(searchHadKeys);
  struct Seen {
    int view = -1;
    QString order, current;
    int rows = 0;
  } seen;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    seen.view = w.Views()->checkedId();
    seen.order = w.OrderBox()->currentText();
    seen.rows = w.Table()->rowCount();
    if (QTableWidgetItem* item = w.Table()->currentItem())
      seen.current = w.Table()->item(item->row(), 0)->text();
    w.SetSearch(QStringLiteral("ぬぬぬ"));
  }));
  EXPECT_EQ(seen.view, static_cast<int>(NotebookFilter::Weak));
  EXPECT_EQ(seen.order, QStringLiteral("あいうえお順"));
  EXPECT_EQ(seen.rows, 5);
  EXPECT_EQ(seen.current, chosen);
  bool nothing = false;
  QString search;
  ASSERT_TRUE(WithNotebookOpen([&](NotebookWindow& w) {
    search = w.SearchBox()->text();
    nothing = w.NothingFound()->isVisible();
  }));
  EXPECT_EQ(search, QStringLiteral("ぬぬぬ"));
  EXPECT_TRUE(nothing);
}

}  // namespace
}  // namespace mojimori::testing
