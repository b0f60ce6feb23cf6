/*
 * Measures a car's progress from its route follower every frame; the race ranking compares the
 * resulting totals.
 */
#include "game/racing/RaceCar.h"

#include "engine/core/SceneObject.h"

namespace game {

using engine::Vector3;

void RaceCar::OnEnabled() {
  aiController = Owner().GetComponent<kits::RouteFollower>();
  waypoints = aiController ? aiController->route.Get() : nullptr;
  car = Owner().GetComponent<kits::CarController>();
  // No passed count equals -1, so the first update always sets up a leg.
  waypointsPassed = -1;
}

void RaceCar::OnFrame() {
  UpdateProgress();
}

void RaceCar::UpdateProgress() {
  kits::RouteFollower* follower = aiController.Get();
  if (!follower) {
    return;
  }
  // The follower's route may be set after this car was enabled: read it where it is now.
  waypoints = follower->route.Get();
  const kits::RouteContainer* route = waypoints.Get();
  int m = route ? route->PointCount() : 0;
  if (m == 0) {
    return;
  }
  int t = follower->targetIndex;
  Vector3 target = route->PointPosition(t);
  if (follower->passedPoints != waypointsPassed) {
    waypointsPassed = follower->passedPoints;
    // The finished leg is banked before the new one replaces it; on the first update it is still
    // 0.
    totalWaypointsPassedDistance += distanceToNextWaypoint;
    // Adding m keeps the index from going negative: with 5 points and t = 0 the leg starts at
    // point 4.
    distanceToNextWaypoint = Vector3::Distance(target, route->PointPosition((t - 1 + m) % m));
  }
  // On a leg of 100 with 30 left to the target this gives 70.
  passedDistance = distanceToNextWaypoint - Vector3::Distance(target, OwnerTransform().Position());
}

}  // namespace game
