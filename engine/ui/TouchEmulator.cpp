/*
 * Turns an input action into a touch on the owner's rect. Enabling takes a touch id and registers
 * with the UI; Emulate then compares the action with touching_ to send a press, move or release,
 * and disabling cancels a touch still held.
 */
#include "engine/ui/TouchEmulator.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void TouchEmulator::OnEnabled() {
  UiSystem& ui = UiSystem::Current();
  // A clone gets its own finger.
  touchId_ = ui.NextEmulatedTouchId();
  touching_ = false;
  ui.Register(*this);
}

void TouchEmulator::OnDisabled() {
  if (touching_) {
    InputSystem::Current().InjectTouchCancel(touchId_);
    touching_ = false;
  }
  // Find does not create a UI system, unlike Current, so disabling during shutdown does not bring
  // one back.
  if (UiSystem* ui = UiSystem::Find()) {
    ui->Unregister(*this);
  }
}

void TouchEmulator::Emulate(InputSystem& input) {
  auto* rect = Owner().GetComponent<RectTransform>();
  if (!rect || touchId_ < 0) {
    return;
  }
  rect->Sync();
  Rect r = rect->GetRect();
  Vector2 local = r.Center();
  bool active = false;
  if (mode == TouchEmulationMode::BUTTON) {
    // A press and release fed within one frame still holds the touch for that frame.
    active = input.GetButton(action) || input.GetButtonDown(action);
  } else {
    Vector2 direction = input.GetDirection(action);
    active = direction.SqrLength() > 0;
    // A full push right on a control 200 wide with reach 0.9 lands 90 from the centre; vertical
    // pushes use the width too.
    local += direction * (r.width * 0.5f * reach);
  }
  Vector3 world = OwnerTransform().TransformPoint({local.x, local.y, 0});
  Vector2 position{world.x, world.y};
  if (active && !touching_) {
    input.EmulateTouch(touchId_, PointerAction::DOWN, position);
    touching_ = true;
  } else if (active && position != last_) {
    input.EmulateTouch(touchId_, PointerAction::MOVE, position);
  } else if (!active && touching_) {
    // Releases at the last held point, because a stick's position has already returned to the
    // centre by now.
    input.EmulateTouch(touchId_, PointerAction::UP, last_);
    touching_ = false;
  }
  last_ = position;
}

}  // namespace engine
