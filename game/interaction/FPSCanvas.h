// The walking HUD: drags turn the view and the joystick walks, through the walker's
// FPSInputController. The city scene controller shows it exactly while the player walks.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerHandlers.h"
#include "game/interaction/FPSInputController.h"

namespace game {

class FPSCanvas final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(FPSCanvas)

  // The walker's, found when created.
  engine::Ref<FPSInputController> fpsInput;

  void OnDrag(const engine::PointerEventData& data);
  void OnMove(engine::Vector3 direction);

 protected:
  void OnCreated() override;
};

}  // namespace game
