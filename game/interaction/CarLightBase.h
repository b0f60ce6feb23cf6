// The lamp logic of a car: every frame each lamp works out how bright it is from its car (head
// lamps from the beams, brake lamps from the brake and the engine, reverse lamps from the
// direction, indicators from the indicator mode and the car's indicator timer, blinking on the
// side of the mode) and hands that to the kit's lamp, which drives the light sources.
#pragma once

#include "engine/core/Ref.h"
#include "kits/vehicle/CarController.h"
#include "kits/vehicle/CarLamp.h"

namespace game {

enum class CarLightType { HeadLight = 0, BrakeLight = 1, ReverseLight = 2, Indicator = 3 };

class CarLightBase : public kits::CarLamp {
 public:
  CITYDRIVE_COMPONENT(CarLightBase)

  static constexpr float RUNNING_LIGHT_INTENCITY = 0.4f;
  static constexpr float MAX_LIGHT_INTENCITY = 1;
  // The brake input above which the brake lamps light fully.
  static constexpr float BRAKE_INPUT_THRESHOLD = 0.1f;
  // An indicator is lit for the first half of each second of the car's indicator timer.
  static constexpr float BLINK_ON_SECONDS = 0.5f;
  static constexpr float BLINK_PERIOD_SECONDS = 1;

  CarLightType lightType = CarLightType::HeadLight;
  float LightIntencity = 0;
  // Among its parents, found when created.
  engine::Ref<kits::CarController> carController;

  CarLightBase() = default;
  CarLightBase(const CarLightBase& other) : CarLamp(other), lightType(other.lightType) {}

  // How bright this lamp is now (0 without a car).
  float Intensity() const;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  float Blink() const;
};

}  // namespace game
