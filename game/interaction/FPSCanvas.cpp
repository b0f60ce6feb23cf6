#include "game/interaction/FPSCanvas.h"

#include "engine/core/Engine.h"

namespace game {

void FPSCanvas::OnCreated() {
  fpsInput = engine::FindComponent<FPSInputController>(true);
}

void FPSCanvas::OnDrag(const engine::PointerEventData& data) {
  if (FPSInputController* input = fpsInput.Get()) {
    input->OnDrag(data);
  }
}

void FPSCanvas::OnMove(engine::Vector3 direction) {
  if (FPSInputController* input = fpsInput.Get()) {
    input->OnMove(direction);
  }
}

}  // namespace game
