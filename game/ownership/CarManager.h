// The city's car manager. When created it sets up the dealer places and spawns every delivered
// car of the player at its garage place (entry i at place i among its active children), making
// the stored default car, else the first spawned one, the current car; available cars still in
// delivery go to the delivery list. Ownership is read from the store afresh on every query.
// Car is the record of one drivable car model other Parts need: its kit controller and computer
// driver, its seat (among the model's children) and its body state; a missing part reads null.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/core/PlayerSeat.h"
#include "game/core/ProcessState.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/EnterExitCar.h"
#include "game/ownership/CarManagerUI.h"
#include "game/ownership/CarSettings.h"
#include "game/ownership/DealerSpawnPlace.h"
#include "game/ownership/GarageSpawnPlace.h"
#include "game/persistence/PlayerMoney.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/RouteFollower.h"

namespace game {

class CarManager final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarManager)

  // Ticks of the game clock in one minute.
  static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;

  struct Car {
    engine::Ref<kits::CarController> controller;
    engine::Ref<kits::RouteFollower> aiController;
    engine::Ref<EnterExitCar> enterExit;
    engine::Ref<CarBehaviour> behaviour;

    Car() = default;
    explicit Car(const engine::SceneObject& model);
  };

  // The controllers of the owned cars spawned at the garage when the scene began.
  std::vector<engine::Ref<kits::CarController>> playerCars;
  const CarSettings* settings = nullptr;
  engine::Ref<CarManagerUI> ui;
  engine::Ref<PlayerMoney> money;
  engine::Ref<PlayerSeat> playerSeat;
  std::vector<engine::Ref<GarageSpawnPlace>> garagePlaces;
  std::vector<engine::Ref<DealerSpawnPlace>> dealerPlaces;
  float speedUpDeliveryMinutes = 10;

  // Raised with each car spawned at the garage when the scene begins.
  static inline ProcessWideDelegate<kits::CarController*> onCarSpawnedInGarage;

  CarManager() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("speedUpDeliveryMinutes", &CarManager::speedUpDeliveryMinutes);
  }
  CITYDRIVE_COPY_BY_FIELDS(CarManager, Component)

  // The stored "car_bought_{id}" moment; -1 when never bought.
  static int64_t GetBoughtDate(const CarState& car);
  // Free cars always; bought ones once their delivery time has passed (strictly).
  static bool IsCarDelivered(const CarState& car);

  // The car's drivable model at the place's pose; null when the model cannot be made.
  engine::SceneObject* SpawnCar(const CarState& car, GarageSpawnPlace& place);
  // At the garage place with the car's catalogue index; null without a catalogue entry or place.
  engine::SceneObject* SpawnCar(const CarState& car);

 protected:
  void OnCreated() override;

 private:
  void SetUpDealerPlaces();
  void SpawnGarageCars();
};

}  // namespace game
