/*
 * Connects a component to the input system: focus and pause changes arrive through listeners held
 * only while it is enabled, and the back key is polled each frame. The private handlers forward to
 * the virtual hooks, so subclasses override those without touching the subscriptions.
 */
#include "game/core/MobileBehaviour.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace game {

void MobileBehaviour::OnEnabled() {
  engine::InputSystem& input = engine::InputSystem::Current();
  input.onFocusChanged.AddListener(this, &MobileBehaviour::HandleFocusChanged);
  input.onPauseChanged.AddListener(this, &MobileBehaviour::HandlePauseChanged);
}

// Must mirror OnEnabled pair for pair, or the input system would keep calling a disabled
// component.
void MobileBehaviour::OnDisabled() {
  engine::InputSystem& input = engine::InputSystem::Current();
  input.onFocusChanged.RemoveListener(this, &MobileBehaviour::HandleFocusChanged);
  input.onPauseChanged.RemoveListener(this, &MobileBehaviour::HandlePauseChanged);
}

void MobileBehaviour::OnFrame() {
  if (engine::Input::BackKeyReleased()) {
    OnBackPressed();
  }
}

void MobileBehaviour::HandleFocusChanged(bool focused) {
  OnApplicationFocus(focused);
}
void MobileBehaviour::HandlePauseChanged(bool paused) {
  OnApplicationPause(paused);
}

}  // namespace game
