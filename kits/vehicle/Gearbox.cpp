/*
 * Models torque as one curve per gear over the car's speed, scaled by a fade near the top speed.
 * Update picks the gear and starts a shift timer that only later Update calls run down, so it must
 * be called steadily or DeliveredTorque stays at 0 after a shift.
 */
#include "kits/vehicle/Gearbox.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace kits {

using engine::Mathf;

void Gearbox::Configure(float engineTorque, float maxSpeedKmh, int gearCount) {
  engineTorque = std::max(0.0f, engineTorque);
  maxSpeedKmh_ = std::max(0.0f, maxSpeedKmh);
  int count = std::clamp(gearCount, 1, MAX_GEARS);
  curves_.clear();
  for (int i = 0; i < count; ++i) {
    float top = maxSpeedKmh_ * static_cast<float>(i + 1) / static_cast<float>(count);
    // With six gears the multiplier falls from 2 through 1.8 and 1.6 down to 1; a single gear
    // takes 1, which avoids dividing by zero.
    float share = count == 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(count - 1);
    float peak = engineTorque * Mathf::Lerp(FIRST_GEAR_MULTIPLIER, 1.0f, share);
    // Pulls from a standstill, peaks mid-gear, and is still strong where the next gear takes
    // over, so the car never stalls between gears.
    curves_.emplace_back(std::vector<engine::Keyframe>{
        {0, peak * 0.85f, 0, 0}, {top * 0.5f, peak, 0, 0}, {top, peak * 0.75f, 0, 0}});
  }
  // A smaller gear count must not leave the current gear past the last curve.
  gear_ = std::min(gear_, count - 1);
}

void Gearbox::Update(float speedKmh, float dtSeconds) {
  shiftTimer_ = std::max(0.0f, shiftTimer_ - dtSeconds);
  if (ChangingGear()) {
    return;
  }
  // With a top speed of 200 and six gears, the first gear ends at 33.3: it shifts up above 31.7
  // and back below 26.7, and the gap keeps it from flipping between gears.
  if (gear_ < GearCount() - 1 && speedKmh > GearTopSpeed(gear_) * SHIFT_UP_SHARE) {
    ++gear_;
    shiftTimer_ = shiftSeconds;
  } else if (gear_ > 0 && speedKmh < GearTopSpeed(gear_ - 1) * SHIFT_DOWN_SHARE) {
    --gear_;
    shiftTimer_ = shiftSeconds;
  }
}

void Gearbox::Reset() {
  gear_ = 0;
  shiftTimer_ = 0;
}

float Gearbox::GearTopSpeed(int gear) const {
  return maxSpeedKmh_ * static_cast<float>(ClampGear(gear) + 1) / static_cast<float>(GearCount());
}

float Gearbox::WheelTorque(int gear, float speedKmh) const {
  float speed = std::fabs(speedKmh);
  // The floor avoids dividing by zero when the top speed is 0.
  float fadeWidth = std::max(maxSpeedKmh_ * TOP_SPEED_FADE_SHARE, 1e-3f);
  float fade = Mathf::Clamp01((maxSpeedKmh_ - speed) / fadeWidth);
  return TorqueCurve(gear).Evaluate(speed) * fade;
}

float Gearbox::DeliveredTorque(float speedKmh) const {
  return ChangingGear() ? 0.0f : WheelTorque(gear_, speedKmh);
}

float Gearbox::EngineRpm(float speedKmh, float idleRpm, float maxRpm) const {
  float top = GearTopSpeed(gear_);
  float share = top > 0 ? Mathf::Clamp01(std::fabs(speedKmh) / top) : 0.0f;
  return Mathf::Lerp(idleRpm, maxRpm, share);
}

int Gearbox::ClampGear(int gear) const {
  return std::clamp(gear, 0, GearCount() - 1);
}

}  // namespace kits
