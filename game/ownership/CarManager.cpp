#include "game/ownership/CarManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"

namespace game {

CarManager::Car::Car(const engine::SceneObject& model)
    : controller(model.GetComponent<kits::CarController>()),
      aiController(model.GetComponent<kits::RouteFollower>()),
      enterExit(model.GetComponentInChildren<EnterExitCar>(true)),
      behaviour(model.GetComponent<CarBehaviour>()) {}

int64_t CarManager::GetBoughtDate(const CarState& car) {
  return ExtendedPrefs::GetLong(HashedKey("car_bought_" + car.id), -1);
}

bool CarManager::IsCarDelivered(const CarState& car) {
  const int64_t date = GetBoughtDate(car);
  if (car.lockType == LockType::NONE) {
    return true;
  }
  if (date < 1) {
    return false;
  }
  const auto delivery =
      static_cast<int64_t>(car.deliverMinutes * static_cast<float>(TICKS_PER_MINUTE));
  return date + delivery < GameTimer::Now();
}

engine::SceneObject* CarManager::SpawnCar(const CarState& car, GarageSpawnPlace& place) {
  const engine::Transform& pose = place.OwnerTransform();
  // The tuning controller's set-up joins here once car tuning exists.
  return car.InstantiateGameModel(pose.Position(), pose.Rotation(), nullptr, false);
}

engine::SceneObject* CarManager::SpawnCar(const CarState& car) {
  const int index = settings ? settings->IndexOf(car) : -1;
  if (index < 0 || index >= static_cast<int>(garagePlaces.size()) || !garagePlaces[index]) {
    return nullptr;
  }
  return SpawnCar(car, *garagePlaces[index]);
}

void CarManager::OnCreated() {
  settings = CarSettings::Instance();
  ui = engine::FindComponent<CarManagerUI>();
  money = engine::FindComponent<PlayerMoney>();
  playerSeat = PlayerSeat::Find();
  for (GarageSpawnPlace* place : Owner().GetComponentsInChildren<GarageSpawnPlace>()) {
    garagePlaces.emplace_back(place);
  }
  for (DealerSpawnPlace* place : Owner().GetComponentsInChildren<DealerSpawnPlace>()) {
    dealerPlaces.emplace_back(place);
  }
  if (!settings) {
    engine::Log::Error(engine::Format(
        "CarManager [{0}]: no car catalogue \"{1}\"; no car is spawned at the garage",
        Owner().Name(), CarSettings::FILE_NAME));
    return;
  }
  SetUpDealerPlaces();
  SpawnGarageCars();
}

void CarManager::SetUpDealerPlaces() {
  const size_t count = std::min(dealerPlaces.size(), settings->cars.size());
  for (size_t i = 0; i < count; ++i) {
    DealerSpawnPlace* place = dealerPlaces[i].Get();
    if (!place) {
      continue;
    }
    const CarState& car = settings->cars[i];
    const bool forSale = car.lockType != LockType::NONE;
    if (forSale) {
      const engine::Transform& pose = place->OwnerTransform();
      car.InstantiateGarageModel(pose.Position(), pose.Rotation(), pose.Parent());
    }
    place->state = car;
    place->Owner().SetActive(forSale);
  }
}

void CarManager::SpawnGarageCars() {
  const std::string defaultCar = GameState::DefaultCar();
  const size_t count = std::min(garagePlaces.size(), settings->cars.size());
  for (size_t i = 0; i < count; ++i) {
    const CarState& car = settings->cars[i];
    GarageSpawnPlace* place = garagePlaces[i].Get();
    if (!place || !car.Available()) {
      continue;
    }
    if (!IsCarDelivered(car)) {
      if (ui) {
        ui->DeliverCar(car);
      }
      continue;
    }
    engine::SceneObject* model = SpawnCar(car, *place);
    if (!model) {
      continue;
    }
    if (PlayerSeat* seat = playerSeat.Get()) {
      if (!seat->car || (!defaultCar.empty() && car.id == defaultCar)) {
        seat->car = model;
      }
    }
    auto* controller = model->GetComponent<kits::CarController>();
    playerCars.emplace_back(controller);
    onCarSpawnedInGarage.Invoke(controller);
  }
}

}  // namespace game
