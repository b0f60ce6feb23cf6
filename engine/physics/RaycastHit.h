// One hit of a ray cast. The pointers are valid until the collider is disabled or destroyed;
// keep a Ref to hold on across frames.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
  Collider* collider = nullptr;
  RigidBody* rigidBody = nullptr;  // the body the collider belongs to; null when static
  Vector3 point;
  Vector3 normal;
  float distance = 0;  // metres from the ray's origin
};

}  // namespace engine
