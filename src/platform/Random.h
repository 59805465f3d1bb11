#pragma once
// The program's one pseudo-random generator.
#include <cstdint>
#include <random>

namespace mojimori {

class Rng {
 public:
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A uniform integer from 0 to k - 1 (k >= 1).
  int operator()(int k) { return std::uniform_int_distribution<int>(0, k - 1)(engine_); }

 private:
  std::mt19937_64 engine_{0};
};

}  // namespace mojimori
