/*
 * Keeps one list of enabled cars per engine: asking for the list creates it when needed, while
 * removing a car only looks it up and does nothing without an engine or list.
 */
#include "kits/vehicle/EnabledCars.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "kits/vehicle/CarController.h"

namespace kits {

EnabledCars& EnabledCars::Current() {
  return engine::Engine::Current().GetOrAddSystem<EnabledCars>();
}

void EnabledCars::Add(CarController& car) {
  cars_.emplace_back(&car);
}

void EnabledCars::Remove(CarController& car) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  EnabledCars* list = engine ? engine->GetSystem<EnabledCars>() : nullptr;
  if (!list) {
    return;
  }
  // Entries that have become null are dropped in the same pass.
  std::erase_if(list->cars_,
                [&car](const engine::Ref<CarController>& c) { return !c || c.Get() == &car; });
}

}  // namespace kits
