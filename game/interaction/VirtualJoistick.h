// The on-screen joystick of the walking HUD. A touch that starts inside the base area grabs the
// knob; while held, the knob follows the touch nearest to it, kept within half the base width
// of the base's origin, and a jump of more than the base width in one frame lets go. Every
// frame it sends the knob's direction at full length (zero when centred). A keyboard or pad
// works it through a touch emulator on the base.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

class VirtualJoistick final : public engine::Component {
 public:
  CITYDRIVE_COMPONENT(VirtualJoistick)

  static constexpr float CENTRED_EPSILON = 0.00001f;

  // The base area and the knob.
  engine::Ref<engine::RectTransform> joistick;
  engine::Ref<engine::RectTransform> thumb;
  // The direction, every frame: x right, y up, z 0; unit length or zero.
  engine::Event<engine::Vector3> onPositionUpdate;
  // Found when enabled.
  engine::Ref<engine::Canvas> canvas;

  bool Pressed() const { return pressed_; }
  // The knob in the base's own space.
  engine::Vector2 KnobPosition() const { return localJoistickPos_; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

 private:
  void Show(bool visible);

  bool pressed_ = false;
  engine::Vector2 localJoistickPos_;
  engine::Vector2 lastJoistickPos_;
  engine::Vector2 joistickPos_;
  bool isPointDown_ = false;
};

}  // namespace game
