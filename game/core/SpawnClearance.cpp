/*
 * Asks the current physics world for one box overlap, leaving triggers out.
 */
#include "game/core/SpawnClearance.h"

#include "engine/physics/PhysicsWorld.h"

namespace game {

bool SpawnClearance::IsFree(engine::Vector3 base, engine::Vector3 halfExtents,
                            engine::Quaternion rotation, engine::LayerMask mask) {
  // The offset is rotated too, so a tilted box still has its bottom face centred on `base`.
  engine::Vector3 center = base + rotation * engine::Vector3{0, halfExtents.y, 0};
  return engine::PhysicsWorld::Current()
      .OverlapBox(center, halfExtents, rotation, mask, engine::QueryTriggers::IGNORE)
      .empty();
}

}  // namespace game
