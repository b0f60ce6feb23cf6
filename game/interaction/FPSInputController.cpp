/*
 * Turns drags into aiming and joystick directions into walking, through the look controller and
 * motor on the same object. OnMove also times how long the stick points ahead and raises the
 * motor's multiplier; OnDisabled stops the walker and puts the multiplier back to 1. The inversion
 * setting is copied on enabling and whenever the settings close, so a drag uses the copy.
 */
#include "game/interaction/FPSInputController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerHandlers.h"
#include "game/interaction/VirtualJoistick.h"
#include "game/ui/GameSettings.h"
#include "kits/character/CharacterMotor.h"
#include "kits/character/LookController.h"

namespace game {

namespace {

// A joystick this far off straight ahead still counts as pushing ahead for the sprint.
constexpr float SPRINT_SIDEWAYS_LIMIT = 0.5f;
constexpr float SPRINT_FORWARD_MINIMUM = 0.5f;

bool SettingsInvertLook() {
  // Without a settings instance the look is not inverted.
  GameSettings* settings = GameSettings::Instance();
  return settings != nullptr && settings->InverseControl();
}

}  // namespace

void FPSInputController::OnCreated() {
  fpsMotor = Owner().GetComponent<kits::LookController>();
  characterMotor = Owner().GetComponent<kits::CharacterMotor>();
  joistick = engine::FindComponent<VirtualJoistick>(true);
}

void FPSInputController::OnEnabled() {
  if (VirtualJoistick* stick = joistick.Get()) {
    stick->SetEnabled(true);
  }
  GameSettings::onSettingsClosed.Add(this, &FPSInputController::OnSettingsClosed);
  Inverted = SettingsInvertLook();
}

void FPSInputController::OnDisabled() {
  moveDirection = engine::Vector3::Zero();
  if (kits::CharacterMotor* motor = characterMotor.Get()) {
    // A zero direction is sent so that the motor does not keep the last one from OnMove.
    motor->Move(moveDirection);
    motor->boostMultiplier = 1;
  }
  if (VirtualJoistick* stick = joistick.Get()) {
    stick->SetEnabled(false);
  }
  GameSettings::onSettingsClosed.Remove(this, &FPSInputController::OnSettingsClosed);
}

void FPSInputController::OnSettingsClosed() {
  Inverted = SettingsInvertLook();
}

void FPSInputController::OnDrag(const engine::PointerEventData& data) {
  engine::Vector2 aim{data.delta.x * TouchSensMult, data.delta.y * TouchSensMult};
  if (Inverted) {
    aim = {-aim.x, -aim.y};
  }
  if (kits::LookController* look = fpsMotor.Get()) {
    look->Aim(aim);
  }
}

void FPSInputController::OnMove(engine::Vector3 direction) {
  // A reading of (0.3, 0.8, 0) becomes (0.3, 0, 0.8), while a direction that already has a z part
  // passes unchanged.
  if (direction.z == 0 && direction.y != 0) {
    direction = {direction.x, 0, direction.y};
  }
  moveDirection = direction;
  kits::CharacterMotor* motor = characterMotor.Get();
  if (motor != nullptr) {
    motor->Move(direction);
  }
  const bool ahead = direction.x > -SPRINT_SIDEWAYS_LIMIT && direction.x < SPRINT_SIDEWAYS_LIMIT &&
                     direction.z > SPRINT_FORWARD_MINIMUM;
  // One frame's time is added per call, so the timer counts seconds when OnMove is called once a
  // frame. With x 0.2 and z 0.8 it grows; with x 0.6 it falls back to 0.
  timer = ahead ? timer + engine::Time::DeltaTime() : 0;
  if (timer > timeToAutosprint && motor != nullptr) {
    motor->boostMultiplier = SPRINT_MULTIPLIER;
  }
}

}  // namespace game
