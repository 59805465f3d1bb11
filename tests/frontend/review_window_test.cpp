// 振り返り on the real main window: its menu items and the learning switches, the review's
// rows for a scripted round, the review shown by itself without taking the keys, and the game
// left as it was with both switches off.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <fstream>
#include <iterator>

#include "FrontendFixture.h"
#include "ScriptedPlayer.h"
#include "app/ControlPainting.h"
#include "app/NotebookWindow.h"
#include "app/ReviewWindow.h"
#include "app/RubyText.h"
#include "model/Furigana.h"
#include "notebook/Notebook.h"
#include "platform/IniFile.h"

namespace mojimori::testing {
namespace {

std::vector<std::u16string> Dealt(const Game& g) { return {g.state().Mondai.begin(), g.state().Mondai.end()}; }

class ReviewTest : public FrontendTest {
 public:
  std::filesystem::path Settings() const { return dir.path() / "data" / "Settei2.ini"; }

  void TearDown() override {
    window.reset();  // before the session it draws
  }
  // Lets queued work (the review's own check, the keyboard taken back) run.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QTest::qWait(20);
  }
  bool BoardHasKeys() {
    return QApplication::activeWindow() == window.get() && KeyTarget()->window() == window.get();
  }
  // A round with each outcome: slot 5 answered, a wrong answer meant for slot 4, the rest
  // not reached when the board is given up with リセット.
  std::u16string PlayMixedRound(std::vector<std::u16string>& dealt) {
    dealt = Dealt(*game);
    AnswerSlot(*game, 5);
    std::u16string wrong;
    SpellWrongly(*game, 4, wrong);
    window->CancelButton()->click();
    return wrong;
  }
  ReviewWindow* ShownReview() {
    ReviewWindow* r = window->Review();
    return r && r->isVisible() ? r : nullptr;
  }
};

TEST_F(ReviewTest, TheMenusOfferTheReviewAndTheSwitchesThatTheCoreEnablesAndKeeps) {
  Start();
  QAction* review = window->Action("Review1");
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(window->Menu("G1")->actions().indexOf(review),
            window->Menu("G1")->actions().indexOf(window->Action("Notebook1")) + 1);
  EXPECT_EQ(review->text(), QStringLiteral("振り返り(&R)"));
  EXPECT_EQ(review->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
  EXPECT_FALSE(review->isEnabled());  // no attempt has ended
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(ShownReview(), nullptr);
  StartPlay();
  EXPECT_FALSE(review->isEnabled());
  window->CancelButton()->click();
  EXPECT_TRUE(review->isEnabled());

  struct Case {
    const char* item;
    SwitchId sw;
    const char* section;
    const char* key;
  };
  for (const Case& c : {Case{"AutoReview1", SwitchId::AutoReview, "Review", "ShowAtEnd"},
                        Case{"Practice1", SwitchId::Practice, "Practice", "WeakFirst"}}) {
    SCOPED_TRACE(c.item);
    QAction* a = window->Action(c.item);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->parent(), window->Menu("S1"));
    EXPECT_TRUE(a->isCheckable());
    EXPECT_FALSE(a->isChecked());
    a->trigger();
    EXPECT_TRUE(session->SwitchOn(c.sw));
    EXPECT_TRUE(a->isChecked());
    EXPECT_EQ(IniFile(Settings()).ReadString(c.section, c.key, u"?"), u"1");
    // The next run reads it back.
    StoredSwitches next(Settings(), Host::Desktop);
    next.Restore(IniFile(Settings()));
    EXPECT_TRUE(next.On(c.sw));
    a->trigger();
    EXPECT_FALSE(session->SwitchOn(c.sw));
    EXPECT_FALSE(a->isChecked());
    EXPECT_EQ(IniFile(Settings()).ReadString(c.section, c.key, u"?"), u"0");
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(ReviewTest, TheReviewListsTheRoundWithReadingMeaningAndResultAndOpensTheNotebook) {
  Start();
  StartPlay();
  std::vector<std::u16string> dealt;
  const std::u16string wrong = PlayMixedRound(dealt);
  ASSERT_FALSE(wrong.empty());
  QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
  Settle();
  ReviewWindow* r = ShownReview();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->windowTitle(), QStringLiteral("振り返り"));
  EXPECT_TRUE(r->Heading()->text().startsWith(QStringLiteral("リセット")));
  EXPECT_TRUE(r->Heading()->text().contains(QStringLiteral("正解 1／6")));
  EXPECT_EQ(QApplication::activeWindow(), r);  // chosen: it takes the keys
  QTableWidget& t = *r->Table();
  ASSERT_EQ(t.rowCount(), 6);
  const std::vector<IdiomEntry> idioms = GameIdioms(*game);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const std::u16string& idiom = dealt[static_cast<std::size_t>(i)];
    const auto entry = std::find_if(idioms.begin(), idioms.end(),
                                    [&](const IdiomEntry& e) { return e.Jukugo == idiom; });
    ASSERT_NE(entry, idioms.end());
    EXPECT_EQ(t.item(i, ReviewWindow::kIdiom)->text(), ToQString(idiom));
    // The reading stands over the whole idiom.
    EXPECT_EQ(RubySpansOf(t.item(i, ReviewWindow::kIdiom)->data(kRubyRole)),
              (std::vector<RubySpan>{{0, idiom.size(), entry->Yomi}}));
    EXPECT_EQ(t.item(i, ReviewWindow::kMeaning)->text(), ToQString(entry->Imi));
    EXPECT_EQ(RubySpansOf(t.item(i, ReviewWindow::kMeaning)->data(kRubyRole)),
              MeaningFurigana(idiom, entry->Imi));
  }
  const QStringList marks = {"－", "－", "－", "－", "×", "○"};
  const QStringList results = {"未回答", "未回答", "未回答", "未回答",
                               QStringLiteral("不正解：") + ToQString(wrong), "正解"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(t.item(i, ReviewWindow::kMark)->text(), marks[i]) << i;
    EXPECT_EQ(t.item(i, ReviewWindow::kResult)->text(), results[i]) << i;
  }
  // The answer given wraps as a whole, never split between two lines.
  QTableWidgetItem* answered = t.item(4, ReviewWindow::kResult);
  const RubyText wrapped(FromQString(answered->text()), RubySpansOf(answered->data(kRubyRole)),
                         answered->font());
  const QFontMetrics metrics(answered->font());
  for (int width = metrics.horizontalAdvance(ToQString(wrong)) + 1; width < 200; width += 7) {
    const QStringList lines = wrapped.Lines(width);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const QString& l) { return l.contains(ToQString(wrong)); }))
        << width << ": " << lines.join(u'|').toStdString();
  }
  // Every row is in view in the window's own size, one below the other.
  EXPECT_LE(r->width(), 740);
  EXPECT_LE(r->height(), 500);

  // The arrows walk the rows, and the 熟語帳 opens at the row's idiom.
  EXPECT_EQ(t.currentRow(), 0);
  for (int i = 0; i < 4; ++i) QTest::keyClick(&t, Qt::Key_Down);
  EXPECT_EQ(t.currentRow(), 4);
  // Tab leaves the rows for the buttons, and comes back round to them.
  QTest::keyClick(&t, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), r->NotebookButton());
  QTest::keyClick(r->NotebookButton(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), &t);
  EXPECT_EQ(t.currentRow(), 4);
  QString shownAt;
  bool holdsKeys = false;
  WhenModalOpens([&](QWidget* modal) {
    if (auto* nw = qobject_cast<NotebookWindow*>(modal)) {
      QTableWidgetItem* current = nw->Table()->currentItem();
      if (current) shownAt = nw->Table()->item(current->row(), 0)->text();
      holdsKeys = nw->Table()->hasFocus() || nw->focusWidget() == nw->Table();
      EXPECT_EQ(nw->Table()->rowCount(), 170);  // every idiom, not just this one
    }
    modal->close();
  });
  QTest::keyClick(r, Qt::Key_J, Qt::AltModifier);  // the button shows itself pressed first
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shownAt.isEmpty(); }, 2000));
  EXPECT_EQ(shownAt, ToQString(dealt[4]));
  EXPECT_TRUE(holdsKeys);
  Settle();
  EXPECT_EQ(QApplication::activeWindow(), r);  // back to the review
  // A double click on a row does the same.
  shownAt.clear();
  WhenModalOpens([&](QWidget* modal) {
    if (auto* nw = qobject_cast<NotebookWindow*>(modal))
      shownAt = nw->Table()->item(nw->Table()->currentRow(), 0)->text();
    modal->close();
  });
  emit t.cellDoubleClicked(5, ReviewWindow::kMeaning);
  EXPECT_EQ(shownAt, ToQString(dealt[5]));
  Settle();

  // Escape closes it, and so does Enter; the board has the keys again.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    QTest::keyClick(window.get(), Qt::Key_R, Qt::ControlModifier);
    Settle();
    ASSERT_NE(ShownReview(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key);
    Settle();
    EXPECT_EQ(ShownReview(), nullptr) << key;
    EXPECT_TRUE(BoardHasKeys()) << key;
  }
}

