// The enter-exit key (G, pad Start) for as long as the HUDs have no enter and exit buttons for
// it to press: on foot it raises the in-car event for the nearest free car seat within `reach`
// of the walker; in a car it raises the exit for the current car. It sits beside the city's
// GameController.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class EnterExitCar;

class EnterExitKey final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(EnterExitKey)

  static constexpr std::string_view ACTION = "enter-exit";

  // Metres from the walker to the car's root.
  float reach = 4;

  // The seat the key would take the walker into now, or null.
  EnterExitCar* NearestSeat() const;
  // What a press does.
  void Press();

 protected:
  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace game
