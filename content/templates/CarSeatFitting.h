// Equips a drivable car model with its seat and horn: an EnterExitCar on the root beside the car
// controller, its get-out point the model's "GetOutPoint" child (on the driver's side, turned to
// face along the car, since the walker takes its heading), and a "Horn" child with a looping,
// spatial horn sound. Only the player's drivable models get one: with a seat, a computer's or a
// display car would be offered to the player as a near car.
#pragma once

#include "engine/core/SceneObject.h"
#include "game/interaction/EnterExitCar.h"

namespace game {

class CarSeatFitting {
 public:
  static constexpr const char* GET_OUT_POINT = "GetOutPoint";
  static constexpr const char* HORN = "Horn";

  // Call while the model is being built (before it is live). A model without a get-out point
  // gets the seat's default one when it goes live.
  static EnterExitCar& FitSeat(engine::SceneObject& root);
};

}  // namespace game
