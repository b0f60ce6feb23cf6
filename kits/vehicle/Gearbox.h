// An automatic gearbox with the engine's torque curve. The forward gears split the speed range
// up to the top speed evenly; lower gears multiply the torque more. Torque fades to nothing at
// the top speed, so a car at full gas settles there. A shift takes `shiftSeconds`, during which
// no torque reaches the wheels. Configure again after changing torque, top speed or gears.
#pragma once

#include <vector>

#include "engine/math/AnimationCurve.h"

namespace kits {

class Gearbox {
 public:
  static constexpr int MAX_GEARS = 8;
  // The first gear multiplies the engine torque by this, the top gear by 1.
  static constexpr float FIRST_GEAR_MULTIPLIER = 2.0f;
  // Shift up above this share of a gear's top speed, down below this share of the lower gear's.
  static constexpr float SHIFT_UP_SHARE = 0.95f;
  static constexpr float SHIFT_DOWN_SHARE = 0.8f;
  // The torque fades out over this share of the top speed below it.
  static constexpr float TOP_SPEED_FADE_SHARE = 0.08f;

  Gearbox() { Configure(2000, 200, 6); }

  // Builds the torque curve of every gear; `engineTorque` in N·m at the driven wheels in the
  // top gear. Gear counts outside 1..MAX_GEARS are clamped; negative values read as 0.
  void Configure(float engineTorque, float maxSpeedKmh, int gearCount);
  // Shifts for the forward speed; counts the shift time down.
  void Update(float speedKmh, float dtSeconds);
  // Back to the first gear with no shift under way.
  void Reset();

  int GearCount() const { return static_cast<int>(curves_.size()); }
  int CurrentGear() const { return gear_; }
  bool ChangingGear() const { return shiftTimer_ > 0; }
  float shiftSeconds = 0.25f;

  float MaxSpeedKmh() const { return maxSpeedKmh_; }
  float GearTopSpeed(int gear) const;
  const engine::AnimationCurve& TorqueCurve(int gear) const { return curves_[ClampGear(gear)]; }
  // Full-throttle torque at the driven wheels (N·m) in `gear` at `speedKmh`, top-speed fade
  // included, 0 past the top speed.
  float WheelTorque(int gear, float speedKmh) const;
  // What the current gear delivers now: nothing while shifting.
  float DeliveredTorque(float speedKmh) const;
  // Engine speed for `speedKmh` in the current gear, between the idle and the limiter.
  float EngineRpm(float speedKmh, float idleRpm, float maxRpm) const;

 private:
  int ClampGear(int gear) const;

  std::vector<engine::AnimationCurve> curves_;
  float maxSpeedKmh_ = 0;
  int gear_ = 0;
  float shiftTimer_ = 0;
};

}  // namespace kits
