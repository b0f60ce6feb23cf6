// Which openable part of a car a CarPart is. The four doors are exactly the values below 4.
#pragma once

namespace game {

enum class CarPartType {
  DOOR_FL = 0,
  DOOR_FR = 1,
  DOOR_RL = 2,
  DOOR_RR = 3,
  TRUNK = 4,
  HOOD = 5,
  GAS_TANK = 6,
  HOPPER = 7,
  WINDOW_FL = 8,
  WINDOW_FR = 9,
  WINDOW_RL = 10,
  WINDOW_RR = 11,
};

constexpr bool IsDoor(CarPartType type) {
  return static_cast<int>(type) < 4;
}

}  // namespace game
