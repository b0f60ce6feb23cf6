// Put on every car model made from a catalogue entry: the way from a car in the scene back to
// its entry. Empty (no state) on a model that was not made from the catalogue.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/ownership/CarState.h"

namespace game {

class CarStateHolder final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarStateHolder)

  std::optional<CarState> state;
};

}  // namespace game
