#include "engine/core/Random.h"

#include <algorithm>

namespace engine {
namespace {

// Uniform in [0, range) from 32-bit draws without modulo bias (multiply-and-reject).
uint32_t Below(RandomGenerator& generator, uint32_t range) {
  uint64_t product = uint64_t{generator.NextBits()} * range;
  auto low = static_cast<uint32_t>(product);
  if (low < range) {
    uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      product = uint64_t{generator.NextBits()} * range;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

}  // namespace

int RandomGenerator::Range(int a, int b) {
  if (a == b) {
    return a;
  }
  int64_t span = int64_t{b} - a;
  auto offset = static_cast<int64_t>(Below(*this, static_cast<uint32_t>(span < 0 ? -span : span)));
  return static_cast<int>(span < 0 ? a - offset : a + offset);
}

float RandomGenerator::Range(float a, float b) {
  // In double so that a span as wide as the float range does not overflow.
  double value = a + (double{b} - a) * Value();
  return static_cast<float>(std::clamp(value, double{std::min(a, b)}, double{std::max(a, b)}));
}

float RandomGenerator::Value() {
  // 24 bits fit a float exactly, so 0 and 1 both come out.
  return static_cast<float>(NextBits() >> 8) / 16777215.0f;
}

size_t RandomGenerator::Index(size_t count) {
  if (count == 0) {
    return 0;
  }
  if (count <= UINT32_MAX) {
    return Below(*this, static_cast<uint32_t>(count));
  }
  std::uniform_int_distribution<size_t> distribution(0, count - 1);
  return distribution(engine_);
}

RandomGenerator& Random::Generator() {
  static RandomGenerator generator(std::random_device{}());
  return generator;
}

}  // namespace engine
