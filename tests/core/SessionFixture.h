#pragma once
// A run of the program as both front ends make it: a Session in a temporary program folder on
// the fake platform, started (Start), then seeded for a known deal. A test restarts it to be
// the next run in the same folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameFixture.h"
#include "shell/Session.h"

namespace mojimori::testing {

// The day the notebook records for every meeting unless a test sets another.
inline constexpr const char* kSessionToday = "2026-12-16";

// The entry `name` of the menu tree as it stands now, or nullopt when no menu holds it.
// A submenu's items are looked into as well.
inline std::optional<MenuEntry> MenuEntryIn(const std::vector<MenuEntry>& items, std::string_view name) {
  for (const MenuEntry& e : items) {
    if (e.Name == name) return e;
    if (std::optional<MenuEntry> child = MenuEntryIn(e.Children, name)) return child;
  }
  return std::nullopt;
}
inline std::optional<MenuEntry> MenuEntryOf(const Session& s, std::string_view name) {
  for (const MenuTop& top : s.Menus())
    if (std::optional<MenuEntry> e = MenuEntryIn(top.Items, name)) return e;
  return std::nullopt;
}

class SessionTest : public ::testing::Test {
 public:
  TempDir dir;
  FakePlatform platform;
  std::string today = kSessionToday;
  std::unique_ptr<Session> session;

  // A new run of the program in the folder (the previous one, if any, is gone first).
  Session& Run(std::uint64_t seed = 2468, Host host = Host::Desktop) {
    session.reset();
    session = std::make_unique<Session>(platform, AppPaths::Beside(dir.path()), host,
                                        [this] { return today; });
    session->Start();
    session->game().Seed(seed);
    return *session;
  }
  Game& game() { return session->game(); }
  bool Checked(std::string_view item) const {
    const std::optional<MenuEntry> e = MenuEntryOf(*session, item);
    EXPECT_TRUE(e) << item;
    return e && e->Checked;
  }
  bool Enabled(std::string_view item) const {
    const std::optional<MenuEntry> e = MenuEntryOf(*session, item);
    EXPECT_TRUE(e) << item;
    return e && e->Enabled;
  }
  std::string Settings() const { return dir.Read("data/Settei2.ini"); }
};

}  // namespace mojimori::testing
