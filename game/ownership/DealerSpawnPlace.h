// A dealer place: where the display model of one catalogue car stands for sale. The i-th
// active place among the car manager's children offers catalogue entry i; places of free cars
// are switched off.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "game/ownership/CarState.h"

namespace game {

class DealerSpawnPlace final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(DealerSpawnPlace)

  // The car offered here; set by the car manager.
  std::optional<CarState> state;
};

}  // namespace game
