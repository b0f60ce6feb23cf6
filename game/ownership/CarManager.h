// The city's car manager. Car is the record of one drivable car model that other Parts need:
// its kit controller and computer driver, its seat and its body state, all looked up on the
// model when the record is made from it (the seat among the model's children); a part the model
// lacks reads as null.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/RouteFollower.h"

namespace game {

class CarManager final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarManager)

  struct Car {
    engine::Ref<kits::CarController> controller;
    engine::Ref<kits::RouteFollower> aiController;
    engine::Ref<EnterExitCar> enterExit;
    engine::Ref<CarBehaviour> behaviour;

    Car() = default;
    explicit Car(const engine::SceneObject& model);
  };
};

}  // namespace game
