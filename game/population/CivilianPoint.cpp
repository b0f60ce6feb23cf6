/*
 * Makes its object detectable to physics queries, as a trigger so that nothing is blocked by it.
 */
#include "game/population/CivilianPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void CivilianPoint::OnCreated() {
  auto& sphere = Owner().AddComponent<engine::SphereCollider>();
  sphere.SetRadius(SENSE_RADIUS);
  sphere.SetIsTrigger(true);
}

}  // namespace game
