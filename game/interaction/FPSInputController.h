// Turns the walking HUD's touch input into the first-person kit's commands: drags aim the look
// (inverted when the settings say so), the joystick moves the walker, and pushing straight ahead
// for timeToAutosprint seconds makes it sprint at 1.4 times speed until the walker next gets
// into a car (this controller is disabled then).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandlers.h"
#include "game/interaction/VirtualJoistick.h"
#include "kits/character/CharacterMotor.h"
#include "kits/character/LookController.h"

namespace game {

class FPSInputController final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(FPSInputController)

  static constexpr float SPRINT_MULTIPLIER = 1.4f;

  // The look controller and the motor on the same object, found when created.
  engine::Ref<kits::LookController> fpsMotor;
  engine::Ref<kits::CharacterMotor> characterMotor;
  // Aim per dragged pixel.
  float TouchSensMult = 0.05f;
  float timeToAutosprint = 1;
  engine::Vector3 moveDirection;
  float timer = 0;
  // The scene's joystick, found when created.
  engine::Ref<VirtualJoistick> joistick;
  bool Inverted = false;

  void OnDrag(const engine::PointerEventData& data);
  // A flat joystick reading (z 0, y set) is taken as (x, 0, y): forward is the joystick's up.
  void OnMove(engine::Vector3 direction);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnSettingsClosed();
};

}  // namespace game
