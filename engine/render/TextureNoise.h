// Value noise that tiles: the lattice wraps every `period` cells, so a texture filled from it
// repeats without a seam. Fbm sums octaves of halving size. Deterministic for a seed.
#pragma once

#include <cstdint>

namespace engine {

class TextureNoise {
 public:
  // A hash of the lattice point in [0, 1).
  static float Hash(int x, int y, std::uint32_t seed);
  // Smooth noise in [0, 1) at (x, y) in cells of a lattice wrapping every `period` cells.
  static float Value(float x, float y, int period, std::uint32_t seed);
  // `octaves` of Value from `period` cells up, each twice as fine and half as strong, in [0, 1).
  static float Fbm(float x, float y, int period, int octaves, std::uint32_t seed);
};

}  // namespace engine
