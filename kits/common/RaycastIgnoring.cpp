#include "kits/common/RaycastIgnoring.h"

#include "engine/physics/PhysicsWorld.h"

namespace kits {

using engine::PhysicsWorld;
using engine::QueryTriggers;

std::optional<engine::RaycastHit> RaycastIgnoring(const engine::RigidBody* ignored,
                                                  engine::Vector3 origin, engine::Vector3 direction,
                                                  float maxDistance, engine::LayerMask mask) {
  PhysicsWorld& world = PhysicsWorld::Current();
  auto nearest = world.Raycast(origin, direction, maxDistance, mask, QueryTriggers::IGNORE);
  if (!nearest || ignored == nullptr || nearest->rigidBody != ignored) {
    return nearest;
  }
  // Rare: the ray met the own body first (a ray starting inside a collider skips it already).
  for (const engine::RaycastHit& hit :
       world.RaycastAll(origin, direction, maxDistance, mask, QueryTriggers::IGNORE)) {
    if (hit.rigidBody != ignored) {
      return hit;
    }
  }
  return std::nullopt;
}

}  // namespace kits
