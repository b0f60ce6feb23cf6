// Equips a car model that has the standard part tree (hinge pivots DoorFL, DoorFR, DoorRL,
// DoorRR, Hood, Trunk and FuelLid under its root) with its body state: an animated, sounding
// interactive part and a CarPart on each pivot, CarBehaviour on the root and cargo slots in the
// trunk. Only the player's drivable models also get a tank and an odometer: with the same car id
// a display or computer-driven copy would read and overwrite the player's stored values.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/interaction/CarBehaviour.h"
#include "game/interaction/CarPartType.h"
#include "game/interaction/Gasoline.h"
#include "game/interaction/GasolineUI.h"

namespace game {

class CarBodyFitting {
 public:
  static constexpr int TRUNK_SLOTS = 3;

  struct OpenablePart {
    const char* pivot;  // the child of the root that turns
    CarPartType type;
    engine::Vector3 openEulerDegrees;
    float seconds;
  };
  // Doors swing out about 65 degrees, mirrored left and right; hood and trunk lift; the lid
  // swings out.
  static constexpr OpenablePart OPENABLE_PARTS[] = {
      {"DoorFL", CarPartType::DOOR_FL, {0, 65, 0}, 0.8f},
      {"DoorFR", CarPartType::DOOR_FR, {0, -65, 0}, 0.8f},
      {"DoorRL", CarPartType::DOOR_RL, {0, 65, 0}, 0.8f},
      {"DoorRR", CarPartType::DOOR_RR, {0, -65, 0}, 0.8f},
      {"Hood", CarPartType::HOOD, {-55, 0, 0}, 1.0f},
      {"Trunk", CarPartType::TRUNK, {60, 0, 0}, 1.0f},
      {"FuelLid", CarPartType::GAS_TANK, {0, -80, 0}, 0.6f},
  };

  // The parts the model has (missing pivots are skipped), their sounds, the car-level part state
  // and a "TrunkSpace" with its slots. Call while the model is being built (before it is live).
  static CarBehaviour& FitParts(engine::SceneObject& root);
  // The tank (with a "FuelFiller" dock beside the lid for the pump's pistol) and the odometer,
  // both for catalogue id `carId`.
  static Gasoline& FitTankAndOdometer(engine::SceneObject& root, const std::string& carId);
  // The car HUD's fuel gauge on existing UI objects: the gauge on `gauge`, the filled `fill`
  // image coloured red (empty) to green (full) and bound to the shown level, and the pulsing
  // low-fuel `indicator` (may be null).
  static GasolineUI& FitFuelGauge(engine::SceneObject& gauge, engine::Image& fill,
                                  engine::RectTransform* indicator);
};

}  // namespace game
