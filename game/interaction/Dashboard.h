// The needle gauges in a car's cabin: while the player drives, each needle turns about its z
// axis from minAngle to maxAngle degrees with the engine's share of its top rpm, or the car's
// share of its top speed, and its text shows the whole number.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"

namespace game {

class Dashboard final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(Dashboard)

  struct Controller {
    engine::Ref<engine::SceneObject> transform;  // the needle
    float minAngle = 0;
    float maxAngle = 100;
    engine::Ref<engine::Text> text;
  };

  Controller rpm;
  Controller speed;
  // Among its parents, found when created.
  engine::Ref<kits::CarController> car;

  // The needle's angle for a reading that is `ratio` of the scale.
  static float NeedleAngle(const Controller& gauge, float ratio);

 protected:
  void OnCreated() override;
  void OnLateFrame() override;
};

}  // namespace game
