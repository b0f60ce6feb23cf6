#include "game/population/TrafficController.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Quaternion.h"
#include "game/population/TrafficCar.h"
#include "game/population/TrafficRoadPoint.h"

namespace game {

void TrafficController::OnEntityCreated(engine::SceneObject& entity, engine::Collider& spot) {
  auto* car = entity.GetComponent<TrafficCar>();
  if (car == nullptr) {
    return;
  }
  // A spot without a road point (a mask set wrongly) gives a car with no route.
  auto* point = spot.Owner().GetComponent<TrafficRoadPoint>();
  TrafficRoadPoint* next = point != nullptr ? point->GetNextPoint() : nullptr;
  car->SetCurrentRoadPoint(next);
  if (next != nullptr) {
    // Turned about the vertical only: a full look-at would tilt it on slopes.
    engine::Vector3 way = next->OwnerTransform().Position() - entity.transform.Position();
    way.y = 0;
    if (way.SqrLength() > 0.0001f) {
      entity.transform.SetRotation(engine::Quaternion::LookRotation(way));
    }
  }
  car->VaryTopSpeed();
}

}  // namespace game
