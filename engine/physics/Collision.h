// What a collision hook receives: the other collider and its body, and what happened during the
// physics step that reported it. Pointers are valid only during the hook; keep a Ref to hold on.
// The impulse is the sum of the impulses the solver applied at the contact points, as they acted
// on the receiving side, in newton-seconds.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;        // from the other collider toward the receiving one
  float separation = 0;  // negative while penetrating
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  RigidBody* rigidBody = nullptr;  // the other collider's body; null for static geometry
  Collider* thisCollider = nullptr;
  Vector3 impulse;
  Vector3 relativeVelocity;  // the other side's velocity minus this side's, at the first contact
  std::vector<ContactPoint> contacts;
};

}  // namespace engine
