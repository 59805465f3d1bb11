// The game's draw is libstdc++'s uniform_int_distribution written out, so that the WebAssembly
// build (libc++) deals what the desktop deals; on the desktop it must agree with the library,
// draw for draw, or every saved seed would deal differently after the change.
#include <gtest/gtest.h>

#include <random>

#include "platform/Random.h"

namespace mojimori {
namespace {

#ifdef __GLIBCXX__
TEST(Random, DrawsWhatTheDesktopLibraryDraws) {
  // Ranges of the game (board leaves, idiom pools with and without added idioms) and the
  // edges: one value, a power of two, a range where rejections are frequent.
  for (const int k : {1, 2, 3, 5, 6, 25, 64, 170, 171, 300, 1000003, 0x7FFFFFFF}) {
    Rng game;
    std::mt19937_64 engine;
    game.Seed(20261216u + static_cast<unsigned>(k));
    engine.seed(20261216u + static_cast<unsigned>(k));
    for (int i = 0; i < 20000; ++i)
      ASSERT_EQ(game(k), std::uniform_int_distribution<int>(0, k - 1)(engine)) << "k " << k;
  }
}
#endif

TEST(Random, StaysInRangeAndReachesBothEnds) {
  Rng rng;
  rng.Seed(7);
  int seen[6] = {};
  for (int i = 0; i < 6000; ++i) {
    const int v = rng(6);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 6);
    ++seen[v];
  }
  for (int count : seen) EXPECT_GT(count, 800);
}

}  // namespace
}  // namespace mojimori
