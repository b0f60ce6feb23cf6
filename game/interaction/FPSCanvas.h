// The walking HUD: drags turn the view and the joystick walks, through the walker's
// FPSInputController; the enter button is shown exactly while the scanner has a near car with a
// body, the player is not in it and its driver's door is open, and pressing it asks the bus to
// seat the player there. The city scene controller shows the HUD exactly while the player walks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "game/interaction/FPSInputController.h"
#include "game/interaction/PlayerBehaviour.h"

namespace game {

class FPSCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(FPSCanvas)

  engine::Ref<engine::Button> carEnterButton;
  // The walker's, found when created, and the scanner beside it.
  engine::Ref<FPSInputController> fpsInput;
  engine::Ref<PlayerBehaviour> player;

  FPSCanvas() = default;
  // A copy takes the authored button, never what the original found.
  FPSCanvas(const FPSCanvas& other) : Component(other), carEnterButton(other.carEnterButton) {}

  void OnDrag(const engine::PointerEventData& data);
  void OnMove(engine::Vector3 direction);
  void OnEnterCarButtonPressed();
  // Whether the enter button should be offered now.
  bool CanEnterNearCar() const;

 protected:
  void OnCreated() override;
  void OnUiPass() override;
};

}  // namespace game
