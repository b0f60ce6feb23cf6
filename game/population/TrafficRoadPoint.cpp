/*
 * Makes a road point detectable by adding a trigger sphere at creation, and picks a random
 * successor on request.
 */
#include "game/population/TrafficRoadPoint.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/SphereCollider.h"

namespace game {

void TrafficRoadPoint::OnCreated() {
  auto& sphere = Owner().AddComponent<engine::SphereCollider>();
  sphere.SetRadius(SENSE_RADIUS);
  sphere.SetIsTrigger(true);
}

TrafficRoadPoint* TrafficRoadPoint::GetNextPoint() const {
  if (nextPoints.empty()) {
    return nullptr;
  }
  // The upper bound is exclusive, and a point listed twice is drawn twice as often.
  int i = engine::Random::Range(0, static_cast<int>(nextPoints.size()));
  return nextPoints[static_cast<size_t>(i)].Get();
}

}  // namespace game
