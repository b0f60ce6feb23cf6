// The city's car manager. When created it sets up the dealer places and spawns every delivered
// car of the player at its garage place (entry i at place i among its active children), making
// the stored default car, else the first spawned one, the current car; available cars still in
// delivery go to the delivery list. Ownership is read from the store afresh on every query.
// The dealer half: a purchase is checked at the tap (a bought car is never paid again), and the
// spend and the purchase record commit in one store transaction; a delivered car is spawned at
// its garage place only while no car or person stands there.
// Car is the record of one drivable car model other Parts need: its kit controller and computer
// driver, its seat (among the model's children) and its body state; a missing part reads null.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/prefs/PrefsBatch.h"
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

  // Ticks of the game clock in one minute and in one second.
  static constexpr int64_t TICKS_PER_MINUTE = 600'000'000;
  static constexpr int64_t TICKS_PER_SECOND = 10'000'000;

  // How a delivery went: spawned, waiting for its place to clear, or impossible (no place or
  // model; logged).
  enum class Delivery { SPAWNED, BLOCKED, IMPOSSIBLE };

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
  // Half the size of the box that must be free at a garage place before a car is put there,
  // and what may not stand in it (cars, the walker, traffic, pedestrians).
  engine::Vector3 deliveryClearance{1.2f, 0.9f, 2.7f};
  engine::LayerMask deliveryBlockers = engine::LayerMask::Nothing();
  // The popup of a purchase the wallet refuses.
  std::string notEnoughMoneyTitleId;
  std::string notEnoughMoneyTextId;

  // Raised with each car spawned at the garage when the scene begins.
  static inline ProcessWideDelegate<kits::CarController*> onCarSpawnedInGarage;

  CarManager() = default;
  // The authored fields: a template copy takes these and starts the rest fresh.
  template <class V>
  static void Fields(V&& v) {
    v("speedUpDeliveryMinutes", &CarManager::speedUpDeliveryMinutes);
    v("deliveryClearance", &CarManager::deliveryClearance);
    v("deliveryBlockers", &CarManager::deliveryBlockers);
    v("notEnoughMoneyTitleId", &CarManager::notEnoughMoneyTitleId);
    v("notEnoughMoneyTextId", &CarManager::notEnoughMoneyTextId);
  }
  CITYDRIVE_COPY_BY_FIELDS(CarManager, Component)

  // The stored "car_bought_{id}" moment; -1 when never bought.
  static int64_t GetBoughtDate(const CarState& car);
  // Free cars always; bought ones once their delivery time has passed (strictly).
  static bool IsCarDelivered(const CarState& car);
  // The car's delivery time in ticks (formed in 32-bit floating point), within the 64-bit range;
  // 0 for a time that is no number.
  static int64_t DeliveryTicks(const CarState& car);
  // The time left until a car bought at `bought` arrives, "{0}:{1:00}" (minutes may pass 59),
  // never below 0:00 and never beyond the 32-bit count of seconds.
  static std::string RemainingTimeText(const CarState& car, int64_t bought);

  // Handler of the dialog's buy request. A car already available is never paid again; a money
  // car is paid through the wallet, whose refusal shows the not-enough-money popup; ad cars are
  // not sold.
  void BuyCar(const CarState& car);
  // Stores the purchase (bought now, available) in one transaction, then hands the car to the
  // delivery list and raises the bus event. False (logged) when the store refuses.
  bool OnCarBought(const CarState& car);
  // Handler of the dialog's speed-up request: a car on its way arrives speedUpDeliveryMinutes
  // sooner, at once (there is no reward to watch first).
  void SpeedUpDelivery(const CarState& car);
  // Moves the stored bought moment back by `speedUpMinutes` and returns the new moment.
  static int64_t SpeedUpDelivery(const CarState& car, float speedUpMinutes);
  // The writes of a purchase at `now`: the bought moment and the availability.
  static engine::PrefsBatch PurchaseRecord(const CarState& car, int64_t now);

  // The car's drivable model at the place's pose; null when the model cannot be made.
  engine::SceneObject* SpawnCar(const CarState& car, GarageSpawnPlace& place);
  // At the garage place with the car's catalogue index; null without a catalogue entry or place.
  engine::SceneObject* SpawnCar(const CarState& car);
  // A delivered car at its garage place, once nothing stands there; it joins the player's cars.
  Delivery SpawnDeliveredCar(const CarState& car);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void SetUpDealerPlaces();
  void SpawnGarageCars();
  void Bought(const CarState& car);
  void RefreshDialog();

  // Cars whose blocked garage place was logged, so a wait is logged once.
  std::set<std::string> blockedLogged_;
};

}  // namespace game
