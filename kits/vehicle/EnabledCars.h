// The car controllers enabled in one engine, kept as they are enabled and disabled, so code that
// looks at every car now and then (headlights at dusk) walks the cars, not the whole scene.
// Each engine has its own list, so engines in one process (tests) never share cars.
#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace kits {

class CarController;

class EnabledCars final : public engine::EngineSystem {
 public:
  // The current engine's list (made on first use).
  static EnabledCars& Current();

  // In the order they were enabled; a car of a torn-down scene may read as null.
  const std::vector<engine::Ref<CarController>>& Cars() const { return cars_; }

 private:
  friend class CarController;
  void Add(CarController& car);
  // From the current engine's list, when it has one.
  static void Remove(CarController& car);

  std::vector<engine::Ref<CarController>> cars_;
};

}  // namespace kits
