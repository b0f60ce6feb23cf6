// On every car of a race, the player's included: how far along the race route the car is, from
// its route follower's passed count and the distance to its target point. The measure uses the
// leg the car is on (from the point before its target to the target), so it runs on without a
// jump when the car passes a point, and every car carries the same constant offset.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/racing/BaseRacer.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/RouteContainer.h"
#include "kits/vehicle/RouteFollower.h"

namespace game {

class RaceCar : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(RaceCar)

  bool isPlayerCar = false;
  bool Finished = false;  // not read by the race
  engine::Ref<kits::RouteContainer> waypoints;
  engine::Ref<kits::RouteFollower> aiController;
  engine::Ref<kits::CarController> car;
  std::shared_ptr<BaseRacer> racer;
  int waypointsPassed = -1;
  float distanceToNextWaypoint = 0;
  float passedDistance = 0;
  float totalWaypointsPassedDistance = 0;

  RaceCar() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("isPlayerCar", &RaceCar::isPlayerCar);
    v("racer", &RaceCar::racer);
  }
  CITYDRIVE_COPY_BY_FIELDS(RaceCar, engine::Component)

  virtual float GetTotalPassedDistance() const {
    return totalWaypointsPassedDistance + passedDistance;
  }
  // One progress update; the frame hook runs it.
  void UpdateProgress();

 protected:
  void OnEnabled() override;
  void OnFrame() override;
};

}  // namespace game
