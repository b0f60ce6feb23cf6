/*
 * Forwards to the current physics world's ray cast with the trigger mode fixed to IGNORE, so
 * callers choose only the ray, the layers and the body to skip.
 */
#include "kits/common/RaycastIgnoring.h"

#include "engine/physics/PhysicsWorld.h"

namespace kits {

std::optional<engine::RaycastHit> RaycastIgnoring(const engine::RigidBody* ignored,
                                                  engine::Vector3 origin, engine::Vector3 direction,
                                                  float maxDistance, engine::LayerMask mask) {
  return engine::PhysicsWorld::Current().Raycast(origin, direction, maxDistance, mask,
                                                 engine::QueryTriggers::IGNORE, ignored);
}

}  // namespace kits
