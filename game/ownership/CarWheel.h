// A wheel mount of a tunable car: the transform the car spins and steers. Its only children are
// the wheel model, which tuning replaces with the chosen one.
#pragma once

#include "engine/core/Component.h"

namespace game {

class CarWheel final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarWheel)
};

}  // namespace game
