// The window's controls are output only: scribbling over them changes no rule and no saved
// byte, and a stopped timer runs no duty whoever calls the tick.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "FakePlatform.h"
#include "GameFixture.h"
#include "PlayHelpers.h"

namespace mojimori::testing {
namespace {

// The state is the game's own: nothing outside its rules can take a writable reference to it.
static_assert(!std::is_convertible_v<Game&, GameState&>);
static_assert(std::is_same_v<decltype(std::declval<Game&>().state()), const GameState&>);

// Every control a rule or a save used to read, set to the opposite of what it shows.
void Scribble(Game& g) {
  MainForm& f = ControlsOf(g);
  for (Label& slot : f.LblKaito) {
    slot.Caption = u"×";
    slot.BackColor = slot.BackColor == clMedGray ? clFuchsia : clMedGray;
  }
  f.LblImi.Visible = !f.LblImi.Visible;
  f.LblImi.Caption = u"落書き";
  f.LblYomi.Caption = u"落書き";
  f.LblSeikai.Caption = u"落書き";
  f.LblSeikai.Visible = !f.LblSeikai.Visible;
  f.LblScore.Visible = !f.LblScore.Visible;
  f.BtnDemo.Caption = f.BtnDemo.Caption == u"停止" ? u"正解例" : u"停止";
  f.BtnDemo.Enabled = !f.BtnDemo.Enabled;
  f.T1.Checked = !f.T1.Checked;
  f.T2.Checked = !f.T2.Checked;
  f.Timer1.Enabled = !f.Timer1.Enabled;
}

struct Program {
  TempDir dir;
  FakePlatform platform;
  std::unique_ptr<Game> game;
  explicit Program(std::uint64_t seed) {
    game = std::make_unique<Game>(platform, AppPaths::Beside(dir.path()));
    game->FormCreate();
    game->Seed(seed);
  }
};

// The same events on two games, one with its controls scribbled over before every event.
TEST(ControlsAreOutput, ScribbledControlsChangeNoRuleAndNoSavedByte) {
  for (const bool timeLimit : {false, true}) {
    SCOPED_TRACE(timeLimit ? "time limit" : "no time limit");
    Program clean(31), scribbled(31);
    std::string trail;
    const auto both = [&](const std::string& what, const std::function<void(Game&)>& event) {
      trail += what + " ";
      Scribble(*scribbled.game);
      event(*clean.game);
      event(*scribbled.game);
      const Game& a = *clean.game;
      const Game& b = *scribbled.game;
      ASSERT_EQ(a.state().Kaitoran, b.state().Kaitoran) << trail;
      ASSERT_EQ(a.state().KaitoFixed, b.state().KaitoFixed) << trail;
      ASSERT_EQ(a.state().KaitoPos, b.state().KaitoPos) << trail;
      ASSERT_EQ(a.state().KaitoCount, b.state().KaitoCount) << trail;
      ASSERT_EQ(a.state().SeikaiCount, b.state().SeikaiCount) << trail;
      ASSERT_EQ(a.state().Score, b.state().Score) << trail;
      ASSERT_EQ(a.state().ImiShown, b.state().ImiShown) << trail;
      ASSERT_EQ(a.state().SeikaiText, b.state().SeikaiText) << trail;
      ASSERT_EQ(a.DemoAllowed(), b.DemoAllowed()) << trail;
      ASSERT_EQ(a.DemoOn(), b.DemoOn()) << trail;
      ASSERT_EQ(a.DemoRunning(), b.DemoRunning()) << trail;
      ASSERT_EQ(a.state().PathIndex, b.state().PathIndex) << trail;
      ASSERT_EQ(a.state().TimeLeft, b.state().TimeLeft) << trail;
      ASSERT_EQ(a.state().TimeLimitOn, b.state().TimeLimitOn) << trail;
      ASSERT_EQ(a.state().TimerOn, b.state().TimerOn) << trail;
    };
    const auto key = [](int k) { return [k](Game& g) { g.FormKeyDown(k); }; };
    const auto tick = [](Game& g) { g.Timer1Timer(); };

    for (int i = 0; i < 12; ++i) both("tick", tick);
    // No round is dealt yet, so the demonstration has nothing to show.
    both("demo at the title", [](Game& g) { g.BtnDemoClick(); });
    if (timeLimit) {
      clean.platform.answers = scribbled.platform.answers = {true};
      both("T1", [](Game& g) { g.T1Click(); });
    }
    both("Shift", key(kVkShift));
    // Slot 5 eaten in the order dealt; slot 4's first three, then a wrong fourth.
    const std::pair<int, int> eats[] = {{5, 1}, {5, 2}, {5, 3}, {5, 4}, {4, 1}, {4, 2}, {4, 3}};
    for (const auto& [slot, pos] : eats) {
      const auto leaf = FindDealt(*clean.game, slot, pos);
      ASSERT_TRUE(leaf);
      const auto keys = KeysTo(*clean.game, leaf->first, leaf->second);
      ASSERT_TRUE(keys);
      for (int k : *keys) {
        both("arrow", key(k));
        both("tick", tick);
      }
      both("Space", key(kVkSpace));
    }
    for (int slot = 3, done = 0; slot >= 0 && !done; --slot)
      for (int pos = 1; pos <= 4 && !done; ++pos) {
        const auto leaf = FindDealt(*clean.game, slot, pos);
        const auto keys = leaf ? KeysTo(*clean.game, leaf->first, leaf->second) : std::nullopt;
        if (!keys) continue;
        for (int k : *keys) both("arrow", key(k));
        both("Space", key(kVkSpace));
        done = 1;
      }
    ASSERT_EQ(clean.game->state().form.LblSeikaiHantei.Caption, u"×");
    both("menu", [](Game& g) { g.G1Click(); });
    both("Shift", key(kVkShift));
    both("demo", [](Game& g) { g.BtnDemoClick(); });
    for (int i = 0; i < 40; ++i) both("tick", tick);
    both("demo pause", [](Game& g) { g.BtnDemoClick(); });
    for (int i = 0; i < 10; ++i) both("tick", tick);
    both("menu", [](Game& g) { g.G1Click(); });

    // Both save the same bytes.
    for (Program* r : {&clean, &scribbled}) {
      Scribble(*r->game);
      ASSERT_TRUE(r->game->SaveGame());
    }
    EXPECT_EQ(clean.dir.Read("data/record2.dat"), scribbled.dir.Read("data/record2.dat"));
    EXPECT_EQ(clean.dir.Read("data/Settei2.ini"), scribbled.dir.Read("data/Settei2.ini"));
  }
}

// Whoever calls the tick, a stopped timer runs none of its duties.
TEST(ControlsAreOutput, AStoppedTimerRunsNoDuty) {
  Program run(5);
  Game& g = *run.game;
  g.FormKeyDown(kVkShift);
  g.BtnDemoClick();
  for (int i = 0; i < 7; ++i) g.Timer1Timer();  // the first step
  g.BtnDemoClick();                              // paused
  ASSERT_FALSE(g.state().TimerOn);
  const int frame = g.state().AnimFrame, demoTicks = g.DemoTicks(), pathIndex = g.state().PathIndex;
  const int row = g.state().CurRow, col = g.state().CurCol;
  for (int i = 0; i < 50; ++i) g.Timer1Timer();
  EXPECT_EQ(g.state().AnimFrame, frame);
  EXPECT_EQ(g.DemoTicks(), demoTicks);
  EXPECT_EQ(g.state().PathIndex, pathIndex);
  EXPECT_EQ(g.state().CurRow, row);
  EXPECT_EQ(g.state().CurCol, col);
  g.BtnDemoClick();  // resumed: the ticks run again
  for (int i = 0; i < 7; ++i) g.Timer1Timer();
  EXPECT_NE(g.state().AnimFrame, frame);
  EXPECT_TRUE(g.state().CurRow != row || g.state().CurCol != col) << "the demonstration did not go on";
}

}  // namespace
}  // namespace mojimori::testing
