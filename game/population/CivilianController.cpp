/*
 * Lets the base controller set itself up first, then adds the spheres as triggers, so a spot can
 * be detected without blocking anything; unresolved spots are skipped.
 */
#include "game/population/CivilianController.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void CivilianController::OnCreated() {
  BaseCityLifeController::OnCreated();
  const Points* spots = points.Get();
  if (spots == nullptr) {
    return;
  }
  for (const auto& spot : spots->points) {
    if (engine::SceneObject* o = spot.Get()) {
      auto& sphere = o->AddComponent<engine::SphereCollider>();
      sphere.SetRadius(SPOT_RADIUS);
      sphere.SetIsTrigger(true);
    }
  }
}

}  // namespace game
