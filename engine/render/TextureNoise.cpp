/*
 * Makes repeatable noise by hashing whole-number lattice points and blending the four around a
 * sample; Fbm layers such samples and divides by their total weight. Nothing is kept between
 * calls.
 */
#include "engine/render/TextureNoise.h"

#include <cmath>

namespace engine {

namespace {

// The remainder takes the sign of `i`: -1 % 4 is -1, which becomes 3, so cells left of zero join
// the lattice's far end.
int Wrap(int i, int period) {
  int m = i % period;
  return m < 0 ? m + period : m;
}

// The slope is zero at 0 and 1, so neighbouring cells meet without a crease.
float Smooth(float t) {
  return t * t * (3 - 2 * t);
}

}  // namespace

float TextureNoise::Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216, just under 1.
  return static_cast<float>(h & 0xffffffu) / 16777216.0f;
}

float TextureNoise::Value(float x, float y, int period, std::uint32_t seed) {
  period = period > 0 ? period : 1;
  float fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  float tx = Smooth(x - fx), ty = Smooth(y - fy);
  auto at = [&](int dx, int dy) {
    return Hash(Wrap(x0 + dx, period), Wrap(y0 + dy, period), seed);
  };
  float bottom = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
  float top = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
  return bottom + (top - bottom) * ty;
}

float TextureNoise::Fbm(float x, float y, int period, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += Value(x, y, period, seed + static_cast<std::uint32_t>(i)) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // The period doubles along with the coordinates, so each octave still repeats over the same
    // original span.
    period *= 2;
    weight *= 0.5f;
  }
  return total > 0 ? sum / total : 0;
}

}  // namespace engine
