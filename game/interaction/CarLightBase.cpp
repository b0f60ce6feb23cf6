/*
 * Works out a lamp's brightness from its car each frame, stores it and passes it to Lighting. All
 * indicator lamps of a car share the one timer on its controller, which they read and reset but do
 * not advance.
 */
#include "game/interaction/CarLightBase.h"

#include "engine/core/SceneObject.h"

namespace game {

void CarLightBase::OnCreated() {
  CarLamp::OnCreated();
  carController = Owner().GetComponentInParent<kits::CarController>(true);
}

float CarLightBase::Blink() const {
  return carController->indicatorTimer < BLINK_ON_SECONDS ? MAX_LIGHT_INTENCITY : 0;
}

float CarLightBase::Intensity() const {
  const kits::CarController* car = carController.Get();
  if (!car) {
    return 0;
  }
  switch (lightType) {
    case CarLightType::HeadLight:
      return car->lowBeamHeadLightsOn || car->highBeamHeadLightsOn ? MAX_LIGHT_INTENCITY : 0;
    case CarLightType::BrakeLight:
      if (car->inputs.brake > BRAKE_INPUT_THRESHOLD) {
        return MAX_LIGHT_INTENCITY;
      }
      return car->EngineRunning() ? RUNNING_LIGHT_INTENCITY : 0;
    case CarLightType::ReverseLight:
      return car->direction == -1 ? MAX_LIGHT_INTENCITY : 0;
    case CarLightType::Indicator: {
      // The sign of the local x gives the side: a lamp at -0.7 stays dark in RIGHT mode, while one
      // at exactly 0 blinks for both sides.
      const float x = OwnerTransform().LocalPosition().x;
      switch (car->GetIndicatorMode()) {
        case kits::IndicatorMode::OFF:
          return 0;
        case kits::IndicatorMode::RIGHT:
          return x < 0 ? 0 : Blink();
        case kits::IndicatorMode::LEFT:
          return x > 0 ? 0 : Blink();
        case kits::IndicatorMode::ALL:
          return Blink();
      }
    }
  }
  return 0;
}

void CarLightBase::OnFrame() {
  LightIntencity = Intensity();
  if (kits::CarController* car = carController.Get(); car && lightType == CarLightType::Indicator) {
    // Holding the timer at 0 while off makes the next signal begin with its lit half. The reset
    // follows Intensity, so this lamp's reading comes from before it.
    if (car->GetIndicatorMode() == kits::IndicatorMode::OFF ||
        car->indicatorTimer >= BLINK_PERIOD_SECONDS) {
      car->indicatorTimer = 0;
    }
  }
  Lighting(LightIntencity);
}

}  // namespace game
