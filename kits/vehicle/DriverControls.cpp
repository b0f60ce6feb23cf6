/*
 * Gathers the control sources into one ControlState and turns it into the four inputs. Read takes
 * the devices first, merges the dashboard, then lets Resolve clamp the sums, so Merge may leave
 * values above 1. The steering carries over between frames in the caller's steer variable, which
 * Resolve both reads and writes, so each car needs its own.
 */
#include "kits/vehicle/DriverControls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"
#include "kits/vehicle/DashboardInput.h"
#include "kits/vehicle/VehicleSettings.h"

namespace kits {

using engine::InputSystem;
using engine::KeyCode;
using engine::Mathf;
using engine::PadButton;

namespace {

// Values at or past the dead zone pass unscaled, so an axis jumps from 0 to 0.15 at the edge.
float OutsideDeadZone(float value) {
  return std::fabs(value) < DriverControls::DEAD_ZONE ? 0.0f : value;
}

}  // namespace

void ControlState::Merge(const ControlState& other) {
  gas += other.gas;
  brake += other.brake;
  handbrake += other.handbrake;
  buttonSteer += other.buttonSteer;
  // Of two analog sources the one turned further wins, rather than their sum; on a tie the first
  // stays.
  if (other.analog && (!analog || std::fabs(other.analogSteer) > std::fabs(analogSteer))) {
    analogSteer = other.analogSteer;
    analog = true;
  }
}

void DriverControls::BindDefaults(engine::InputActions& actions) {
  // The gas action stands for the whole set: once it exists nothing is bound, so calling this on
  // every read adds no duplicates.
  if (actions.FindButton(GAS) != nullptr) {
    return;
  }
  for (KeyCode key : {KeyCode::W, KeyCode::UP_ARROW}) {
    actions.BindButton(GAS, key);
  }
  for (KeyCode key : {KeyCode::S, KeyCode::DOWN_ARROW}) {
    actions.BindButton(BRAKE, key);
  }
  for (KeyCode key : {KeyCode::A, KeyCode::LEFT_ARROW}) {
    actions.BindButton(STEER_LEFT, key);
  }
  for (KeyCode key : {KeyCode::D, KeyCode::RIGHT_ARROW}) {
    actions.BindButton(STEER_RIGHT, key);
  }
  actions.BindButton(HANDBRAKE, KeyCode::SPACE);
  actions.BindButton(GAS, PadButton::RIGHT_SHOULDER);
  actions.BindButton(BRAKE, PadButton::LEFT_SHOULDER);
  actions.BindButton(STEER_LEFT, PadButton::DPAD_LEFT);
  actions.BindButton(STEER_RIGHT, PadButton::DPAD_RIGHT);
  actions.BindButton(HANDBRAKE, PadButton::X);
}

ControlState DriverControls::ReadDevices() {
  InputSystem& input = InputSystem::Current();
  BindDefaults(input.Actions());
  auto held = [&input](std::string_view action) { return input.GetButton(action) ? 1.0f : 0.0f; };
  ControlState state;
  state.gas = held(GAS) + OutsideDeadZone(input.GetPadAxis(engine::PadAxis::TRIGGER_RIGHT));
  state.brake = held(BRAKE) + OutsideDeadZone(input.GetPadAxis(engine::PadAxis::TRIGGER_LEFT));
  state.handbrake = held(HANDBRAKE);
  state.buttonSteer = held(STEER_RIGHT) - held(STEER_LEFT);
  float stick = OutsideDeadZone(input.GetPadAxis(engine::PadAxis::LEFT_X));
  if (stick != 0) {
    state.analogSteer = stick;
    state.analog = true;
  }
  const VehicleSettings& settings = VehicleSettings::Current();
  if (settings.useAccelerometerForSteering) {
    ControlState tilt;
    tilt.analogSteer = Mathf::Clamp(input.Acceleration().x * settings.gyroSensitivity, -1.0f, 1.0f);
    // Tilt counts as analog even at exactly 0, so while it is on the steering buttons have no
    // effect.
    tilt.analog = true;
    state.Merge(tilt);
  }
  return state;
}

DriverInputs DriverControls::Resolve(const ControlState& state, float& steer, float dtSeconds) {
  DriverInputs out;
  out.gas = Mathf::Clamp01(state.gas);
  out.brake = Mathf::Clamp01(state.brake);
  out.handbrake = Mathf::Clamp01(state.handbrake);
  if (state.analog) {
    steer = Mathf::Clamp(state.analogSteer, -1.0f, 1.0f);
  } else {
    float target = Mathf::Clamp(state.buttonSteer, -1.0f, 1.0f);
    float rate = VehicleSettings::Current().uiSteeringSensitivity * dtSeconds;
    // The faster rate applies when the target is nearer the centre or on the other side: steer 0.5
    // with target -1 gives a product of -0.5, so it moves at 1.5 times the rate until it reaches
    // the centre.
    bool returning = std::fabs(target) < std::fabs(steer) || target * steer < 0;
    steer = Mathf::MoveTowards(steer, target, returning ? rate * RETURN_FACTOR : rate);
  }
  out.steer = steer;
  return out;
}

DriverInputs DriverControls::Read(const DashboardInput* dashboard, float& steer, float dtSeconds) {
  ControlState state = ReadDevices();
  if (dashboard) {
    state.Merge(dashboard->State());
  }
  return Resolve(state, steer, dtSeconds);
}

}  // namespace kits
