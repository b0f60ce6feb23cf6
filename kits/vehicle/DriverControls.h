// The player's driving controls: keyboard, game pad, tilt and the on-screen dashboard all feed
// the same four inputs. Keys and buttons swing the steering toward full lock at the kit's
// button sensitivity and back to the centre; a stick, the tilt and the steering wheel set it
// directly. Pedals add up and are capped at 1. The kit's key actions are bound on first use.
#pragma once

#include <string_view>

#include "kits/vehicle/DriverInputs.h"

namespace engine {
class InputActions;
}

namespace kits {

class DashboardInput;

// What one source of controls holds this frame.
struct ControlState {
  float gas = 0;
  float brake = 0;
  float handbrake = 0;
  float buttonSteer = 0;  // -1, 0 or 1 from held buttons
  float analogSteer = 0;  // -1..1 from a stick, the tilt or a wheel
  bool analog = false;    // analogSteer is in use

  void Merge(const ControlState& other);
};

class DriverControls {
 public:
  static constexpr std::string_view GAS = "gas";
  static constexpr std::string_view BRAKE = "brake";
  static constexpr std::string_view STEER_LEFT = "steer-left";
  static constexpr std::string_view STEER_RIGHT = "steer-right";
  static constexpr std::string_view HANDBRAKE = "handbrake";
  // Sticks and triggers inside this are at rest.
  static constexpr float DEAD_ZONE = 0.15f;
  // The steering returns to the centre this many times faster than it swings out.
  static constexpr float RETURN_FACTOR = 1.5f;

  // Binds W/S/A/D, the arrows, Space and the pad's shoulders, d-pad and X to the actions
  // above, unless they are bound already.
  static void BindDefaults(engine::InputActions& actions);
  // Keyboard, pad and tilt from the current engine's input.
  static ControlState ReadDevices();
  // Turns the merged state into inputs; `steer` is the swung steering kept by the caller.
  static DriverInputs Resolve(const ControlState& state, float& steer, float dtSeconds);
  // All sources together: devices, then the dashboard when one is given.
  static DriverInputs Read(const DashboardInput* dashboard, float& steer, float dtSeconds);
};

}  // namespace kits
