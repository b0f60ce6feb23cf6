// The dealer and delivery interface's list of cars awaiting delivery, in the order they were
// handed over, each with the bought moment noted for it (ticks of the game clock).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/ownership/CarState.h"

namespace game {

class CarManagerUI final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarManagerUI)

  std::vector<std::pair<CarState, int64_t>> deliveringCars;

  // Notes the car with its stored bought moment, adding it when it is not listed yet.
  void DeliverCar(const CarState& car);
};

}  // namespace game
