/*
 * Turns the catalogue's JSON into one held CarSettings and answers lookups in it. Both the asset
 * and plain text go through FromJsonValue, which rejects a malformed catalogue whole but repairs
 * bad values inside an entry. Entries are never dropped or reordered there, because other code
 * pairs them with places by index. The pointers handed out lead into the held object and are good
 * only until Unload.
 */
#include "game/ownership/CarSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TextFormat.h"
#include "engine/resources/Resources.h"
#include "game/core/GameState.h"
#include "game/ownership/CarStateHolder.h"

namespace game {

CITYDRIVE_JSON_RECORD(CarSettings, cars)

namespace {

// A static inside the function is built at the first call, so the catalogue can be asked for even
// while other statics are being set up.
std::unique_ptr<CarSettings>& Held() {
  static std::unique_ptr<CarSettings> held;
  return held;
}

// The enum can carry a number from the JSON that matches none of its names, so each accepted value
// is listed.
bool KnownLockType(LockType type) {
  return type == LockType::NONE || type == LockType::MONEY || type == LockType::AD;
}

// A year: far beyond any delivery the game offers, and inside what the tick arithmetic holds.
constexpr float MAX_DELIVER_MINUTES = 365 * 24 * 60;

// Numbers the dealer and the delivery count on: a time that is no number (or negative) would
// never deliver or overflow the ticks, a negative price would pay the buyer.
void CheckRanges(CarState& car, size_t index) {
  // The finite test is needed by itself: NaN compares false with both bounds and would slip
  // through. The upper bound is 525600 minutes, which is still accepted; at 600,000,000 ticks a
  // minute that makes about 3.2e14, far inside 64 bits.
  if (!std::isfinite(car.deliverMinutes) || car.deliverMinutes < 0 ||
      car.deliverMinutes > MAX_DELIVER_MINUTES) {
    engine::Log::Warning(engine::Format(
        "CarSettings: cars[{0}] (\"{1}\") has deliverMinutes {2} outside 0..{3}; using {4}", index,
        car.id, car.deliverMinutes, MAX_DELIVER_MINUTES, CarState::DEFAULT_DELIVER_MINUTES));
    car.deliverMinutes = CarState::DEFAULT_DELIVER_MINUTES;
  }
  if (car.cost < 0) {
    engine::Log::Warning(engine::Format(
        "CarSettings: cars[{0}] (\"{1}\") has the negative cost {2}; treated as locked (3)", index,
        car.id, car.cost));
    // The lock changes along with the price, since a cost of 0 alone would leave a money car to be
    // had for nothing. This holds for a car marked free as well.
    car.lockType = LockType::AD;
    car.cost = 0;
  }
}

std::unique_ptr<CarSettings> FromJsonValue(const nlohmann::ordered_json& json,
                                           std::string_view origin) {
  auto settings = std::make_unique<CarSettings>();
  std::string problem;
  if (!engine::FromJsonValue(json, *settings, &problem)) {
    engine::Log::Error(
        engine::Format("CarSettings: the catalogue {0} is malformed: {1}", origin, problem));
    return nullptr;
  }
  for (size_t i = 0; i < settings->cars.size(); ++i) {
    CarState& car = settings->cars[i];
    if (!KnownLockType(car.lockType)) {
      // An unknown way of unlocking must not make a car free: it stays locked.
      engine::Log::Warning(engine::Format(
          "CarSettings: cars[{0}] (\"{1}\") has the unknown lockType {2}; treated as locked (3)", i,
          car.id, static_cast<int32_t>(car.lockType)));
      car.lockType = LockType::AD;
    }
    CheckRanges(car, i);
  }
  return settings;
}

}  // namespace

std::unique_ptr<CarSettings> CarSettings::FromJsonText(std::string_view text) {
  std::string problem;
  std::optional<nlohmann::ordered_json> json = engine::ParseJson(text, &problem);
  if (!json) {
    engine::Log::Error(engine::Format("CarSettings: the catalogue text is not JSON: {0}", problem));
    return nullptr;
  }
  return FromJsonValue(*json, "text");
}

const CarSettings* CarSettings::Instance() {
  std::unique_ptr<CarSettings>& held = Held();
  if (!held) {
    if (std::optional<nlohmann::ordered_json> json = engine::Resources::LoadJson(FILE_NAME)) {
      held = FromJsonValue(*json, engine::Format("\"{0}\"", FILE_NAME));
    }
  }
  return held.get();
}

void CarSettings::Unload() {
  Held().reset();
}

// The result points into `cars`, so changing that vector can invalidate it. Refusing an empty id
// keeps an unset default car from matching an entry that has no id.
const CarState* CarSettings::FindCarById(std::string_view id) const {
  if (id.empty()) {
    return nullptr;
  }
  for (const CarState& car : cars) {
    if (car.id == id) {
      return &car;
    }
  }
  return nullptr;
}

// Going by id lets a copy of an entry, such as the one a model's holder keeps, find its index. For
// ids a, b, b, the car b gives 1.
int CarSettings::IndexOf(const CarState& car) const {
  for (size_t i = 0; i < cars.size(); ++i) {
    if (cars[i].id == car.id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const CarState* CarSettings::PlayerCar(const engine::SceneObject* ownCar) {
  const CarSettings* catalogue = Instance();
  if (const CarState* entry =
          catalogue ? catalogue->FindCarById(GameState::DefaultCar()) : nullptr) {
    return entry;
  }
  const auto* holder = ownCar ? ownCar->GetComponent<CarStateHolder>() : nullptr;
  // This pointer leads into the holder on `ownCar`, not into the catalogue, so it lasts no longer
  // than that component and its state.
  return holder && holder->state ? &*holder->state : nullptr;
}

}  // namespace game
