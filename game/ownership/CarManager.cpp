#include "game/ownership/CarManager.h"

namespace game {

CarManager::Car::Car(const engine::SceneObject& model)
    : controller(model.GetComponent<kits::CarController>()),
      aiController(model.GetComponent<kits::RouteFollower>()),
      enterExit(model.GetComponentInChildren<EnterExitCar>(true)),
      behaviour(model.GetComponent<CarBehaviour>()) {}

}  // namespace game
