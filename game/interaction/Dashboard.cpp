/*
 * Turns engine and road speed into needle angles and whole-number text in the late-frame step.
 * While there is no car, or it cannot be controlled, the gauges keep their last reading.
 */
#include "game/interaction/Dashboard.h"

#include <algorithm>

#include "engine/core/TextFormat.h"
#include "engine/math/Quaternion.h"

namespace game {

namespace {

void Show(const Dashboard::Controller& gauge, float value, float top) {
  // A top of zero would divide by zero, so the needle then rests at minAngle. The text shows the
  // value itself, not limited by top.
  const float ratio = top > 0 ? value / top : 0;
  if (engine::SceneObject* needle = gauge.transform.Get()) {
    needle->transform.SetLocalRotation(
        engine::Quaternion::AngleAxis(Dashboard::NeedleAngle(gauge, ratio), {0, 0, 1}));
  }
  if (engine::Text* text = gauge.text.Get()) {
    text->text = engine::ToInvariantString(static_cast<int64_t>(value));
  }
}

}  // namespace

float Dashboard::NeedleAngle(const Controller& gauge, float ratio) {
  // The angles may run either way: from 120 to -120, a ratio of 0.25 gives 60.
  return gauge.minAngle + (gauge.maxAngle - gauge.minAngle) * std::clamp(ratio, 0.0f, 1.0f);
}

void Dashboard::OnCreated() {
  car = Owner().GetComponentInParent<kits::CarController>(true);
}

void Dashboard::OnLateFrame() {
  kits::CarController* controller = car.Get();
  if (!controller || !controller->canControl) {
    return;
  }
  Show(rpm, controller->EngineRpm(), controller->maxEngineRpm);
  Show(speed, controller->Speed(), controller->maxSpeedKmh);
}

}  // namespace game
