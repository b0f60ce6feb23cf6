/*
 * Runs car ownership from purchase to garage. At creation it pairs the catalogue's cars with
 * dealer and garage places by index, dresses the display models and spawns the cars already
 * delivered. Dialog intents, heard while the component is enabled, lead to BuyCar and
 * SpeedUpDelivery, which store their change before telling the panel, the dialog and the global
 * listeners. Delivery has no stored flag: it follows from the bought date, the car's delivery
 * minutes and the game clock, so moving the date back is what shortens the wait.
 */
#include "game/ownership/CarManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameState.h"
#include "game/core/GameTimer.h"
#include "game/core/GlobalEvents.h"
#include "game/core/SpawnClearance.h"
#include "game/ownership/DealerCarDialogUI.h"
#include "game/ownership/TuningController.h"
#include "game/persistence/ExtendedPrefs.h"
#include "game/persistence/HashedKey.h"
#include "game/ui/UIPopup.h"

namespace game {

namespace {

std::string BoughtKey(const CarState& car) {
  return HashedKey("car_bought_" + car.id);
}

// `minutes` in ticks, the product formed in 32-bit floating point as the stored moments always
// were, cut toward zero within the 64-bit range; 0 for a value that is no number.
int64_t TicksOf(float minutes) {
  // The 64-bit maximum itself would round up to 2^63 as a float, and casting that back is
  // undefined.
  constexpr float LIMIT = 9.2233715e18f;  // the largest float below 2^63
  const float ticks = minutes * static_cast<float>(CarManager::TICKS_PER_MINUTE);
  // Tested before the clamp, which lets NaN through to a cast with no defined result.
  if (std::isnan(ticks)) {
    return 0;
  }
  return static_cast<int64_t>(std::clamp(ticks, -LIMIT, LIMIT));
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  // A sum can overflow only when both operands have the same sign, so the sign of b tells which
  // end to return.
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

}  // namespace

CarManager::Car::Car(const engine::SceneObject& model)
    : controller(model.GetComponent<kits::CarController>()),
      aiController(model.GetComponent<kits::RouteFollower>()),
      enterExit(model.GetComponentInChildren<EnterExitCar>(true)),
      behaviour(model.GetComponent<CarBehaviour>()) {}

// -1 stands for a car with no stored purchase.
int64_t CarManager::GetBoughtDate(const CarState& car) {
  return ExtendedPrefs::GetLong(BoughtKey(car), -1);
}

int64_t CarManager::DeliveryTicks(const CarState& car) {
  return TicksOf(car.deliverMinutes);
}

bool CarManager::IsCarDelivered(const CarState& car) {
  const int64_t date = GetBoughtDate(car);
  // A car without a lock needs no purchase date to count as delivered.
  if (car.lockType == LockType::NONE) {
    return true;
  }
  // Without this test the -1 of a car never bought would count as a very old date and pass as
  // delivered.
  if (date < 1) {
    return false;
  }
  // The comparison is strict: at the due moment itself the car is still on its way.
  return SaturatingAdd(date, DeliveryTicks(car)) < GameTimer::Now();
}

std::string CarManager::RemainingTimeText(const CarState& car, int64_t bought) {
  const int64_t due = SaturatingAdd(bought, DeliveryTicks(car));
  const int64_t left = SaturatingAdd(due, -GameTimer::Now()) / TICKS_PER_SECOND;
  // An overdue delivery shows 0:00, not a negative time; 125 seconds left show as 2:05.
  const int64_t seconds = std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max());
  return engine::Format("{0}:{1:00}", seconds / 60, seconds % 60);
}

// Date and availability go into one batch, so that they are stored by the same write.
engine::PrefsBatch CarManager::PurchaseRecord(const CarState& car, int64_t now) {
  engine::PrefsBatch record;
  ExtendedPrefs::SetLong(record, BoughtKey(car), now);
  car.SetAvailable(record, true);
  return record;
}

void CarManager::BuyCar(const CarState& car) {
  // Checked at the tap: a second tap, or a button left over from another car, pays nothing.
  if (car.Available()) {
    RefreshDialog();
    return;
  }
  // A car without a lock is recorded with no payment, one for money goes on to the wallet below,
  // and one unlocked by an ad is not sold here.
  switch (car.lockType) {
    case LockType::NONE:
      OnCarBought(car);
      return;
    case LockType::MONEY:
      break;
    case LockType::AD:
      return;
  }
  if (!money) {
    engine::Log::Error(engine::Format("CarManager: no wallet to pay for \"{0}\"", car.id));
    return;
  }
  // A player who can't pay gets the popup, and nothing is recorded.
  if (!money->TryToGetMoney(car.cost)) {
    UIPopup::ShowRefusal(notEnoughMoneyTitleId, notEnoughMoneyTextId);
    return;
  }
  // The wallet logs a refused write; the money then stays with the player.
  if (money->GetMoney(car.cost, PurchaseRecord(car, GameTimer::Now()))) {
    Bought(car);
  }
}

// Records a purchase without touching the wallet. When the write fails it returns false and skips
// Bought, so no listener hears of a car that was not stored.
bool CarManager::OnCarBought(const CarState& car) {
  try {
    engine::Prefs::Current()->Apply(PurchaseRecord(car, GameTimer::Now()));
  } catch (const engine::PrefsWriteError& e) {
    engine::Log::Error(engine::Format("CarManager: could not store the purchase of \"{0}\": {1}",
                                      car.id, e.what()));
    return false;
  }
  Bought(car);
  return true;
}

// Shared end of both purchase paths, reached only once the record is written, so the panel, the
// dialog and the listeners can read the new state.
void CarManager::Bought(const CarState& car) {
  if (ui) {
    ui->DeliverCar(car);
  }
  RefreshDialog();
  GlobalEvents::OnCarBought(car);
}

void CarManager::RefreshDialog() {
  if (ui && ui->dialog) {
    ui->dialog->Refresh();
  }
}

void CarManager::SpeedUpDelivery(const CarState& car) {
  // Only a car bought and still on its way can be sped up; a repeated request after arrival
  // changes nothing and fires no event.
  if (!car.Available() || IsCarDelivered(car)) {
    return;
  }
  SpeedUpDelivery(car, speedUpDeliveryMinutes);
  if (ui) {
    ui->DeliverCar(car);
  }
  RefreshDialog();
  GlobalEvents::OnWatchedSpeedUpDeliveryReward(car);
}

// Moves the bought date back by the given minutes, which brings the due moment forward equally: a
// date of 1000 less 300 ticks is stored as 700. Checks nothing about the car, unlike the other
// overload.
int64_t CarManager::SpeedUpDelivery(const CarState& car, float speedUpMinutes) {
  const int64_t moved = SaturatingAdd(GetBoughtDate(car), -TicksOf(speedUpMinutes));
  ExtendedPrefs::SetLong(BoughtKey(car), moved);
  return moved;
}

engine::SceneObject* CarManager::SpawnCar(const CarState& car, GarageSpawnPlace& place) {
  const engine::Transform& pose = place.OwnerTransform();
  engine::SceneObject* model =
      car.InstantiateGameModel(pose.Position(), pose.Rotation(), nullptr, false);
  // A missing model or one without tuning skips this step; Initialize has to run before Load.
  if (auto* tuning = model ? model->GetComponent<TuningController>() : nullptr) {
    tuning->Initialize();
    tuning->Load();
  }
  return model;
}

engine::SceneObject* CarManager::SpawnCar(const CarState& car) {
  // A car's place has the same index as the car in the catalogue, the pairing SpawnGarageCars also
  // uses.
  const int index = settings ? settings->IndexOf(car) : -1;
  if (index < 0 || index >= static_cast<int>(garagePlaces.size()) || !garagePlaces[index]) {
    return nullptr;
  }
  return SpawnCar(car, *garagePlaces[index]);
}

// BLOCKED means the place is occupied for now and a later try may succeed; IMPOSSIBLE means there
// is no garage place or no model. Unlike SpawnGarageCars, this neither seats the player nor
// invokes onCarSpawnedInGarage.
CarManager::Delivery CarManager::SpawnDeliveredCar(const CarState& car) {
  const int index = settings ? settings->IndexOf(car) : -1;
  GarageSpawnPlace* place = index >= 0 && index < static_cast<int>(garagePlaces.size())
                                ? garagePlaces[index].Get()
                                : nullptr;
  if (!place) {
    engine::Log::Error(engine::Format(
        "CarManager: car \"{0}\" is delivered but has no garage place; it comes at the next start",
        car.id));
    return Delivery::IMPOSSIBLE;
  }
  const engine::Transform& pose = place->OwnerTransform();
  if (!SpawnClearance::IsFree(pose.Position(), deliveryClearance, pose.Rotation(),
                              deliveryBlockers)) {
    // insert reports true only for an id not yet in the set, so repeated tries log the wait once.
    if (blockedLogged_.insert(car.id).second) {
      engine::Log::Info(engine::Format(
          "CarManager: car \"{0}\" waits: something stands at its garage place", car.id));
    }
    return Delivery::BLOCKED;
  }
  // Forgotten once the place is free, so that a later wait of this car is logged again.
  blockedLogged_.erase(car.id);
  engine::SceneObject* model = SpawnCar(car, *place);
  if (!model) {
    return Delivery::IMPOSSIBLE;
  }
  playerCars.emplace_back(model->GetComponent<kits::CarController>());
  return Delivery::SPAWNED;
}

void CarManager::OnEnabled() {
  DealerCarDialogUI::onIntentBuyCar.Add(this, &CarManager::BuyCar);
  // The cast picks the overload that takes only the car; OnDisabled must name the same one to
  // remove it.
  DealerCarDialogUI::onIntentSpeedUpDelivery.Add(
      this, static_cast<void (CarManager::*)(const CarState&)>(&CarManager::SpeedUpDelivery));
}

void CarManager::OnDisabled() {
  DealerCarDialogUI::onIntentBuyCar.Remove(this, &CarManager::BuyCar);
  DealerCarDialogUI::onIntentSpeedUpDelivery.Remove(
      this, static_cast<void (CarManager::*)(const CarState&)>(&CarManager::SpeedUpDelivery));
}

void CarManager::OnCreated() {
  settings = CarSettings::Instance();
  ui = engine::FindComponent<CarManagerUI>();
  money = engine::FindComponent<PlayerMoney>();
  playerSeat = PlayerSeat::Find();
  // Places are collected before the two set-up calls below, which index them; their order decides
  // which car each one gets.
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
  // The shorter list sets the count: places beyond the catalogue keep their state, and cars beyond
  // the places are not shown.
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
      // Shown in the car's stored tuning (its factory look until one is stored), never saved.
      if (engine::SceneObject* display =
              car.InstantiateGarageModel(pose.Position(), pose.Rotation(), pose.Parent())) {
        TuningController::Dress(*display, TuningController::GetTuningState(car));
      }
    }
    // Set before the object is activated, so that code run by the activation finds its car. Cars
    // without a lock get the state too, but their place is switched off.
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
    // Bought but not yet due: the car gets a delivery panel instead of a model.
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
      // The first spawned car fills an empty seat and the default car replaces whatever is there.
      // With A and B spawned and B the default, A is seated first, then B.
      if (!seat->car || (!defaultCar.empty() && car.id == defaultCar)) {
        seat->car = model;
      }
    }
    auto* controller = model->GetComponent<kits::CarController>();
    playerCars.emplace_back(controller);
    // Invoked last, when the seat and playerCars already include the new car.
    onCarSpawnedInGarage.Invoke(controller);
  }
}

}  // namespace game
