#pragma once
// The program's one pseudo-random generator.
#include <cstdint>
#include <random>

namespace mojimori {

class Rng {
 public:
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform integer from 0 to k - 1 (k >= 1). The engine is the standard's, but the
  // distributions are not: libc++ (WebAssembly) and libstdc++ (the desktop) draw different
  // numbers from the same engine. So the draw is written out here, exactly as libstdc++'s
  // uniform_int_distribution makes it from a 64-bit engine (Lemire's multiply and reject), and
  // a seed deals the same boards, and writes the same files, on every platform.
  int operator()(int k) {
    const std::uint64_t range = static_cast<std::uint64_t>(k);
    unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * range;
    std::uint64_t low = static_cast<std::uint64_t>(product);
    if (low < range) {
      const std::uint64_t threshold = (0 - range) % range;
      while (low < threshold) {
        product = static_cast<unsigned __int128>(engine_()) * range;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<int>(product >> 64);
  }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace mojimori
