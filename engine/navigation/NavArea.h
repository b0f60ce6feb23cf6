// Area indices of the navigation mesh. Every baked surface and off-mesh link carries one area
// (0..COUNT-1); queries and agents carry a bit mask of the areas they may use (bit i = area i).
// The game names its own areas from FIRST_GAME_AREA up; bits of a mask past COUNT never match.
#pragma once

#include <cstdint>

namespace engine {

struct NavArea {
  static constexpr int WALKABLE = 0;
  // Geometry that blocks and is never walked on (buildings, walls): it carves what lies under it.
  static constexpr int NOT_WALKABLE = 1;
  static constexpr int JUMP = 2;
  static constexpr int FIRST_GAME_AREA = 3;
  static constexpr int COUNT = 15;
  static constexpr uint32_t ALL_AREAS = 0xFFFFFFFFu;

  static constexpr bool IsValid(int area) { return area >= 0 && area < COUNT; }
  static constexpr uint32_t Mask(int area) { return IsValid(area) ? (1u << area) : 0u; }
};

}  // namespace engine
