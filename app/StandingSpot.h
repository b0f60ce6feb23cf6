// Where the walker can stand near a wanted point: on the city's walkable ground (a surface of
// the city no steeper than the walker's slope limit; never a roof, a prop or the lake bed), with
// its capsule clear of buildings, props, cars and people. Spots that see the place they face
// past the buildings come first. The spawn clearance of other features asks the same way.
#pragma once

#include <optional>

#include "engine/math/Vector3.h"

namespace kits {
class CharacterMotor;
}

namespace app {

class StandingSpot {
 public:
  // How far the search steps around the wanted point before it gives up.
  static constexpr float SEARCH_METRES = 30;

  // The feet position nearest `wanted` (rings of one metre) that is free, preferring those that
  // see `facing`; nothing when no free spot lies within SEARCH_METRES.
  static std::optional<engine::Vector3> Find(const kits::CharacterMotor& walker,
                                             engine::Vector3 wanted, engine::Vector3 facing);
  // The walkable ground under (x, z) (searched from well above `near.y`): the feet position on
  // it, or nothing over a roof, a prop, the lake bed, a steep face or no ground at all.
  static std::optional<engine::Vector3> GroundUnder(const kits::CharacterMotor& walker,
                                                    engine::Vector3 near);
  // The walker's capsule standing at `feet` touches nothing solid but the walker.
  static bool IsClear(const kits::CharacterMotor& walker, engine::Vector3 feet);
};

}  // namespace app
