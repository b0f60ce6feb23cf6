// The number plate of a car model: UpdateNumber raises onNumberUpdate with the plate text, and
// its listeners (the plates' texts) draw it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class CarNumber final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(CarNumber)

  engine::Event<std::string> onNumberUpdate;

  void UpdateNumber(const std::string& number) { onNumberUpdate(number); }
};

}  // namespace game
