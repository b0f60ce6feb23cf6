/*
 * Each frame picks a touch, decides whether the knob is held, then places the knob and sends its
 * direction. The clamped knob position and the raw touch position are kept apart, and both carry
 * over to the next frame.
 */
#include "game/interaction/VirtualJoistick.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

void VirtualJoistick::OnEnabled() {
  canvas = Owner().GetComponentInParent<engine::Canvas>();
  Show(true);
}

void VirtualJoistick::OnDisabled() {
  pressed_ = false;
  Show(false);
}

void VirtualJoistick::Show(bool visible) {
  for (engine::RectTransform* part : {joistick.Get(), thumb.Get()}) {
    // A part on this component's own object is skipped, since switching that object off would
    // disable the joystick itself.
    if (part != nullptr && &part->Owner() != &Owner()) {
      part->Owner().SetActive(visible);
    }
  }
}

void VirtualJoistick::OnFrame() {
  engine::RectTransform* base = joistick.Get();
  if (base == nullptr) {
    return;
  }
  isPointDown_ = false;
  float nearest = std::numeric_limits<float>::max();
  const engine::Rect rect = base->GetRect();
  for (const engine::Touch& touch : engine::Input::Touches()) {
    std::optional<engine::Vector2> local = base->ScreenPointToLocalPoint(touch.position);
    if (!local) {
      continue;
    }
    // While held, the touch nearest the knob wins; otherwise the first one inside the base does.
    if (pressed_) {
      const float distance = (*local - localJoistickPos_).Length();
      if (distance < nearest) {
        nearest = distance;
        joistickPos_ = *local;
      }
    } else if (rect.Contains(*local)) {
      joistickPos_ = *local;
      isPointDown_ = true;
      break;
    }
  }
  const float width = rect.width;
  if (pressed_) {
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // The jump is measured between raw touches, so a finger resting far outside the base keeps its
    // hold. At width 200 and scale 1, a move of 200 or more releases.
    pressed_ = engine::Input::TouchCount() > 0 &&
               (joistickPos_ - lastJoistickPos_).Length() < scale * width;
  } else {
    pressed_ = isPointDown_;
  }
  if (pressed_) {
    lastJoistickPos_ = joistickPos_;
    // At width 200 a touch at (300, 0) puts the knob at (100, 0).
    localJoistickPos_ = engine::Vector2::ClampLength(joistickPos_, width * 0.5f);
  } else {
    localJoistickPos_ = rect.Center();
    lastJoistickPos_ = localJoistickPos_;
  }
  if (engine::RectTransform* knob = thumb.Get()) {
    knob->OwnerTransform().SetPosition(
        base->OwnerTransform().TransformPoint({localJoistickPos_.x, localJoistickPos_.y, 0}));
  }
  engine::Vector3 direction;
  // A zero vector has no direction to normalise. Knobs 10 and 100 units to the right both send (1,
  // 0, 0).
  if (localJoistickPos_.Length() > CENTRED_EPSILON) {
    const engine::Vector2 unit = localJoistickPos_.Normalized();
    direction = {unit.x, unit.y, 0};
  }
  onPositionUpdate(direction);
}

}  // namespace game
