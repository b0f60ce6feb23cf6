// Whether a place is free to put a body of a given size: no solid collider on `mask` overlaps a
// box of that size there. Shared by everything that spawns into the live city (traffic and
// people around the camera, delivered cars in the garage), so nothing appears inside a car or
// a person.
#pragma once

#include "engine/core/LayerMask.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace game {

class SpawnClearance {
 public:
  // The box stands on `base` (its bottom there), turned by `rotation`.
  static bool IsFree(engine::Vector3 base, engine::Vector3 halfExtents, engine::Quaternion rotation,
                     engine::LayerMask mask);
};

}  // namespace game
