// Seedable uniform random numbers. RandomGenerator is one stream that a test or a system can
// own; Random is the process-wide stream the game draws from (main thread only), seeded from the
// system at start unless Seed is called. One seed gives the same sequence on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <ranges>

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint32_t seed = 5489u) : engine_(seed) {}

  void Seed(uint32_t seed) { engine_.seed(seed); }

  // Uniform in [a, b). a == b returns a; a > b gives (b, a]: the first bound can come out, the
  // second never.
  int Range(int a, int b);
  // Uniform in [a, b], both bounds included; a > b works the same way round.
  float Range(float a, float b);
  // Uniform in [0, 1], both included.
  float Value();
  // Uniform in [0, count); 0 when count is 0.
  size_t Index(size_t count);

  // One element of a contiguous range, or null when it is empty.
  template <std::ranges::contiguous_range R>
  auto* Pick(R&& items) {
    auto* first = std::ranges::data(items);
    size_t count = std::ranges::size(items);
    return count == 0 ? nullptr : first + Index(count);
  }

  uint32_t NextBits() { return static_cast<uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

class Random {
 public:
  static void Seed(uint32_t seed) { Generator().Seed(seed); }
  static int Range(int a, int b) { return Generator().Range(a, b); }
  static float Range(float a, float b) { return Generator().Range(a, b); }
  static float Value() { return Generator().Value(); }
  template <std::ranges::contiguous_range R>
  static auto* Pick(R&& items) {
    return Generator().Pick(items);
  }

  static RandomGenerator& Generator();
};

}  // namespace engine
