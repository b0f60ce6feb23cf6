// Kit-wide settings of the vehicle kit: one object for the whole program, read by every car,
// dashboard and camera when they need a value (so a change applies at once). The game writes
// them from its settings screen; tests put them back with ResetToDefaults.
#pragma once

namespace kits {

enum class VehicleInputMode { KEYBOARD, MOBILE };

class VehicleSettings {
 public:
  static VehicleSettings& Current();
  void ResetToDefaults() { *this = VehicleSettings(); }

  // MOBILE shows the on-screen pedals and steering; keyboard and pad work in both modes.
  VehicleInputMode inputMode = VehicleInputMode::KEYBOARD;
  // A stopped car held on the brake backs up, and gas at a stop drives forward again.
  bool automaticReverse = true;
  // A car the driver leaves keeps its engine running.
  bool keepEnginesRunning = false;
  // Steering from the device tilt, or from the on-screen steering wheel; both off: buttons.
  bool useAccelerometerForSteering = false;
  bool useSteeringWheelForSteering = false;
  // Tilt in g times this is the steer input.
  float gyroSensitivity = 2.0f;
  // How fast button and key steering swings, in full locks per second.
  float uiSteeringSensitivity = 3.0f;
};

}  // namespace kits