TEST_F(ReviewTest, ShownByItselfAtEveryEndTheReviewLeavesShiftToTheBoard) {
  struct Case {
    const char* name;
    AttemptEnding ending;
    std::function<void(ReviewTest&)> end;
  };
  const Case cases[] = {
      {"cleared", AttemptEnding::Cleared,
       [](ReviewTest& t) {
         for (int slot = 5; slot >= 0; --slot) AnswerSlot(*t.game, slot);
       }},
      {"failed", AttemptEnding::Failed,
       [](ReviewTest& t) {
         for (int i = 0; i < 3; ++i) {
           FixSlots(*t.game, u"誤誤誤誤");
           t.game->JudgeAnswer();
         }
       }},
      {"given up", AttemptEnding::GivenUp,
       [](ReviewTest& t) {
         AnswerSlot(*t.game, 5);
         t.window->CancelButton()->click();
       }},
      {"time-out", AttemptEnding::TimedOut,
       [](ReviewTest& t) {
         for (int tick = 0; tick < 10000 && !t.game->StageFailed(); ++tick) t.game->Timer1Timer();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window.reset();
    Start();
      if (!session->SwitchOn(SwitchId::AutoReview)) window->Action("AutoReview1")->trigger();
    if (c.ending == AttemptEnding::TimedOut) {
      platform.answers = {true};
      window->Action("T1")->trigger();
    }
    StartPlay();
    Settle();
    EXPECT_EQ(ShownReview(), nullptr);
    c.end(*this);
    window->Refresh();  // as after every event the window forwards
    Settle();
    ASSERT_TRUE(session->notebook().LastReview());
    EXPECT_EQ(session->notebook().LastReview()->Ending, c.ending);
    ReviewWindow* r = ShownReview();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Table()->rowCount(), 6);
    EXPECT_TRUE(BoardHasKeys());
    // Shift reaches the game: the next attempt starts (given up: it already runs), and the
    // review left in the background goes.
    const bool wasPlaying = game->Playing();
    Press(Qt::Key_Shift);
    EXPECT_TRUE(game->Playing());
    EXPECT_EQ(wasPlaying, c.ending == AttemptEnding::GivenUp);
    Settle();
    EXPECT_EQ(ShownReview(), nullptr);
    EXPECT_TRUE(BoardHasKeys());
    // Once for each end: nothing comes back while the next attempt is played.
    Press(Qt::Key_Left);
    Settle();
    EXPECT_EQ(ShownReview(), nullptr);
  }
}

// What a scripted game leaves behind: every round dealt and the files written at its close.
struct Trace {
  std::vector<std::vector<std::u16string>> rounds;
  std::string record, settings;
  bool reviewShown = false;
  friend bool operator==(const Trace&, const Trace&) = default;
};

TEST_F(ReviewTest, WithBothSwitchesOffTheGameDealsAndSavesAsWithoutThem) {
  auto play = [this](bool learning) {
    Trace trace;
    window.reset();
    std::filesystem::remove_all(dir.path() / "data");
    std::filesystem::create_directories(dir.path() / "data");
    Start();
    if (!learning) {  // the game alone, as it was designed: nobody hears or deals beside it
      game->OnPlay = {};
      game->DealFirst = {};
      game->SaveAlong.clear();
    }
    StartPlay();
    for (int round = 0; round < 3; ++round) {
      trace.rounds.push_back(Dealt(*game));
      AnswerSlot(*game, 5);
      if (round == 1) {
        std::u16string wrong;
        SpellWrongly(*game, 4, wrong);
      }
      window->CancelButton()->click();
      Settle();
      trace.reviewShown = trace.reviewShown || ShownReview();
    }
    trace.rounds.push_back(Dealt(*game));
    platform.answers = {true};  // save the game as the window closes
    window->close();
    std::ifstream rec(dir.path() / "data" / "record2.dat", std::ios::binary);
    trace.record.assign(std::istreambuf_iterator<char>(rec), {});
    std::ifstream ini(Settings(), std::ios::binary);
    trace.settings.assign(std::istreambuf_iterator<char>(ini), {});
    return trace;
  };
  const Trace without = play(false);
  const Trace with = play(true);
  EXPECT_FALSE(with.reviewShown);
  ASSERT_EQ(with.rounds.size(), 4u);
  EXPECT_EQ(with.record.size(), 688u);
  EXPECT_EQ(with.settings.find("[Review]"), std::string::npos);
  EXPECT_EQ(with.settings.find("[Practice]"), std::string::npos);
  EXPECT_TRUE(with == without);
}

}  // namespace
}  // namespace mojimori::testing
